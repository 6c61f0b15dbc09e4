/*
 * Ends the cell edit when the data series are to be edited.
 */
#include "plotter/frmChartora.h"

void frmChartora::ShowPrintDialog() {}
void frmChartora::PrintGraph() {}
void frmChartora::EditDataSeries() {
    EndCellEdit();
}
