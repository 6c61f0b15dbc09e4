#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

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

    // Names the order, never 0: keys made under equal stamps compare alike. It changes with the
    // locale and with the collation data of the ICU release.
    int32_t Stamp() const { return stamp_; }

  private:
    UCollator* collator_ = nullptr;
    int32_t stamp_ = 1;
};

}  // namespace jet
