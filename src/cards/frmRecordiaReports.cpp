// The card window's reports and exports, and the reading of every card they share with
// printing.
#include <QPointer>

#include "cards/frmRecordia.h"
#include "cards/frmRecordiaReport.h"
#include "frame/frmMDI.h"
#include "platform/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"

namespace {

// The program's one Create Report dialog, owned by the frame (by the first card window to use
// it when there is no frame).
frmRecordiaReport& ReportDialog(QWidget* window) {
    static QPointer<frmRecordiaReport> dialog;
    if (!dialog) {
        QWidget* owner = MDIForm();
        dialog = new frmRecordiaReport(owner != nullptr ? owner : window);
    }
    return *dialog;
}

}  // namespace

void frmRecordia::ShowExportDialog(int32_t exportType) {
    frmRecordiaReport& dialog = ReportDialog(this);
    dialog.SetFormOwner(this);
    dialog.SetExportType(exportType);
    dialog.exec();
}

bool frmRecordia::SettleForReading() {
    jet::Recordset* cards = MainTable();
    if (cards == nullptr || cards->EditMode() == jet::Recordset::kEditNone) return true;
    const bool adding = cards->EditMode() == jet::Recordset::kEditAdd;
    if (adding && txtName->text().trimmed().isEmpty()) return true;
    if (!SettlePendingCard()) return false;
    if (adding) GetRecordData();
    return true;
}

std::unique_ptr<jet::Recordset> frmRecordia::CardReader() const {
    const jet::Recordset* cards = MainTable();
    return cards != nullptr ? cards->Clone() : nullptr;
}
