/*
 * Adds the sheet's three print options to the print dialog and hands the printing itself back to
 * the owning sheet, whose PrintSheet reads the check boxes directly.
 */
#include "sheet/windows/frmGridoraPrint.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "platform/controls/HandlerGuard.h"
#include "platform/resources/InterfaceTexts.h"
#include "sheet/windows/frmGridora.h"

namespace {

QCheckBox* AddOption(QWidget* dialog, QVBoxLayout* layout, const char* captionId, bool ticked) {
    auto* option = new QCheckBox(dialog);
    General::SetTag(option, QString::fromLatin1(captionId));
    option->setChecked(ticked);
    layout->addWidget(option);
    return option;
}

}  // namespace

frmGridoraPrint::frmGridoraPrint() : PrintDialog(1253, true) {
    chkPrintGridLines = AddOption(this, OptionsLayout(), "1601", true);
    chkPrintGraph = AddOption(this, OptionsLayout(), "1602", false);
    chkPrintFormula = AddOption(this, OptionsLayout(), "1603", false);
    Form_Load();
}

void frmGridoraPrint::PrintOwner() {
    // The cast gives null when no owner is set or the owner is not a sheet window, and nothing is
    // printed then.
    if (auto* owner = qobject_cast<frmGridora*>(FormOwner())) {
        RunGuarded(owner, [owner] { owner->PrintSheet(); });
    }
}
