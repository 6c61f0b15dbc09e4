// The sheet window's file commands: Save, Save As and the load of a ".tbg" file, and the
// exchange between the window's grid, cells and graph slots and the file's document.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <algorithm>

#include "chart/engine/Graph.h"
#include "frame/DocumentWindow.h"
#include "frame/Documents.h"
#include "platform/base/AppError.h"
#include "platform/base/FileReading.h"
#include "platform/base/FileSaving.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/UnkeptCharacters.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"
#include "sheet/model/SheetFile.h"
#include "sheet/windows/GraphFrame.h"
#include "sheet/windows/frmGridora.h"

namespace {

// Moves a sheet between the window and a SheetDocument, and between that document and a file. A
// save commits an open edit, fills the document from the grid, Cells and Graphs, and writes it to
// FilePath. A load reads and applies the document first and takes on the path only after that has
// worked. Cells, columns and graph slots are numbered from 1, while Graphs, picPicture and
// ColumnWidths are indexed from 0. ShowFileProgress hides the grid and sets the busy state, so the
// ways out after it go through EndFileProgress.
const QString kAppTitle = QStringLiteral("Tabulon");
const QString kCaptionPrefix = QStringLiteral("Gridora - ");
constexpr int kSaveTitle = 1007;
constexpr int kSheetFilter = 1273;
constexpr int kSavingStatus = 1274;
constexpr int kNewerVersion = 1275;
// Prompt before overwriting, hide the read-only box, path must exist, no read-only return,
// explorer style, long names.
constexpr int32_t kSaveFlags = 0x288806;

QFont FontOf(const SheetGridDefaults& grid) {
    QFont font(grid.FontName);
    font.setPointSizeF(grid.FontSize);
    font.setBold(grid.Bold);
    font.setItalic(grid.Italic);
    font.setStrikeOut(grid.StrikeThrough);
    font.setUnderline(grid.Underline);
    return font;
}

// The test is whether a member holds a value, not what the value is. Bold holding false still
// counts as a font of the cell's own, since it turns bold off under a bold grid font.
bool HasOwnFont(const SheetCellStyle& style) {
    return style.Bold || style.Italic || style.FontName || style.FontSize || style.StrikeThrough ||
           style.Underline;
}

// The font comes in by value as the base, and members without a value leave it as it is: a style
// with only FontSize 14 keeps the base family and weight.
QFont FontOf(const SheetCellStyle& style, QFont font) {
    if (style.FontName) font.setFamily(*style.FontName);
    if (style.FontSize) font.setPointSizeF(*style.FontSize);
    if (style.Bold) font.setBold(*style.Bold);
    if (style.Italic) font.setItalic(*style.Italic);
    if (style.StrikeThrough) font.setStrikeOut(*style.StrikeThrough);
    if (style.Underline) font.setUnderline(*style.Underline);
    return font;
}

// Fills in all the font members, also for a cell that merely shows the grid font, so a style taken
// here passes HasOwnFont.
SheetCellStyle StyleAt(const FlexGrid& grid, int row, int col) {
    SheetCellStyle style;
    style.BackColor = grid.CellBackColorAt(row, col);
    style.ForeColor = grid.CellForeColorAt(row, col);
    const QFont font = grid.CellFontAt(row, col);
    style.Bold = font.bold();
    style.Italic = font.italic();
    style.FontName = font.family();
    style.FontSize = static_cast<float>(font.pointSizeF());
    style.StrikeThrough = font.strikeOut();
    style.Underline = font.underline();
    style.Alignment = static_cast<int16_t>(grid.CellAlignmentAt(row, col));
    return style;
}

void ApplyStyle(FlexGrid& grid, int row, int col, const SheetCellStyle& style) {
    grid.SetCellBackColorAt(row, col, style.BackColor);
    grid.SetCellForeColorAt(row, col, style.ForeColor);
    grid.SetCellAlignmentAt(row, col, style.Alignment);
    // Members the style leaves open come from GridFont, so the grid font must be set before cells
    // are styled.
    if (HasOwnFont(style)) grid.SetCellFontAt(row, col, FontOf(style, grid.GridFont()));
}

SheetGraphRecord RecordOf(const GraphSlot& slot) {
    SheetGraphRecord record;
    record.InUse = slot.InUse;
    // A free slot is recorded by its flag alone, because its other fields may still hold the
    // values of an earlier graph.
    if (!slot.InUse) return record;
    record.Left = slot.Left;
    record.Top = slot.Top;
    record.Right = slot.Right;
    record.Bottom = slot.Bottom;
    // Labels and values share their rows, so two rows and two columns describe both ranges. Labels
    // in rows 2 to 6 of column 1 with values in column 3 give FirstRow 2, LastRow 6, LabelCol 1
    // and ValueCol 3.
    record.FirstRow = slot.LabelStart.Row;
    record.LastRow = slot.LabelEnd.Row;
    record.LabelCol = slot.LabelStart.Col;
    record.ValueCol = slot.ValueStart.Col;
    record.ShowLabels = slot.ShowLabels;
    record.CountMode = slot.CountMode;
    record.Groups = slot.Groups;
    if (slot.Graph != nullptr) record.GraphData = slot.Graph->GraphDataText();
    return record;
}

void SetSlotFields(GraphSlot& slot, const SheetGraphRecord& record) {
    slot.InUse = true;
    slot.Left = record.Left;
    slot.Top = record.Top;
    slot.Right = record.Right;
    slot.Bottom = record.Bottom;
    // Rebuilds the four corners from the shared rows: 2, 6, 1 and 3 give labels from row 2 to row
    // 6 in column 1 and values over the same rows in column 3.
    slot.LabelStart = CellRef{record.FirstRow, record.LabelCol};
    slot.LabelEnd = CellRef{record.LastRow, record.LabelCol};
    slot.ValueStart = CellRef{record.FirstRow, record.ValueCol};
    slot.ValueEnd = CellRef{record.LastRow, record.ValueCol};
    slot.ShowLabels = record.ShowLabels;
    slot.CountMode = record.CountMode;
    slot.Groups = record.Groups;
}

}  // namespace

// The document ------------------------------------------------------------------------------

void frmGridora::FillDocument(SheetDocument& document) const {
    SheetGridDefaults& grid = document.Grid;
    const QFont font = DataGrid->GridFont();
    grid.BackColor = DataGrid->BackColor();
    grid.ForeColor = DataGrid->ForeColor();
    grid.Bold = font.bold();
    grid.Italic = font.italic();
    grid.FontName = font.family();
    grid.FontSize = font.pointSizeF();
    grid.StrikeThrough = font.strikeOut();
    grid.Underline = font.underline();
    // The widths are appended, so a document that already held some must be emptied first. Column
    // 1 lands at index 0, and ApplyDocument adds the 1 back.
    document.ColumnWidths.clear();
    for (int col = 1; col <= SheetDocument::kCols; ++col) {
        document.ColumnWidths.push_back(DataGrid->ColWidth(col));
    }
    // Must run before the cell loop, which takes its bounds from the document's LastRow and
    // LastCol and then replaces parts of the cell records.
    SheetFile::FillFromModel(Cells, document);
    // Every cell by index: the current cell stays where it is.
    for (int row = 1; row <= document.LastRow; ++row) {
        for (int col = 1; col <= document.LastCol; ++col) {
            SheetDocumentCell& cell = document.Cell(row, col);
            // A formula cell's grid text is its value text, also while it shows its formula.
            if (cell.Record.Kind != CellKind::Formula) {
                cell.Record.Text = DataGrid->TextMatrix(row, col);
            }
            cell.Style = StyleAt(*DataGrid, row, col);
        }
    }
    for (size_t k = 0; k < Graphs.size(); ++k) document.Graphs[k] = RecordOf(Graphs[k]);
}

std::vector<int32_t> frmGridora::ApplyDocument(const SheetDocument& document) {
    // Slots whose graph cannot be read are only noted here, since the cells that may link to them
    // are not in the model yet.
    const std::vector<int32_t> leftOut = ApplyGraphs(document);
    // Slots count from 1, so 0 means no graph. A number kept from before could name a slot that
    // the new document leaves free.
    SelectedGraph = 0;
    PopupGraph = 0;
    DataGrid->ClearCells(1, 1, SheetModel::kRows, SheetModel::kCols);
    for (int col = 1; col <= SheetModel::kCols; ++col) {
        // A width of -1 asks the grid for its standard width. This comes before the document's own
        // widths, so columns it gives no width for do not keep the previous sheet's.
        if (DataGrid->ColWidth(col) != FlexGrid::kStandardColWidth) DataGrid->SetColWidth(col, -1);
    }
    for (int row = 1; row <= SheetModel::kRows; ++row) {
        if (DataGrid->RowHeight(row) != FlexGrid::kStandardRowHeight) {
            DataGrid->SetRowHeight(row, -1);
        }
    }
    DataGrid->SetBackColor(document.Grid.BackColor);
    // Set before the cell loop, because ApplyStyle completes partial cell fonts from the grid
    // font.
    DataGrid->SetGridFont(FontOf(document.Grid));
    for (size_t i = 0; i < document.ColumnWidths.size(); ++i) {
        DataGrid->SetColWidth(static_cast<int>(i) + 1, document.ColumnWidths[i]);
    }
    SheetFile::ApplyToModel(document, Cells);
    // Has to follow ApplyToModel: done earlier, it would work on the previous cells, and the
    // document's cells would still refer to graphs that were not loaded.
    for (const int32_t graph : leftOut) Cells.RemoveGraphLinks(graph);
    // Cells beyond the used extent were emptied by ClearCells above and need no write.
    for (int row = 1; row <= Cells.LastRow(); ++row) {
        for (int col = 1; col <= Cells.LastCol(); ++col) {
            // The model's text: a formula cell shows its value, whatever text the file gave.
            DataGrid->SetTextMatrix(row, col, Cells.Cell(row, col).Text);
            ApplyStyle(*DataGrid, row, col, document.Cell(row, col).Style);
        }
    }
    return leftOut;
}

std::vector<int32_t> frmGridora::ApplyGraphs(const SheetDocument& document) {
    std::vector<int32_t> leftOut;
    for (size_t k = 0; k < Graphs.size(); ++k) {
        const SheetGraphRecord& record = document.Graphs[k];
        // A slot the file does not fill is free, whatever the window held before.
        Graphs[k].InUse = false;
        picPicture[k]->hide();
        if (!record.InUse || Graphs[k].Graph == nullptr) continue;
        Graph& graph = *Graphs[k].Graph;
        try {
            // The Graph object is reused from one document to the next, so it is reset before the
            // new data is read into it.
            graph.InitialiseVariables();
            graph.LoadGraphDataText(record.GraphData);
        } catch (const AppError&) {
            // The rest of the sheet opens without this graph.
            graph.InitialiseVariables();
            // The slot stays free, as InUse was cleared above and SetSlotFields is skipped. Index
            // 0 is reported as graph 1.
            leftOut.push_back(static_cast<int32_t>(k) + 1);
            continue;
        }
        // Comes after the load, so a slot is marked in use only once its graph data has been read.
        SetSlotFields(Graphs[k], record);
    }
    return leftOut;
}

void frmGridora::ReportLeftOutGraphs(std::vector<int32_t> graphs) {
    if (graphs.empty()) return;
    // LoadFile joins two lists, so the numbers may be out of order: 4 followed by 2 is shown as
    // "2, 4".
    std::sort(graphs.begin(), graphs.end());
    QStringList numbers;
    for (const int32_t graph : graphs) numbers << QString::number(graph);
    const QString text =
        graphs.size() == 1
            ? QStringLiteral(
                  "The graph in slot %1 of this sheet could not be read. The sheet "
                  "has been opened without it.")
                  .arg(numbers.front())
            : QStringLiteral(
                  "The graphs in slots %1 of this sheet could not be read. The sheet "
                  "has been opened without them.")
                  .arg(numbers.join(QStringLiteral(", ")));
    MessageBox::Show(this, text, MessageBox::kExclamation, kAppTitle);
}

// Progress ----------------------------------------------------------------------------------

void frmGridora::ShowFileProgress(const QString& status) {
    lblStatus->setText(status);
    ProgressBar->setValue(0);
    DataGrid->hide();
    SetBusy(true);
    // Gives the window a chance to show the status text before the long work starts. The busy
    // state is set first, so it already holds for whatever events arrive here.
    LetPendingEventsThrough();
}

// Called before the message boxes too, so that none appears while the grid is hidden and the
// window busy.
void frmGridora::EndFileProgress() {
    DataGrid->show();
    SetBusy(false);
}

// Saving ------------------------------------------------------------------------------------

void frmGridora::SaveAs() {
    CommonDialog dialog;
    dialog.DialogTitle = General::LoadResText(kSaveTitle);
    dialog.Filter = General::LoadResText(kSheetFilter);
    dialog.DefaultExt = QStringLiteral("TBG");
    dialog.FilterIndex = 1;
    dialog.Flags = kSaveFlags;
    dialog.FileName = FilePath;
    if (!dialog.ShowSave(this)) return;
    const QString earlier = FilePath;
    // WriteSheetFile takes its target from FilePath, so the new name goes in before the write. The
    // earlier name also returns when the user declines to lose characters, and it is empty for an
    // untitled sheet.
    FilePath = dialog.FileName;
    // A save that fails keeps the sheet under its earlier name.
    if (!WriteSheetFile()) FilePath = earlier;
}

void frmGridora::SaveFile() {
    // Committed before the path is looked at, so a refused entry stops the save before a Save As
    // box opens.
    if (Editing && !EnterCellText(txtEdit->text())) return;
    if (FilePath.isEmpty()) {
        SaveAs();
        return;
    }
    WriteSheetFile();
}

// Returns true only after the file has been written. False means that the open entry was refused,
// the user declined, or an error was already shown, so the caller has nothing to report.
bool frmGridora::WriteSheetFile() {
    // SaveAs can arrive here with the editor still open. After SaveFile's own commit Editing is
    // false and this does nothing.
    if (Editing && !EnterCellText(txtEdit->text())) return false;
    SheetDocument document;
    FillDocument(document);
    // The file's code page keeps no character beyond it: the user decides whether to go on.
    if (const std::optional<SheetFile::UnkeptText> unkept = SheetFile::FirstUnkeptText(document)) {
        // Asked before the progress display starts, so a refusal needs no clean-up.
        if (!Cp1252::AskToSaveUnkept(this, unkept->Place, unkept->Text)) return false;
    }
    ShowFileProgress(General::LoadResText(kSavingStatus) + General::FileTitle(FilePath) +
                     QStringLiteral("..."));
    try {
        const QByteArray bytes =
            SheetFile::Write(document, [this](int percent) { ProgressBar->setValue(percent); });
        // The file is written beside the target and takes its place only when complete.
        if (const std::optional<QString> reason = General::TrySaveFileBytes(FilePath, bytes)) {
            // TrySaveFileBytes returns its reason instead of throwing. Raising it here lets it
            // share the handler below with the errors of SheetFile::Write.
            throw AppError(
                RuntimeError::kPathFileAccess,
                QStringLiteral("The file %1 could not be saved: %2").arg(FilePath, *reason));
        }
    } catch (const AppError& error) {
        EndFileProgress();
        MessageBox::Show(this, error.Description(), MessageBox::kExclamation, kAppTitle);
        return false;
    }
    EndFileProgress();
    SetCaption(kCaptionPrefix + General::FileTitle(FilePath));
    // As in Cells_Modified, a sheet without a tag has no modified mark to change. The mark is
    // cleared only here, so a failed save leaves the sheet modified.
    if (!Tag().isEmpty()) General::SetDocumentModified(*this, false);
    return true;
}

// Loading -----------------------------------------------------------------------------------

void frmGridora::LoadFile(const QString& path) {
    ShowFileProgress(QStringLiteral("Loading file: ") + General::FileTitle(path) +
                     QStringLiteral("..."));
    DataGrid->MoveQuietly(1, 1);
    SheetFile::ReadResult read;
    std::vector<int32_t> leftOut;
    try {
        const QByteArray bytes = General::ReadFileBytes(path, SheetFile::kMaxFileBytes);
        read = SheetFile::Read(bytes, [this](int percent) { ProgressBar->setValue(percent); });
        // A file of a newer version is not applied at all, so the grid, cells and graphs stay as
        // they were.
        if (!read.NewerVersion) leftOut = ApplyDocument(read.Document);
    } catch (const AppError&) {
        // What was read is discarded: the sheet stays empty and untitled. The opener closes
        // the window and tells the user which file could not be opened.
        EndFileProgress();
        // The caption and FilePath have not been touched at this point, so the failed file's name
        // is not taken on.
        throw;
    }
    EndFileProgress();
    if (read.NewerVersion) {
        // The sheet stays untitled, so that a save cannot replace the newer file.
        MessageBox::Show(this, General::LoadResText(kNewerVersion),
                         MessageBox::kCritical | MessageBox::kOkOnly, kAppTitle);
        return;
    }
    FilePath = path;
    SetCaption(kCaptionPrefix + General::FileTitle(path));
    DataGrid->MoveQuietly(1, 1);
    // ApplyDocument wrote value texts into the grid, but the current cell shows CurrentCellText,
    // as after DataGrid_EnterCell. Without this line a formula in the first cell would show its
    // value while being current.
    DataGrid->SetTextMatrix(1, 1, Cells.CurrentCellText(1, 1));
    AfterLoad();
    // Joins the graphs that failed in ApplyGraphs with those SheetFile::Read had already left out,
    // so the user gets one message for both.
    leftOut.insert(leftOut.end(), read.LeftOutGraphs.begin(), read.LeftOutGraphs.end());
    ReportLeftOutGraphs(std::move(leftOut));
}

// Row heights for the loaded fonts, the graphs refilled from the cells and placed over the grid.
void frmGridora::AfterLoad() {
    // The measure starts at the header row and column, 0 and 0. It comes before the graphs are
    // placed, because new row heights move the cells beneath them.
    AutoRowHeights(0, 0, Cells.LastRow(), Cells.LastCol());
    for (int g = 1; g <= SheetDocument::kGraphs; ++g) {
        if (!Graphs[static_cast<size_t>(g - 1)].InUse) continue;
        picPicture[static_cast<size_t>(g - 1)]->raise();
        // RefreshGraph takes the slot number, while the arrays above need it less 1.
        RefreshGraph(g);
    }
    DataGrid->SetRow(1);
    DataGrid->SetCol(1);
    // Placed last, once the row heights are final and the grid is back at its first cell, where
    // the fill handle then belongs.
    PositionGraphs();
    PositionFillHandle();
}
