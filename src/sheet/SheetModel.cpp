/*
 * Holds the cell records and keeps values, shown text and links between cells in step.
 * EnterCellText sorts an entry into number, formula, empty or text, stores it and starts a
 * recalculation. ComputeFormula replaces references by numbers, has EVAL_Function evaluate the
 * rest and reports which cells were read. Those precedents are mirrored as Dependents in the cells
 * read, and Recalculate follows the mirror to update formulas in dependency order. Views learn of
 * changes through signals. A cell's old links must be removed before new ones are registered,
 * while its Precedents still tell where they lead.
 */
#include "sheet/SheetModel.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "platform/AppError.h"
#include "platform/NumberText.h"
#include "platform/VbFormat.h"
#include "sheet/CellEntry.h"
#include "sheet/EVAL_Function.h"
#include "sheet/FormulaText.h"

namespace {

// A value put in place of a reference or range function, set apart by blanks so that it can
// never join the text beside it into another number ("=A1.5" or "=SUM(A1:A2)SUM(A1:A2)" stay
// syntax errors instead of reading as one number).
QString Substitute(double value) {
    return QLatin1Char(' ') + FormulaText::NumberForFormula(value) + QLatin1Char(' ');
}

using FormulaText::FormulaError;

// Length of the work arrays below that hold one entry per cell, addressed by cell index.
constexpr int kCellCount = SheetModel::kRows * SheetModel::kCols;
// Failures listed by name in one recalculation message; the rest are counted.
constexpr qsizetype kFailuresNamed = 10;

// Calls visit(row, col) for every cell that precedent links read: each single cell, and every
// cell of each rectangle given by a pair of corners (rows, then columns, ascending). Links from
// outside the sheet, and a corner without its partner, are passed over.
template <typename Visit>
void ForEachLinkedCell(const std::vector<CellLink>& links, Visit&& visit) {
    for (size_t i = 0; i < links.size(); ++i) {
        const CellLink& link = links[i];
        if (link.Kind == LinkKind::kRangeCorner) {
            if (i + 1 >= links.size() || links[i + 1].Kind != LinkKind::kRangeCorner) continue;
            const CellLink& second = links[++i];
            // The rectangle is cut to the sheet in the same way as in RangeFunction, so links
            // cover just the cells whose values were used. Corners in descending order visit
            // nothing.
            const int lastRow = std::min<int>(second.Row, SheetModel::kRows);
            const int lastCol = std::min<int>(second.Col, SheetModel::kCols);
            for (int r = std::max<int>(link.Row, 1); r <= lastRow; ++r) {
                for (int c = std::max<int>(link.Col, 1); c <= lastCol; ++c) visit(r, c);
            }
        } else if (link.Kind == LinkKind::kSingleCell && SheetModel::IsCell(link.Row, link.Col)) {
            visit(link.Row, link.Col);
        }
    }
}

bool IsGraphLink(const CellLink& link) {
    return link.Kind >= LinkKind::kFirstGraph && link.Kind <= LinkKind::kLastGraph;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    // Halving before adding keeps two very large values from overflowing. For 1, 2, 3 and 10 this
    // gives 1 + 1.5 = 2.5.
    return values[middle - 1] / 2.0 + values[middle] / 2.0;
}

// The most frequent value; of equally frequent ones the smallest.
double Mode(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    double best = values.front();
    size_t bestCount = 0;
    for (size_t i = 0; i < values.size();) {
        size_t j = i;
        while (j < values.size() && values[j] == values[i]) ++j;
        // Sorting has put equal values side by side, so each run is one candidate. The strict
        // comparison lets the earlier, smaller value win a tie: 3, 1, 3, 1 gives 1.
        if (j - i > bestCount) {
            bestCount = j - i;
            best = values[i];
        }
        i = j;
    }
    return best;
}

// A format that cannot be applied yields an empty string, which callers take as the sign to try
// another way of writing the value.
QString FormatOrEmpty(double value, const QString& format) {
    try {
        return VbFormat(value, format);
    } catch (const std::exception&) {
        return QString();
    }
}

// One line per failed cell in sheet order, "B2: Division by zero"; beyond the first few the
// rest are counted.
QString DescribeFailures(std::vector<std::pair<int, QString>> failures) {
    // Failures arrive in calculation order; the cell index counts along each row, so sorting by it
    // gives sheet order.
    std::sort(failures.begin(), failures.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList lines;
    for (const auto& [index, description] : failures) {
        if (lines.size() == kFailuresNamed) {
            // With 12 failures, ten are named and the last line reads "(2 more)".
            lines << QStringLiteral("(%1 more)").arg(failures.size() - kFailuresNamed);
            break;
        }
        // Indexes count from 0 and addresses from 1: index kCols is row 2, column 1.
        const CellRef cell =
            MakeCellRef(index / SheetModel::kCols + 1, index % SheetModel::kCols + 1);
        lines << QStringLiteral("%1: %2").arg(CellRefName(cell), description);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Rows start without records; At creates a row's records when it is first needed for writing.
SheetModel::SheetModel(QObject* parent) : QObject(parent), rows_(kRows) {}

bool SheetModel::IsCell(int row, int col) {
    return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
}

namespace {

void CheckCell(int row, int col) {
    if (!SheetModel::IsCell(row, col)) {
        throw AppError(RuntimeError::kSubscriptOutOfRange,
                       QStringLiteral("Subscript out of range"));
    }
}

}  // namespace

CellRecord& SheetModel::Cell(int row, int col) {
    CheckCell(row, col);
    return At(IndexOf(row, col));
}

const CellRecord& SheetModel::Cell(int row, int col) const {
    CheckCell(row, col);
    return At(IndexOf(row, col));
}

CellRecord& SheetModel::At(int index) {
    std::vector<CellRecord>& row = rows_[static_cast<size_t>(index / kCols)];
    // A row gets all its columns at once and is not resized again until Clear. References to its
    // records therefore stay valid while other cells are changed, which EnterCellText relies on
    // when it holds one across Unlink and RegisterLinks.
    if (row.empty()) row.resize(kCols);
    return row[static_cast<size_t>(index % kCols)];
}

const CellRecord& SheetModel::At(int index) const {
    // Reading a row that has no records returns one shared blank record, so a formula over a large
    // unused range allocates nothing.
    static const CellRecord kEmpty;
    const std::vector<CellRecord>& row = rows_[static_cast<size_t>(index / kCols)];
    return row.empty() ? kEmpty : row[static_cast<size_t>(index % kCols)];
}

void SheetModel::Clear() {
    // The rows keep their storage for the records to come.
    for (std::vector<CellRecord>& row : rows_) row.clear();
    lastRow_ = 1;
    lastCol_ = 1;
    defaultNumberFormat_.clear();
}

void SheetModel::ExtendUsedRange(int row, int col) {
    // The range grows but does not shrink here, and emptying cells leaves it as it is; Clear sets
    // it back to one cell.
    lastRow_ = static_cast<int16_t>(std::clamp<int>(std::max<int>(lastRow_, row), 1, kRows));
    lastCol_ = static_cast<int16_t>(std::clamp<int>(std::max<int>(lastCol_, col), 1, kCols));
}

// --- entry and display ---

bool SheetModel::EnterCellText(int row, int col, const QString& text) {
    // The entry is tried as a number first, then as a formula if it begins with "="; what is left
    // is empty or text. A locked cell refuses the entry with false before anything is evaluated.
    const QString entry = CellEntry::TrimSpaces(text);
    CellRecord& cell = Cell(row, col);
    if (cell.Locked) return false;

    // Everything that can fail runs before the cell is touched.
    std::optional<CellEntry::NumberEntry> number = CellEntry::ReadNumber(entry, cell.NumberFormat);
    FormulaOutcome formula;
    const bool isFormula = !number && entry.startsWith(QLatin1Char('='));
    if (isFormula) {
        formula = ComputeFormula(entry);
        // The check runs on the new formula's links while the cell still holds its old ones. That
        // works because Reaches stops on meeting this cell and does not follow what is stored in
        // it.
        CheckNotCircular(formula.precedents, MakeCellRef(row, col));
    }

    // Old links go first, since RegisterLinks overwrites the Precedents that say where they are.
    // Unlink also sets the kind to Empty, which is why the branch for an empty entry does not set
    // one.
    Unlink(row, col);
    if (number) {
        cell.Kind = CellKind::Number;
        cell.Value = number->value;
        // The format has to be in the record before FormatCellValue is called, because that method
        // reads it from there.
        cell.NumberFormat = number->numberFormat;
        Store(row, col, cell, FormatCellValue(cell.Value, row, col), kAlignRight);
    } else if (isFormula) {
        cell.Kind = CellKind::Formula;
        cell.Value = formula.value;
        cell.Formula = entry;
        RegisterLinks(row, col, std::move(formula.precedents));
        Store(row, col, cell, FormatCellValue(cell.Value, row, col), kAlignRight);
    } else if (entry.isEmpty()) {
        cell.Value = 0.0;
        Store(row, col, cell, QString(), kAlignUnchanged);
    } else {
        cell.Kind = CellKind::Text;
        // Text counts as zero in formulas: ComputeFormula and RangeFunction add or insert Value
        // without looking at the kind.
        cell.Value = 0.0;
        Store(row, col, cell, entry, kAlignLeft);
    }
    ExtendUsedRange(row, col);
    emit Modified();
    // This comes last so that dependent formulas read the value just stored.
    RecalcDependents(row, col);
    return true;
}

// The stored text and the signal go out together, so views show what the record holds. Value and
// Kind are left to the caller.
void SheetModel::Store(int row, int col, CellRecord& cell, const QString& text, int alignment) {
    cell.Text = text;
    emit CellShown(row, col, text, alignment);
}

// Removes what this cell reads, not what reads it. Dependents stay, because other formulas still
// refer to this address and must follow its next value. Value and NumberFormat also stay.
void SheetModel::Unlink(int row, int col) {
    CellRecord& cell = Cell(row, col);
    const CellRef self = MakeCellRef(row, col);
    ForEachLinkedCell(cell.Precedents, [&](int r, int c) {
        RemoveDependent(self, MakeCellRef(r, c), LinkKind::kFormulaCell);
    });
    cell.Precedents.clear();
    cell.Kind = CellKind::Empty;
    cell.Formula.clear();
    cell.Text.clear();
}

// Value is left as it was and no recalculation starts; DeleteCells does both after calling this.
void SheetModel::ClearCell(int row, int col) {
    CellRecord& cell = Cell(row, col);
    if (cell.Locked) return;
    Unlink(row, col);
    emit CellShown(row, col, QString(), kAlignUnchanged);
}

void SheetModel::DeleteCells(int row1, int col1, int row2, int col2) {
    // The corners may come in any order and reach past the sheet: rows 5 and 2 become 2 to 5, and
    // the rest is cut off.
    const int top = std::max(std::min(row1, row2), 1);
    const int bottom = std::min(std::max(row1, row2), int{kRows});
    const int left = std::max(std::min(col1, col2), 1);
    const int right = std::min(std::max(col1, col2), int{kCols});
    std::vector<int> emptied;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            CellRecord& cell = Cell(r, c);
            if (cell.Locked) continue;
            ClearCell(r, c);
            cell.Value = 0.0;
            emptied.push_back(IndexOf(r, c));
        }
    }
    if (emptied.empty()) return;
    emit Modified();
    // All emptied cells are the sources of one recalculation, so a formula that reads many of them
    // is computed once, after the last has become zero.
    Recalculate(emptied);
}

QString SheetModel::FormatCellValue(double value, int row, int col) const {
    // The cell's own format goes before the sheet's default. With neither, a value with a fraction
    // gets at most four decimals, while a whole number keeps the empty format.
    QString format = Cell(row, col).NumberFormat;
    if (format.isEmpty()) format = defaultNumberFormat_;
    if (format.isEmpty() && std::floor(value) < value) format = QStringLiteral("0.####");
    try {
        return VbFormat(value, format);
    } catch (const std::exception&) {
    }
    // Reached when the chosen format fails: the empty format is tried next, then GeneralNumber, so
    // a bad format does not stop a value from being shown.
    const QString general = FormatOrEmpty(value, QString());
    return general.isEmpty() ? General::GeneralNumber(value) : general;
}

QString SheetModel::GetCellEditText(int row, int col) const {
    const CellRecord& cell = Cell(row, col);
    switch (cell.Kind) {
        case CellKind::Empty:
        case CellKind::Text:
            return cell.Text;
        case CellKind::Formula:
            return cell.Formula;
        case CellKind::Number:
            break;
        default:
            return QString();
    }
    // A candidate is good for editing only if entering it again gives exactly the same value and
    // format. Otherwise opening a cell and confirming it unchanged would alter it.
    const auto readsBack = [&cell](const QString& candidate) {
        try {
            const auto entry =
                CellEntry::ReadNumber(CellEntry::TrimSpaces(candidate), cell.NumberFormat);
            return entry && entry->value == cell.Value && entry->numberFormat == cell.NumberFormat;
        } catch (const AppError&) {
            return false;
        }
    };
    const QString shown = FormatOrEmpty(cell.Value, cell.NumberFormat);
    if (!shown.isEmpty() && readsBack(shown)) return shown;
    const QString general = General::ShortestRoundTrip(cell.Value);
    const QLatin1StringView unitPattern("#0.##");
    // The shown text may have been rounded, so the unit is put after the full digits instead. With
    // format "#0.##%" and value 0.03125, two decimals do not read back, but "3.125%" does. A
    // percent unit needs the value times 100.
    if (cell.NumberFormat.startsWith(unitPattern) &&
        cell.NumberFormat.size() > unitPattern.size()) {
        const QString unit = cell.NumberFormat.mid(unitPattern.size());
        const QString digits = unit.endsWith(QLatin1Char('%'))
                                   ? General::ShortestRoundTrip(cell.Value * 100.0)
                                   : general;
        if (readsBack(digits + unit)) return digits + unit;
    }
    return general;
}

QString SheetModel::CurrentCellText(int row, int col) const {
    const CellRecord& cell = Cell(row, col);
    // A locked formula cell gives its result text instead of the formula.
    return cell.Kind == CellKind::Formula && !cell.Locked ? cell.Formula : cell.Text;
}

bool SheetModel::FormulaEvaluates(const QString& text, int row, int col) const {
    // Answers by trial: the formula is computed and checked for circularity as in EnterCellText,
    // but nothing is stored.
    try {
        const FormulaOutcome outcome = ComputeFormula(text);
        CheckNotCircular(outcome.precedents, MakeCellRef(row, col));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

void SheetModel::RedisplayCell(int row, int col) {
    CellRecord& cell = Cell(row, col);
    // Only numeric cells depend on a format. The value does not change, so no dependents need
    // recalculating.
    if (!HoldsNumber(cell.Kind)) return;
    Store(row, col, cell, FormatCellValue(cell.Value, row, col), kAlignUnchanged);
}

// --- formulas ---

SheetModel::FormulaOutcome SheetModel::ComputeFormula(const QString& text) const {
    // Range functions are replaced first, then single references, until only numbers and operators
    // remain. With A1 = 1, A2 = 2 and B1 = 4, "=SUM(A1:A2)+B1" becomes "= 3 + 4 " and evaluates to
    // 7. Its precedents are the two corners and B1. The model is not changed, so callers may drop
    // the result.
    FormulaOutcome outcome;
    QString work = text;
    for (;;) {
        qsizetype start = 0;
        qsizetype end = 0;
        const int32_t kind = FormulaText::FindRangeFunction(work, start, end);
        if (kind == FormulaText::kNoRange) break;
        const QString piece = work.mid(start, end - 1 - start);
        // The search starts behind the opening bracket, so the function's name is not searched for
        // references. The first FindCellRef call moves pos on, and the second continues from
        // there.
        qsizetype pos = piece.indexOf(QLatin1Char('(')) + 1;
        qsizetype refStart = 0;
        const CellRef corner1 = FormulaText::FindCellRef(piece, refStart, pos);
        const CellRef corner2 = FormulaText::FindCellRef(piece, refStart, pos);
        if (corner2.Row == 0) throw FormulaError(FormulaText::kTwoReferencesNeeded);
        // The two corners must stay next to each other in the list, as ForEachLinkedCell
        // recognises a rectangle by adjacent entries.
        outcome.precedents.push_back({LinkKind::kRangeCorner, corner1.Row, corner1.Col});
        outcome.precedents.push_back({LinkKind::kRangeCorner, corner2.Row, corner2.Col});
        work = FormulaText::ReplaceText(work, start, end,
                                        Substitute(RangeFunction(corner1, corner2, kind)));
    }
    // One pass over the references: the numbers put in their place hold no reference (an "E"
    // in them always follows a digit), so scanning on after each one finds what a scan of the
    // replaced text would.
    QString expression;
    expression.reserve(work.size() + 16);
    qsizetype copied = 0;
    qsizetype pos = 1;
    while (pos < work.size()) {
        qsizetype refStart = 0;
        const CellRef ref = FormulaText::FindCellRef(work, refStart, pos);
        if (ref.Row == 0) break;
        const CellLink single{LinkKind::kSingleCell, ref.Row, ref.Col};
        if (std::find(outcome.precedents.begin(), outcome.precedents.end(), single) ==
            outcome.precedents.end()) {
            outcome.precedents.push_back(single);
        }
        // Text between references is copied unchanged; copied marks the end of the last reference
        // already replaced.
        expression.append(QStringView(work).mid(copied, refStart - copied));
        expression.append(Substitute(Cell(ref).Value));
        copied = pos;
    }
    expression.append(QStringView(work).mid(copied));
    work = expression;
    // A lone "=" is accepted here, since Evaluate would report a missing operand for the empty
    // rest.
    if (work == QLatin1String("=")) return outcome;
    const int32_t code = EVAL_Function::Evaluate(QStringView(work).mid(1), outcome.value);
    if (code == EVAL_Function::kUnknownFunction) throw FormulaText::SyntaxError(true);
    if (code != EVAL_Function::kSuccess) throw FormulaText::SyntaxError(false);
    return outcome;
}

double SheetModel::EvaluateFormula(const QString& text, bool registerLinks, int row, int col) {
    FormulaOutcome outcome = ComputeFormula(text);
    // Links are registered only on request and only after the circularity check has passed. The
    // value is returned but not stored in the cell.
    if (registerLinks && !outcome.precedents.empty()) {
        CheckNotCircular(outcome.precedents, MakeCellRef(row, col));
        RegisterLinks(row, col, std::move(outcome.precedents));
    }
    return outcome.value;
}

double SheetModel::RangeFunction(CellRef corner1, CellRef corner2, int32_t kind) const {
    double sum = 0.0;
    std::vector<double> numbers;
    const int lastRow = std::min<int>(corner2.Row, kRows);
    const int lastCol = std::min<int>(corner2.Col, kCols);
    for (int r = std::max<int>(corner1.Row, 1); r <= lastRow; ++r) {
        for (int c = std::max<int>(corner1.Col, 1); c <= lastCol; ++c) {
            const CellRecord& cell = Cell(r, c);
            sum += cell.Value;
            // Only numeric cells are counted, so blanks and text do not lower an average: 4, a
            // text and 8 give 12 / 2 = 6. Median and Mode likewise ignore them.
            if (HoldsNumber(cell.Kind)) numbers.push_back(cell.Value);
        }
    }
    switch (kind) {
        case FormulaText::kSum:
            return sum;
        case FormulaText::kAverage:
            // A range without numeric cells returns the sum, which avoids dividing by zero.
            return numbers.empty() ? sum : sum / static_cast<double>(numbers.size());
        case FormulaText::kMedian:
            return Median(std::move(numbers));
        case FormulaText::kMode:
            return Mode(std::move(numbers));
        default:
            return 0.0;
    }
}

// --- links ---

bool SheetModel::Reaches(const std::vector<CellLink>& precedents, CellRef origin) const {
    // Searches from the given precedents through the stored ones for origin. If A1 holds "=B1" and
    // "=A1" is entered in B1, the search goes to A1, then meets B1 and reports a circle. Marking
    // visited cells expands each at most once, so the search ends even if stored links already
    // form a cycle.
    std::vector<uint8_t> visited(kCellCount, 0);
    std::vector<int> pending;
    bool found = false;
    const auto visit = [&](int r, int c) {
        // ForEachLinkedCell cannot be stopped midway, so the remaining calls return at once.
        if (found) return;
        if (r == origin.Row && c == origin.Col) {
            found = true;
            return;
        }
        const int index = IndexOf(r, c);
        if (visited[static_cast<size_t>(index)]) return;
        visited[static_cast<size_t>(index)] = 1;
        pending.push_back(index);
    };
    ForEachLinkedCell(precedents, visit);
    while (!found && !pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        ForEachLinkedCell(At(index).Precedents, visit);
    }
    return found;
}

void SheetModel::CheckNotCircular(const std::vector<CellLink>& precedents, CellRef origin) const {
    if (Reaches(precedents, origin)) throw FormulaError(FormulaText::kCircularReference);
}

bool SheetModel::IsCircular(int row, int col) const {
    return Reaches(Cell(row, col).Precedents, MakeCellRef(row, col));
}

void SheetModel::RegisterLinks(int row, int col, std::vector<CellLink> precedents) {
    const CellRef self = MakeCellRef(row, col);
    // Each cell read gets a link back to this one; those links are what Recalculate later follows.
    ForEachLinkedCell(precedents, [&](int r, int c) {
        AddDependent(self, MakeCellRef(r, c), LinkKind::kFormulaCell);
    });
    Cell(row, col).Precedents = std::move(precedents);
}

void SheetModel::AddDependent(CellRef dependent, CellRef cell, int kind) {
    std::vector<CellLink>& dependents = Cell(cell).Dependents;
    const CellLink link{static_cast<uint8_t>(kind), dependent.Row, dependent.Col};
    // A cell read both singly and within a range is linked once, so the single erase in
    // RemoveDependent fully undoes it.
    if (std::find(dependents.begin(), dependents.end(), link) == dependents.end()) {
        dependents.push_back(link);
    }
}

void SheetModel::RemoveDependent(CellRef dependent, CellRef cell, int kind) {
    std::vector<CellLink>& dependents = Cell(cell).Dependents;
    const CellLink link{static_cast<uint8_t>(kind), dependent.Row, dependent.Col};
    const auto found = std::find(dependents.begin(), dependents.end(), link);
    if (found != dependents.end()) dependents.erase(found);
}

// --- recalculation ---

void SheetModel::RecalcDependents(int row, int col) {
    Cell(row, col);  // checks the address
    Recalculate({IndexOf(row, col)});
}

// The formula cells that depend on the sources, directly or through others, each once and
// after every cell it reads (a depth-first walk's reverse finishing order). Dependent links to
// cells that are no longer formulas are dropped on the way; a cycle in stored links is cut.
std::vector<int> SheetModel::DependencyOrder(const std::vector<int>& sources) {
    enum : uint8_t { kUnseen, kOpen, kDone };
    std::vector<uint8_t> state(kCellCount, kUnseen);
    std::vector<int> finished;
    struct Frame {
        int index;
        size_t next;
    };
    std::vector<Frame> stack;
    for (const int source : sources) {
        if (state[static_cast<size_t>(source)] != kUnseen) continue;
        state[static_cast<size_t>(source)] = kOpen;
        stack.push_back({source, 0});
        while (!stack.empty()) {
            // This is a copy because the push_back below may move the stack's storage.
            const Frame frame = stack.back();
            std::vector<CellLink>& dependents = At(frame.index).Dependents;
            // Dead links are dropped only on the first look at a cell, before next points into the
            // list; erasing later would shift entries and skip some.
            if (frame.next == 0) {
                std::erase_if(dependents, [this](const CellLink& link) {
                    return link.Kind == LinkKind::kFormulaCell &&
                           (!IsCell(link.Row, link.Col) ||
                            Cell(link.Row, link.Col).Kind != CellKind::Formula);
                });
            }
            if (frame.next >= dependents.size()) {
                state[static_cast<size_t>(frame.index)] = kDone;
                finished.push_back(frame.index);
                stack.pop_back();
                continue;
            }
            stack.back().next = frame.next + 1;
            const CellLink& link = dependents[frame.next];
            // Graph links lead to no cell and are handled by Recalculate.
            if (link.Kind != LinkKind::kFormulaCell) continue;
            const int target = IndexOf(link.Row, link.Col);
            // A cell already open or done is not entered again; for an open one this is where a
            // cycle is cut.
            if (state[static_cast<size_t>(target)] != kUnseen) continue;
            state[static_cast<size_t>(target)] = kOpen;
            stack.push_back({target, 0});
        }
    }
    std::vector<uint8_t> isSource(kCellCount, 0);
    for (const int source : sources) isSource[static_cast<size_t>(source)] = 1;
    std::vector<int> order;
    order.reserve(finished.size());
    // If B1 reads A1, and C1 reads both, a walk from A1 finishes C1, B1, A1. Reversed and without
    // the source this leaves B1, C1. Sources are left out because their values were set by the
    // caller.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        if (!isSource[static_cast<size_t>(*it)]) order.push_back(*it);
    }
    return order;
}

void SheetModel::Recalculate(const std::vector<int>& sources) {
    const std::vector<int> order = DependencyOrder(sources);
    // The order lists all formulas that could be affected; stale marks those for which a cell they
    // read has really changed. Only these are computed.
    std::vector<uint8_t> stale(kCellCount, 0);
    std::vector<int> graphs;
    const auto markDependents = [&](int index) {
        for (const CellLink& link : At(index).Dependents) {
            if (link.Kind == LinkKind::kFormulaCell && IsCell(link.Row, link.Col)) {
                stale[static_cast<size_t>(IndexOf(link.Row, link.Col))] = 1;
            } else if (IsGraphLink(link) &&
                       std::find(graphs.begin(), graphs.end(), link.Kind) == graphs.end()) {
                graphs.push_back(link.Kind);
            }
        }
    };
    for (const int source : sources) markDependents(source);

    std::vector<std::pair<int, QString>> failures;  // cell index, description
    for (const int index : order) {
        if (!stale[static_cast<size_t>(index)]) continue;
        const int row = index / kCols + 1;
        const int col = index % kCols + 1;
        CellRecord& cell = At(index);
        double value = 0.0;
        try {
            value = ComputeFormula(cell.Formula).value;
        } catch (const AppError& error) {
            // A failed formula keeps its former value and text, and does not mark its dependents.
            // The others are still calculated.
            failures.emplace_back(index, error.Description());
            continue;
        }
        // An unchanged result stops the spread: "=A1*0" stays 0, so cells that read only it are
        // not computed.
        if (value == cell.Value) continue;
        cell.Value = value;
        Store(row, col, cell, FormatCellValue(value, row, col), kAlignUnchanged);
        markDependents(index);
    }
    // Graphs are refreshed once each, after all cells have their final values.
    for (const int graph : graphs) emit GraphRefreshNeeded(graph);
    if (!failures.empty()) emit RecalculationFailed(DescribeFailures(std::move(failures)));
}
