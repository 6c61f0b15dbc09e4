#include "platform/jet/Collation.h"

#include <unicode/ucol.h>
#include <unicode/uset.h>

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/jet/IcuSortKey.h"
#include "platform/jet/JetError.h"

namespace jet {
namespace {

// FNV-1a over the bytes: the stamp must stay the same from one run to the next.
uint32_t Fnv1a(const QByteArray& bytes) {
    uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Every text made of the characters of text each in one of its case forms that fold alike;
// empty when there would be more than limit.
std::vector<QString> CaseVariants(const QString& text, size_t limit) {
    std::vector<QString> variants{QString()};
    for (const char32_t c : text.toUcs4()) {
        std::vector<char32_t> forms{c};
        for (const char32_t form : {QChar::toLower(c), QChar::toUpper(c), QChar::toTitleCase(c),
                                    QChar::toCaseFolded(c)}) {
            if (QChar::toCaseFolded(form) == QChar::toCaseFolded(c) &&
                std::find(forms.begin(), forms.end(), form) == forms.end()) {
                forms.push_back(form);
            }
        }
        if (variants.size() * forms.size() > limit) return {};
        std::vector<QString> longer;
        for (const QString& start : variants) {
            for (const char32_t form : forms) longer.push_back(start + QString::fromUcs4(&form, 1));
        }
        variants = std::move(longer);
    }
    return variants;
}

}  // namespace

Collation::Collation(const QString& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(localeName.toLatin1().constData(), &status);
    if (U_FAILURE(status) || collator_ == nullptr) {
        status = U_ZERO_ERROR;
        collator_ = ucol_open("", &status);
    }
    if (U_FAILURE(status) || collator_ == nullptr) {
        throw MakeError(Error::kEngineError, QStringLiteral("The text order cannot be set up."));
    }
    // Secondary strength: letters and accents count, letter case does not.
    ucol_setStrength(collator_, UCOL_SECONDARY);
    UVersionInfo version;
    ucol_getVersion(collator_, version);
    QByteArray identity = localeName.toLatin1();
    identity.append(reinterpret_cast<const char*>(version), sizeof(version));
    identity.append("/secondary");
    // user_version holds a signed 32-bit number: keep it positive and never 0.
    stamp_ = static_cast<int32_t>((Fnv1a(identity) & 0x7fffffffu) | 1u);
}

Collation::~Collation() {
    if (collator_ != nullptr) ucol_close(collator_);
}

int Collation::Compare(const char* left, int leftSize, const char* right, int rightSize) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        ucol_strcollUTF8(collator_, left, leftSize, right, rightSize, &status);
    if (U_FAILURE(status)) {
        // Bytes that are no UTF-8 (written by another program): order them as bytes.
        const int common = std::min(leftSize, rightSize);
        const int bytes = std::memcmp(left, right, static_cast<size_t>(common));
        return bytes != 0 ? bytes : leftSize - rightSize;
    }
    return static_cast<int>(result);
}

int Collation::Compare(const QString& left, const QString& right) const {
    const QByteArray a = left.toUtf8();
    const QByteArray b = right.toUtf8();
    return Compare(a.constData(), static_cast<int>(a.size()), b.constData(),
                   static_cast<int>(b.size()));
}

QByteArray Collation::SortKey(const QString& text) const {
    const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    // Most keys fit in 256 bytes.
    QByteArray key;
    AppendIcuSortKey(collator_, chars, length, 256, key);
    return key;
}

QByteArray Collation::LetterWeights(const QString& text) const {
    QByteArray key = SortKey(text);
    const qsizetype separator = key.indexOf('\x01');
    if (separator >= 0) key.truncate(separator);
    return key;
}

bool Collation::LettersCoverCaseVariants(const QString& text) const {
    return CaseVariantsShareLetters() && LetterWeights(text) == LetterWeights(text.toCaseFolded());
}

// The root order gives every case variant of a character its letters, but for the combining
// Greek iota, which folds to the letter iota (LettersCoverCaseVariants checks the text for
// it); a locale's tailoring may not. Each character and letter group the locale tailors is
// tried in all its case forms.
bool Collation::CaseVariantsShareLetters() const {
    if (caseVariantsShareLetters_) return *caseVariantsShareLetters_;
    caseVariantsShareLetters_ = false;
    UErrorCode status = U_ZERO_ERROR;
    USet* tailored = ucol_getTailoredSet(collator_, &status);
    if (U_FAILURE(status)) return false;
    bool share = true;
    std::vector<UChar> buffer(64);
    for (int32_t item = 0; share && item < uset_getItemCount(tailored); ++item) {
        UChar32 first = 0;
        UChar32 last = 0;
        status = U_ZERO_ERROR;
        const int32_t length = uset_getItem(tailored, item, &first, &last, buffer.data(),
                                            static_cast<int32_t>(buffer.size()), &status);
        QStringList texts;
        if (U_FAILURE(status)) {
            share = false;
        } else if (length == 0) {
            for (auto c = static_cast<char32_t>(first); c <= static_cast<char32_t>(last); ++c)
                texts << QString::fromUcs4(&c, 1);
        } else {
            texts << QString(reinterpret_cast<const QChar*>(buffer.data()), length);
        }
        for (const QString& text : texts) {
            const QByteArray letters = LetterWeights(text.toCaseFolded());
            const std::vector<QString> variants = CaseVariants(text, 256);
            share = !variants.empty() &&
                    std::all_of(variants.begin(), variants.end(), [&](const QString& variant) {
                        return LetterWeights(variant) == letters;
                    });
            if (!share) break;
        }
    }
    uset_close(tailored);
    caseVariantsShareLetters_ = share;
    return share;
}

}  // namespace jet
