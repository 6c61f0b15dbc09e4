#pragma once

#include <QLocale>
#include <QStringView>
#include <string>

struct UCollator;

namespace jet {

// Sort keys of texts in the order a QCollator of the locale gives with letter case ignored:
// two texts compare as their keys compare byte by byte, a key that begins another first. Made
// for sorting many texts, each text's key made once and appended to a block of keys.
//
// The keys follow QCollator's own comparison, not its sort keys: in the C locale QCollator
// compares texts code unit by code unit with case folded, and so do these keys, where its own
// sort keys there would keep letter case apart. In every other locale they are ICU's, from a
// collator set up as QCollator sets up its own.
//
// A key maker serves one thread at a time.
class LocaleSortKeys {
  public:
    explicit LocaleSortKeys(const QLocale& locale);
    ~LocaleSortKeys();
    LocaleSortKeys(const LocaleSortKeys&) = delete;
    LocaleSortKeys& operator=(const LocaleSortKeys&) = delete;

    // Appends text's key to keys.
    void AppendKey(QStringView text, std::string& keys) const;

  private:
    void AppendFoldedUnits(QStringView text, std::string& keys) const;

    UCollator* collator_ = nullptr;  // none in the C locale, or where ICU has no collator
};

}  // namespace jet
