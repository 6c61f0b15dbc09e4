// The sheet window on a real X display: keys and clicks typed through the X server with xdotool
// reach whichever window has the focus, as a user's do. These tests run only on the xcb
// platform (ctest runs them under Xvfb, with and without a window manager) and skip elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "SheetWindowFixture.h"
#include "common/TestSupport.h"
#include "frame/frmMDI.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/MessageBox.h"
#include "sheet/windows/DragBand.h"
#include "sheet/windows/frmCopyCell.h"
#include "sheet/windows/frmFormula.h"
#include "sheet/windows/frmGridora.h"

namespace {

constexpr int kWaitMs = 5000;

class OnX11 : public SheetSessionFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb)";
        }
        SheetSessionFixture::SetUp();
    }

    // A new sheet, shown, active and with the keyboard on its grid.
    frmGridora* OpenActiveSheet() {
        frmGridora* sheet = OpenSheetWindow();
        sheet->resize(720, 480);
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        sheet->DataGrid->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->DataGrid->hasFocus(); }, kWaitMs));
        return sheet;
    }

    // Runs xdotool with the arguments. When it returns, the X server has sent the program every
    // event it made; they wait, unhandled, until the program next takes its events.
    static void Xdotool(const QStringList& arguments) {
        ASSERT_EQ(0, QProcess::execute(QStringLiteral("xdotool"), arguments))
            << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString();
    }
    static void Type(const QString& text) {
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), text});
    }
    static void Key(const QString& key) { Xdotool({QStringLiteral("key"), key}); }

    // A left click through the X server in the middle of a cell of the grid.
    static void ClickCell(const FlexGrid& grid, int row, int col) {
        constexpr int kTwips = FlexGrid::kTwipsPerPixel;
        const QPoint inGrid((grid.ColPos(col) + grid.ColWidth(col) / 2) / kTwips,
                            (grid.RowPos(row) + grid.RowHeight(row) / 2) / kTwips);
        const QPoint onScreen = grid.viewport()->mapToGlobal(inGrid);
        Xdotool({QStringLiteral("mousemove"), QString::number(onScreen.x()),
                 QString::number(onScreen.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    // Message boxes shown as real modal windows, each closed by an Esc typed into it.
    class EscapedBoxes {
      public:
        EscapedBoxes()
            : responder_([this](const MessageBox::Shown& shown) {
                  QMessageBox box(QMessageBox::Warning, shown.title, shown.text, QMessageBox::Ok);
                  box.setWindowModality(Qt::ApplicationModal);
                  box.show();
                  if (QTest::qWaitForWindowActive(&box)) Key(QStringLiteral("Escape"));
                  closed_ = QTest::qWaitFor([&] { return !box.isVisible(); }, kWaitMs);
                  return int{MessageBox::kOk};
              }) {}
        const std::vector<MessageBox::Shown>& Boxes() const { return responder_.Boxes(); }
        bool Closed() const { return closed_; }

      private:
        MessageBox::ScopedResponder responder_;
        bool closed_ = false;
    };
};

// Counts the mouse presses that reach the widgets of one window while it is armed.
class InputSpy : public QObject {
  public:
    explicit InputSpy(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~InputSpy() override { qApp->removeEventFilter(this); }
    bool armed = false;
    int caught = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (armed && type == QEvent::MouseButtonPress && widget != nullptr &&
            widget->window() == window_) {
            ++caught;
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

TEST_F(OnX11, EqualsAndAFormulaTypedInOneGoGoIntoTheFormulaBox) {
    frmGridora* sheet = OpenActiveSheet();
    ASSERT_FALSE(HasFailure());
    Type(QStringLiteral("=A1+B1"));
    const auto formulaBox = [sheet] {
        return sheet->FormulaWindow != nullptr ? sheet->FormulaWindow->txtFormula : nullptr;
    };
    // Typed into the cell instead, the keys would open the editor.
    (void)QTest::qWaitFor(
        [&] {
            return sheet->Editing ||
                   (formulaBox() != nullptr && formulaBox()->text() == QLatin1String("=A1+B1"));
        },
        kWaitMs);
    ASSERT_NE(nullptr, formulaBox());
    EXPECT_EQ(QStringLiteral("=A1+B1"), formulaBox()->text());
    EXPECT_FALSE(sheet->Editing);
    EXPECT_EQ(QString(), sheet->DataGrid->TextMatrix(1, 1));
    // The window has the keyboard itself, not only the keys typed before it took it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QApplication::focusWidget() == formulaBox() && formulaBox()->isActiveWindow();
        },
        kWaitMs));
    Type(QStringLiteral("*2"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return formulaBox()->text() == QLatin1String("=A1+B1*2"); }, kWaitMs))
        << formulaBox()->text().toStdString();
    // Esc works as Cancel.
    Key(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->FormulaWindow->isVisible(); }, kWaitMs));
}

TEST_F(OnX11, AfterAFailedFormulaEscAndClicksWorkAtOnce) {
    frmGridora* sheet = OpenActiveSheet();
    ASSERT_FALSE(HasFailure());
    FlexGrid& grid = *sheet->DataGrid;
    ClickCell(grid, 4, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Row() == 4; }, kWaitMs));
    EscapedBoxes boxes;
    Key(QStringLiteral("BackSpace"));
    Type(QStringLiteral("=A1/0"));
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Boxes().empty(); }, kWaitMs));
    EXPECT_TRUE(boxes.Closed());
    // The editor has the keyboard back, with its text, for the user to mend or drop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->txtEdit->hasFocus(); }, kWaitMs));
    EXPECT_EQ(QStringLiteral("=A1/0"), sheet->txtEdit->text());
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->Editing; }, kWaitMs));
    // Clicks select other cells at once (cells clear of the Create Formula window that the "="
    // opened).
    for (const auto& [row, col] : {std::pair{2, 3}, std::pair{3, 2}}) {
        ClickCell(grid, row, col);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return grid.Row() == row && grid.Col() == col; }, kWaitMs))
            << "current cell " << grid.Row() << "," << grid.Col();
    }
    EXPECT_EQ(QString(), grid.TextMatrix(4, 1));
}

// A click made while the sheet is busy waits until the operation has ended: the pending events
// that an entry, a load or an import lets through leave the user's input queued.
TEST_F(OnX11, InputWaitsWhileAnEntryALoadOrAnImportLetsEventsThrough) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString csv = folder.filePath(QStringLiteral("numbers.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1,2,3\r\n4,5,6\r\n");
    }
    CommonDialog::SetResponder([&](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = csv;
        dialog.FilterIndex = 1;
        return true;
    });
    // Each clicks a cell of its own: two clicks at one place would make a double click.
    struct Row {
        const char* name;
        int row;
        int col;
        std::function<void(frmGridora&)> prepare;
        std::function<void(frmGridora&)> run;
    };
    const Row rows[] = {
        {"entry", 6, 5,
         [](frmGridora& sheet) { QTest::keyClicks(sheet.DataGrid, QStringLiteral("5")); },
         [](frmGridora& sheet) { QTest::keyClick(sheet.txtEdit, Qt::Key_Return); }},
        {"load", 8, 3, [](frmGridora&) {},
         [](frmGridora& sheet) {
             sheet.SetFileName(TestSupport::DataPath(QStringLiteral("sheet/number-b2.tbg")));
         }},
        {"import", 10, 6, [](frmGridora&) {},
         [](frmGridora& sheet) { sheet.SubDataMenu[4]->trigger(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmGridora* sheet = OpenActiveSheet();
        FlexGrid& grid = *sheet->DataGrid;
        row.prepare(*sheet);
        InputSpy spy(sheet);
        ClickCell(grid, row.row, row.col);  // waits until the program takes its events
        spy.armed = true;
        row.run(*sheet);
        spy.armed = false;
        EXPECT_EQ(0, spy.caught);
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid.Row() == row.row && grid.Col() == row.col; },
                                    kWaitMs))
            << "current cell " << grid.Row() << "," << grid.Col();
        CloseDocumentWindows();
    }
    CommonDialog::SetResponder({});
}

// With two documents in the frame, a modal box opened by the second (created last) and closed
// through the window system leaves the second active with the keyboard on its grid: the next
// keys go into its cells, not into the other document.
TEST_F(OnX11, TheDocumentThatOpenedAModalBoxHasTheKeyboardAfterIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Row {
        const char* name;
        std::function<void(frmGridora&)> open;  // opens the box; returns when it has closed
        std::function<void()> answer;           // what the user types into the box
    };
    const QString savedAs = folder.filePath(QStringLiteral("lesson.tbg"));
    const Row rows[] = {
        {"message box",
         [](frmGridora& sheet) {
             MessageBox::Show(&sheet, QStringLiteral("Stop here."), MessageBox::kExclamation);
         },
         [] { Key(QStringLiteral("Escape")); }},
        {"Save As", [](frmGridora& sheet) { sheet.SubFileMenu[5]->trigger(); },
         [&] {
             Type(savedAs);
             Key(QStringLiteral("Return"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmMDI frame;
        frame.MDIForm_Load(false);
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        frmGridora* first = OpenSheetWindow();
        frmGridora* second = OpenSheetWindow();
        QMdiSubWindow* secondWindow = frame.MdiArea()->activeSubWindow();
        ASSERT_EQ(second, secondWindow->widget());
        second->DataGrid->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return second->DataGrid->hasFocus(); }, kWaitMs));
        bool answered = false;
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitFor(
                    [] {
                        return QApplication::activeModalWidget() != nullptr &&
                               QApplication::activeModalWidget()->isActiveWindow();
                    },
                    kWaitMs)) {
                return;
            }
            // The box's own controls take a moment to settle after it is shown.
            QTest::qWait(200);
            row.answer();
            answered = true;
        });
        row.open(*second);
        ASSERT_TRUE(answered);
        // The window manager activates the frame again a moment after the box has gone.
        QTest::qWait(500);
        EXPECT_EQ(secondWindow, frame.MdiArea()->activeSubWindow());
        EXPECT_TRUE(QTest::qWaitFor([&] { return second->DataGrid->hasFocus(); }, kWaitMs));
        Type(QStringLiteral("z"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return second->Editing; }, kWaitMs));
        EXPECT_FALSE(first->Editing);
        EXPECT_EQ(QStringLiteral("z"), second->txtEdit->text());
        CloseDocumentWindows();
    }
}

// The fill handle dragged with the real mouse, pressed, moved down three rows in steps and
// released: the band follows the drag and the cell is copied into the rows passed over.
TEST_F(OnX11, TheFillHandleFillsWhenDraggedWithTheMouse) {
    frmGridora* sheet = OpenActiveSheet();
    ASSERT_FALSE(HasFailure());
    FlexGrid& grid = *sheet->DataGrid;
    Key(QStringLiteral("Right"));
    Key(QStringLiteral("Down"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Row() == 2 && grid.Col() == 2; }, kWaitMs));
    Type(QStringLiteral("7"));
    Key(QStringLiteral("Down"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Row() == 3; }, kWaitMs));
    Key(QStringLiteral("Up"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid.Row() == 2 && sheet->imgFill->isVisible(); }, kWaitMs));
    const QPoint handle = sheet->imgFill->mapToGlobal(sheet->imgFill->rect().center());
    const auto moveTo = [](QPoint point) {
        Xdotool(
            {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    };
    moveTo(handle);
    QTest::qWait(100);
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(100);
    EXPECT_TRUE(sheet->imgFill->isVisible());
    const int rowHeight = grid.RowHeight(3) / FlexGrid::kTwipsPerPixel;
    for (int step = 1; step <= 6; ++step) {
        moveTo(handle + QPoint(0, step * rowHeight / 2));
        QTest::qWait(50);
    }
    // The band reaches down to row 5 while the button is held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->FillTarget.Row == 5; }, kWaitMs))
        << sheet->FillTarget.Row;
    EXPECT_TRUE(sheet->DragDC != nullptr && sheet->DragDC->isVisible());
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grid.TextMatrix(5, 2) == QLatin1String("7"); }, kWaitMs));
    for (int row = 3; row <= 5; ++row) EXPECT_EQ(7.0, sheet->Cells.Cell(row, 2).Value) << row;
    EXPECT_EQ(QString(), grid.TextMatrix(6, 2));
    EXPECT_TRUE(sheet->imgFill->isVisible());
    EXPECT_TRUE(grid.hasFocus());
}

// The Copy Cell window, used with the real mouse and keyboard: it opens with the keyboard and
// beside the current cell, moves clear of the first cell clicked, and once the last cell is
// clicked Enter presses OK.
TEST_F(OnX11, CopyCellTakesTheKeyboardAndEnterCopiesOnceOkIsEnabled) {
    frmGridora* sheet = OpenActiveSheet();
    ASSERT_FALSE(HasFailure());
    sheet->move(40, 40);
    FlexGrid& grid = *sheet->DataGrid;
    // E9, in the middle of the sheet window, where a window centred on it would stand.
    for (int i = 0; i < 4; ++i) Key(QStringLiteral("Right"));
    for (int i = 0; i < 8; ++i) Key(QStringLiteral("Down"));
    Type(QStringLiteral("5"));
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->Cells.Cell(9, 5).Value == 5.0; }, kWaitMs));
    sheet->SubDataMenu[1]->trigger();
    frmCopyCell* window = sheet->CopyCellWindow;
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, kWaitMs));
    const auto clearOf = [&](int row, int col) {
        const QRect cell = sheet->CellRectOnScreen(row, col);
        const QRect outer = window->frameGeometry();
        return outer.left() > cell.right() || outer.right() < cell.left() ||
               ((outer.top() > cell.bottom() || outer.bottom() < cell.top()));
    };
    // Neither the current cell's row nor its column lies under the window.
    const auto clearOfRowAndColumn = [&](int row, int col) {
        const QRect cell = sheet->CellRectOnScreen(row, col);
        const QRect outer = window->frameGeometry();
        const bool rowClear = outer.top() > cell.bottom() || outer.bottom() < cell.top();
        const bool columnClear = outer.left() > cell.right() || outer.right() < cell.left();
        return rowClear && columnClear;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return clearOfRowAndColumn(9, 5); }, kWaitMs));
    ClickCell(grid, 10, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->lblCell[0]->text().isEmpty(); }, kWaitMs));
    EXPECT_EQ(QStringLiteral("E10"), window->lblCell[0]->text());
    EXPECT_TRUE(QTest::qWaitFor([&] { return clearOfRowAndColumn(10, 5); }, kWaitMs));
    EXPECT_TRUE(clearOf(13, 5));
    ClickCell(grid, 13, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->cmdOK->isEnabled(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->isActiveWindow() && window->cmdOK->hasFocus(); }, kWaitMs));
    Key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kWaitMs));
    for (int row = 10; row <= 13; ++row) EXPECT_EQ(5.0, sheet->Cells.Cell(row, 5).Value) << row;
    EXPECT_EQ(QStringLiteral("5"), grid.TextMatrix(13, 5));
}

namespace {

// Counts the events of one type that reach a widget.
class EventCounter : public QObject {
  public:
    EventCounter(QWidget* widget, QEvent::Type type) : type_(type) {
        widget->installEventFilter(this);
    }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) ++count;
        return false;
    }

  private:
    QEvent::Type type_;
};

}  // namespace

// A click on the cell that is current already, then a number too large to enter: the message
// box stands over the grid and goes with an Esc. The grid drawn again where the box stood shows
// no fill handle over the editor, which keeps the cell and its text.
TEST_F(OnX11, TheFillHandleStaysHiddenWhileTheEditorIsOpen) {
    frmGridora* sheet = OpenActiveSheet();
    ASSERT_FALSE(HasFailure());
    FlexGrid& grid = *sheet->DataGrid;
    ASSERT_TRUE(sheet->imgFill->isVisible());
    EventCounter releases(grid.viewport(), QEvent::MouseButtonRelease);
    ClickCell(grid, 1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return releases.count == 1; }, kWaitMs));
    EventCounter paints(grid.viewport(), QEvent::Paint);
    int paintsWhileShown = 0;
    bool closed = false;
    MessageBox::ScopedResponder boxes([&](const MessageBox::Shown& shown) {
        QMessageBox box(QMessageBox::Warning, shown.title, shown.text, QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.adjustSize();
        box.move(grid.viewport()->mapToGlobal(QPoint(0, 0)));
        box.show();
        if (QTest::qWaitForWindowActive(&box)) Key(QStringLiteral("Escape"));
        paintsWhileShown = paints.count;
        closed = QTest::qWaitFor([&] { return !box.isVisible(); }, kWaitMs);
        return int{MessageBox::kOk};
    });
    Type(QStringLiteral("3000000000"));
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Boxes().empty(); }, kWaitMs));
    ASSERT_TRUE(closed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > paintsWhileShown; }, kWaitMs))
        << "the grid under the box is drawn again";
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->txtEdit->hasFocus(); }, kWaitMs));
    EXPECT_TRUE(sheet->Editing);
    EXPECT_EQ(QStringLiteral("3000000000"), sheet->txtEdit->text());
    EXPECT_FALSE(sheet->imgFill->isVisible());
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->Editing; }, kWaitMs));
    // The next cell entered shows the handle again.
    Key(QStringLiteral("Down"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grid.Row() == 2 && sheet->imgFill->isVisible(); }, kWaitMs));
}
