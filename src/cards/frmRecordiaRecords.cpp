// Showing the current card in the card window's data controls.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTextEdit>
#include <QToolButton>

#include "cards/frmRecordia.h"
#include "platform/DateTimePicker.h"
#include "platform/InterfaceTexts.h"
#include "platform/LimitedLineEdit.h"
#include "platform/VbFormat.h"
#include "platform/WidgetFunctions.h"
#include "platform/jet/Recordset.h"

namespace {

// A field's value as text: empty for null, else the general conversion.
QString FieldString(const QVariant& value) {
    // Null is tested first so that it gives an empty text whatever the type; a text is passed on
    // unformatted, and only other types go through VbFormat.
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QString) return value.toString();
    return VbFormat(value);
}

}  // namespace

// Fills the controls from the card the main table stands on, or blanks them when there is no table
// or its position is below 0. The record number, the count and the backward commands are then set
// in both cases.
void frmRecordia::GetRecordData() {
    // Stays false while the controls are being filled and becomes true only at the end, so code
    // that reads it can tell a change made here from one made afterwards.
    recordShown_ = false;
    jet::Recordset* cards = MainTable();
    const int position = cards != nullptr ? cards->AbsolutePosition() : -1;
    if (position < 0) {
        BlankDataControls();
    } else {
        for (QWidget* control : DataControls) {
            // A control's tag is its column number counted from 1, so tag 1 reads ordinal 0. A
            // wrong tag would show another column's value.
            const int ordinal = General::Tag(control).toInt() - 1;
            const QVariant value = cards->Value(ordinal);
            if (control == txtName) {
                txtName->setText(FieldString(value));
            } else if (auto* box = qobject_cast<LimitedLineEdit*>(control);
                       box != nullptr && txtField.contains(box)) {
                box->setText(FieldString(value));
            } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
                check->setChecked(value.toBool());
            } else if (auto* list = qobject_cast<QComboBox*>(control)) {
                General::SelectListItem(list, FieldString(value));
            } else if (auto* picker = qobject_cast<DateTimePicker*>(control)) {
                // A null date sets the check box and a real one clears it, as BlankDataControls
                // does for an empty card.
                picker->SetCheckBox(value.isNull());
                picker->SetValue(value);
            }
        }
    }
    txtRecordNo->setText(position < 0 ? QStringLiteral("--") : QString::number(position + 1));
    const int count = cards != nullptr ? cards->RecordCount() : 0;
    lblNoOfRecords->setText(QStringLiteral("/") + QString::number(count));
    // Only position 0 or an empty set disables moving back; a position of -1 in a set that has
    // cards leaves it enabled.
    const bool backward = count != 0 && position != 0;
    Buttons[4]->setEnabled(backward);
    Buttons[5]->setEnabled(backward);
    SubRecordMenu[0]->setEnabled(backward);
    SubRecordMenu[1]->setEnabled(backward);
    recordShown_ = true;
}

void frmRecordia::BlankDataControls() {
    txtName->clear();
    txtFreeText->clear();
    picPicture->clear();
    for (int k = 0; k < 6; ++k) {
        txtKeyWord[k]->clear();
        lblKeyPicture[k]->clear();
        picKeyPicture[k]->clear();
    }
    // Element 0 of this list and of the three below is left alone; the fields' controls start at
    // 1.
    for (qsizetype i = 1; i < txtField.size(); ++i) txtField[i]->clear();
    for (qsizetype i = 1; i < DTPicker.size(); ++i) {
        DTPicker[i]->SetCheckBox(true);
        DTPicker[i]->SetValue(QVariant());
    }
    for (qsizetype i = 1; i < chkField.size(); ++i) chkField[i]->setChecked(false);
    for (qsizetype i = 1; i < cmbField.size(); ++i) cmbField[i]->setCurrentIndex(-1);
}

void frmRecordia::RebuildKeywordCount() {
    // The count window keeps the tally; without one there is nothing to count into.
}
