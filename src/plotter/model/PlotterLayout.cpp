/*
 * Pure arithmetic for the plotter window: table shape, column widths, splitter position and
 * picture size. The functions keep no state and touch no widget, so their results depend on the
 * arguments alone.
 */
#include "plotter/model/PlotterLayout.h"

#include <algorithm>

#include "platform/text/SharedFunctions.h"

namespace PlotterLayout {

// A graphType of 3 counts whatever xyPlot says; for other types the flag matters only above 1.
bool IsXYTable(int32_t graphType, bool xyPlot) {
    return (graphType > 1 && xyPlot) || graphType == 3;
}

int GridColumnCount(int32_t graphType, int32_t numberOfDataSeries) {
    return graphType == 3 ? 3 : numberOfDataSeries + 2;
}

std::vector<int> ColumnWidths(int width, int fixedWidth, int columns, bool xyPlot) {
    const int dataColumns = columns - 1;
    std::vector<int> widths(static_cast<size_t>(std::max(dataColumns, 0)));
    // Without this return the code below would write past an empty vector or divide by zero.
    if (dataColumns <= 0) return widths;
    const int room = width - fixedWidth - kScrollBarRoom;
    if (!xyPlot) {
        // Integer division truncates toward zero, as the share rule expects.
        const int share = room / columns - 1;
        // With width 3615, fixedWidth 600 and 3 columns, room is 2655 and share 884, so both
        // minimums win: 1995 and 990.
        widths[0] = std::max(2 * share, kMinLabelColumn);
        for (size_t c = 1; c < widths.size(); ++c) widths[c] = std::max(share, kMinValueColumn);
    } else {
        const int share = room / dataColumns;
        for (int& w : widths) w = std::max(share, kMinValueColumn);
    }
    return widths;
}

double SplitPosition(double splitPosition, double x, double windowWidth) {
    const double atLeast = General::Max(splitPosition + x, kMinSplit);
    return General::Min(atLeast, windowWidth - kMinSplit);
}

QRect PictureRect(int32_t graphWidth, int32_t graphHeight, int boxWidth, int boxHeight) {
    if (graphWidth <= 0 || graphHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    // The smaller ratio keeps both sides inside: 200 x 100 in a 100 x 100 box gives 0.5, hence 100
    // x 50.
    const double s = General::Min(static_cast<double>(boxWidth) / graphWidth,
                                  static_cast<double>(boxHeight) / graphHeight);
    return QRect(0, 0, General::NearestInt(graphWidth * s), General::NearestInt(graphHeight * s));
}

}  // namespace PlotterLayout
