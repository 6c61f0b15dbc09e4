#include "plotter/PlotterTool.h"

void RegisterPlotterTool() {}
