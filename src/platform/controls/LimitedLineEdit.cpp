/*
 * Takes over the ways user text gets into the box (keys, input method, paste, drop) before
 * QLineEdit acts on them, and asks Admitted what may go in. Text admitted unchanged is mostly left
 * to QLineEdit's own handler; otherwise the shortened or altered form is inserted directly or sent
 * on in a substitute event. Text set by the program does not pass through here.
 */
#include "platform/controls/LimitedLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>

LimitedLineEdit::LimitedLineEdit(int typingLimit, QWidget* parent)
    : QLineEdit(parent), typingLimit_(typingLimit) {}

QString LimitedLineEdit::Admitted(const QString& text, qsizetype replaced) const {
    QString admitted;
    for (const QChar c : text) {
        // Only the first line is taken: "ab\r\ncd" gives "ab", the carriage return being skipped
        // and the line feed ending the loop.
        if (c == QLatin1Char('\n')) break;
        if (c == QLatin1Char('\r')) continue;
        const char16_t taken = keyFilter_ ? keyFilter_(c.unicode()) : c.unicode();
        if (taken != 0) admitted += QChar(taken);
    }
    // Text about to be replaced frees its room: with a limit of 10, 8 characters held and 3 of
    // them selected, 10 - (8 - 3) leaves room for 5. A longer text set by the program makes this
    // negative, and nothing is admitted.
    const qsizetype room = typingLimit_ - (QLineEdit::text().size() - replaced);
    if (room <= 0) return {};
    admitted.truncate(room);
    // The cut may fall inside a surrogate pair; the lone first half is dropped rather than stored
    // as a broken character.
    if (!admitted.isEmpty() && admitted.back().isHighSurrogate()) admitted.chop(1);
    return admitted;
}

void LimitedLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const QString typed = event->text();
    // With Ctrl held a key is a command of the box (select all, undo), not a character.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Backspace, Enter and the like carry no printable text and go straight to QLineEdit.
    if (!command && !typed.isEmpty() && typed.at(0).isPrint()) {
        const QString admitted = Admitted(typed, selectedText().size());
        if (admitted != typed) {
            // Refused (a full box drops the key), or taken in another form.
            if (!admitted.isEmpty() && !isReadOnly()) insert(admitted);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void LimitedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    const QString committed = event->commitString();
    // An input method may name the stretch it replaces; otherwise the commit replaces the
    // selection.
    const QString admitted =
        Admitted(committed, event->replacementLength() != 0 ? event->replacementLength()
                                                            : selectedText().size());
    if (admitted == committed) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composing text and its attributes are passed on unchanged, so composition continues even
    // when the committed text is refused.
    QInputMethodEvent taken(event->preeditString(), event->attributes());
    taken.setCommitString(admitted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&taken);
    event->accept();
}

// The middle button pastes the selection where the press put the cursor.
void LimitedLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        // Without this, insert() would replace the selected text instead of adding at the cursor.
        deselect();
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void LimitedLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste: named "edit-paste" by newer Qt, known by its shortcut in older ones.
    const QString pasteKey =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") &&
            !action->text().endsWith(pasteKey)) {
            continue;
        }
        action->setObjectName(QStringLiteral("edit-paste"));
        // The action's own connection would paste past the filter and the limit, so it is removed
        // before PasteFrom is connected.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

void LimitedLineEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (isReadOnly() || !data->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // Text moved within the box leaves its old place.
    const bool moved = event->source() == this && event->dropAction() == Qt::MoveAction;
    const QString admitted = Admitted(data->text(), moved ? selectedText().size() : 0);
    if (admitted.isEmpty()) {
        event->ignore();
        return;
    }
    if (admitted == data->text()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData taken;
    taken.setText(admitted);
    QDropEvent drop(event->position(), event->possibleActions(), &taken, event->buttons(),
                    event->modifiers());
    drop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&drop);
    // The drag's source learns the outcome from the original event, so the substitute's action and
    // acceptance are copied back.
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

void LimitedLineEdit::PasteFrom(QClipboard::Mode mode) {
    // insert() changes a read-only box too, so the check has to be made here.
    if (isReadOnly()) return;
    const QString admitted = Admitted(QApplication::clipboard()->text(mode), selectedText().size());
    if (!admitted.isEmpty()) insert(admitted);
}
