/*
 * Shows message boxes described by a style number, or hands them to a responder that answers in
 * their place. Show asks the current responder first and builds a real box only when none is set.
 * ScopedResponder installs one for its lifetime, records each box it is given and puts the
 * previous one back at the end.
 */
#include "platform/MessageBox.h"

#include <utility>

#include <QMessageBox>

namespace MessageBox {
namespace {

Responder& CurrentResponder() {
    static Responder responder;
    return responder;
}

QMessageBox::Icon IconOf(int style) {
    // The style packs several choices into one number: these bits pick the icon, the lowest three
    // the buttons.
    switch (style & 0x70) {
        case kCritical:
            return QMessageBox::Critical;
        case kQuestion:
            return QMessageBox::Question;
        case kExclamation:
            return QMessageBox::Warning;
        case kInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(int style) {
    switch (style & 0x7) {
        case kOkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case kYesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case kYesNo:
            return QMessageBox::Yes | QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

int AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return kYes;
        case QMessageBox::No:
            return kNo;
        case QMessageBox::Cancel:
            return kCancel;
        default:
            return kOk;
    }
}

}  // namespace

int Show(QWidget* parent, const QString& text, int style, const QString& title) {
    if (const Responder& responder = CurrentResponder()) return responder({text, style, title});
    QMessageBox box(IconOf(style), title, text, ButtonsOf(style), parent);
    // The second button is made the default only for Yes/No boxes; in other sets this flag has no
    // effect.
    if ((style & kDefaultButton2) != 0 && (style & 0x7) == kYesNo)
        box.setDefaultButton(QMessageBox::No);
    return AnswerOf(box.exec());
}

Responder SetResponder(Responder responder) {
    return std::exchange(CurrentResponder(), std::move(responder));
}

ScopedResponder::ScopedResponder(std::function<int(const Shown&)> answer)
    : answer_(std::move(answer)) {
    // The lambda holds this, so the object must stay at the same address until its destructor
    // runs. Nested responders must end in reverse order, or a finished one could be put back.
    previous_ = SetResponder([this](const Shown& shown) {
        boxes_.push_back(shown);
        if (answer_) return answer_(shown);
        // Without an answer function, Yes is given where the box offers it and OK otherwise, so an
        // OK/Cancel box counts as accepted.
        switch (shown.style & 0x7) {
            case kYesNoCancel:
            case kYesNo:
                return static_cast<int>(kYes);
            default:
                return static_cast<int>(kOk);
        }
    });
}

ScopedResponder::~ScopedResponder() {
    SetResponder(std::move(previous_));
}

}  // namespace MessageBox
