/*
 * Shows a modal text prompt, or hands the same request to an installed responder, in which case no
 * dialog is built.
 */
#include "platform/controls/InputBox.h"

#include <QInputDialog>
#include <QLineEdit>
#include <utility>

namespace InputBox {
namespace {

Responder& CurrentResponder() {
    static Responder responder;
    return responder;
}

}  // namespace

QString Show(QWidget* parent, const QString& prompt, const QString& title,
             const QString& defaultAnswer, std::optional<QPoint> topLeft, int maxLength) {
    if (const Responder& responder = CurrentResponder())
        return responder({prompt, title, defaultAnswer, topLeft, maxLength});
    QInputDialog box(parent);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultAnswer);
    // The limit is set on the dialog's own line edit; a default answer longer than maxLength is
    // cut to it here.
    if (auto* edit = box.findChild<QLineEdit*>()) edit->setMaxLength(maxLength);
    if (topLeft) {
        box.adjustSize();
        box.move(*topLeft);
    }
    // Cancel returns a null string, so isEmpty() cannot tell it from an accepted empty answer.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

Responder SetResponder(Responder responder) {
    return std::exchange(CurrentResponder(), std::move(responder));
}

}  // namespace InputBox
