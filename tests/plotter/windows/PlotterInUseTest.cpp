// The plotter as a user drives it: a shown frame, real mouse clicks and keys into the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include "common/TestSupport.h"
#include "common/WindowDriving.h"
#include "frame/DocumentWindow.h"
#include "frame/frmMDI.h"
#include "platform/base/Globals.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/pictures/ToolbarImages.h"
#include "plotter/windows/PictureBox.h"
#include "plotter/windows/PlotterTestSupport.h"

namespace {

using WindowDriving::ActivateWindowOf;

void ClickCell(frmChartora& window, int row, int col) {
    WindowDriving::ClickGridCell(*window.DataGrid, row, col);
}

void ClickButton(frmChartora& window, int button) {
    ActivateWindowOf(window);
    QTest::mouseClick(window.Toolbar->widgetForAction(window.Buttons[button]), Qt::LeftButton);
}

// Keys as the user types them, each into whatever has the focus then (the first key typed into
// the grid opens the cell's editor, which takes the rest).
void Type(const QString& text) {
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Opens a menu of the window's menu bar with its access key; the menu while it is shown.
QMenu* OpenMenuOf(QWidget& window, Qt::Key accessKey) {
    ActivateWindowOf(window);
    Press(accessKey, Qt::AltModifier);
    QMenu* menu = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    return menu;
}

// Chooses a menu item with its access key.
void Choose(QMenu* menu, Qt::Key accessKey) {
    ASSERT_NE(nullptr, menu);
    QTest::keyClick(menu, accessKey);
}

void CloseMenu(QMenu* menu) {
    if (menu != nullptr) QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

// Types three items with their values, a title, and goes through the graph types and the 3-D
// look with the toolbar.
void TypeFruitAndSwitchTypes(frmChartora& window) {
    ClickCell(window, 1, 1);
    for (const char* text : {"Apples", "5", "Pears", "3", "Plums", "8"}) {
        Type(QString::fromLatin1(text));
        Press(Qt::Key_Return);
    }
    QTest::mouseClick(window.txtGraphTitle, Qt::LeftButton);
    window.txtGraphTitle->selectAll();
    Type("Fruit");
    Press(Qt::Key_Return);
    for (int button : {6, 9, 7, 8, 5, 9}) ClickButton(window, button);  // pie, 3-D, ..., flat
}

// A frame, shown and active, with one plotter window in it.
class PlotterInUse : public ::testing::Test {
  protected:
    void SetUp() override {
        Geometry::InitProjections();
        General::LoadColourTable(Resources::kDefaultColours);
        General::ResetDocuments();
        RegisterPlotterTool();
        frame = new frmMDI;
        frame->MDIForm_Load(false);
        frame->resize(1200, 800);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        plotter = OpenInFrame();
    }
    void TearDown() override {
        delete frame;
        General::ResetDocuments();
    }

    frmChartora* OpenInFrame() {
        const int32_t slot = General::OpenDocumentWindow(kGraphPlotter, QString());
        auto* opened = dynamic_cast<frmChartora*>(General::Documents[slot].Form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
        return opened;
    }

    QMenu* OpenMenu(Qt::Key accessKey) { return OpenMenuOf(*frame, accessKey); }

    // Export Graph, both Copy Graph items and dragging out give nothing: no dialog, no message,
    // no file, the clipboard as it was. The pop-up comes last: the offscreen platform does not
    // hand the keyboard back properly after it.
    void ExpectNoPictureOffered() {
        const QString savedTemp = General::TempPath;
        General::TempPath = folder.path();
        QApplication::clipboard()->setText("kept");
        MessageBox::ScopedResponder boxes;
        QMenu* file = OpenMenu(Qt::Key_F);
        EXPECT_FALSE(plotter->SubFileMenu[6]->isEnabled());  // Export Graph
        CloseMenu(file);
        QMenu* edit = OpenMenu(Qt::Key_E);
        EXPECT_FALSE(plotter->SubEditMenu[0]->isEnabled());  // Copy Graph
        CloseMenu(edit);
        QTest::mousePress(plotter->picGraph, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseMove(plotter->picGraph, QPoint(90, 90));
        QTest::mouseRelease(plotter->picGraph, Qt::LeftButton, {}, QPoint(90, 90));
        EXPECT_FALSE(QFile::exists(folder.filePath("Graph.emf")));
        QTest::mouseClick(plotter->picGraph, Qt::RightButton, {}, QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitFor([&] { return plotter->mnuPopup->isVisible(); }));
        EXPECT_FALSE(plotter->mnuSubPopup[2]->isEnabled());  // the pop-up's Copy Graph
        CloseMenu(plotter->mnuPopup);
        EXPECT_EQ("kept", QApplication::clipboard()->text());
        EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text.toStdString();
        General::TempPath = savedTemp;
    }

    void FillFruit(frmChartora& window) {
        const char* rows[][2] = {{"Pear", "3"}, {"Apple", "5"}, {"Plum", "1"}};
        for (int r = 0; r < 3; ++r) {
            window.GraphObject()->SetData(r, 0, QString::fromLatin1(rows[r][0]));
            window.GraphObject()->SetData(r, 1, QString::fromLatin1(rows[r][1]));
        }
        window.RefillFromGraph();
    }

    QTemporaryDir folder;
    frmMDI* frame = nullptr;
    frmChartora* plotter = nullptr;
};

}  // namespace

TEST_F(PlotterInUse, SortingDuringAnEditCommitsTheEditToItsOwnRow) {
    FillFruit(*plotter);
    ClickCell(*plotter, 1, 2);  // Pear's 3
    Type("0");
    ASSERT_TRUE(plotter->Editing);
    Choose(OpenMenu(Qt::Key_D), Qt::Key_A);  // Data > Sort by Name
    const Graph& graph = *plotter->GraphObject();
    EXPECT_EQ("Apple", graph.Data(0, 0));
    EXPECT_EQ("5", graph.Data(0, 1));
    EXPECT_EQ("Pear", graph.Data(1, 0));
    EXPECT_EQ("30", graph.Data(1, 1));
    EXPECT_EQ("1", graph.Data(2, 1));
    EXPECT_EQ("30", plotter->DataGrid->TextMatrix(2, 2));
    EXPECT_FALSE(plotter->Editing);
    EXPECT_TRUE(plotter->Modified());
}

TEST_F(PlotterInUse, ClosingDuringAnEditCommitsItAndAsksToSave) {
    struct Row {
        const char* name;
        Qt::Key menuItem;  // in the plotter's File menu
    };
    const Row rows[] = {{"File > Close", Qt::Key_C}, {"File > Exit", Qt::Key_X}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmChartora* window = OpenInFrame();
        ClickCell(*window, 1, 2);
        Type("7");
        ASSERT_TRUE(window->Editing);
        MessageBox::ScopedResponder boxes(
            [](const MessageBox::Shown&) { return MessageBox::kCancel; });
        Choose(OpenMenu(Qt::Key_F), row.menuItem);
        QTest::qWait(0);
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("This graph has not been saved."));
        EXPECT_EQ("7", window->GraphObject()->Data(0, 1));
        EXPECT_TRUE(window->isVisible());  // Cancel keeps it, and the frame
        EXPECT_TRUE(frame->isVisible());
        // Done with this row: its window is not to be asked again by the next row's Exit.
        General::Documents[static_cast<size_t>(window->Tag().toInt())].Modified = false;
    }
}

TEST_F(PlotterInUse, ANewGraphOffersNoPictureToExportCopyOrDrag) {
    ExpectNoPictureOffered();
}

TEST_F(PlotterInUse, AGraphWhoseDataWasDeletedOffersNoStalePicture) {
    ClickCell(*plotter, 1, 2);
    Type("4");
    Press(Qt::Key_Return);
    ASSERT_TRUE(plotter->GraphObject()->GraphHasData());
    plotter->picGraph->grab();  // the picture of the value is recorded, and the graph keeps it
    ClickCell(*plotter, 1, 2);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Return);
    ASSERT_FALSE(plotter->GraphObject()->GraphHasData());
    ExpectNoPictureOffered();
}

TEST_F(PlotterInUse, TheCaptionShowsTheModifiedMarkAndTheWindowTheToolsIcon) {
    auto* sub = qobject_cast<QMdiSubWindow*>(plotter->parentWidget());
    ASSERT_NE(nullptr, sub);
    const QImage toolIcon = General::DocumentIcon(kGraphPlotter).pixmap(16).toImage();
    EXPECT_EQ(toolIcon, sub->windowIcon().pixmap(16).toImage());
    EXPECT_EQ("Chartora- Untitled:1", General::DocumentCaption(*plotter));
    EXPECT_FALSE(sub->isWindowModified());

    ClickCell(*plotter, 1, 2);
    Type("4");
    Press(Qt::Key_Return);
    EXPECT_TRUE(plotter->isWindowModified());
    EXPECT_TRUE(sub->isWindowModified());

    const QString path = folder.filePath("Marked.tbh");
    CommonDialog::SetResponder([path](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
    Choose(OpenMenu(Qt::Key_F), Qt::Key_S);  // File > Save
    CommonDialog::SetResponder({});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ("Chartora - Marked", General::DocumentCaption(*plotter));
    EXPECT_FALSE(sub->isWindowModified());
}

TEST_F(PlotterInUse, TheCloseQuestionBringsItsWindowToTheFront) {
    ClickCell(*plotter, 1, 2);
    Type("4");
    Press(Qt::Key_Return);
    frmChartora* other = OpenInFrame();  // now the active window
    ASSERT_EQ(other, frame->ActiveToolWindow());
    std::vector<ToolWindow*> inFront;
    MessageBox::ScopedResponder boxes([&](const MessageBox::Shown&) {
        inFront.push_back(frame->ActiveToolWindow());
        return int(MessageBox::kCancel);
    });
    ClickCell(*other, 1, 1);
    Choose(OpenMenu(Qt::Key_F), Qt::Key_X);  // File > Exit
    ASSERT_EQ(1u, inFront.size());
    EXPECT_EQ(plotter, inFront[0]);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(PlotterInUse, AScriptedSessionRaisesNoQtWarning) {
    TestSupport::FailOnQtWarnings failOnWarnings;
    // Maximised, the window's caption and modified mark show in the frame's title bar.
    auto* sub = qobject_cast<QMdiSubWindow*>(plotter->parentWidget());
    ASSERT_NE(nullptr, sub);
    sub->showMaximized();
    TypeFruitAndSwitchTypes(*plotter);
    ClickCell(*plotter, 2, 2);
    Type("1");
    Choose(OpenMenu(Qt::Key_D), Qt::Key_U);  // Data > Sort by Number, during the edit
    plotter->picGraph->grab();

    const QString path = folder.filePath("Session.tbh");
    CommonDialog::SetResponder([path](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
    Choose(OpenMenu(Qt::Key_F), Qt::Key_S);  // File > Save
    Choose(OpenMenu(Qt::Key_F), Qt::Key_O);  // File > Open, the same file
    CommonDialog::SetResponder({});
    EXPECT_EQ("Fruit", plotter->GraphObject()->GraphTitle());
    EXPECT_EQ("Apples", plotter->GraphObject()->Data(0, 0));
    EXPECT_EQ("31", plotter->GraphObject()->Data(2, 1));

    ClickCell(*plotter, 1, 2);
    Type("2");
    MessageBox::ScopedResponder boxes(
        [](const MessageBox::Shown&) { return int(MessageBox::kNo); });
    Choose(OpenMenu(Qt::Key_F), Qt::Key_C);  // File > Close, not saving
    EXPECT_EQ(1u, boxes.Boxes().size());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
}

TEST_F(PlotterWindowTest, AScriptedSessionOutsideAFrameRaisesNoQtWarning) {
    // The opener shows a tool window on its own when there is no frame.
    TestSupport::FailOnQtWarnings failOnWarnings;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    TypeFruitAndSwitchTypes(*window);
    EXPECT_TRUE(window->isWindowModified());
    AnswerDialog(folder.filePath("Alone.tbh"));
    ClickButton(*window, 2);  // Save
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ("Chartora - Alone", General::DocumentCaption(*window));
}

TEST_F(PlotterInUse, SavingATextTheFileCannotKeepAsksFirst) {
    const QString unkept = QString::fromUtf8("\u0141\u00F3d\u017A");
    QTest::mouseClick(plotter->txtGraphTitle, Qt::LeftButton);
    plotter->txtGraphTitle->selectAll();
    // Characters a keyboard layout gives without a key code of their own.
    for (const QChar c : unkept) {
        QTest::sendKeyEvent(QTest::Click, plotter->txtGraphTitle, Qt::Key_unknown, QString(c), {});
    }
    Press(Qt::Key_Return);
    ClickCell(*plotter, 1, 1);
    Type("x");
    Press(Qt::Key_Return);
    const QString path = folder.filePath("Cities.tbh");
    CommonDialog::SetResponder([path](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
    struct Row {
        const char* name;
        int answer;
        bool saved;
    };
    const Row rows[] = {{"No keeps the document unsaved", MessageBox::kNo, false},
                        {"Yes saves with \"?\"", MessageBox::kYes, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageBox::ScopedResponder boxes([&](const MessageBox::Shown&) { return row.answer; });
        Choose(OpenMenu(Qt::Key_F), Qt::Key_S);  // File > Save
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("The graph title "));
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(unkept));
        EXPECT_EQ(row.saved, QFile::exists(path));
        EXPECT_EQ(!row.saved, plotter->Modified());
    }
    CommonDialog::SetResponder({});
    EXPECT_TRUE(
        TestSupport::ReadFile(path).contains("GraphTitle = ?\xF3"
                                             "d?"));
}
