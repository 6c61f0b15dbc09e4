/*
 * Searches the stored definitions of the catalogue's tables and of the tables it lists, and
 * reports the first unwanted thing it meets. UnsafeSchemaContent fetches each definition from
 * sqlite_schema, BareWords reduces it to its unquoted words, and UnsafeTableContent looks for
 * telling keywords among them. The SQL is not parsed, so the result rests on quoted names, texts
 * and comments being skipped correctly.
 */
#include "platform/jet/SchemaCheck.h"

#include <QSet>
#include <QStringList>

#include "platform/jet/Catalogue.h"
#include "platform/jet/Statement.h"

namespace jet {
namespace {

// The words of an SQL text outside its quoted names, texts and comments, in upper case.
QSet<QString> BareWords(const QString& sql) {
    QSet<QString> words;
    qsizetype at = 0;
    // Starts on the opening quote and ends just past the closing one, or at the end of the text
    // when none follows. In 'it''s' the pair at 3 and 4 is stepped over and the quote at 6 closes,
    // leaving at on 7.
    auto skipQuoted = [&](QChar close) {
        for (++at; at < sql.size(); ++at) {
            if (sql[at] != close) continue;
            // A doubled quote stands for itself; a bracket cannot be doubled.
            if (close != u']' && at + 1 < sql.size() && sql[at + 1] == close) {
                ++at;
                continue;
            }
            ++at;
            return;
        }
    };
    while (at < sql.size()) {
        const QChar c = sql[at];
        if (c == u'\'' || c == u'"' || c == u'`') {
            skipQuoted(c);
        } else if (c == u'[') {
            skipQuoted(u']');
        } else if (c == u'-' && at + 1 < sql.size() && sql[at + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', at);
            at = end < 0 ? sql.size() : end + 1;
        } else if (c == u'/' && at + 1 < sql.size() && sql[at + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), at + 2);
            at = end < 0 ? sql.size() : end + 2;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = at;
            // Takes the whole word, so a column named checked gives CHECKED, which is not mistaken
            // for CHECK.
            while (at < sql.size() &&
                   (sql[at].isLetterOrNumber() || sql[at] == u'_' || sql[at] == u'$')) {
                ++at;
            }
            words.insert(sql.mid(start, at - start).toUpper());
        } else {
            ++at;
        }
    }
    return words;
}

// What the definition of a table holds that Tabulon cannot work with safely; empty when none.
QString UnsafeTableContent(const QString& table, const QString& type, const QString& sql) {
    const QString quoted = QStringLiteral("'%1'").arg(table);
    if (type == QLatin1String("view"))
        return QStringLiteral("the view %1 in place of a table").arg(quoted);
    const QSet<QString> words = BareWords(sql);
    if (words.contains(QStringLiteral("VIRTUAL")))
        return QStringLiteral("the virtual table %1").arg(quoted);
    if (words.contains(QStringLiteral("WITHOUT")))
        return QStringLiteral("the table %1 without row numbers").arg(quoted);
    if (words.contains(QStringLiteral("CHECK")))
        return QStringLiteral("a check of its own on the table %1").arg(quoted);
    // SQLite accepts a computed column with or without GENERATED ALWAYS, so either word counts.
    if (words.contains(QStringLiteral("AS")) || words.contains(QStringLiteral("GENERATED")))
        return QStringLiteral("a computed column in the table %1").arg(quoted);
    if (words.contains(QStringLiteral("CONFLICT")))
        return QStringLiteral("a rule that replaces or ignores rows of the table %1").arg(quoted);
    return {};
}

}  // namespace

QString UnsafeSchemaContent(sqlite3* db) {
    QStringList tables = {QStringLiteral("tb_Tables"), QStringLiteral("tb_Columns"),
                          QStringLiteral("tb_Indexes"), QStringLiteral("tb_Properties"),
                          QStringLiteral("tb_QueryDefs")};
    tables += catalogue::Tables(db);
    // SQLite finds tables without regard to ASCII letter case, so the search does too: a view
    // named TB_COLUMNS would stand in for tb_Columns.
    Statement find(db,
                   QStringLiteral("SELECT name, type, coalesce(sql, '') FROM sqlite_schema "
                                  "WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE"));
    for (const QString& table : tables) {
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        find.Reset();
        find.BindText(1, table);
        while (find.Step()) {
            const QString found = UnsafeTableContent(find.Text(0), find.Text(1), find.Text(2));
            if (!found.isEmpty()) return found;
        }
    }
    return {};
}

}  // namespace jet
