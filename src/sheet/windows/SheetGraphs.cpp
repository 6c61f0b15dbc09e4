/*
 * Sets up graph slots and fills their charts from the sheet's cells. PrepareChoosers and GraphRows
 * turn a selection into columns and rows, SetUpSlot stores them in the slot, and LinkCells
 * registers the cells it reads as tied to the graph. RefreshGraph then writes title and captions
 * and takes one of three paths: plain label and value pairs, counted texts, or numbers grouped
 * into classes. Both counting paths yield a CountResult, whose entries go to the chart and whose
 * message id goes back to the caller.
 */
#include "sheet/windows/SheetGraphs.h"

#include <algorithm>
#include <cmath>

#include "chart/engine/Graph.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"
#include "sheet/model/SheetModel.h"

namespace SheetGraphs {

namespace {

// More decimals than a double holds would scale past its whole numbers.
constexpr int kMaxDecimals = 15;

QString ShownText(const SheetModel& cells, int row, int col) {
    return cells.Cell(row, col).Text;
}

// The number of characters after the first "." of text, 0 without one.
int DecimalsOf(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
}

// The value of a number or formula cell as plain decimal text ("." whatever the locale); the
// shown text of any other cell.
QString ValueText(const CellRecord& cell) {
    return HoldsNumber(cell.Kind) ? General::GeneralNumber(cell.Value) : cell.Text;
}

template <typename Visit>
void ForEachCell(const GraphSlot& slot, int col, Visit visit) {
    for (int row = slot.LabelStart.Row; row <= slot.LabelEnd.Row; ++row) visit(row, col);
}

// Both columns' cells, the label column first; with equal columns each cell once.
template <typename Visit>
void ForEachLinkedCell(const GraphSlot& slot, Visit visit) {
    ForEachCell(slot, slot.LabelStart.Col, visit);
    if (slot.ValueStart.Col != slot.LabelStart.Col) ForEachCell(slot, slot.ValueStart.Col, visit);
}

// Items are numbered from 0 at the first data row: with first at 2, row 5 becomes item 3. Rows
// past the 256 of the data table are left out.
void FillNormal(const GraphSlot& slot, const SheetModel& cells, Graph& graph, int first) {
    const int labelCol = slot.LabelStart.Col;
    const int valueCol = slot.ValueStart.Col;
    const int last = std::min(first + kDataRows - 1, static_cast<int>(slot.LabelEnd.Row));
    for (int row = first; row <= last; ++row) {
        const int item = row - first;
        graph.SetData(item, 0, ShownText(cells, row, labelCol));
        graph.SetData(item, 1, ValueText(cells.Cell(row, valueCol)));
    }
}

void FillCounts(const std::vector<CountEntry>& entries, Graph& graph) {
    // A count without entries, as from an invalid group range, returns before the erase and so
    // leaves the chart's data as it was.
    if (entries.empty()) return;
    graph.EraseData();
    for (size_t k = 0; k < entries.size(); ++k) {
        const auto item = static_cast<int32_t>(k);
        graph.SetData(item, 0, entries[k].Label);
        graph.SetData(item, 1, QString::number(entries[k].Count));
    }
}

}  // namespace

// A selection from column 2 to column 4 limits the choosers to 2 to 4 and proposes 2 for labels
// and 3 for values. Within a single column both proposals are that column, and counting is
// proposed if several rows are selected. A single cell keeps the defaults.
ChooserSetup PrepareChoosers(int row, int col, int rowSel, int colSel) {
    ChooserSetup setup;
    if (row != rowSel || col != colSel) {
        setup.Minimum = std::min(col, colSel);
        setup.Maximum = std::max(col, colSel);
        setup.LabelColumn = col;
        setup.ValueColumn = std::min(col + 1, colSel);
    }
    setup.Count = row != rowSel && col == colSel;
    return setup;
}

RowRange GraphRows(int row, int rowSel) {
    if (row == rowSel) return {};
    return {static_cast<int16_t>(std::min(row, rowSel)),
            static_cast<int16_t>(std::max(row, rowSel))};
}

int32_t ClampGroups(int32_t groups) {
    return std::clamp<int32_t>(groups, 1, kMaxCountEntries);
}

void SetUpSlot(GraphSlot& slot, int labelColumn, int valueColumn, bool showLabels, bool countMode,
               int32_t groups, RowRange rows, int32_t scrollX, int32_t scrollY) {
    // The slot keeps sheet coordinates, so the scroll amounts are added: scrolled by 3000 twips,
    // the frame runs from 5000 to 10000.
    slot.SetRect({scrollX + kFrameInset, scrollY + kFrameInset, scrollX + kFrameInset + kFrameSize,
                  scrollY + kFrameInset + kFrameSize});
    slot.CountMode = countMode;
    slot.ShowLabels = showLabels;
    slot.Groups = ClampGroups(groups);
    slot.LabelStart = MakeCellRef(rows.First, labelColumn);
    slot.LabelEnd = MakeCellRef(rows.Last, labelColumn);
    slot.ValueStart = MakeCellRef(rows.First, valueColumn);
    slot.ValueEnd = MakeCellRef(rows.Last, valueColumn);
}

void LinkCells(SheetModel& cells, const GraphSlot& slot, int g) {
    ForEachLinkedCell(
        slot, [&](int row, int col) { cells.AddDependent(CellRef{}, MakeCellRef(row, col), g); });
}

// The slot must still hold the ranges it was linked with; if they change first, the old cells stay
// tied to the graph.
void UnlinkCells(SheetModel& cells, const GraphSlot& slot, int g) {
    ForEachLinkedCell(slot, [&](int row, int col) {
        cells.RemoveDependent(CellRef{}, MakeCellRef(row, col), g);
    });
}

QString GraphTitle(const QString& filePath) {
    return filePath.isEmpty() ? General::LoadResText(1284) : General::FileTitle(filePath);
}

// The label keeps the spelling met first: "Oslo" followed by "oslo" gives one entry "Oslo" with a
// count of 2.
CountResult CountTexts(const SheetModel& cells, int col, int first, int last) {
    CountResult result;
    for (int row = first; row <= last; ++row) {
        const CellRecord& cell = cells.Cell(row, col);
        if (cell.Kind != CellKind::Text || cell.Text.isEmpty()) continue;
        auto found = std::find_if(
            result.Entries.begin(), result.Entries.end(), [&](const CountEntry& entry) {
                return entry.Label.compare(cell.Text, Qt::CaseInsensitive) == 0;
            });
        if (found != result.Entries.end()) {
            ++found->Count;
        } else if (result.Entries.size() == kMaxCountEntries) {
            // The 41st distinct text ends the count. The 40 entries so far are returned with the
            // message, but later rows are not counted, even where their text is already listed.
            result.MessageId = kTooManyTexts;
            break;
        } else {
            result.Entries.push_back({cell.Text, 1});
        }
    }
    return result;
}

CountResult GroupNumbers(const SheetModel& cells, int col, int first, int last, int32_t groups) {
    CountResult result;
    const int32_t g = ClampGroups(groups);
    std::vector<double> values;
    int decimals = 0;
    for (int row = first; row <= last; ++row) {
        const CellRecord& cell = cells.Cell(row, col);
        if (cell.Kind == CellKind::Empty) continue;
        values.push_back(cell.Value);
        decimals = std::max(decimals, DecimalsOf(cell.Text));
    }
    if (values.empty()) {
        result.MessageId = kInvalidGroupRange;
        return result;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    double minimum = *low;
    const double maximum = *high;
    // Equal values leave no range to divide, and a difference that overflows a double cannot be
    // divided either.
    if (minimum == maximum || !std::isfinite(maximum - minimum)) {
        result.MessageId = kInvalidGroupRange;
        return result;
    }
    // Work in whole units of the last shown decimal: 0.7 of 0.1-0.9 is 7 of 1-9.
    double scale = std::pow(10.0, std::min(decimals, kMaxDecimals));
    // Values too large to scale have no decimals worth keeping.
    if (!std::isfinite(maximum * scale) || !std::isfinite(minimum * scale)) scale = 1.0;
    // Rounding removes binary noise: 0.29 * 100 comes out just below 29 and would otherwise fall
    // one unit too low.
    const auto scaled = [scale](double value) { return std::nearbyint(value * scale); };
    double minScaled = scaled(minimum);
    const double maxScaled = scaled(maximum);
    // A class of width numerator / g scaled units.
    double numerator = 0.0;
    // For a narrow range, classes may be fractions wide. Values 0.1 to 0.9 in 4 groups give 1.8 /
    // 4, below 1, and a numerator of 9 - 1 + 4 = 12. Each class is then 3 units wide: 0.1 - 0.3,
    // 0.4 - 0.6, 0.7 - 0.9 and 1 - 1.2.
    if ((maximum - minimum + 1.0) / g < 1.0) {
        numerator = maxScaled - minScaled + g;
    } else {
        // Otherwise classes start at whole numbers and are whole numbers wide. Values 1 to 10 in 5
        // groups give floor(9 / 5) + 1 = 2, so the classes run from 1 - 2 to 9 - 10. The scaled
        // minimum must be reset too, as labels and offsets both start from it.
        minimum = std::floor(minimum);
        minScaled = minimum * scale;
        numerator = (std::floor((maxScaled - minScaled) / (g * scale)) + 1.0) * scale * g;
    }
    // Class k starts at edge(k - 1) and ends one unit of the last decimal before edge(k).
    const auto edge = [&](int k) { return k * numerator / g + minScaled; };
    // All classes are entered before counting, so those that no value falls into stay in the table
    // with 0.
    for (int k = 1; k <= g; ++k) {
        const double start = edge(k - 1) / scale;
        const double end = (edge(k) - 1.0) / scale;
        result.Entries.push_back(
            {General::GeneralNumber(start) + QStringLiteral(" - ") + General::GeneralNumber(end),
             0});
    }
    for (const double value : values) {
        const double offset = scaled(value) - minScaled;
        // Multiplying before dividing keeps boundaries exact: 0.7 in the narrow case above has
        // offset 6, and 6 * 4 / 12 is exactly 2, the third class.
        const double k = std::floor(offset * g / numerator);
        // Overflow with huge values can give NaN, which has no valid conversion to an index; it
        // goes to the first class. The clamp keeps the rest inside Entries.
        const auto index = std::isnan(k) ? 0U : static_cast<size_t>(std::clamp(k, 0.0, g - 1.0));
        ++result.Entries[index].Count;
    }
    return result;
}

int32_t RefreshGraph(const GraphSlot& slot, const SheetModel& cells, Graph& graph,
                     const QString& filePath) {
    const int labelCol = slot.LabelStart.Col;
    const int valueCol = slot.ValueStart.Col;
    const int top = slot.LabelStart.Row;
    const int bottom = slot.LabelEnd.Row;
    graph.SetGraphTitle(GraphTitle(filePath));
    int first = top;
    if (slot.ShowLabels) {
        graph.SetHorizontalAxisLabel(ShownText(cells, top, labelCol));
        graph.SetVerticalAxisLabel(slot.CountMode ? General::LoadResText(1285)
                                                  : ShownText(cells, top, valueCol));
        first = top + 1;
    }
    if (!slot.CountMode) {
        FillNormal(slot, cells, graph, first);
        return 0;
    }
    // If the caption row is the only row, no data is left; title and captions are set by now, and
    // the chart's data stays.
    if (first > bottom) return 0;
    CountResult result;
    // The first data row alone decides between counting texts and grouping numbers for the whole
    // range.
    if (cells.Cell(first, labelCol).Kind == CellKind::Text) {
        result = CountTexts(cells, labelCol, first, bottom);
    } else {
        graph.SetBarChartType(BarType::kHistogram);
        result = GroupNumbers(cells, labelCol, first, bottom, slot.Groups);
    }
    FillCounts(result.Entries, graph);
    return result.MessageId;
}

}  // namespace SheetGraphs
