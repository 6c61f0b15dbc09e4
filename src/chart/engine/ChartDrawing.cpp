/*
 * Spaces the divisions of an axis evenly over the plot area and paints the value labels at the
 * resulting heights.
 */
#include "chart/engine/ChartDrawing.h"

#include <cmath>

#include "chart/engine/AxisScale.h"
#include "chart/engine/MetaFile.h"

namespace ChartDrawing {

int32_t FontPoints(double size) {
    const int32_t points = Unit(size);
    return points < 1 ? 1 : points;
}

double VerticalDivisionY(int32_t plotBottom, int32_t plotHeight, const AxisScale& scale,
                         int32_t j) {
    // Subtracts because y runs downwards: bottom 300, height 200 and 5 divisions put j = 2 at 220.
    return plotBottom - static_cast<double>(plotHeight) * j / scale.Divisions;
}

double HorizontalDivisionX(int32_t plotLeft, int32_t plotWidth, const AxisScale& scale, int32_t j) {
    return plotLeft + static_cast<double>(plotWidth) * j / scale.Divisions;
}

void PaintValueLabels(MetaFile& mf, const AxisScale& scale, int32_t x, int32_t plotBottom,
                      int32_t plotHeight) {
    // Includes the last boundary: 5 divisions carry 6 labels.
    for (int32_t j = 0; j <= scale.Divisions; ++j) {
        const double y = VerticalDivisionY(plotBottom, plotHeight, scale, j);
        mf.PaintTextMF(scale.DivisionLabel(j), x - 10, Unit(y - 6), 2);
    }
}

}  // namespace ChartDrawing
