#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

struct UCollator;

namespace jet {

// The text order of a locale with letter case ignored (accents still count), through ICU, so
// that "Ärger" sorts among the A's and "école" among the E's. Compare and SortKey agree: two
// texts compare as their keys compare byte by byte.
class Collation {
  public:
    // localeName as QLocale::name() gives it ("en_GB"); an unknown name gives ICU's root order.
    explicit Collation(const QString& localeName);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // Negative, zero or positive, as left sorts before, with or after right (UTF-8 texts).
    int Compare(const char* left, int leftSize, const char* right, int rightSize) const;
    int Compare(const QString& left, const QString& right) const;
    // The bytes that sort as the text does; an empty key sorts before every other.
    QByteArray SortKey(const QString& text) const;

    // The first level of text's sort key: its letters, without their accents or letter case.
    // Every key that starts with it and the level separator 0x01 is the key of a text with
    // those letters.
    QByteArray LetterWeights(const QString& text) const;
    // True when every text equal to text after case folding (tb_fold) has text's letter
    // weights, so that such texts may be looked up among the keys that start with them. False
    // in orders that tell some case variants apart by their letters (the Turkic dotted and
    // dotless i, letter pairs sorted as one letter in some of their cases only), and for a
    // text with a character that folds to a letter (the combining Greek iota).
    bool LettersCoverCaseVariants(const QString& text) const;

    // Names the order, never 0: keys made under equal stamps compare alike. It changes with the
    // locale and with the collation data of the ICU release.
    int32_t Stamp() const { return stamp_; }

  private:
    bool CaseVariantsShareLetters() const;

    UCollator* collator_ = nullptr;
    int32_t stamp_ = 1;
    mutable std::optional<bool> caseVariantsShareLetters_;  // found on first use
};

}  // namespace jet
