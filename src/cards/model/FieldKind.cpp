/*
 * Answers, from a field's kind code, what depends on it: control, label, column type, display
 * pattern, key filter and comparison type. The functions are stateless lookups, and a code they do
 * not know gives None, false, zero or an empty text instead of an error. Several tests use ranges
 * of codes, so the numeric order of the constants matters as well as their values.
 */
#include "cards/model/FieldKind.h"

#include "platform/text/NumberText.h"

namespace FieldKind {

Control ControlOf(int32_t kind, bool designMode) {
    switch (kind) {
        case kCardName:
            return Control::Name;
        case kFreeText:
            return Control::FreeText;
        case kPicture:
            return Control::Picture;
        case kText:
        case kWholeNumber:
        case kDecimalNumber:
        case kCurrency:
            return Control::TextBox;
        case kDate:
        case kTime:
        case kDateTime:
            return designMode ? Control::TextBox : Control::DatePicker;
        case kOnOff:
            return Control::CheckBox;
        case kList:
            return designMode ? Control::TextBox : Control::List;
        case kWebAddress:
            return Control::WebAddress;
        case kLinkedFile:
            return Control::LinkedFile;
        case kKeyword:
            return Control::Keyword;
        default:
            return Control::None;
    }
}

bool HasLabel(int32_t kind) {
    // The range takes in every kind from 3 to 9, so a kind numbered in between gets a label
    // without being named here. kOnOff stays out because its check box carries the label as its
    // own caption.
    return (kind >= kText && kind <= kDateTime) || kind == kList;
}

bool IsFixed(int32_t kind) {
    return kind == kCardName || kind == kFreeText || kind == kPicture || kind == kKeyword;
}

bool IsDate(int32_t kind) {
    return kind == kDate || kind == kTime || kind == kDateTime;
}

QString DefaultFormat(int32_t kind) {
    switch (kind) {
        case kWholeNumber:
            return QStringLiteral("General Number");
        case kDecimalNumber:
            return QStringLiteral("Fixed");
        case kCurrency:
            return QStringLiteral("Currency");
        case kDate:
            return QStringLiteral("dd MMM yyyy");
        case kTime:
            return QStringLiteral("HH:mm");
        case kDateTime:
            return QStringLiteral("dd MMM yyyy HH:mm");
        default:
            return {};
    }
}

// Date, time and the two together share one column type, so only the stored kind tells them apart
// afterwards.
QString TypeName(int32_t kind) {
    switch (kind) {
        case kText:
        case kList:
        case kWebAddress:
        case kLinkedFile:
            return QStringLiteral("TEXT");
        case kWholeNumber:
            return QStringLiteral("LONG");
        case kDecimalNumber:
            return QStringLiteral("DOUBLE");
        case kCurrency:
            return QStringLiteral("CURRENCY");
        case kDate:
        case kTime:
        case kDateTime:
            return QStringLiteral("DATETIME");
        case kOnOff:
            return QStringLiteral("BOOLEAN");
        default:
            return {};
    }
}

QString KeyFilterMode(int32_t kind) {
    if (kind == kWholeNumber) return QStringLiteral("I");
    if (kind == kDecimalNumber || kind == kCurrency) return QStringLiteral("R");
    return {};
}

int32_t CountDataType(int32_t kind) {
    if (kind == kWholeNumber || kind == kDecimalNumber) return 1;
    if (kind == kCurrency) return 3;
    if (IsDate(kind)) return 2;
    return 0;
}

// The kind alone decides how many letters are skipped and the prefix is not compared, so the
// caller must pass a kind that fits the name.
int32_t NumberInName(const QString& name, int32_t kind) {
    int start = 0;
    if ((kind >= kText && kind <= kList)) {
        start = 5;
    } else if (kind == kWebAddress) {
        start = 3;
    } else if (kind == kLinkedFile) {
        start = 8;
    } else {
        return 0;
    }
    const double number = General::Val(name.mid(start));
    // The range is tested on the double, before the cast, because converting a double that does
    // not fit an int32_t is undefined. The upper bound is exclusive, so the highest result is
    // 2147483646 and one more can still be added to it.
    return number >= 0 && number < 2147483647.0 ? static_cast<int32_t>(number) : 0;
}

bool IsUserFieldName(const QString& name) {
    // A name shorter than five letters is compared whole and so fails without a length check;
    // "Field" with no number passes.
    return name.left(5).compare(QLatin1String("Field"), Qt::CaseInsensitive) == 0;
}

}  // namespace FieldKind
