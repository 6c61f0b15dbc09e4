/*
 * Converts field values between the QVariants callers use and the plain forms kept in SQLite:
 * whole numbers, doubles, text and bytes. ToStorage and FromStorage choose by field type and share
 * the helpers ToNumber and ToText, with Boolean kept as -1 or 0 and dates as day numbers. The two
 * directions treat a value that does not convert differently: writing throws an AppError, reading
 * gives null.
 */
#include "platform/jet/JetType.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <limits>

#include "platform/jet/JetError.h"

namespace jet {
namespace {

// Julian day number of 30 December 1899, day 0 of the Date type.
constexpr qint64 kDayZeroJulian = 2415019;

// Returns whether text is one of the six words; the answer itself goes to result, which is left
// untouched otherwise. " No " returns true with *result false.
bool ReadWord(const QString& text, bool* result) {
    const QString word = text.trimmed();
    for (const char* yes : {"true", "yes", "on"}) {
        if (word.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return *result = true, true;
    }
    for (const char* no : {"false", "no", "off"}) {
        if (word.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return *result = false, true;
    }
    return false;
}

// True counts as -1, as it is stored. Text is read with a decimal point whatever the locale, so
// "1.5" gives 1.5, while "1,5" is neither number nor word and throws kConversion, as empty text
// does.
double ToNumber(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? -1.0 : 0.0;
        case QMetaType::QDateTime:
            return DateToDayNumber(value.toDateTime());
        case QMetaType::QDate:
            return DateToDayNumber(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
        case QMetaType::QString: {
            bool ok = false;
            const double number = value.toString().trimmed().toDouble(&ok);
            if (ok) return number;
            bool word = false;
            if (ReadWord(value.toString(), &word)) return word ? -1.0 : 0.0;
            throw MakeError(Error::kConversion);
        }
        default: {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok) throw MakeError(Error::kConversion);
            return number;
        }
    }
}

QVariant ToWhole(const QVariant& value, double low, double high) {
    const double number = std::nearbyint(ToNumber(value));
    if (!std::isfinite(number) || number < low || number > high) {
        throw MakeError(Error::kNumericOverflow);
    }
    return QVariant(static_cast<qlonglong>(number));
}

QString ToText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary noise: the sum of 0.1 and 0.2 is written as
            // 0.3, not 0.30000000000000004.
            return QString::number(value.toDouble(), 'g', 15);
        case QMetaType::QByteArray:
            return QString::fromUtf8(value.toByteArray());
        default:
            return value.toString();
    }
}

// The clock reading is kept and merely labelled UTC, so no time zone shift occurs. Text in none of
// the formats goes on to ToNumber, which takes a day number such as "2.25" and throws kConversion
// for what it cannot read.
QVariant ToDate(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        for (const char* format : {"yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
            const QDateTime when = QDateTime::fromString(text, QLatin1String(format));
            if (when.isValid()) {
                return DateToDayNumber(QDateTime(when.date(), when.time(), Qt::UTC));
            }
        }
    }
    return QVariant(ToNumber(value));
}

}  // namespace

bool IsKnownType(int code) {
    return code >= 1 && code <= 12;
}

bool IsTextType(JetType type) {
    return type == JetType::Text || type == JetType::Memo;
}

bool IsNumericType(JetType type) {
    switch (type) {
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
        case JetType::Currency:
        case JetType::Single:
        case JetType::Double:
            return true;
        default:
            return false;
    }
}

// NOCASE is SQLite's built-in rule and folds only the 26 ASCII letters, so É and é stay different
// in comparisons that use the column's own collation.
QString DeclaredSqlType(JetType type) {
    switch (type) {
        case JetType::Text:
        case JetType::Memo:
            return QStringLiteral("TEXT COLLATE NOCASE");
        case JetType::Boolean:
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            return QStringLiteral("INTEGER");
        case JetType::Currency:
        case JetType::Single:
        case JetType::Double:
        case JetType::Date:
            return QStringLiteral("REAL");
        default:
            return QStringLiteral("BLOB");
    }
}

// The SQL words do not line up with the enum names: INTEGER means Long, while SHORT and SMALLINT
// mean Integer. An unknown word gives None rather than an error, so the caller has to test for it.
JetType JetTypeFromName(const QString& word) {
    struct Name {
        const char* word;
        JetType type;
    };
    static const Name names[] = {
        {"TEXT", JetType::Text},
        {"VARCHAR", JetType::Text},
        {"LONGTEXT", JetType::Memo},
        {"MEMO", JetType::Memo},
        {"LONGBINARY", JetType::LongBinary},
        {"OLEOBJECT", JetType::LongBinary},
        {"LONG", JetType::Long},
        {"INTEGER", JetType::Long},
        {"SHORT", JetType::Integer},
        {"SMALLINT", JetType::Integer},
        {"BYTE", JetType::Byte},
        {"SINGLE", JetType::Single},
        {"REAL", JetType::Single},
        {"DOUBLE", JetType::Double},
        {"FLOAT", JetType::Double},
        {"CURRENCY", JetType::Currency},
        {"MONEY", JetType::Currency},
        {"DATETIME", JetType::Date},
        {"DATE", JetType::Date},
        {"BOOLEAN", JetType::Boolean},
        {"BIT", JetType::Boolean},
        {"YESNO", JetType::Boolean},
        {"BINARY", JetType::Binary},
    };
    const QString trimmed = word.trimmed();
    for (const Name& name : names) {
        if (trimmed.compare(QLatin1String(name.word), Qt::CaseInsensitive) == 0) return name.type;
    }
    return JetType::None;
}

// A time in another zone keeps its clock reading. 1 January 1900, 06:00 is Julian day 2415021, so
// 2 days and a fraction of 0.25 give 2.25; 29 December 1899, 06:00 gives -1 - 0.25 = -1.25.
double DateToDayNumber(const QDateTime& when) {
    const QDateTime utc =
        when.timeSpec() == Qt::UTC ? when : QDateTime(when.date(), when.time(), Qt::UTC);
    const double days = static_cast<double>(utc.date().toJulianDay() - kDayZeroJulian);
    const double fraction = utc.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day 0 the engine keeps the time as a positive fraction after a negative day.
    return days >= 0 ? days + fraction : days - fraction;
}

// Undoes DateToDayNumber: trunc and fabs split -1.25 into day -1 and 0.25, which is 29 December
// 1899, 06:00. Splitting with floor would land on day -2 instead.
QDateTime DayNumberToDate(double dayNumber) {
    const double whole = std::trunc(dayNumber);
    const double fraction = std::fabs(dayNumber - whole);
    const QDate date = QDate::fromJulianDay(kDayZeroJulian + static_cast<qint64>(whole));
    const int msecs = static_cast<int>(std::llround(fraction * 86400000.0));
    // A fraction just under 1 can round to 86400000 ms, as 2.9999999999 does; the cap keeps it at
    // 23:59:59.999 of its own day instead of the next midnight.
    return QDateTime(date, QTime(0, 0), Qt::UTC).addMSecs(std::min(msecs, 86399999));
}

// Null passes for every type, even one the switch does not know. Text length is not checked here,
// since the field's size is not passed in.
QVariant ToStorage(JetType type, const QVariant& value) {
    if (value.isNull()) return QVariant();
    switch (type) {
        case JetType::Boolean: {
            bool word = false;
            if (value.typeId() == QMetaType::QString && ReadWord(value.toString(), &word)) {
                return QVariant(static_cast<qlonglong>(word ? -1 : 0));
            }
            return QVariant(static_cast<qlonglong>(ToNumber(value) != 0.0 ? -1 : 0));
        }
        case JetType::Byte:
            return ToWhole(value, 0, 255);
        case JetType::Integer:
            return ToWhole(value, -32768, 32767);
        case JetType::Long:
            return ToWhole(value, -2147483648.0, 2147483647.0);
        case JetType::Currency: {
            // Keeps four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
            const double number = std::nearbyint(ToNumber(value) * 10000.0) / 10000.0;
            if (!std::isfinite(number) || std::fabs(number) > 922337203685477.0) {
                throw MakeError(Error::kNumericOverflow);
            }
            return QVariant(number);
        }
        case JetType::Single: {
            const double number = ToNumber(value);
            if (std::fabs(number) > std::numeric_limits<float>::max()) {
                throw MakeError(Error::kNumericOverflow);
            }
            // The trip through float drops the digits a Single cannot hold, so the number stored
            // is the one FromStorage gives back.
            return QVariant(static_cast<double>(static_cast<float>(number)));
        }
        case JetType::Double:
            return QVariant(ToNumber(value));
        case JetType::Date:
            return ToDate(value);
        case JetType::Text:
        case JetType::Memo:
            return QVariant(ToText(value));
        case JetType::Binary:
        case JetType::LongBinary:
            if (value.typeId() == QMetaType::QByteArray) return value;
            return QVariant(value.toString().toUtf8());
        default:
            throw MakeError(Error::kInvalidDataType);
    }
}

// Returns the QVariant type that belongs to the field, such as quint8 for a Byte. What is stored
// may not fit the type, so it is converted and checked again: 300 in a Byte field or "abc" in a
// Long field reads as null, while "12" in a Long field reads as 12.
QVariant FromStorage(JetType type, const QVariant& stored) {
    if (stored.isNull()) return QVariant();
    try {
        switch (type) {
            case JetType::Boolean:
                // Any non-zero number counts as true, so a stored 1 reads the same as the -1 that
                // ToStorage writes.
                return QVariant(ToNumber(stored) != 0.0);
            case JetType::Byte:
                return QVariant::fromValue(static_cast<quint8>(ToWhole(stored, 0, 255).toInt()));
            case JetType::Integer:
                return QVariant::fromValue(
                    static_cast<qint16>(ToWhole(stored, -32768, 32767).toInt()));
            case JetType::Long:
                return QVariant::fromValue(
                    static_cast<qint32>(ToWhole(stored, -2147483648.0, 2147483647.0).toLongLong()));
            case JetType::Single:
                return QVariant(static_cast<float>(ToNumber(stored)));
            case JetType::Double:
            case JetType::Currency:
                return QVariant(ToNumber(stored));
            case JetType::Date:
                return QVariant(DayNumberToDate(ToNumber(stored)));
            case JetType::Text:
            case JetType::Memo:
                return QVariant(ToText(stored));
            case JetType::Binary:
            case JetType::LongBinary:
                return stored.typeId() == QMetaType::QByteArray
                           ? stored
                           : QVariant(stored.toString().toUtf8());
            default:
                return stored;
        }
    } catch (const AppError&) {
        return QVariant();
    }
}

}  // namespace jet
