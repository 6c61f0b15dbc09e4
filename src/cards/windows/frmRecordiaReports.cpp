// The reading of every card that the card window's reports, exports and printing share (the
// Create Report dialog opens through the satellite factory, frmRecordiaSatellites.cpp).
#include "cards/windows/frmRecordia.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"

bool frmRecordia::SettleForReading() {
    SettleDateTyping();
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
