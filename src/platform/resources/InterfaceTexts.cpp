/*
 * Looks up interface texts by number and keeps the Tag of Qt objects. The string table is read
 * from its resource on the first LoadResText, one tab-separated id and text per line, and kept in
 * a hash for the rest of the run. Tags are stored apart from it, as a dynamic property on the
 * object itself.
 */
#include "platform/resources/InterfaceTexts.h"

#include <QFile>
#include <QHash>
#include <QVariant>

#include "platform/base/AppError.h"
#include "resources/ResourcePaths.h"

namespace General {
namespace {

constexpr const char* kTagProperty = "Tag";

// Undoes the table's escapes: \t tab, \n line break, \\ backslash.
QString Unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The pair is consumed together, so an escaped backslash followed by t gives a backslash
        // and a t, not a tab. A backslash at the end, or before any other character, is kept as it
        // stands.
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u't') {
                out += u'\t';
                ++i;
                continue;
            }
            if (next == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            if (next == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QHash<int32_t, QString> ReadStringTable() {
    QHash<int32_t, QString> table;
    QFile file(QString::fromLatin1(Resources::kStringTable));
    // An unreadable resource leaves the table empty, and each look-up then gives "ERROR".
    if (!file.open(QIODevice::ReadOnly)) return table;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype n = 1; n < lines.size(); ++n) {  // line 0 is the header
        QByteArray line = lines[n];
        if (line.endsWith('\r')) line.chop(1);
        const qsizetype tab = line.indexOf('\t');
        // Skips lines with no tab or with nothing before it, such as the empty piece after a final
        // line break.
        if (tab <= 0) continue;
        bool ok = false;
        const int32_t id = line.left(tab).toInt(&ok);
        // A repeated id replaces the earlier text.
        if (ok) table.insert(id, Unescape(QString::fromUtf8(line.mid(tab + 1))));
    }
    return table;
}

const QHash<int32_t, QString>& StringTable() {
    static const QHash<int32_t, QString> table = ReadStringTable();
    return table;
}

}  // namespace

QString LoadResText(int32_t id) {
    const auto& table = StringTable();
    const auto found = table.constFind(id);
    return found == table.constEnd() ? QStringLiteral("ERROR") : *found;
}

QString Tag(const QObject* object) {
    // An object that was never given a Tag yields an empty string.
    return object->property(kTagProperty).toString();
}

void SetTag(QObject* object, const QString& tag) {
    object->setProperty(kTagProperty, tag);
}

}  // namespace General
