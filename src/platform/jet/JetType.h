#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

namespace jet {

// The engine's data types, with the codes that fields and properties store.
enum class JetType : int16_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

bool IsKnownType(int code);
bool IsTextType(JetType type);
bool IsNumericType(JetType type);
// The declared SQLite type of a column of this type (text types carry COLLATE NOCASE).
QString DeclaredSqlType(JetType type);

// The type of a data-definition type word (TEXT, LONGTEXT, LONGBINARY, LONG, DOUBLE, CURRENCY,
// DATETIME, BOOLEAN and their usual synonyms), letter case ignored; None for another word.
JetType JetTypeFromName(const QString& word);

// Day numbers of the Date type count from 30 December 1899.
double DateToDayNumber(const QDateTime& when);
QDateTime DayNumberToDate(double dayNumber);

// A value given by a caller, converted to what the file holds for type: integer types to
// qint64 (range checked, Boolean True as -1), real types to double (Currency at four decimals),
// Date to its day number, text to QString, binary to QByteArray. Null stays null. A value that
// cannot be converted raises kConversion; one outside the range raises kNumericOverflow.
QVariant ToStorage(JetType type, const QVariant& value);

// A value read from the file, typed as the engine gives it for type: Integer as qint16, Long
// as qint32, Byte as quint8, Boolean as bool, Single as float, Double and Currency as double,
// Date as QDateTime, text as QString, binary as QByteArray; null as an invalid QVariant. A value
// that another program stored in a form the type cannot hold reads as null.
QVariant FromStorage(JetType type, const QVariant& stored);

}  // namespace jet
