/*
 * Runs plotter windows inside the main frame and checks how they are opened, refused and closed.
 * Files are opened through the frame's File Open with the dialog answered beforehand, or by the
 * opener directly. The closing tests leave unsaved changes, answer the save questions with keys,
 * and then compare what the window, the graph and the frame hold. A frame close that is cancelled
 * has to leave its windows alive, because the tests go on using them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "common/FileFaults.h"
#include "common/WindowDriving.h"
#include "frame/DocumentWindow.h"
#include "frame/Documents.h"
#include "frame/frmMDI.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "plotter/windows/PictureBox.h"
#include "plotter/windows/PlotterTestSupport.h"

namespace {

// The frame with the plotter registered, as the program starts it.
class PlotterInFrame : public PlotterWindowTest {
  protected:
    // The frame is built after the base set-up, and TearDown undoes this in reverse: the frame is
    // deleted while what the base fixture prepared still stands.
    void SetUp() override {
        PlotterWindowTest::SetUp();
        frame = new frmMDI;
        frame->MDIForm_Load(false);
        frame->resize(1200, 700);
    }
    void TearDown() override {
        // The responder is global, so an answer left by one test would otherwise reach the next.
        CommonDialog::SetResponder({});
        delete frame;
        PlotterWindowTest::TearDown();
    }

    // Gives null when the active tool window is not a plotter or there is none, so callers check
    // it before use.
    frmChartora* ActivePlotter() const {
        return dynamic_cast<frmChartora*>(frame->ActiveToolWindow());
    }

    frmMDI* frame = nullptr;
};

}  // namespace

TEST_F(PlotterInFrame, FileOpenShowsTheGraphFileInAPlotterWindow) {
    const QString path = WriteGraphFile("Plan.tbh");
    AnswerDialog(path);
    frame->FileOpen(1);
    frmChartora* opened = ActivePlotter();
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ("Chartora - Plan", General::DocumentCaption(*opened));
    // Row 0 and column 0 of the grid are headings, so the graph's first label is at (1, 1) and its
    // third value at (3, 2).
    EXPECT_EQ("Apples", opened->DataGrid->TextMatrix(1, 1));
    EXPECT_EQ("8", opened->DataGrid->TextMatrix(3, 2));
    const QImage picture = opened->picGraph->grab().toImage();
    bool ink = false;
    // Looks at every second pixel in both directions and stops at the first that is not opaque
    // white, which is enough to show that something was drawn.
    for (int y = 0; y < picture.height() && !ink; y += 2) {
        for (int x = 0; x < picture.width() && !ink; x += 2) {
            ink = picture.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    EXPECT_TRUE(ink);
    // The window's own menus stand in the frame's menu bar while it is active.
    EXPECT_TRUE(opened->Menus().contains(opened->GraphMenu));
}

TEST_F(PlotterInFrame, AFileThatCannotBeOpenedLeavesNoWindow) {
    const QString path = WriteFile(QStringLiteral("broken.tbh"), "not a graph");
    AnswerDialog(path);
    MessageBox::ScopedResponder boxes;
    // Counted before the attempt and compared afterwards, so the test does not depend on how many
    // windows the frame starts with.
    const size_t windowsBefore = frame->MdiArea()->subWindowList().size();
    frame->FileOpen(1);
    EXPECT_EQ(windowsBefore, frame->MdiArea()->subWindowList().size());
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_TRUE(boxes.Boxes().back().text.contains("broken.tbh"));
}

TEST_F(PlotterInFrame, NoRegularFileAndNoOversizedFileIsOpenedAsAGraph) {
    const size_t windowsBefore = frame->MdiArea()->subWindowList().size();
    TestSupport::ExpectEachRefusedAtOnce(
        TestSupport::MakeHostileFiles(folder, QStringLiteral(".tbh")),
        [](const QString& path) { General::OpenDocumentWindow(kGraphPlotter, path); });
    EXPECT_EQ(windowsBefore, frame->MdiArea()->subWindowList().size());
}

// The frame's close asks every window first; No in one and Cancel in a later one leave the first
// graph marked modified, so that closing it later still asks.
TEST_F(PlotterInFrame, ACancelInAnotherWindowKeepsTheGraphModified) {
    frmChartora* windows[2] = {};
    // The loop variable is a reference to the pointer, so assigning it fills the array used below.
    for (frmChartora*& opened : windows) {
        const int32_t slot = General::OpenDocumentWindow(kGraphPlotter, QString());
        opened = dynamic_cast<frmChartora*>(General::Documents[slot].Form);
        ASSERT_NE(nullptr, opened);
        // Starting and committing an edit in code marks the graph modified without the frame being
        // shown or having the focus.
        opened->StartCellEdit("5");
        opened->CommitCellEdit();
    }
    {
        // N answers No to the first question and Escape cancels the second, which stops the
        // frame's close. The block ends these answers before the next set is installed.
        WindowDriving::KeyedAnswers answers({{Qt::Key_N}, {Qt::Key_Escape}});
        EXPECT_FALSE(frame->close());
        EXPECT_EQ(2u, answers.Boxes().size());
    }
    EXPECT_TRUE(windows[0]->Modified());
    EXPECT_TRUE(windows[1]->Modified());
    WindowDriving::KeyedAnswers answers({{Qt::Key_N}});
    // The plotter's parent is its MDI subwindow, and that is what has to be closed.
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(windows[0]->parentWidget())->close());
    ASSERT_EQ(1u, answers.Boxes().size());
    EXPECT_EQ("This graph has not been saved.\r\nDo you wish to save your data?",
              answers.Boxes()[0].text);
}

// A title or axis label still being typed when the frame closes belongs to the graph too: the
// close asks to save it, and the graph holds it.
TEST_F(PlotterInFrame, ATitleOrLabelBeingTypedIsAskedAboutOnClosing) {
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // Pass 0 types into the graph title, passes 1 and 2 into the axis labels txtLabel[0] and
    // txtLabel[1].
    for (int box = 0; box < 3; ++box) {
        SCOPED_TRACE(box);
        const int32_t slot = General::OpenDocumentWindow(kGraphPlotter, QString());
        auto* opened = dynamic_cast<frmChartora*>(General::Documents[slot].Form);
        ASSERT_NE(nullptr, opened);
        LimitedLineEdit* typed = box == 0 ? opened->txtGraphTitle : opened->txtLabel[box - 1];
        typed->setFocus();
        // No Return follows and the focus stays in the box, so the text is still uncommitted when
        // the close begins.
        QTest::keyClicks(typed, QStringLiteral(" of May"));
        {
            // Escape cancels, so the window survives and its graph can be read below.
            WindowDriving::KeyedAnswers answers({{Qt::Key_Escape}});
            EXPECT_FALSE(frame->close());
            ASSERT_EQ(1u, answers.Boxes().size());
            EXPECT_EQ("This graph has not been saved.\r\nDo you wish to save your data?",
                      answers.Boxes()[0].text);
        }
        const Graph& graph = *opened->GraphObject();
        const QString inGraph = box == 0   ? graph.GraphTitle()
                                : box == 1 ? graph.HorizontalAxisLabel()
                                           : graph.VerticalAxisLabel();
        EXPECT_EQ(typed->text(), inGraph);
        // Equality alone would also hold if the keys had never arrived, so the typed ending is
        // checked too.
        EXPECT_TRUE(inGraph.endsWith(QLatin1String(" of May")));
        // Closing with No removes this pass's modified window. Otherwise the next pass's frame
        // close would ask about it as well, and the count of one box would fail.
        WindowDriving::KeyedAnswers answers({{Qt::Key_N}});
        EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(opened->parentWidget())->close());
    }
}
