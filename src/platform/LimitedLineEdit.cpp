/*
 * Checks typed, composed and pasted text against a limit before QLineEdit takes it. Typing that
 * does not fit is dropped whole, while a paste is shortened to the room left.
 */
#include "platform/LimitedLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>

LimitedLineEdit::LimitedLineEdit(int typingLimit, QWidget* parent)
    : QLineEdit(parent), typingLimit_(typingLimit) {}

bool LimitedLineEdit::Fits(const QString& inserted) const {
    // The selection counts as free room: with a limit of 5, "abcde" and two letters selected, two
    // more still fit. Empty insertions pass even in an overlong text, so input-method composition
    // that commits nothing still works.
    const qsizetype after = text().size() - selectedText().size() + inserted.size();
    return after <= typingLimit_ || inserted.isEmpty();
}

void LimitedLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        insertFromPaste();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Keys such as Backspace carry control characters or no text, so they must get past the limit
    // check.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && !Fits(typed)) {
        event->accept();  // dropped, as a full box drops it
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LimitedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!Fits(event->commitString())) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void LimitedLineEdit::insertFromPaste() {
    QString pasted = QApplication::clipboard()->text();
    pasted.remove(QLatin1Char('\r'));
    pasted = pasted.section(QLatin1Char('\n'), 0, 0);
    const qsizetype room = typingLimit_ - (text().size() - selectedText().size());
    // Also guards left(), which returns the whole string for a negative count, as happens when the
    // program has set an overlong text.
    if (room <= 0) return;
    insert(pasted.left(room));
}
