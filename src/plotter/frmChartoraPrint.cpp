/*
 * Adds a check box, ticked at first, to the print dialog and hands printing to the owner's
 * PrintGraph under RunGuarded; an owner that is not a frmChartora is passed over.
 */
#include "plotter/frmChartoraPrint.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "platform/HandlerGuard.h"
#include "platform/InterfaceTexts.h"
#include "plotter/frmChartora.h"

frmChartoraPrint::frmChartoraPrint() : PrintDialog(1011, true) {
    chkPrintLegend = new QCheckBox(this);
    General::SetTag(chkPrintLegend, QStringLiteral("576"));
    chkPrintLegend->setChecked(true);
    OptionsLayout()->addWidget(chkPrintLegend);
    Form_Load();
}

void frmChartoraPrint::PrintOwner() {
    if (auto* owner = qobject_cast<frmChartora*>(FormOwner())) {
        RunGuarded(owner, [owner] { owner->PrintGraph(); });
    }
}
