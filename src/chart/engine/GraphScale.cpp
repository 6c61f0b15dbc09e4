/*
 * Completes a caller's limits and axis length with the graph's auto-scale and decimals settings.
 */
#include "chart/engine/AxisScale.h"
#include "chart/engine/Graph.h"

AxisScale Graph::CalculateScale(double minimum, double maximum, int32_t axisLength) const {
    return AxisScale::Calculate(minimum, maximum, m_AutoScale, m_DataHasDecimals, axisLength);
}
