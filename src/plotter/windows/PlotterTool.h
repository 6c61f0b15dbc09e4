#pragma once

// Registers the plotter tool's window with the document opener.
void RegisterPlotterTool();
