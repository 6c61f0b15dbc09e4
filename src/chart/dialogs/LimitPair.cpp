/*
 * Compares two typed axis limits by number and puts a reversed pair in order in the boxes
 * themselves, so the caller afterwards reads corrected text.
 */
#include "chart/dialogs/LimitPair.h"

#include <QLineEdit>

#include "platform/controls/MessageBox.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/NumberText.h"

namespace LimitPair {

bool Check(QWidget* dialog, QLineEdit* minimum, QLineEdit* maximum) {
    const double low = General::Val(minimum->text());
    const double high = General::Val(maximum->text());
    if (low == high) {
        MessageBox::Show(dialog, General::LoadResText(10020), MessageBox::kExclamation);
        return false;
    }
    // With 50 and 10 typed, the boxes end up holding 10 and 50.
    if (low > high) {
        minimum->setText(General::GeneralNumber(high));
        maximum->setText(General::GeneralNumber(low));
    }
    return true;
}

}  // namespace LimitPair
