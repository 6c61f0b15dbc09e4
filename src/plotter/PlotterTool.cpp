/*
 * Registers a factory that builds a new frmChartora for the kGraphPlotter tool window kind.
 */
#include "plotter/PlotterTool.h"

#include "frame/Documents.h"
#include "plotter/frmChartora.h"

void RegisterPlotterTool() {
    General::RegisterToolWindowFactory(kGraphPlotter,
                                       [](int32_t) -> ToolWindow* { return new frmChartora; });
}
