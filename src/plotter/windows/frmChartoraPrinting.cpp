/*
 * Prints the graph and opens the data series dialog. ShowPrintDialog makes this window the owner
 * of the shared dialog, whose PrintOwner calls back into PrintGraph. That method reads the choices
 * from the same dialog instance, records the page and plays it on the printer.
 */
#include <QCheckBox>
#include <QPrinter>
#include <memory>

#include "chart/engine/Graph.h"
#include "chart/engine/MetaFilePicture.h"
#include "frame/frmMDI.h"
#include "platform/controls/BusyCursor.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/printing/Printer.h"
#include "plotter/model/PlotterLayout.h"
#include "plotter/windows/GraphPrintout.h"
#include "plotter/windows/frmChartora.h"
#include "plotter/windows/frmChartoraPrint.h"
#include "plotter/windows/frmEditDataSeries.h"

void frmChartora::ShowPrintDialog() {
    frmChartoraPrint& dialog = PrintDialogInstance<frmChartoraPrint>();
    dialog.SetFormOwner(this);
    dialog.exec();
}

void frmChartora::PrintGraph() {
    const frmChartoraPrint& dialog = PrintDialogInstance<frmChartoraPrint>();
    const bool portrait = dialog.PortraitSelected();
    const bool printData = dialog.chkPrintLegend->isChecked();
    BusyCursor busy;
    GraphPrintout::Table table;
    table.Heading0 = txtLabel[0]->text();
    table.Heading1 = txtLabel[1]->text();
    for (int r = 1; r < PlotterLayout::kGridRows; ++r) {
        const QString first = DataGrid->TextMatrix(r, 1);
        // Only the first two data columns are passed on, blank rows included; a grid without a
        // second one gives an empty string.
        const QString second = DataGrid->Cols() > 2 ? DataGrid->TextMatrix(r, 2) : QString();
        table.Rows.emplace_back(first, second);
    }
    const MetaFileHandle page = GraphPrintout::Record(*objGraph, portrait, printData, table);
    std::unique_ptr<QPrinter> printer = Printers::StartPrinter();
    if (!printer) return;  // the PDF file's name was not given
    printer->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    GraphPrintout::Print(*printer, *page);
}

void frmChartora::EditDataSeries() {
    // Closes an open cell editor first; text not yet committed is dropped.
    EndCellEdit();
    frmEditDataSeries dialog(this);
    dialog.exec();
}
