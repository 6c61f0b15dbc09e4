#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "sheet/windows/GraphSlot.h"

class Graph;
class SheetModel;

// Making and refilling the sheet's graphs, without widgets: which rows and columns a new
// graph reads, the links that tie its cells to it, and the data its chart is filled with.
// A cell's shown text is the text the grid shows for it (its record's Text).
namespace SheetGraphs {

inline constexpr int kGraphCount = 4;
inline constexpr int kMaxCountEntries = 40;
inline constexpr int kMaxDialogGroups = 10;
inline constexpr int kDataRows = 256;  // rows of a graph's data table
inline constexpr int32_t kFrameInset = 2000;
inline constexpr int32_t kFrameSize = 5000;

// Message ids of the refill.
inline constexpr int32_t kTooManyTexts = 1286;
inline constexpr int32_t kInvalidGroupRange = 1287;

// One entry of the counting table: a category's label and how many cells fell into it.
struct CountEntry {
    QString Label;
    int16_t Count = 0;

    friend bool operator==(const CountEntry&, const CountEntry&) = default;
};

// The counting table and the message id the count ends with (0 for none).
struct CountResult {
    std::vector<CountEntry> Entries;
    int32_t MessageId = 0;
};

// The Make Graph dialog's column choosers for a selection from (row, col) to (rowSel, colSel).
struct ChooserSetup {
    int Minimum = 1;
    int Maximum = 26;
    int LabelColumn = 1;
    int ValueColumn = 2;
    bool Count = false;
};
ChooserSetup PrepareChoosers(int row, int col, int rowSel, int colSel);

// The rows of a new graph: the selected rows when the selection spans several, else all 256.
struct RowRange {
    int16_t First = 1;
    int16_t Last = 256;
};
RowRange GraphRows(int row, int rowSel);

// Groups held to what the counting table can take: 1 to 40.
int32_t ClampGroups(int32_t groups);

// Fills a free slot for a new graph: the frame 2000 twips in from the visible sheet's corner,
// 5000 twips square, the mode and the cell ranges.
void SetUpSlot(GraphSlot& slot, int labelColumn, int valueColumn, bool showLabels, bool countMode,
               int32_t groups, RowRange rows, int32_t scrollX, int32_t scrollY);

// Ties every cell of the slot's two column ranges to graph g (1 to 4), or unties them.
void LinkCells(SheetModel& cells, const GraphSlot& slot, int g);
void UnlinkCells(SheetModel& cells, const GraphSlot& slot, int g);

// The graph's title: "Gridora Graph" for a sheet never saved, else the file's title.
QString GraphTitle(const QString& filePath);

// Counts the texts of the text cells of col in rows first to last, letter case ignored, in
// order of first appearance; at most 40 distinct texts.
CountResult CountTexts(const SheetModel& cells, int col, int first, int last);

// Groups the values of the non-empty cells of col in rows first to last into equal classes.
// The boundaries are worked on the values scaled by 10^d and rounded, d being the most
// decimals any shown text has, so a value on a class's lower boundary falls in that class.
CountResult GroupNumbers(const SheetModel& cells, int col, int first, int last, int32_t groups);

// Refills the slot's chart from the cells: title, axis captions, data, and the histogram
// bar type when grouping. Returns the id of the message to show, 0 for none.
int32_t RefreshGraph(const GraphSlot& slot, const SheetModel& cells, Graph& graph,
                     const QString& filePath);

}  // namespace SheetGraphs
