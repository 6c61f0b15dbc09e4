#include "platform/controls/HandlerGuard.h"

#include <QMessageBox>

#include "platform/controls/MessageBox.h"

void ShowHandlerError(QWidget* parent, const AppError& error) {
    try {
        MessageBox::Show(parent, error.MessageText(), MessageBox::kExclamation);
    } catch (...) {
        // Showing the message failed too; nothing more can be done inside a handler.
    }
}

void ShowHandlerError(QWidget* parent, const std::exception& error) {
    ShowHandlerError(parent, AppError(0, QString::fromLocal8Bit(error.what())));
}
