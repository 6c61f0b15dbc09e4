#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

// The plotter window's geometry rules, apart from its widgets. Sizes are in twips unless a
// name says pixels.
namespace PlotterLayout {

inline constexpr int kGridRows = 41;        // heading row and data rows 1 to 40
inline constexpr int kPanelLeft = 0;        // picInputFields
inline constexpr int kPaneTop = 720;        // the panes below the toolbar
inline constexpr int kPanelToBar = 105;     // gap from the panel to the splitter bar
inline constexpr int kBarWidth = 75;        // cmdResize
inline constexpr int kMinSplit = 2000;      // the bar keeps this far from either edge
inline constexpr int kMinPicture = 50;      // picture and grid never get smaller
inline constexpr int kScrollBarRoom = 360;  // left beside the columns for the scroll bar
inline constexpr int kMinLabelColumn = 1995;
inline constexpr int kMinValueColumn = 990;

// The data table is an x-y table: a scattergram, or a line graph of x-y data.
bool IsXYTable(int32_t graphType, bool xyPlot);

// Grid column count (the fixed column included): 3 for a scattergram, else series + 2.
int GridColumnCount(int32_t graphType, int32_t numberOfDataSeries);

// Widths of data columns 1 to columns - 1 for a grid of width twips whose fixed column is
// fixedWidth wide. Not x-y: the label column takes two shares, each series one; x-y: every
// column one share.
std::vector<int> ColumnWidths(int width, int fixedWidth, int columns, bool xyPlot);

// The splitter bar's left edge after the pointer moved x twips within it: at least kMinSplit
// from the left, then at most windowWidth - kMinSplit (the second bound wins).
double SplitPosition(double splitPosition, double x, double windowWidth);

// The rectangle (pixels) a graph picture of graphWidth x graphHeight is played into in a box
// of boxWidth x boxHeight: anchored top-left, aspect kept, filling the width or the height.
// Empty for a picture or box without size.
QRect PictureRect(int32_t graphWidth, int32_t graphHeight, int boxWidth, int boxHeight);

}  // namespace PlotterLayout
