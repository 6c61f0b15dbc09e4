/*
 * Registers a factory that creates a new frmChartora when a kGraphPlotter window is wanted.
 */
#include "plotter/windows/PlotterTool.h"

#include "frame/Documents.h"
#include "plotter/windows/frmChartora.h"

void RegisterPlotterTool() {
    General::RegisterToolWindowFactory(kGraphPlotter,
                                       [](int32_t) -> ToolWindow* { return new frmChartora; });
}
