/*
 * Hands each dialog to the responder kept in one function-local static if that is non-empty,
 * hiding it afterwards, and otherwise runs it modally.
 */
#include "sheet/windows/SheetDialogs.h"

#include <QDialog>

namespace SheetDialogs {

namespace {

Responder& CurrentResponder() {
    static Responder responder;
    return responder;
}

}  // namespace

void ShowModal(QDialog& dialog) {
    if (const Responder& responder = CurrentResponder()) {
        responder(dialog);
        dialog.hide();
        return;
    }
    dialog.exec();
}

void SetResponder(Responder responder) {
    CurrentResponder() = std::move(responder);
}

}  // namespace SheetDialogs
