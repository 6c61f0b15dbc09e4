/*
 * Holds a sheet's cells and keeps formula results current as cells change. An entry is read as a
 * number, formula, text or blank. A formula is computed and checked for cycles before the cell is
 * touched, then linked both ways: its cell lists what it reads in Precedents, and each cell read
 * lists it in Dependents. Recalculation follows Dependents outward from the changed cells, runs
 * formulas in dependency order and emits signals for cells and graphs to redraw. Both link lists
 * have to change together, so old links are dropped with Unlink before new ones are registered.
 */
#include "sheet/model/SheetModel.h"

#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "platform/base/AppError.h"
#include "platform/text/NumberText.h"
#include "platform/text/VbFormat.h"
#include "sheet/model/CellEntry.h"
#include "sheet/model/CellSet.h"
#include "sheet/model/CompiledFormula.h"
#include "sheet/model/EVAL_Function.h"
#include "sheet/model/FormulaText.h"

namespace {

// A value put in place of a reference or range function, set apart by blanks so that it can
// never join the text beside it into another number ("=A1.5" or "=SUM(A1:A2)SUM(A1:A2)" stay
// syntax errors instead of reading as one number).
QString Substitute(double value) {
    return QLatin1Char(' ') + FormulaText::NumberForFormula(value) + QLatin1Char(' ');
}

using FormulaText::FormulaError;

// Cells are numbered row by row from 0, so index / kCols + 1 gives the row and index % kCols + 1
// the column. Work arrays of this size have one slot per cell.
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
            // Only the lone corner is skipped; the link after it is still looked at on its own.
            if (i + 1 >= links.size() || links[i + 1].Kind != LinkKind::kRangeCorner) continue;
            // Taking the partner here keeps it from being read as the first corner of another
            // rectangle. Corners B2 and C3 visit B2, C2, B3, C3.
            const CellLink& second = links[++i];
            // Both ends are cut to the sheet, so a rectangle reaching past the edge still visits
            // the part that lies on it. Corners in descending order visit nothing.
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

// Each graph has a link kind of its own within this range, so the Kind of such a link is also the
// graph's number.
bool IsGraphLink(const CellLink& link) {
    return link.Kind >= LinkKind::kFirstGraph && link.Kind <= LinkKind::kLastGraph;
}

// For each of count nodes, whether it lies on a cycle: in a strongly connected component of more
// than one node, or reading itself. successors(node, visit) calls visit for every node it reads.
// Tarjan's algorithm, with a stack of its own instead of recursion.
template <typename Successors>
std::vector<bool> OnCycles(size_t count, Successors&& successors) {
    // number holds the order in which nodes are first met, and low the smallest number known to be
    // reachable within the open component. With 0 reading 1, 1 reading 0 and 2 reading 0, low[1]
    // falls to 0, so 0 and 1 form one component and are marked. Node 2 then finds 0 off the stack
    // and stays unmarked.
    constexpr int kUnseen = -1;
    std::vector<int> number(count, kUnseen);
    std::vector<int> low(count, 0);
    std::vector<bool> onStack(count, false);
    std::vector<bool> cyclic(count, false);
    std::vector<int> component;
    // One suspended visit: the successors are gathered once when the node is opened, and at tells
    // where to resume. An explicit stack keeps a long chain of formulas from exhausting the call
    // stack.
    struct Frame {
        int node;
        std::vector<int> next;
        size_t at = 0;
    };
    std::vector<Frame> frames;
    int counter = 0;
    const auto open = [&](int node) {
        number[static_cast<size_t>(node)] = low[static_cast<size_t>(node)] = counter++;
        onStack[static_cast<size_t>(node)] = true;
        component.push_back(node);
        Frame frame{node, {}};
        successors(static_cast<size_t>(node), [&](int next) {
            // A node reading itself forms a component of one, which the size test further down
            // would not report, so it is marked here.
            if (next == node) cyclic[static_cast<size_t>(node)] = true;
            frame.next.push_back(next);
        });
        frames.push_back(std::move(frame));
    };
    for (size_t start = 0; start < count; ++start) {
        if (number[start] != kUnseen) continue;
        open(static_cast<int>(start));
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const auto node = static_cast<size_t>(frame.node);
            if (frame.at < frame.next.size()) {
                const int next = frame.next[frame.at++];
                if (number[static_cast<size_t>(next)] == kUnseen) {
                    // open pushes onto frames and may move its storage, so the frame reference
                    // must not be used after this call; the loop fetches it anew.
                    open(next);
                } else if (onStack[static_cast<size_t>(next)]) {
                    // Only nodes still on the stack count. One that has left it belongs to a
                    // finished component and cannot lead back to this node.
                    low[node] = std::min(low[node], number[static_cast<size_t>(next)]);
                }
                continue;
            }
            // Nothing below this node leads further back than itself, so it is the root of its
            // component, and the members are all entries of the component stack down to it.
            if (low[node] == number[node]) {
                std::vector<int> members;
                for (int member = -1; member != frame.node;) {
                    member = component.back();
                    component.pop_back();
                    onStack[static_cast<size_t>(member)] = false;
                    members.push_back(member);
                }
                if (members.size() > 1) {
                    for (const int member : members) cyclic[static_cast<size_t>(member)] = true;
                }
            }
            // The node number is copied first because pop_back destroys the frame it is read from.
            const int finished = frame.node;
            frames.pop_back();
            if (!frames.empty()) {
                const auto parent = static_cast<size_t>(frames.back().node);
                // What the child could reach, its parent can reach too; without this step a cycle
                // longer than one link would fall apart into single nodes.
                low[parent] = std::min(low[parent], low[static_cast<size_t>(finished)]);
            }
        }
    }
    return cyclic;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return values[middle - 1] / 2.0 + values[middle] / 2.0;
}

// The most frequent value; of equally frequent ones the smallest.
double Mode(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    double best = values.front();
    size_t bestCount = 0;
    // Sorting puts equal values side by side, so each pass measures one run from i to j.
    for (size_t i = 0; i < values.size();) {
        size_t j = i;
        while (j < values.size() && values[j] == values[i]) ++j;
        // The strict comparison keeps the earlier, smaller value on a tie: 3, 1, 3, 1 sorts to 1,
        // 1, 3, 3 and gives 1.
        if (j - i > bestCount) {
            bestCount = j - i;
            best = values[i];
        }
        i = j;
    }
    return best;
}

// Turns a formatting failure into an empty string, which callers test for before falling back to
// another form.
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
    // Failures arrive in calculation order; sorting by cell index puts them in sheet order, row by
    // row.
    std::sort(failures.begin(), failures.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList lines;
    for (const auto& [index, description] : failures) {
        // With 13 failures this adds ten named lines and then "(3 more)".
        if (lines.size() == kFailuresNamed) {
            lines << QStringLiteral("(%1 more)").arg(failures.size() - kFailuresNamed);
            break;
        }
        const CellRef cell =
            MakeCellRef(index / SheetModel::kCols + 1, index % SheetModel::kCols + 1);
        lines << QStringLiteral("%1: %2").arg(CellRefName(cell), description);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Every row starts without records; the writable At creates a row's records when one of its cells
// is first asked for.
SheetModel::SheetModel(QObject* parent) : QObject(parent), rows_(kRows) {}

bool SheetModel::IsCell(int row, int col) {
    return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
}

namespace {

// Cell makes this check and At does not, so an index passed to At must already be known to lie on
// the sheet.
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

// A row is filled in one step to its full width and not resized again until Clear. References to
// records therefore stay valid while other cells are created, which EnterCellText relies on when
// it registers links with its own record still in hand.
CellRecord& SheetModel::At(int index) {
    std::vector<CellRecord>& row = rows_[static_cast<size_t>(index / kCols)];
    if (row.empty()) row.resize(kCols);
    return row[static_cast<size_t>(index % kCols)];
}

// Reading a row that has no records yields one shared empty record and creates nothing, so scans
// over a mostly empty sheet through this overload cost no storage.
const CellRecord& SheetModel::At(int index) const {
    static const CellRecord kEmpty;
    const std::vector<CellRecord>& row = rows_[static_cast<size_t>(index / kCols)];
    return row.empty() ? kEmpty : row[static_cast<size_t>(index % kCols)];
}

// True once the row has records, even if all of them are empty cells. A row number off the sheet
// gives false.
bool SheetModel::HoldsRow(int row) const {
    return row >= 1 && row <= kRows && !rows_[static_cast<size_t>(row - 1)].empty();
}

void SheetModel::Clear() {
    // The rows keep their storage for the records to come.
    for (std::vector<CellRecord>& row : rows_) row.clear();
    // With its records gone a row reads as empty again, and the next write fills it with fresh
    // ones. The used extent starts over at a single cell.
    lastRow_ = 1;
    lastCol_ = 1;
    defaultNumberFormat_.clear();
}

// The used extent only grows here: emptying cells does not draw it back, and a position off the
// sheet is held to the last row or column.
void SheetModel::ExtendUsedRange(int row, int col) {
    lastRow_ = static_cast<int16_t>(std::clamp<int>(std::max<int>(lastRow_, row), 1, kRows));
    lastCol_ = static_cast<int16_t>(std::clamp<int>(std::max<int>(lastCol_, col), 1, kCols));
}

// --- entry and display ---

bool SheetModel::EnterCellText(int row, int col, const QString& text) {
    // Returns false for a locked cell and throws for a position off the sheet or a formula that
    // cannot be accepted; in these cases the cell keeps its content.
    const QString entry = CellEntry::TrimSpaces(text);
    CellRecord& cell = Cell(row, col);
    if (cell.Locked) return false;

    // Everything that can fail runs before the cell is touched.
    std::optional<CellEntry::NumberEntry> number = CellEntry::ReadNumber(entry, cell.NumberFormat);
    FormulaOutcome formula;
    // A number reading takes precedence; only an entry that is not a number and starts with "=" is
    // treated as a formula.
    const bool isFormula = !number && entry.startsWith(QLatin1Char('='));
    if (isFormula) {
        formula = ComputeFormula(entry);
        // This must come before the links are registered: RegisterLinks makes no such check
        // itself.
        CheckNotCircular(formula.precedents, MakeCellRef(row, col));
    }

    // Drops the old formula's links while Precedents still lists them and leaves the kind Empty,
    // which is why the blank branch below sets no kind. Dependents stay, since other formulas
    // still read this cell.
    Unlink(row, col);
    if (number) {
        cell.Kind = CellKind::Number;
        cell.Value = number->value;
        // The format must be in place before FormatCellValue is called, because that looks it up
        // in the cell.
        cell.NumberFormat = number->numberFormat;
        Store(row, col, cell, FormatCellValue(cell.Value, row, col), kAlignRight);
    } else if (isFormula) {
        cell.Kind = CellKind::Formula;
        cell.Value = formula.value;
        // The trimmed entry is kept, the same text the compiled form was read from, so that
        // CompiledOf finds the two in agreement.
        cell.Formula = entry;
        cell.Compiled = std::move(formula.compiled);
        RegisterLinks(row, col, std::move(formula.precedents));
        Store(row, col, cell, FormatCellValue(cell.Value, row, col), kAlignRight);
    } else if (entry.isEmpty()) {
        // Unlink leaves Value alone, so it is set to zero here for the formulas that read this
        // cell.
        cell.Value = 0.0;
        Store(row, col, cell, QString(), kAlignUnchanged);
    } else {
        cell.Kind = CellKind::Text;
        cell.Value = 0.0;
        Store(row, col, cell, entry, kAlignLeft);
    }
    ExtendUsedRange(row, col);
    emit Modified();
    // Runs last because the dependent formulas read the value just stored.
    RecalcDependents(row, col);
    return true;
}

// Sets the record's text and announces it together, so that what is shown does not drift from what
// is stored. kAlignUnchanged is passed where no number, formula or text has been newly entered.
void SheetModel::Store(int row, int col, CellRecord& cell, const QString& text, int alignment) {
    cell.Text = text;
    emit CellShown(row, col, text, alignment);
}

// Undoes RegisterLinks and empties the content. Value, NumberFormat, Locked and the cell's own
// Dependents are left as they are.
void SheetModel::Unlink(int row, int col) {
    CellRecord& cell = Cell(row, col);
    const CellRef self = MakeCellRef(row, col);
    // The links must be walked before Precedents is cleared, or the cells read would go on listing
    // this one as a dependent.
    ForEachLinkedCell(cell.Precedents, [&](int r, int c) {
        RemoveDependent(self, MakeCellRef(r, c), LinkKind::kFormulaCell);
    });
    cell.Precedents.clear();
    cell.Kind = CellKind::Empty;
    cell.Formula.clear();
    cell.Compiled.reset();
    cell.Text.clear();
}

// Neither announces a modification nor recalculates dependents; DeleteCells does both once for its
// whole rectangle.
void SheetModel::ClearCell(int row, int col) {
    CellRecord& cell = Cell(row, col);
    if (cell.Locked) return;
    Unlink(row, col);
    emit CellShown(row, col, QString(), kAlignUnchanged);
}

void SheetModel::DeleteCells(int row1, int col1, int row2, int col2) {
    // The corners may come in any order and may lie outside the sheet: they are sorted, then cut
    // to it. A rectangle wholly outside leaves nothing to loop over.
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
            // ClearCell keeps Value, and range sums add Value whatever the cell's kind, so it has
            // to be zeroed before the recalculation below.
            cell.Value = 0.0;
            emptied.push_back(IndexOf(r, c));
        }
    }
    // If every cell was locked or the rectangle is empty, nothing changed and no signal is sent.
    if (emptied.empty()) return;
    emit Modified();
    // One pass over all emptied cells runs a formula that reads several of them once rather than
    // once per cell.
    Recalculate(emptied);
}

// Checks the locale first and is meant for single cells; Recalculate makes that check once and
// then calls FormatValue directly for each cell.
QString SheetModel::FormatCellValue(double value, int row, int col) const {
    UseFormatLocale();
    return FormatValue(value, row, col);
}

QString SheetModel::FormatValue(double value, int row, int col) const {
    static const QString kFraction = QStringLiteral("0.####");
    const QString& own = Cell(row, col).NumberFormat;
    // The cell's own format wins over the sheet default. If both are empty, a fractional value
    // takes the "0.####" pattern: 2.5 uses it, while 3 uses the empty format.
    const QString& format = own.isEmpty() ? defaultNumberFormat_ : own;
    try {
        return FormatterFor(format.isEmpty() && std::floor(value) < value ? kFraction : format)
            .Format(value);
    } catch (const std::exception&) {
    }
    // Reached only when the chosen format failed. The empty format is tried next, and
    // GeneralNumber answers if that gives no text either.
    const QString general = FormatOrEmpty(value, QString());
    return general.isEmpty() ? General::GeneralNumber(value) : general;
}

// The cached formatters are built for one locale, so all of them are dropped when the
// application's default locale changes.
void SheetModel::UseFormatLocale() const {
    const QLocale locale;
    if (locale == formatLocale_) return;
    formatters_.clear();
    formatLocale_ = locale;
}

// Builds a formatter the first time its format is met and reuses it afterwards. UseFormatLocale
// may empty the cache, so the returned reference must not be kept across a call to it.
const VbNumberFormat& SheetModel::FormatterFor(const QString& format) const {
    auto found = formatters_.find(format);
    if (found == formatters_.end()) found = formatters_.emplace(format, format, formatLocale_);
    return found.value();
}

// Gives text for editing that, where possible, reads back as the same value and format when
// entered unchanged. Numbers try the formatted text first, then full digits with the unit, then
// plain full digits.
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
    // Tests a candidate by reading it just as EnterCellText would. The value must match exactly,
    // so 2.346 shown as "2.35" is refused, and the format must come out unchanged.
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
    // A format made of this pattern and a unit, such as "#0.## kg", cuts decimals. Full digits
    // with the unit put back keep both: 1.23456 gives "1.23456 kg".
    const QLatin1StringView unitPattern("#0.##");
    if (cell.NumberFormat.startsWith(unitPattern) &&
        cell.NumberFormat.size() > unitPattern.size()) {
        const QString unit = cell.NumberFormat.mid(unitPattern.size());
        // A percent cell stores the fraction, so the digits are scaled by 100 before the sign is
        // added: 0.125 becomes "12.5%".
        const QString digits = unit.endsWith(QLatin1Char('%'))
                                   ? General::ShortestRoundTrip(cell.Value * 100.0)
                                   : general;
        if (readsBack(digits + unit)) return digits + unit;
    }
    return general;
}

// An unlocked formula cell gives its formula; a locked one gives only its shown result.
QString SheetModel::CurrentCellText(int row, int col) const {
    const CellRecord& cell = Cell(row, col);
    return cell.Kind == CellKind::Formula && !cell.Locked ? cell.Formula : cell.Text;
}

// A trial run: the formula is computed and checked for cycles as if entered at this cell, but no
// cell is changed.
bool SheetModel::FormulaEvaluates(const QString& text, int row, int col) const {
    try {
        const FormulaOutcome outcome = ComputeFormula(text);
        CheckNotCircular(outcome.precedents, MakeCellRef(row, col));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// Formats the stored value again without recomputing it; cells that hold no number are left alone.
void SheetModel::RedisplayCell(int row, int col) {
    CellRecord& cell = Cell(row, col);
    if (!HoldsNumber(cell.Kind)) return;
    Store(row, col, cell, FormatCellValue(cell.Value, row, col), kAlignUnchanged);
}

// --- formulas ---

// The range functions and references of a formula, in the order the formula code takes them:
// every "sum(" from the left, then every "average(", "mean(", "mode(" and "median("; then the
// single references from the left. Each is put in place of its text with the text that
// rangeText(kind, corner1, corner2) or cellText(ref) gives; the links it reads are collected.
// The numbers put in hold no function name and no reference, so one pass per name finds what a
// search from the start after each replacement would, in time in proportion to the text.
template <typename RangeText, typename CellText>
QString SheetModel::ScanFormula(const QString& text, std::vector<CellLink>& precedents,
                                RangeText&& rangeText, CellText&& cellText) {
    QString work = text;
    // A range function needs a parenthesis, so a text without one skips all the name searches.
    if (work.contains(QLatin1Char('('))) {
        for (const auto& [name, kind] : FormulaText::kRangeNames) {
            qsizetype at = work.indexOf(name, 0, Qt::CaseInsensitive);
            if (at < 0) continue;
            QString replaced;
            replaced.reserve(work.size());
            qsizetype copied = 0;
            for (; at >= 0; at = work.indexOf(name, copied, Qt::CaseInsensitive)) {
                // The function ends at the first closing parenthesis after its name; RangeCorners
                // reads the corners from that stretch and adds their links to precedents.
                const qsizetype close = work.indexOf(QLatin1Char(')'), at);
                if (close < 0) throw FormulaError(FormulaText::kUnclosedFunction);
                const auto [corner1, corner2] =
                    CompiledFormula::RangeCorners(work, at, close, precedents);
                replaced.append(QStringView(work).mid(copied, at - copied));
                replaced.append(rangeText(kind, corner1, corner2));
                copied = close + 1;
            }
            replaced.append(QStringView(work).mid(copied));
            // The next name is searched for in the text with these replacements already made.
            work = std::move(replaced);
        }
    }
    CellSet listed;
    QString expression;
    expression.reserve(work.size() + 16);
    qsizetype copied = 0;
    // Starts behind the leading "=". FindCellRef sets refStart to where a reference begins and
    // moves pos past its end. In "=A1+B2" the first find gives 1 and 3, so "=" is copied; the
    // second gives 4 and 6, so "+" is copied.
    qsizetype pos = 1;
    while (pos < work.size()) {
        qsizetype refStart = 0;
        const CellRef ref = FormulaText::FindCellRef(work, refStart, pos);
        if (ref.Row == 0) break;
        CompiledFormula::ListReference(ref, listed, precedents);
        expression.append(QStringView(work).mid(copied, refStart - copied));
        expression.append(cellText(ref));
        copied = pos;
    }
    expression.append(QStringView(work).mid(copied));
    return expression;
}

SheetModel::FormulaOutcome SheetModel::ComputeFormula(const QString& text) const {
    FormulaOutcome outcome;
    outcome.compiled = CompiledFormula::Read(text, outcome.precedents);
    if (outcome.compiled->ByText) {
        // The text route collects its own links during the scan, and those replace the ones
        // gathered by Read; only the compiled form is carried over.
        FormulaOutcome byText = ComputeFormulaByText(text);
        byText.compiled = std::move(outcome.compiled);
        return byText;
    }
    outcome.value = Run(*outcome.compiled);
    return outcome;
}

SheetModel::FormulaOutcome SheetModel::ComputeFormulaByText(const QString& text) const {
    FormulaOutcome outcome;
    // Each reference becomes a number in the text, which is then evaluated: with 5 in A1, "=A1*2"
    // is evaluated as " 5 *2", the leading "=" being skipped.
    const QString work = ScanFormula(
        text, outcome.precedents,
        [this](int32_t kind, CellRef corner1, CellRef corner2) {
            return Substitute(RangeFunction(corner1, corner2, kind));
        },
        [this](CellRef ref) { return Substitute(Cell(ref).Value); });
    // A lone "=" is accepted and not evaluated, since there is no expression behind it.
    if (work == QLatin1String("=")) return outcome;
    const int32_t code = EVAL_Function::Evaluate(QStringView(work).mid(1), outcome.value);
    if (code == EVAL_Function::kUnknownFunction) throw FormulaText::SyntaxError(true);
    if (code != EVAL_Function::kSuccess) throw FormulaText::SyntaxError(false);
    return outcome;
}

// Computes a formula already read, using the cells' present values. Text formulas are scanned anew
// each time; the others fetch their operands and run the stored code.
double SheetModel::Run(const CompiledFormula& formula) const {
    if (formula.ByText) return ComputeFormulaByText(formula.Text).value;
    if (formula.Bare) return 0.0;
    QVarLengthArray<double, 16> values;
    for (const CompiledFormula::Operand& operand : formula.Operands) {
        // The values are handed over in operand order. Single cells go through At, which makes no
        // range check, while RangeFunction cuts its rectangle to the sheet itself.
        values.push_back(operand.Range == FormulaText::kNoRange
                             ? At(IndexOf(operand.First.Row, operand.First.Col)).Value
                             : RangeFunction(operand.First, operand.Second, operand.Range));
    }
    double value = 0.0;
    const int32_t code = EVAL_Function::Run(formula.Code, values.data(), value);
    if (code == EVAL_Function::kUnknownFunction) throw FormulaText::SyntaxError(true);
    if (code != EVAL_Function::kSuccess) throw FormulaText::SyntaxError(false);
    return value;
}

const CompiledFormula& SheetModel::CompiledOf(CellRecord& cell) {
    // The compiled text shares the cell's when it was read from it: most often one pointer
    // comparison tells it is current.
    const auto current = [&cell] {
        const QString& read = cell.Compiled->Text;
        return (read.constData() == cell.Formula.constData() &&
                read.size() == cell.Formula.size()) ||
               read == cell.Formula;
    };
    if (!cell.Compiled || !current()) {
        // The links found are dropped: reading a formula again here brings its compiled form up to
        // date but leaves the registered links alone.
        std::vector<CellLink> precedents;
        cell.Compiled = CompiledFormula::Read(cell.Formula, precedents);
    }
    return *cell.Compiled;
}

// Prepares a formula cell's compiled form ahead of its first run. A formula that cannot be read is
// left without one and raises no error here; Recalculate then tries again and reports the failure.
void SheetModel::ReadFormula(int row, int col) {
    CellRecord& cell = Cell(row, col);
    if (cell.Kind != CellKind::Formula) return;
    try {
        CompiledOf(cell);
    } catch (const AppError&) {
        cell.Compiled.reset();
    }
}

std::vector<CellLink> SheetModel::FormulaPrecedents(const QString& text) {
    // The values do not matter: any number stands in for them.
    static const QString kStandIn = Substitute(0.0);
    std::vector<CellLink> precedents;
    // Uses the same scan as ComputeFormulaByText but evaluates nothing, so links come out even for
    // a formula whose value could not be computed. A range function left unclosed still throws.
    ScanFormula(
        text, precedents, [](int32_t, CellRef, CellRef) { return kStandIn; },
        [](CellRef) { return kStandIn; });
    return precedents;
}

// Returns the value without storing it in the cell. With registerLinks the links are added and the
// compiled form is kept; links of an earlier formula must already have been dropped with Unlink,
// since RegisterLinks overwrites the list needed to find them.
double SheetModel::EvaluateFormula(const QString& text, bool registerLinks, int row, int col) {
    FormulaOutcome outcome = ComputeFormula(text);
    if (registerLinks && !outcome.precedents.empty()) {
        CheckNotCircular(outcome.precedents, MakeCellRef(row, col));
        RegisterLinks(row, col, std::move(outcome.precedents));
    }
    if (registerLinks) Cell(row, col).Compiled = std::move(outcome.compiled);
    return outcome.value;
}

// The corners must be ascending; otherwise no cell is visited. The sum adds every cell's Value,
// while numbers takes only cells that hold a number, so 4, a text and 8 average to 12 / 2 = 6.
double SheetModel::RangeFunction(CellRef corner1, CellRef corner2, int32_t kind) const {
    double sum = 0.0;
    std::vector<double> numbers;
    const int lastRow = std::min<int>(corner2.Row, kRows);
    const int lastCol = std::min<int>(corner2.Col, kCols);
    for (int r = std::max<int>(corner1.Row, 1); r <= lastRow; ++r) {
        for (int c = std::max<int>(corner1.Col, 1); c <= lastCol; ++c) {
            const CellRecord& cell = Cell(r, c);
            sum += cell.Value;
            if (HoldsNumber(cell.Kind)) numbers.push_back(cell.Value);
        }
    }
    switch (kind) {
        case FormulaText::kSum:
            return sum;
        case FormulaText::kAverage:
            // Without any number in the range this returns the sum instead of dividing by zero.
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
    // Follows stored links from the given precedents to whatever those cells read in turn. Each
    // cell is expanded at most once, so the walk ends even if the links already contain a cycle.
    std::vector<uint8_t> visited(kCellCount, 0);
    std::vector<int> pending;
    bool found = false;
    const auto visit = [&](int r, int c) {
        // ForEachLinkedCell cannot be stopped midway, so the remaining calls return at once after
        // a hit.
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

// A formula in origin closes a cycle exactly when it reads origin itself or a formula cell that
// reads origin, directly or through others: only the cells that depend on origin need a look.
// Entering a formula that nothing reads yet (a chain entered from its start) costs no walk.
void SheetModel::CheckNotCircular(const std::vector<CellLink>& precedents, CellRef origin) const {
    if (precedents.empty()) return;
    const int originIndex = IndexOf(origin.Row, origin.Col);
    // A cell counts as visited when its slot holds this call's mark, so the array need not be
    // cleared for each check.
    const uint32_t mark = NextVisitMark();
    // The walk borrows a member as its stack to keep its storage between calls. Although the
    // method is const, it writes shared scratch data, so two checks on one model must not run at
    // the same time.
    std::vector<int>& pending = walkPending_;
    pending.assign(1, originIndex);
    visitMarks_[static_cast<size_t>(originIndex)] = mark;
    // Starts with the origin itself so that a formula reading its own cell is caught. If B1 holds
    // =A1, entering =B1 in A1 gives the readers A1 and B1, and B1 is among the cells read.
    std::vector<int> readers{originIndex};
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        for (const CellLink& link : At(index).Dependents) {
            if (link.Kind != LinkKind::kFormulaCell || !IsCell(link.Row, link.Col)) continue;
            const int reader = IndexOf(link.Row, link.Col);
            if (visitMarks_[static_cast<size_t>(reader)] == mark) continue;
            visitMarks_[static_cast<size_t>(reader)] = mark;
            pending.push_back(reader);
            readers.push_back(reader);
        }
    }
    const auto reads = [&](int index) {
        const int row = index / kCols + 1;
        const int col = index % kCols + 1;
        for (size_t i = 0; i < precedents.size(); ++i) {
            const CellLink& link = precedents[i];
            if (link.Kind == LinkKind::kRangeCorner && i + 1 < precedents.size()) {
                const CellLink& second = precedents[++i];
                // Compares against the rectangle's bounds instead of listing its cells, so a large
                // range costs no more than a small one.
                if (row >= link.Row && row <= second.Row && col >= link.Col && col <= second.Col) {
                    return true;
                }
            } else if (link.Row == row && link.Col == col) {
                return true;
            }
        }
        return false;
    };
    // Many readers against many links: the cells read are gathered once.
    if (readers.size() > 8 && precedents.size() > 8) {
        const std::optional<CellSet> read = CellsReadBy(precedents);
        for (const int index : readers) {
            if (read && read->Has(index)) throw FormulaError(FormulaText::kCircularReference);
        }
        return;
    }
    for (const int index : readers) {
        if (reads(index)) throw FormulaError(FormulaText::kCircularReference);
    }
}

// Returns a mark no slot holds yet. The array is created on first use; when the counter wraps
// round to 0 it is wiped and counting restarts at 1, or marks from long ago could pass for new
// ones.
uint32_t SheetModel::NextVisitMark() const {
    if (visitMarks_.empty() || ++visitMark_ == 0) {
        visitMarks_.assign(kCellCount, 0);
        visitMark_ = 1;
    }
    return visitMark_;
}

bool SheetModel::IsCircular(int row, int col) const {
    return Reaches(Cell(row, col).Precedents, MakeCellRef(row, col));
}

bool SheetModel::HasCircularLinks() const {
    std::vector<int> nodeOf(kCellCount, -1);
    std::vector<int> cells;
    for (int index = 0; index < kCellCount; ++index) {
        // Only cells that read something become nodes, since a cell without precedents cannot lie
        // on a cycle; -1 in nodeOf stands for such cells.
        if (!HoldsRow(index / kCols + 1) || At(index).Precedents.empty()) continue;
        nodeOf[static_cast<size_t>(index)] = static_cast<int>(cells.size());
        cells.push_back(index);
    }
    const std::vector<bool> cyclic = OnCycles(cells.size(), [&](size_t node, auto&& visit) {
        ForEachLinkedCell(At(cells[node]).Precedents, [&](int r, int c) {
            const int read = nodeOf[static_cast<size_t>(IndexOf(r, c))];
            if (read >= 0) visit(read);
        });
    });
    return std::find(cyclic.begin(), cyclic.end(), true) != cyclic.end();
}

// Writes both directions of the links but does not look for cycles, so callers check first.
// Precedents is overwritten as a whole.
void SheetModel::RegisterLinks(int row, int col, std::vector<CellLink> precedents) {
    const CellRef self = MakeCellRef(row, col);
    ForEachLinkedCell(precedents, [&](int r, int c) {
        AddDependent(self, MakeCellRef(r, c), LinkKind::kFormulaCell);
    });
    Cell(row, col).Precedents = std::move(precedents);
}

void SheetModel::AddDependent(CellRef dependent, CellRef cell, int kind) {
    std::vector<CellLink>& dependents = Cell(cell).Dependents;
    const CellLink link{static_cast<uint8_t>(kind), dependent.Row, dependent.Col};
    // One formula may reach a cell twice, as =SUM(A1:A3)+A2 does with A2, but it is listed once.
    // RemoveDependent relies on that, as it erases a single entry.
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

void SheetModel::RelinkFromFormulas() {
    for (std::vector<CellRecord>& row : rows_) {
        for (CellRecord& cell : row) {
            cell.Precedents.clear();
            // Graph links do not come from formulas and could not be rebuilt below, so they are
            // kept.
            std::erase_if(cell.Dependents, [](const CellLink& link) { return !IsGraphLink(link); });
        }
    }
    // The links wait here until all formulas have been read, because only then can cycles be told.
    struct Linked {
        int index;
        std::vector<CellLink> precedents;
        CellSet read;
    };
    std::vector<Linked> linked;
    std::vector<int> nodeOf(kCellCount, -1);
    for (int index = 0; index < kCellCount; ++index) {
        // The const overload is used so that scanning does not create records for empty rows.
        const CellRecord& cell = std::as_const(*this).At(index);
        if (cell.Kind != CellKind::Formula || cell.Formula.isEmpty()) continue;
        std::vector<CellLink> precedents;
        try {
            // The formula is read once here for both its links and its recalculation.
            CellRecord& formula = At(index);
            formula.Compiled = CompiledFormula::Read(formula.Formula, precedents);
            // Formulas run by text take their links from the text scan, as ComputeFormula does.
            if (formula.Compiled->ByText) precedents = FormulaPrecedents(formula.Formula);
        } catch (const AppError&) {
            continue;  // its references cannot be read: no links
        }
        std::optional<CellSet> read = CellsReadBy(precedents);
        if (precedents.empty() || !read) continue;
        nodeOf[static_cast<size_t>(index)] = static_cast<int>(linked.size());
        linked.push_back({index, std::move(precedents), *read});
    }
    const std::vector<bool> cyclic = OnCycles(linked.size(), [&](size_t node, auto&& visit) {
        linked[node].read.ForEach([&](int read) {
            if (nodeOf[static_cast<size_t>(read)] >= 0) visit(nodeOf[static_cast<size_t>(read)]);
        });
    });
    for (size_t node = 0; node < linked.size(); ++node) {
        // Formulas on a cycle get no links at all, while one that merely reads a cycle keeps its
        // own. With A1 =B1, B1 =A1 and C1 =A1, only C1 is linked.
        if (cyclic[node]) continue;
        Linked& formula = linked[node];
        const CellLink self{LinkKind::kFormulaCell, static_cast<int16_t>(formula.index / kCols + 1),
                            static_cast<int16_t>(formula.index % kCols + 1)};
        // No search for duplicates is needed, unlike in AddDependent: old formula links were
        // removed above and the set gives each cell read once.
        formula.read.ForEach([&](int read) { At(read).Dependents.push_back(self); });
        At(formula.index).Precedents = std::move(formula.precedents);
    }
}

// The range test keeps a number that is not a graph kind from removing formula links.
void SheetModel::RemoveGraphLinks(int graph) {
    for (std::vector<CellRecord>& row : rows_) {
        for (CellRecord& cell : row) {
            std::erase_if(cell.Dependents, [graph](const CellLink& link) {
                return IsGraphLink(link) && link.Kind == graph;
            });
        }
    }
}

// --- recalculation ---

void SheetModel::RecalcDependents(int row, int col) {
    // Nothing reads the cell: nothing to bring up to date (a chain entered from its start).
    if (!Cell(row, col).HasDependents()) return;
    // The cell is passed as a source, so its own value is taken as current and only its dependents
    // are run.
    Recalculate({IndexOf(row, col)});
}

// The formula cells that depend on the sources, directly or through others, each once and
// after every cell it reads (a depth-first walk's reverse finishing order). Dependent links to
// cells that are no longer formulas are dropped on the way; a cycle in stored links is cut.
std::vector<int> SheetModel::DependencyOrder(const std::vector<int>& sources) {
    // kOpen marks a cell whose dependents are still being walked, kDone one already in finished.
    // Either is enough to keep a cell from being entered twice.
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
            // A copy, because pushing a target below may move the stack's storage.
            const Frame frame = stack.back();
            std::vector<CellLink>& dependents = At(frame.index).Dependents;
            // Pruning happens only on the first look at a cell; later, next is a position in this
            // list and removing entries would shift it.
            if (frame.next == 0) {
                std::erase_if(dependents, [this](const CellLink& link) {
                    return link.Kind == LinkKind::kFormulaCell &&
                           (!IsCell(link.Row, link.Col) ||
                            At(IndexOf(link.Row, link.Col)).Kind != CellKind::Formula);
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
            if (link.Kind != LinkKind::kFormulaCell) continue;
            const int target = IndexOf(link.Row, link.Col);
            // This also meets cells still open, which is where a cycle in stored links is cut.
            if (state[static_cast<size_t>(target)] != kUnseen) continue;
            state[static_cast<size_t>(target)] = kOpen;
            stack.push_back({target, 0});
        }
    }
    std::vector<uint8_t> isSource(kCellCount, 0);
    for (const int source : sources) isSource[static_cast<size_t>(source)] = 1;
    std::vector<int> order;
    order.reserve(finished.size());
    // If B1 reads A1, and C1 reads both, the walk from A1 finishes C1, B1, A1. Reversed and
    // without the source this gives B1, C1, so C1 runs after B1 is current.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        if (!isSource[static_cast<size_t>(*it)]) order.push_back(*it);
    }
    return order;
}

void SheetModel::Recalculate(const std::vector<int>& sources) {
    UseFormatLocale();
    const std::vector<int> order = DependencyOrder(sources);
    // The order holds everything that might change; stale narrows it to formulas that read a cell
    // whose value did change. With B1 =A1*0 and C1 =B1, a new number in A1 runs B1, but C1 is left
    // alone when B1 stays 0.
    std::vector<uint8_t> stale(kCellCount, 0);
    std::vector<int> graphs;
    const auto markDependents = [&](int index) {
        for (const CellLink& link : At(index).Dependents) {
            if (link.Kind == LinkKind::kFormulaCell && IsCell(link.Row, link.Col)) {
                stale[static_cast<size_t>(IndexOf(link.Row, link.Col))] = 1;
            } else if (IsGraphLink(link) &&
                       std::find(graphs.begin(), graphs.end(), link.Kind) == graphs.end()) {
                // Each graph is noted once, however many of its cells changed.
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
            value = Run(CompiledOf(cell));
        } catch (const AppError& error) {
            // A failing formula keeps its former value and marks no dependents, and the pass goes
            // on with the remaining cells.
            failures.emplace_back(index, error.Description());
            continue;
        }
        // An unchanged result ends the spread along this path: nothing is shown again and no
        // dependents are marked.
        if (value == cell.Value) continue;
        cell.Value = value;
        Store(row, col, cell, FormatValue(value, row, col), kAlignUnchanged);
        markDependents(index);
    }
    // Graphs are refreshed after the whole pass, so each is announced once and finds all values
    // settled.
    for (const int graph : graphs) emit GraphRefreshNeeded(graph);
    if (!failures.empty()) emit RecalculationFailed(DescribeFailures(std::move(failures)));
}
