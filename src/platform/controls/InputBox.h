#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The forms runtime's input box: a prompt, a title and a default answer in a box whose top-left
// corner may be given (screen pixels). The answer, or the empty text when the user cancels.
// Tests install a responder so that no modal box blocks them; every box asked is then passed
// to it instead, and its result is the answer.
namespace InputBox {

struct Asked {
    QString prompt;
    QString title;
    QString defaultAnswer;
    std::optional<QPoint> topLeft;
    int maxLength;
};

// maxLength: the most characters the answer may have.
QString Show(QWidget* parent, const QString& prompt, const QString& title,
             const QString& defaultAnswer, std::optional<QPoint> topLeft = {},
             int maxLength = 32767);

using Responder = std::function<QString(const Asked&)>;
// An empty function restores the real box. Returns the responder installed before.
Responder SetResponder(Responder responder);

}  // namespace InputBox
