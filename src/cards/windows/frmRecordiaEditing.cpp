// Editing the user fields of a shown card: the key filter of the text boxes, Enter on to the
// next field, the Delete key on a field control, the on/off boxes, the link buttons' events.
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include "cards/model/FieldKind.h"
#include "cards/windows/frmRecordia.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

namespace {

// Ties the field controls to the card window. WatchFieldControl installs the window as a control's
// event filter and connects the signals that suit its class, and FieldControlEvent sorts the key,
// mouse and drag events of the controls listed in DataControls. Its result is true when the event
// is used up and false when the control should still get it. Index 0 of each button list is a
// template, so only an index above 0 counts as a field's link button.
bool IsDeleteOrBackspace(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Delete || key == Qt::Key_Backspace;
}

}  // namespace

void frmRecordia::WatchFieldControl(QWidget* control) {
    control->installEventFilter(this);
    if (auto* box = qobject_cast<LimitedLineEdit*>(control)) {
        box->SetKeyFilter([this, box](char16_t typed) {
            int keyAscii = typed;
            txtField_KeyPress(box, keyAscii);
            return static_cast<char16_t>(keyAscii);
        });
        // Enter takes the user on to the next field, as Tab does.
        connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        connect(check, &QCheckBox::clicked, this, [this, check] { chkField_Click(check); });
    } else if (auto* button = qobject_cast<QToolButton*>(control)) {
        // The button must already be in its list here, because the list decides how it behaves;
        // CreateFieldControl appends it before calling this method.
        const bool web = cmdURL.contains(button);
        button->setAcceptDrops(!web);
        connect(button, &QToolButton::clicked, this, [this, button, web] {
            RunGuarded(this, [&] {
                if (web) {
                    cmdURL_Click(static_cast<int>(cmdURL.indexOf(button)));
                } else {
                    cmdResource_Click(static_cast<int>(cmdResource.indexOf(button)));
                }
            });
        });
    }
}

bool frmRecordia::FieldControlEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            break;
        default:
            return false;
    }
    auto* control = qobject_cast<QWidget*>(watched);
    if (control == nullptr || !DataControls.contains(control)) return false;
    auto* button = qobject_cast<QToolButton*>(control);
    // Both are -1 for a control that is no button. The third button of cmdURL gives url 2 and
    // resource -1.
    const int url = button != nullptr ? static_cast<int>(cmdURL.indexOf(button)) : -1;
    const int resource = button != nullptr ? static_cast<int>(cmdResource.indexOf(button)) : -1;
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Link buttons are handled before design mode is looked at, so their Delete and
            // Backspace go to the KeyDown handlers in design mode too.
            if (url > 0 || resource > 0) {
                if (!IsDeleteOrBackspace(event)) return false;
                const int key = static_cast<QKeyEvent*>(event)->key();
                RunGuarded(this, [&] {
                    if (url > 0) {
                        cmdURL_KeyDown(url, key);
                    } else {
                        cmdResource_KeyDown(resource, key);
                    }
                });
                return true;
            }
            // Delete deletes the field in design mode only; otherwise it deletes as usual.
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete || !designMode_)
                return false;
            RunGuarded(this, [&] { DeleteField(control); });
            return true;
        }
        case QEvent::MouseButtonPress:
            // Using up the press keeps it from the control: starting a drag does not tick a check
            // box or move a text cursor.
            if (designMode_) {
                BeginFieldDrag(control, static_cast<QMouseEvent*>(event));
                return true;
            }
            if (url <= 0 && resource <= 0) return false;
            RunGuarded(this, [&] {
                const Qt::MouseButton pressed = static_cast<QMouseEvent*>(event)->button();
                if (url > 0) {
                    cmdURL_MouseDown(url, pressed);
                } else {
                    cmdResource_MouseDown(resource, pressed);
                }
            });
            // A left press has to go on to the button, or Qt would not emit the clicked signal
            // that opens the click handler.
            return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            if (resource <= 0) return false;
            // Qt derives the drag enter and drag move events from QDropEvent, so one cast serves
            // all three.
            auto* drag = static_cast<QDropEvent*>(event);
            bool copy = false;
            RunGuarded(this, [&] {
                // The last argument is true for the drop itself and false while the drag is still
                // moving.
                copy = ResourceFileDrop(button, drag->mimeData(), event->type() == QEvent::Drop);
            });
            if (copy) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        default:
            return false;
    }
}

// The filter looks at the character alone: a second "-" or "." passes, and the text becomes
// a number only when the card is saved.
void frmRecordia::txtField_KeyPress(const LimitedLineEdit* box, int& keyAscii) {
    if (MainTable() == nullptr) {
        keyAscii = 0;  // design mode: nothing can be typed
        return;
    }
    // The tag holds the field's ordinal plus 1, so tag 5 stands for ordinal 4.
    const QString mode =
        FieldKind::KeyFilterMode(FieldType(MainField(General::Tag(box).toInt() - 1)));
    if (mode.isEmpty()) return;
    // With a filter mode set, "é" (233) is above 127 and is dropped as 0, while "7" (55) goes to
    // FilterKey.
    keyAscii = keyAscii > 0x7f ? 0 : General::FilterKey(static_cast<int16_t>(keyAscii), mode);
}

void frmRecordia::chkField_Click(QCheckBox* box) {
    // The click has already switched the box when this runs. setChecked does not emit clicked, so
    // the handler is not called again.
    if (designMode_) box->setChecked(false);
}
