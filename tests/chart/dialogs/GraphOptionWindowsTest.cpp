/*
 * Drives a Graph through its real option dialogs and reads the outcome back from the graph. Each
 * test sets a graph type or data, opens a window with ShowOptions or ShowGraphTools, changes
 * controls directly and calls the click handlers, then compares the graph's data text and counts
 * RedrawGraph signals. The fixture's factory records the windows object, so a test has to show a
 * window before it reaches through windows. Modal showing is a static switch shared by the whole
 * process, so TearDown puts it back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "chart/dialogs/GraphOptionWindows.h"
#include "chart/dialogs/frmBarChartOptions.h"
#include "chart/dialogs/frmGraphTools.h"
#include "chart/dialogs/frmLineGraphOptions.h"
#include "chart/dialogs/frmPieChartOptions.h"
#include "chart/engine/Graph.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"

namespace {

// A graph whose option windows are the real ones, shown without waiting so that the test can
// act in them; the windows it made are reachable through windows.
class GraphWithWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        GraphOptionWindows::SetModalShowing(false);
        graph.SetDialogsFactory([this] {
            // The graph receives ownership; windows is only a borrowed pointer. It stays null
            // until the graph calls this factory and must not be used once the graph has let the
            // object go.
            auto made = std::make_unique<GraphOptionWindows>();
            windows = made.get();
            return made;
        });
    }
    void TearDown() override { GraphOptionWindows::SetModalShowing(true); }

    // The graph's data file line for key, e.g. "PieLabels = Percentages".
    QString FileLine(const QString& key) {
        // Trimming also removes a carriage return left by the split. The first line that starts
        // with key wins, so a key that is the beginning of another key can match the wrong line;
        // no match gives a null string.
        for (const QByteArray& line : graph.GraphDataText().split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            if (text.startsWith(key)) return text;
        }
        return {};
    }

    Graph graph;
    GraphOptionWindows* windows = nullptr;
};

}  // namespace

TEST_F(GraphWithWindows, PieLabelsThreeThenUntickLabelsGivesPercentagesOnly) {
    graph.SetGraphType(1);
    // Brings in the combined label setting through the data text. The two ticked boxes checked
    // below show that the combined value was loaded before one of them is cleared.
    graph.LoadGraphDataText(
        graph.GraphDataText().replace("PieLabels = Labels", "PieLabels = Labels and Percentages"));
    graph.ShowOptions();
    ASSERT_NE(nullptr, windows);
    frmPieChartOptions& dialog = windows->PieChartOptions();
    EXPECT_TRUE(dialog.chkLabels->isChecked());
    EXPECT_TRUE(dialog.chkPercentages->isChecked());
    // Created after ShowOptions, so that only redraws caused by the OK click are counted.
    QSignalSpy redraw(&graph, &Graph::RedrawGraph);
    dialog.chkLabels->setChecked(false);
    dialog.command_OK_Click();
    EXPECT_EQ(1, redraw.count());
    EXPECT_EQ("PieLabels = Percentages", FileLine("PieLabels"));
}

TEST_F(GraphWithWindows, SixOClockGivesTwoHundredSeventyDegrees) {
    graph.SetGraphType(1);
    graph.ShowOptions();
    windows->PieChartOptions().optPos[3]->setChecked(true);
    windows->PieChartOptions().command_OK_Click();
    EXPECT_EQ("PieStartingAngle = 270", FileLine("PieStartingAngle"));
}

TEST_F(GraphWithWindows, CancelLeavesTheGraphAndRaisesNoRedraw) {
    graph.SetGraphType(0);
    // Taken before the dialog opens, so the comparison also covers changes that merely opening it
    // would make.
    const QByteArray before = graph.GraphDataText();
    graph.ShowOptions();
    QSignalSpy redraw(&graph, &Graph::RedrawGraph);
    frmBarChartOptions& dialog = windows->BarChartOptions();
    // Inverting the box, rather than setting a fixed state, ensures that it differs from what the
    // dialog loaded; a change applied by mistake would then show in the data text.
    dialog.chkDisplayLegend->setChecked(!dialog.chkDisplayLegend->isChecked());
    dialog.optBarType[2]->setChecked(true);
    dialog.command_Cancel_Click();
    EXPECT_EQ(0, redraw.count());
    EXPECT_EQ(before, graph.GraphDataText());
}

TEST_F(GraphWithWindows, EqualLimitsChangeNothing) {
    graph.SetGraphType(0);
    const QByteArray before = graph.GraphDataText();
    graph.ShowOptions();
    frmBarChartOptions& dialog = windows->BarChartOptions();
    dialog.chkAutoScale->setChecked(false);
    dialog.txtMinValue->setText("5");
    dialog.txtMaxValue->setText("5");
    // Has to exist before the OK click, because it collects the message box that the click raises
    // for limits 5 and 5.
    MessageBox::ScopedResponder boxes;
    QSignalSpy redraw(&graph, &Graph::RedrawGraph);
    dialog.command_OK_Click();
    EXPECT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(0, redraw.count());
    EXPECT_EQ(before, graph.GraphDataText());
    // A refused OK leaves the dialog open with the graph untouched, so the test has to close it by
    // Cancel.
    EXPECT_TRUE(dialog.isVisible());
    dialog.command_Cancel_Click();
}

TEST_F(GraphWithWindows, ReversedLimitsAreTakenSwapped) {
    graph.SetGraphType(0);
    graph.ShowOptions();
    frmBarChartOptions& dialog = windows->BarChartOptions();
    dialog.chkAutoScale->setChecked(false);
    dialog.txtMinValue->setText("10");
    dialog.txtMaxValue->setText("2");
    dialog.command_OK_Click();
    // Opening the dialog again reloads the fields from the graph, which shows the limits as
    // stored: 10 and 2 come back as 2 and 10. The reference taken earlier is still used here, so
    // the test relies on the same dialog object being shown again.
    graph.ShowOptions();
    EXPECT_EQ("2", dialog.txtMinValue->text());
    EXPECT_EQ("10", dialog.txtMaxValue->text());
    dialog.command_Cancel_Click();
}

TEST_F(GraphWithWindows, LineDialogEnablesByGraphType) {
    graph.SetGraphType(2);
    graph.ShowOptions();
    frmLineGraphOptions& dialog = windows->LineGraphOptions();
    EXPECT_FALSE(dialog.freType->isEnabled());
    EXPECT_FALSE(dialog.chkLineOfBestFit->isEnabled());
    EXPECT_FALSE(dialog.optDotType[0]->isEnabled());
    EXPECT_TRUE(dialog.chkDisplayLegend->isEnabled());
    dialog.command_Cancel_Click();

    // Types 2 and 3 share one dialog object, so the second showing must undo the enabling of the
    // first: the type frame comes on and the legend box goes off.
    graph.SetGraphType(3);
    graph.ShowOptions();
    EXPECT_TRUE(dialog.freType->isEnabled());
    EXPECT_TRUE(dialog.chkCorrelation->isEnabled());
    EXPECT_FALSE(dialog.chkDisplayLegend->isEnabled());
    dialog.command_Cancel_Click();
}

TEST_F(GraphWithWindows, ToolWindowShowsTheGraphAndOptionsNeedData) {
    graph.ShowGraphTools();
    frmGraphTools& tools = windows->GraphTools();
    EXPECT_FALSE(tools.Buttons[7]->isEnabled());
    EXPECT_TRUE(tools.Buttons[1]->isChecked());
    tools.hide();

    // One filled cell is enough to enable Buttons[7]. The window is shown again because the test
    // expects the button and title to be refreshed on showing.
    graph.SetData(0, 1, "5");
    graph.SetGraphTitle("Rain");
    graph.ShowGraphTools();
    EXPECT_TRUE(tools.Buttons[7]->isEnabled());
    EXPECT_EQ("Rain", tools.txtGraphTitle->text());
    tools.hide();
}

TEST_F(GraphWithWindows, ToolWindowMakesAScattergramThreeDimensional) {
    graph.SetData(0, 0, "1");
    graph.SetData(0, 1, "2");
    graph.SetGraphType(3);
    graph.ShowGraphTools();
    frmGraphTools& tools = windows->GraphTools();
    QSignalSpy redraw(&graph, &Graph::RedrawGraph);
    // Triggering the action runs the window's own handler, as a click would. Button positions are
    // not graph type numbers: Buttons[3] below selects type 2.
    tools.Buttons[5]->trigger();
    EXPECT_TRUE(graph.Graph3D());
    EXPECT_EQ(1, redraw.count());
    // A 3-D graph switched to a line graph stays 3-D.
    tools.Buttons[3]->trigger();
    EXPECT_EQ(2, graph.GraphType());
    EXPECT_TRUE(graph.Graph3D());
    tools.hide();
}

TEST_F(GraphWithWindows, EnterAndTitleBarCloseRedrawWithTheTitle) {
    graph.ShowGraphTools();
    frmGraphTools& tools = windows->GraphTools();
    QSignalSpy redraw(&graph, &Graph::RedrawGraph);
    tools.txtGraphTitle->setText("Heights");
    // Emitting the signal stands in for the Enter key and needs no keyboard focus. The window must
    // stay open afterwards, unlike on closing.
    emit tools.txtGraphTitle->returnPressed();
    EXPECT_EQ("Heights", graph.GraphTitle());
    EXPECT_EQ(1, redraw.count());
    EXPECT_TRUE(tools.isVisible());

    bool cancel = false;
    tools.Form_QueryUnload(cancel, true);
    EXPECT_EQ(2, redraw.count());  // also when the title did not change
    EXPECT_FALSE(tools.isVisible());
}

TEST_F(GraphWithWindows, EscClosesTheToolWindowAsItsCloseBoxDoes) {
    graph.ShowGraphTools();
    frmGraphTools& tools = windows->GraphTools();
    // The mouse and key events below are sent to a window on screen, so the test waits until it is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
    QSignalSpy redraw(&graph, &Graph::RedrawGraph);
    QTest::mouseClick(tools.txtGraphTitle, Qt::LeftButton);
    // Without the selection the typed letters would be added to the existing title instead of
    // replacing it.
    tools.txtGraphTitle->selectAll();
    QTest::keyClicks(tools.txtGraphTitle, "Heights");
    QTest::keyClick(tools.txtGraphTitle, Qt::Key_Escape);
    EXPECT_FALSE(tools.isVisible());
    EXPECT_EQ("Heights", graph.GraphTitle());
    // Taking over the title and closing together raise a single redraw, not one each.
    EXPECT_EQ(1, redraw.count());
}
