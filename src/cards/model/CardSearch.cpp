/*
 * Turns a typed search text into LIKE conditions on one field and moves a recordset to a row that
 * satisfies a condition. The text splits at an OR or AND, and each part becomes a contains test.
 * The search runs forward from the current row, then wraps to the first match.
 */
#include "cards/model/CardSearch.h"

#include <optional>

#include "cards/model/CountCondition.h"
#include "platform/base/AppError.h"
#include "platform/jet/Recordset.h"

namespace CardSearch {
namespace {

QString Containing(const QString& field, const QString& text) {
    return field + QStringLiteral(" LIKE ") + ContainingPattern(text);
}

// The current row's bookmark; nothing without a current row.
std::optional<int64_t> CurrentBookmark(const jet::Recordset& rows) {
    try {
        return rows.Bookmark();
    } catch (const AppError&) {
        return std::nullopt;
    }
}

}  // namespace

TextSearch FindCardCondition(const QString& text, int32_t lookIn) {
    const QString field =
        lookIn == kLookInFreeText ? QStringLiteral("[FreeText]") : QStringLiteral("[CardName]");
    QString word = QStringLiteral("OR");
    // OR is tried before AND wherever it stands, so "a AND b OR c" splits into "a AND b" and "c".
    qsizetype at = text.indexOf(QStringLiteral(" OR "), 0, Qt::CaseInsensitive);
    if (at < 0) {
        word = QStringLiteral("AND");
        at = text.indexOf(QStringLiteral(" AND "), 0, Qt::CaseInsensitive);
    }
    if (at < 0) return {Containing(field, text), text, QString()};
    const QString first = text.left(at).trimmed();
    // The 2 skips the spaces around the word: in "owl OR wren" at is 3, so the second text starts
    // at 3 + 2 + 2 = 7.
    const QString second = text.mid(at + word.size() + 2).trimmed();
    return {Containing(field, first) + QLatin1Char(' ') + word + QLatin1Char(' ') +
                Containing(field, second),
            first, second};
}

bool FindNextWrapping(jet::Recordset& rows, const QString& condition) {
    const std::optional<int64_t> start = CurrentBookmark(rows);
    if (start && rows.FindNext(condition)) return true;
    if (rows.FindFirst(condition)) return true;
    // A search that finds nothing leaves the row as it was; make sure of it.
    if (start && CurrentBookmark(rows) != start) rows.SetBookmark(*start);
    return false;
}

}  // namespace CardSearch
