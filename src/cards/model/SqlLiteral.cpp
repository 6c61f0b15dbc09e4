/*
 * Turns a user's text into the literal a card condition compares a field with, choosing the form
 * by the field's kind. A date or on/off text that cannot be read leaves the switch and ends as
 * quoted text, as other kinds do, while an unreadable amount raises an error. Whole and decimal
 * numbers have no such failure path.
 */
#include "cards/model/SqlLiteral.h"

#include "cards/model/FieldKind.h"
#include "platform/base/AppError.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/NumberText.h"
#include "platform/text/VbFormat.h"

namespace General {
namespace {

// The words of an on/off value; nothing for another text.
std::optional<bool> OnOffWord(const QString& text) {
    // Blanks around the word are ignored, so " yes " counts as True.
    const QString word = text.trimmed();
    for (const char* yes : {"True", "Yes", "On"}) {
        if (word.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
    }
    for (const char* no : {"False", "No", "Off"}) {
        if (word.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return false;
    }
    return std::nullopt;
}

}  // namespace

QString SqlLiteral(const QString& value, int32_t kind) {
    switch (kind) {
        case FieldKind::kWholeNumber:
        case FieldKind::kDecimalNumber:
            return GeneralNumber(Val(value));
        case FieldKind::kCurrency: {
            const std::optional<double> amount = TextToCurrency(value);
            if (!amount) {
                throw AppError(RuntimeError::kTypeMismatch,
                               QStringLiteral("'%1' is not an amount of money.").arg(value));
            }
            return GeneralNumber(*amount);
        }
        case FieldKind::kDate:
        case FieldKind::kTime:
        case FieldKind::kDateTime:
            if (const std::optional<double> serial = TextToDateSerial(value)) {
                // The date part only: the time of day is no part of the literal.
                const QDateTime when = SerialToDate(*serial);
                // A serial that gives no valid date falls through to the quoted text. Midnight is
                // built in UTC because a local midnight can be missing on a day when the clocks
                // change.
                if (when.isValid())
                    return jet::DateLiteral(QDateTime(when.date(), QTime(0, 0), Qt::UTC));
            }
            break;
        case FieldKind::kOnOff:
            // Words are tried before numbers; a typed 1 stays a number and does not become True.
            if (const std::optional<bool> word = OnOffWord(value))
                return *word ? QStringLiteral("True") : QStringLiteral("False");
            if (const std::optional<double> number = TextToNumber(value))
                return GeneralNumber(*number);
            break;
        default:
            break;
    }
    return jet::TextLiteral(value);
}

}  // namespace General
