/*
 * Parses INI text into a flat table of values and a set of section names. Parse decodes the bytes
 * and cuts them into lines, and AddLine files each one under the section it carries from line to
 * line. Lookups fold their names just as parsing does, which is what makes them match.
 */
#include "platform/text/IniFile.h"

#include <QFile>

#include "platform/text/Cp1252.h"

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString TrimBlanks(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.sliced(start, end - start).toString();
}

QString Fold(const QString& name) {
    return TrimBlanks(name).toCaseFolded();
}

// Parse splits at every LF, so no stored name contains one and the joined key is unambiguous:
// section "ab" with key "c" differs from "a" with "bc".
QString LookupKey(const QString& foldedSection, const QString& foldedKey) {
    return foldedSection + u'\n' + foldedKey;
}

QString DropEnclosingQuotes(const QString& value) {
    // A lone quote is both first and last character, so it needs the size check to stay as it is.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first) {
            return value.sliced(1, value.size() - 2);
        }
    }
    return value;
}

}  // namespace

void IniFile::AddLine(const QString& rawLine, QString& section) {
    const QString line = TrimBlanks(rawLine);
    if (line.isEmpty() || line.startsWith(u';')) return;
    if (line.startsWith(u'[')) {
        const qsizetype close = line.indexOf(u']');
        // A header without "]" takes the rest of the line as its name.
        section = Fold(close < 0 ? line.mid(1) : line.mid(1, close - 1));
        sections_.insert(section);
        return;
    }
    const qsizetype equals = line.indexOf(u'=');
    // A line without "=" is a key with an empty value, so Value still finds it.
    const QString key = Fold(equals < 0 ? line : line.left(equals));
    const QString value =
        equals < 0 ? QString() : DropEnclosingQuotes(TrimBlanks(line.mid(equals + 1)));
    const QString lookup = LookupKey(section, key);
    // insert would replace an earlier value, so the check is what lets the first key win.
    if (!values_.contains(lookup)) values_.insert(lookup, value);
}

IniFile IniFile::Parse(const QByteArray& bytes) {
    IniFile ini;
    const QString text = Cp1252::Decode(bytes);
    QString section;  // keys before the first section header belong to none
    qsizetype start = 0;
    // i runs one past the last character so that a last line without a line end is added too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
        ini.AddLine(text.sliced(start, i - start), section);
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return ini;
}

std::optional<IniFile> IniFile::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return Parse(file.readAll());
}

bool IniFile::HasSection(const QString& section) const {
    return sections_.contains(Fold(section));
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const {
    const auto it = values_.constFind(LookupKey(Fold(section), Fold(key)));
    if (it == values_.constEnd()) return std::nullopt;
    return it.value();
}
