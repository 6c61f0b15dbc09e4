/*
 * Adds a checkbox, ticked at first, to the common print dialog and passes the printing on to the
 * plotter window that owns the dialog; an owner of another kind prints nothing.
 */
#include "plotter/windows/frmChartoraPrint.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "platform/controls/HandlerGuard.h"
#include "platform/resources/InterfaceTexts.h"
#include "plotter/windows/frmChartora.h"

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
