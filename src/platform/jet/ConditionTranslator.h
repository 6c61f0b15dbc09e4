#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/jet/JetType.h"

namespace jet {

// A condition turned into SQL: the text refers to columns by quoted name and to every value
// by a "?" parameter, bound from params in order.
struct TranslatedCondition {
    QString Sql;
    QVariantList Params;
};

// Reads the conditions Tabulon writes in the engine's dialect and turns them into SQL with
// bound parameters. The grammar is closed:
//   condition  := disjunct { OR disjunct }
//   disjunct   := negation { AND negation }
//   negation   := NOT negation | "(" condition ")" | predicate
//   predicate  := operand ( compare operand | [NOT] LIKE operand
//                         | [NOT] BETWEEN operand AND operand | IS [NOT] NULL )
//   operand    := [name] | name | number | 'text' | "text" | #m-d-y [time]# | True | False
//                 | Yes | No | On | Off | DATEPART("w"|"m", operand)
// Names are checked against the table's columns (without regard to case). Two-digit years in
// dates read 1930 to 2029. Brackets and NOTs nest at most 15 deep, so that SQLite's parser can
// read every statement made; chains of AND and OR may be as long as the text (a million
// characters at most). Anything else (a ";", a comment, a subquery, an unknown name) is
// refused with kBadCondition and a text that says what could not be read.
class ConditionTranslator {
  public:
    struct Column {
        QString Name;
        JetType Type;
        // The column of the field's stored sort keys (SortKeys.h), when they are current:
        // comparisons of the field with a literal then read that column's index.
        QString SortKey = {};
        // What a refusal calls the column; its Name when empty.
        QString Caption = {};
    };

    // The whole refusal for a name that is no column, given the name as written; empty for the
    // translator's own words, which name it with its place.
    using UnknownName = std::function<QString(const QString& name)>;

    explicit ConditionTranslator(std::vector<Column> columns, UnknownName unknownName = {});

    TranslatedCondition Translate(const QString& condition) const;

    // The column of that name, or nullptr.
    const Column* Find(const QString& name) const;

    // The caller's refusal for a name that is no column; empty when it has none.
    QString UnknownNameRefusal(const QString& name) const;

  private:
    std::vector<Column> columns_;
    UnknownName unknownName_;
};

// A name written as an SQL identifier, in double quotes with inner quotes doubled.
QString QuoteIdentifier(const QString& name);

// Reads a date literal's text (without the #): m-d-yy, m-d-yyyy or m/d/yyyy, optionally
// followed by h:mm[:ss] [AM|PM]. False when the text is not such a date.
bool ReadDateLiteral(const QString& text, QDateTime* when);

// Literals for conditions built in code: a date as #m-d-yyyy# (with h:mm:ss when it has a
// time), so that no two-digit year is ever written; a text between single quotes with every
// single quote inside doubled.
QString DateLiteral(const QDateTime& when);
QString TextLiteral(const QString& text);

}  // namespace jet
