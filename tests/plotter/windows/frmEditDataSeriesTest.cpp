/*
 * Drives the data series dialog over a plotter window, calling its click handlers directly. The
 * count and name boxes change only the dialog until cmdOK_Click carries them to the window's graph
 * and grid; cmdCancel_Click drops them. The grid has two columns more than there are series, so
 * three series make five columns.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSpinBox>

#include "platform/controls/FlexGrid.h"
#include "platform/controls/LimitedLineEdit.h"
#include "plotter/windows/PlotterTestSupport.h"
#include "plotter/windows/frmEditDataSeries.h"

TEST_F(PlotterWindowTest, DataSeriesDialogShowsTheCountAndEnablesItsBoxes) {
    frmEditDataSeries dialog(window);
    EXPECT_EQ("1", dialog.lblNoDataSeries->text());
    EXPECT_TRUE(dialog.txtDataSeries[0]->isEnabled());
    EXPECT_FALSE(dialog.txtDataSeries[1]->isEnabled());
    EXPECT_EQ("Series 1", dialog.txtDataSeries[0]->text());
    // Setting the count updates the label and boxes at once, without OK. The boxes count from 0,
    // so three series enable boxes 0 to 2.
    dialog.udnDataSeries->setValue(3);
    EXPECT_EQ("3", dialog.lblNoDataSeries->text());
    EXPECT_TRUE(dialog.txtDataSeries[2]->isEnabled());
    EXPECT_FALSE(dialog.txtDataSeries[3]->isEnabled());
}

TEST_F(PlotterWindowTest, FewerSeriesDropTheColumnButKeepItsCells) {
    Graph* graph = window->GraphObject();
    graph->SetNumberOfDataSeries(3);
    graph->SetData(0, 3, "33");
    // The graph was changed directly, so the grid must be refilled before its columns are checked.
    window->GetDataFromGraphObject();
    ASSERT_EQ(5, window->DataGrid->Cols());
    {
        frmEditDataSeries dialog(window);
        dialog.udnDataSeries->setValue(2);
        dialog.cmdOK_Click();
    }
    EXPECT_EQ(4, window->DataGrid->Cols());
    EXPECT_EQ("33", graph->Data(0, 3));
    {
        frmEditDataSeries dialog(window);
        dialog.udnDataSeries->setValue(3);
        dialog.cmdOK_Click();
    }
    // Graph cell (0, 3) is grid cell (1, 4), one further each way.
    EXPECT_EQ("33", window->DataGrid->TextMatrix(1, 4));
}

TEST_F(PlotterWindowTest, MoreSeriesAddAColumnHeadedWithTheNewName) {
    // Cleared so that the last check can only be met by this dialog's OK.
    General::Documents[0].Modified = false;
    frmEditDataSeries dialog(window);
    dialog.udnDataSeries->setValue(2);
    dialog.txtDataSeries[1]->setText("Boys");
    dialog.cmdOK_Click();
    EXPECT_EQ(4, window->DataGrid->Cols());
    EXPECT_EQ("Boys", window->DataGrid->TextMatrix(0, 3));
    EXPECT_TRUE(window->Modified());
}

TEST_F(PlotterWindowTest, CancelChangesNothing) {
    const QByteArray before = window->GraphObject()->GraphDataText();
    frmEditDataSeries dialog(window);
    dialog.udnDataSeries->setValue(4);
    dialog.txtDataSeries[0]->setText("Renamed");
    dialog.cmdCancel_Click();
    EXPECT_EQ(before, window->GraphObject()->GraphDataText());
    EXPECT_FALSE(window->Modified());
}
