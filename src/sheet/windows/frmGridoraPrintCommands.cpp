// The sheet window's printing: the print dialog and the printout of the sheet.
#include <QCheckBox>
#include <QPrinter>
#include <memory>

#include "chart/engine/Graph.h"
#include "platform/controls/FlexGrid.h"
#include "platform/printing/Printer.h"
#include "sheet/model/SheetPrintLayout.h"
#include "sheet/windows/SheetPrintout.h"
#include "sheet/windows/frmGridora.h"
#include "sheet/windows/frmGridoraPrint.h"

namespace {

// Sets a flag and shows the busy pointer for the lifetime of the object.
class PrintingScope {
  public:
    explicit PrintingScope(frmGridora& sheet) : sheet_(sheet) {
        sheet_.Repositioning = true;
        sheet_.SetBusy(true);
    }
    ~PrintingScope() {
        sheet_.Repositioning = false;
        sheet_.SetBusy(false);
    }
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;

  private:
    frmGridora& sheet_;
};

// The graphs of the slots in use, in slot order.
std::vector<Graph*> GraphsInUse(const frmGridora& sheet) {
    std::vector<Graph*> graphs;
    for (const GraphSlot& slot : sheet.Graphs) {
        if (slot.InUse && slot.Graph != nullptr) graphs.push_back(slot.Graph);
    }
    return graphs;
}

// What the printout shows, read from the grid by index, so that the current cell stays put.
// Data cells print the model's shown text: a formula cell its value, also when it is the
// grid's current cell and the grid shows its formula.
SheetPrintout::Sheet SnapshotForPrint(frmGridora& sheet) {
    const FlexGrid& grid = *sheet.DataGrid;
    const SheetModel& cells = sheet.Cells;
    SheetPrintout::Sheet printed;
    for (int c = 0; c <= cells.LastCol(); ++c) printed.ColWidths.push_back(grid.ColWidth(c));
    for (int r = 0; r <= cells.LastRow(); ++r) printed.RowHeights.push_back(grid.RowHeight(r));
    printed.Cells.reserve(printed.ColWidths.size() * printed.RowHeights.size());
    for (int r = 0; r <= cells.LastRow(); ++r) {
        for (int c = 0; c <= cells.LastCol(); ++c) {
            const bool dataCell = SheetModel::IsCell(r, c);
            printed.Cells.push_back({dataCell ? cells.Cell(r, c).Text : grid.TextMatrix(r, c),
                                     grid.CellBackColorAt(r, c), grid.CellForeColorAt(r, c),
                                     grid.CellFontAt(r, c)});
        }
    }
    printed.BackColour = grid.BackColor();
    printed.ForeColour = grid.ForeColor();
    printed.GridFont = grid.GridFont();
    for (Graph* graph : GraphsInUse(sheet)) printed.Graphs.push_back(graph->hMF());
    for (const CellRef ref : SheetPrintLayout::FormulaCells(cells)) {
        printed.Formulas.emplace_back(CellRefName(ref), cells.Cell(ref).Formula);
    }
    return printed;
}

}  // namespace

frmGridoraPrint& frmGridora::PreparePrintDialog() {
    frmGridoraPrint& dialog = PrintDialogInstance<frmGridoraPrint>();
    dialog.SetFormOwner(this);
    const bool anyGraph = !GraphsInUse(*this).empty();
    dialog.chkPrintGraph->setEnabled(anyGraph);
    dialog.chkPrintGraph->setChecked(anyGraph);
    return dialog;
}

void frmGridora::ShowPrintDialog() {
    PreparePrintDialog().exec();
}

void frmGridora::PrintSheet() {
    const frmGridoraPrint& dialog = PrintDialogInstance<frmGridoraPrint>();
    const bool portrait = dialog.PortraitSelected();
    SheetPrintout::Options options;
    options.GridLines = dialog.chkPrintGridLines->isChecked();
    options.Graphs = dialog.chkPrintGraph->isChecked();
    options.Formulas = dialog.chkPrintFormula->isChecked();
    PrintingScope printing(*this);
    LetPendingEventsThrough();
    const SheetPrintout::Sheet printed = SnapshotForPrint(*this);
    std::unique_ptr<QPrinter> printer = Printers::StartPrinter();
    if (!printer) return;  // the PDF file's name was not given
    printer->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    SheetPrintout::Print(*printer, printed, options);
}
