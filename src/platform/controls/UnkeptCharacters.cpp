#include "platform/controls/UnkeptCharacters.h"

#include <algorithm>

#include "platform/controls/MessageBox.h"
#include "platform/text/Cp1252.h"

namespace Cp1252 {

namespace {

// Texts longer than this are quoted by their start, up to the first character that cannot be
// kept and a little beyond.
constexpr qsizetype kQuotedLength = 40;

// The first character (a whole surrogate pair counts as one) that Windows-1252 lacks, with its
// position; an empty string when every character fits.
QString FirstUnkept(const QString& text, qsizetype& at) {
    for (at = 0; at < text.size(); ++at) {
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(at, length);
        if (!CanEncode(character)) return character;
        at += length - 1;
    }
    return QString();
}

QString Quoted(const QString& text, qsizetype unkeptAt) {
    if (text.size() <= kQuotedLength) return text;
    const qsizetype end = std::max(kQuotedLength, unkeptAt + 10);
    if (end >= text.size()) return text;
    return text.left(end) + QChar(0x2026);
}

QString UnkeptQuestion(const QString& place, const QString& text) {
    qsizetype at = 0;
    const QString character = FirstUnkept(text, at);
    return QStringLiteral(
               "%1 holds a character that this file cannot keep: \u201C%2\u201D in "
               "\u201C%3\u201D.\n\nIf you save, every such character is written as "
               "\"?\". Do you wish to save anyway?")
        .arg(place, character, Quoted(text, at));
}

}  // namespace

bool AskToSaveUnkept(QWidget* parent, const QString& place, const QString& text) {
    const int answer = MessageBox::Show(parent, UnkeptQuestion(place, text),
                                        MessageBox::kYesNo | MessageBox::kExclamation);
    return answer == MessageBox::kYes;
}

}  // namespace Cp1252
