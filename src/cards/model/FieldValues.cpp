/*
 * Converts card values to text for showing, and typed text back to values for storing. Null is
 * dealt with before any formatting, and an amount of money that cannot be read is the one input
 * for which an error is raised here.
 */
#include "cards/model/FieldValues.h"

#include <QDateTime>

#include "cards/model/FieldKind.h"
#include "platform/base/AppError.h"
#include "platform/jet/JetError.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"
#include "platform/text/VbFormat.h"

namespace FieldValues {

QString FieldString(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QString) return value.toString();
    // On/off values get fixed English words here and do not reach the general formatting.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return VbFormat(value);
}

QString DisplayText(const QVariant& value, const QString& format) {
    if (value.isNull()) return {};
    // A text without a format shows as it stands.
    if (format.isEmpty() && value.typeId() == QMetaType::QString) return value.toString();
    return VbFormat(value, format, 1, 1);
}

QVariant StoredValue(const QString& text, int32_t kind, const QString& label) {
    switch (kind) {
        case FieldKind::kWholeNumber:
        case FieldKind::kDecimalNumber: {
            const double number = General::Val(text);
            // The tests complete each other: "0.3" passes by its first digit, "12 apples" because
            // 12 does not round to 0, and ".3", which rounds to 0, only because the whole text is
            // a number.
            if (text.startsWith(QLatin1Char('0')) || General::Nearest(number) != 0 ||
                General::IsNumeric(text)) {
                return number;
            }
            return QVariant();
        }
        case FieldKind::kCurrency: {
            // Tested before the conversion, so that clearing the box stores null instead of
            // raising the error below.
            if (text.isEmpty()) return QVariant();
            const std::optional<double> amount = General::TextToCurrency(text);
            if (!amount) {
                throw AppError(jet::Error::kConversion,
                               QStringLiteral("The field '%1' takes an amount of money, and "
                                              "'%2' is none.")
                                   .arg(label, text));
            }
            return *amount;
        }
        default:
            return text;
    }
}

}  // namespace FieldValues
