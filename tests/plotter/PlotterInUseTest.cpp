// The plotter as a user drives it: a shown frame, real mouse clicks and keys into the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include "common/TestSupport.h"
#include "frame/frmMDI.h"
#include "platform/FlexGrid.h"
#include "platform/Globals.h"
#include "platform/LimitedLineEdit.h"
#include "platform/MessageBox.h"
#include "plotter/PictureBox.h"
#include "plotter/PlotterTestSupport.h"

namespace {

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

    // A click into a cell. A click also makes its window the active one, as a window manager
    // does (the offscreen platform can leave a closed menu active).
    void ClickCell(frmChartora& window, int row, int col) {
        if (QApplication::activeWindow() != frame) {
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        }
        FlexGrid& grid = *window.DataGrid;
        const QPoint centre(
            (grid.ColPos(col) + grid.ColWidth(col) / 2) / FlexGrid::kTwipsPerPixel,
            (grid.RowPos(row) + grid.RowHeight(row) / 2) / FlexGrid::kTwipsPerPixel);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    }

    // Keys as the user types them, into whatever has the focus.
    static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Opens a menu of the menu bar with its access key and returns it while it is shown.
    static QMenu* OpenMenu(Qt::Key accessKey) {
        Press(accessKey, Qt::AltModifier);
        QMenu* menu = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        return menu;
    }
    // Chooses a menu item with its access key.
    static void Choose(QMenu* menu, Qt::Key accessKey) {
        ASSERT_NE(nullptr, menu);
        QTest::keyClick(menu, accessKey);
    }
    static void CloseMenu(QMenu* menu) {
        if (menu != nullptr) QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }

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
