#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/text/VbFormat.h"
#include "sheet/model/CellRecord.h"
#include "sheet/model/CellRef.h"

// The cells of one sheet, 256 rows by 26 columns, with entry, display, formulas, links and
// recalculation. It holds no widget: the sheet window shows what the model announces and
// passes the user's entries in.
//
// Rows and columns count from 1. Errors are raised as AppError: the formula errors numbered
// FormulaText::kErrorBase + code, the evaluator's arithmetic faults with the runtime's numbers.
// An entry that raises leaves the cell exactly as it was.
//
// Recalculation visits every formula cell that depends on a changed cell once, in dependency
// order; an unchanged value stops the walk along its path. A formula that fails during a
// recalculation keeps its old value, the walk goes on with the other dependents, and the
// failures are announced together when the walk ends.
class SheetModel : public QObject {
    Q_OBJECT

  public:
    static constexpr int kRows = 256;
    static constexpr int kCols = 26;

    // Grid alignment codes that entries give their cells.
    static constexpr int kAlignUnchanged = 0;
    static constexpr int kAlignLeft = 1;
    static constexpr int kAlignRight = 7;

    explicit SheetModel(QObject* parent = nullptr);

    static bool IsCell(int row, int col);
    // The record of a cell; a cell outside the sheet raises AppError 9.
    CellRecord& Cell(int row, int col);
    const CellRecord& Cell(int row, int col) const;
    CellRecord& Cell(CellRef ref) { return Cell(ref.Row, ref.Col); }
    const CellRecord& Cell(CellRef ref) const { return Cell(ref.Row, ref.Col); }

    // Makes the sheet as a new one is: every cell empty, the extent 1 by 1, no default format.
    void Clear();
    // False when no cell of the row has been reached for writing since the sheet was made or
    // cleared: all its cells are empty. Sweeps over the sheet may pass over such rows.
    bool HoldsRow(int row) const;

    // The used extent; both 1 for a new sheet, they only grow (but for Clear).
    int16_t LastRow() const { return lastRow_; }
    int16_t LastCol() const { return lastCol_; }
    void ExtendUsedRange(int row, int col);

    const QString& DefaultNumberFormat() const { return defaultNumberFormat_; }
    void SetDefaultNumberFormat(const QString& format) { defaultNumberFormat_ = format; }

    // --- entry and display ---

    // Classifies text (trimmed of blanks) and stores it in the cell as text, number or
    // formula, or empties the cell; then recalculates what depends on it. Returns false, and
    // changes nothing, for a locked cell. On a failure (a formula error, an overflow) raises
    // AppError and leaves the cell, its links and the sheet untouched.
    bool EnterCellText(int row, int col, const QString& text);

    // Empties a cell that is not locked: unlinks it from every cell it reads, drops its
    // formula and precedents and its shown text. Value, format, dependents and lock stay.
    void ClearCell(int row, int col);

    // The Delete key over the rectangle with corners (row1, col1) and (row2, col2) in any
    // order: every unlocked cell is emptied with value 0, and what depends on them is
    // recalculated. Announces a change when any cell was emptied.
    void DeleteCells(int row1, int col1, int row2, int col2);

    // The display text of value in the cell: its own format, else the sheet default, else
    // "0.####" for a fraction and the general form for a whole number.
    QString FormatCellValue(double value, int row, int col) const;

    // The text the in-cell editor starts with: a text cell's text, a formula, or a number
    // written so that committing it unchanged gives back the same value and format.
    QString GetCellEditText(int row, int col) const;

    // The text the grid shows while the cell is its current cell: the formula of an unlocked
    // formula cell, else the cell's shown text.
    QString CurrentCellText(int row, int col) const;

    // The in-cell editor's check at each change: whether text, as a formula of the cell,
    // evaluates (a circular reference counts as failing). Records no link.
    bool FormulaEvaluates(const QString& text, int row, int col) const;

    // Reads a formula cell's text into the form recalculation runs (after a load). A formula
    // that cannot be read is read again, and fails, when it is recalculated.
    void ReadFormula(int row, int col);

    // Redisplays a number or formula cell with FormatCellValue (after a format change).
    void RedisplayCell(int row, int col);

    // Sets the text the grid shows for a cell and announces it (copies write cells field by
    // field).
    void ShowCellText(int row, int col, const QString& text) {
        Store(row, col, Cell(row, col), text, kAlignUnchanged);
    }

    // --- formulas, links, recalculation ---

    // The value of a formula text (with its "="). With registerLinks the formula's precedents
    // become those of cell (row, col) and the cell is added to each precedent's dependents; a
    // formula that would read itself through its links raises the circular-reference error
    // and records nothing. Callers empty the cell with ClearCell before registering.
    double EvaluateFormula(const QString& text, bool registerLinks, int row, int col);

    // The precedent links that the formula text would be given, found without evaluating it.
    // Raises the formula errors of its references and range functions.
    static std::vector<CellLink> FormulaPrecedents(const QString& text);

    // Sum, average (over number and formula cells), median or mode (of number and formula
    // cells; the smallest of equally frequent values; 0 without such cells) of a rectangle.
    double RangeFunction(CellRef corner1, CellRef corner2, int32_t kind) const;

    // True when cell (row, col) reads itself through its precedent links. Linear in the
    // number of links; a cycle in stored links cannot make it loop.
    bool IsCircular(int row, int col) const;
    // True when any cell reads itself through the precedent links: IsCircular of every cell at
    // once, in time in proportion to the links.
    bool HasCircularLinks() const;

    // Adds {kind, dependent} to the dependents of cell unless it is there already.
    void AddDependent(CellRef dependent, CellRef cell, int kind);
    // Removes the first {kind, dependent} from the dependents of cell, if any.
    void RemoveDependent(CellRef dependent, CellRef cell, int kind);
    // Removes every cell's link to graph (1 to 4).
    void RemoveGraphLinks(int graph);

    // Brings every formula cell and graph that depends on the cell up to date.
    void RecalcDependents(int row, int col);

    // Makes every formula cell's links again from its formula text, evaluating nothing: the
    // precedents its text names, and each cell it reads listing it once. A formula whose text
    // cannot be linked keeps no links, nor does any formula on a cycle of reads. Graph links
    // stay. Time in proportion to the links made (a damaged file's links are mended this way).
    void RelinkFromFormulas();

  signals:
    // The grid's text of a cell changed; alignment is kAlignLeft or kAlignRight for an entry,
    // kAlignUnchanged otherwise. A window showing the cell as its current cell shows
    // CurrentCellText instead of text.
    void CellShown(int row, int col, const QString& text, int alignment);
    // A sheet graph (1 to 4) reads cells that changed and must be refilled.
    void GraphRefreshNeeded(int graph);
    // Formula cells failed during a recalculation: one line per cell, "B2: Division by zero".
    void RecalculationFailed(const QString& message);
    // The document changed in a way its file stores.
    void Modified();

  private:
    struct FormulaOutcome {
        double value = 0.0;
        std::vector<CellLink> precedents;
        std::shared_ptr<const CompiledFormula> compiled;
    };

    static int IndexOf(int row, int col) { return (row - 1) * kCols + (col - 1); }

    template <typename RangeText, typename CellText>
    static QString ScanFormula(const QString& text, std::vector<CellLink>& precedents,
                               RangeText&& rangeText, CellText&& cellText);
    FormulaOutcome ComputeFormula(const QString& text) const;
    // The old way, kept for the formulas CompiledFormula leaves to it: the values put into the
    // text, which is then evaluated.
    FormulaOutcome ComputeFormulaByText(const QString& text) const;
    double Run(const CompiledFormula& formula) const;
    // The cell's compiled formula, read again when it is missing or stale.
    static const CompiledFormula& CompiledOf(CellRecord& cell);
    // A fresh mark for visitMarks_ (which it makes on first use): cells marked with it have
    // been visited by the present walk.
    uint32_t NextVisitMark() const;
    // Raises the circular-reference error when any cell the links read reaches origin.
    void CheckNotCircular(const std::vector<CellLink>& precedents, CellRef origin) const;
    bool Reaches(const std::vector<CellLink>& precedents, CellRef origin) const;
    void RegisterLinks(int row, int col, std::vector<CellLink> precedents);
    void Unlink(int row, int col);
    void Store(int row, int col, CellRecord& cell, const QString& text, int alignment);
    void Recalculate(const std::vector<int>& sources);
    std::vector<int> DependencyOrder(const std::vector<int>& sources);

    // FormatCellValue with the formats read for the locale UseFormatLocale last found.
    QString FormatValue(double value, int row, int col) const;
    // Drops the formats read when the locale has changed since.
    void UseFormatLocale() const;
    const VbNumberFormat& FormatterFor(const QString& format) const;

    CellRecord& At(int index);
    const CellRecord& At(int index) const;

    // Row r - 1 holds the records of row r once one of them is reached for writing; a row never
    // reached reads as empty cells. A new or cleared sheet holds no records at all.
    std::vector<std::vector<CellRecord>> rows_;
    // Kept from walk to walk, so that a walk costs what it visits, not the whole sheet.
    mutable std::vector<uint32_t> visitMarks_;
    mutable uint32_t visitMark_ = 0;
    mutable std::vector<int> walkPending_;
    int16_t lastRow_ = 1;
    int16_t lastCol_ = 1;
    QString defaultNumberFormat_;
    // Each number format in use, read once for the locale of formatLocale_.
    mutable QHash<QString, VbNumberFormat> formatters_;
    mutable QLocale formatLocale_;
};
