#include "platform/jet/LocaleSortKeys.h"

#include <unicode/ucol.h>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/jet/IcuSortKey.h"

namespace jet {

LocaleSortKeys::LocaleSortKeys(const QLocale& locale) {
    if (locale.language() == QLocale::C) return;
    // QCollator's own set-up: the locale by its BCP 47 name, canonical equivalents alike,
    // letter case ignored, digits one by one, punctuation counted.
    const QByteArray name =
        locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(name.constData(), &status);
    if (U_FAILURE(status)) {
        if (collator_ != nullptr) ucol_close(collator_);
        collator_ = nullptr;
        return;
    }
    const auto set = [this](UColAttribute attribute, UColAttributeValue value) {
        UErrorCode ignored = U_ZERO_ERROR;
        ucol_setAttribute(collator_, attribute, value, &ignored);
    };
    set(UCOL_NORMALIZATION_MODE, UCOL_ON);
    set(UCOL_STRENGTH, UCOL_SECONDARY);
    set(UCOL_NUMERIC_COLLATION, UCOL_OFF);
    set(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE);
}

LocaleSortKeys::~LocaleSortKeys() {
    if (collator_ != nullptr) ucol_close(collator_);
}

void LocaleSortKeys::AppendKey(QStringView text, std::string& keys) const {
    if (collator_ == nullptr) return AppendFoldedUnits(text, keys);
    const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
    const auto length =
        static_cast<int32_t>(std::min<qsizetype>(text.size(), std::numeric_limits<int32_t>::max()));
    // Room for the usual few bytes a character.
    const auto room = static_cast<int32_t>(std::min<int64_t>(16 + 4 * int64_t{length}, 1 << 30));
    AppendIcuSortKey(collator_, chars, length, room, keys);
}

// The C locale's comparison: code unit by code unit, each folded as a character (a low
// surrogate after a high one as the pair's character), the values compared as numbers. Each
// value takes three bytes, high byte first, so that the bytes compare as the values do. The
// key's room is made at once; ASCII letters fold without a look-up.
void LocaleSortKeys::AppendFoldedUnits(QStringView text, std::string& keys) const {
    const size_t start = keys.size();
    keys.resize(start + 3 * static_cast<size_t>(text.size()));
    char* out = keys.data() + start;
    char16_t last = 0;
    for (const QChar unit : text) {
        char32_t code = unit.unicode();
        char32_t folded = 0;
        if (code < 0x80) {
            folded = code >= u'A' && code <= u'Z' ? code + (u'a' - u'A') : code;
        } else {
            if (QChar::isLowSurrogate(code) && QChar::isHighSurrogate(last))
                code = QChar::surrogateToUcs4(last, unit.unicode());
            folded = QChar::toCaseFolded(code);
        }
        last = unit.unicode();
        *out++ = static_cast<char>((folded >> 16) & 0xff);
        *out++ = static_cast<char>((folded >> 8) & 0xff);
        *out++ = static_cast<char>(folded & 0xff);
    }
}

}  // namespace jet
