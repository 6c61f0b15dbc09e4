#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <memory>

// The number half of the formatter (see VbFormat.h): one section of a number pattern applied
// to a value. Digits come from the value rounded to 15 significant digits, as the runtime
// converts a double to decimal, and are then rounded half away from zero to the pattern's
// places, so 2.675 with "0.00" gives 2.68.
namespace VbNumberPattern {

// One section of a number pattern read once, to be applied to many values with the same
// separators.
class Pattern {
  public:
    explicit Pattern(QStringView section);
    // What Apply gives with a locale of these decimal and group separators.
    QString Apply(double value, bool withSign, const QString& point, const QString& group) const;

  private:
    struct Read;
    std::shared_ptr<const Read> read_;
};

// True when the section holds a digit placeholder (0 or #) outside quotes and escapes.
bool HasDigitPlaceholder(QStringView section);

// value formatted with one section. withSign: a negative value gets a leading "-" (false when
// the section chosen is the one written for negative values). "." and "," of the pattern
// become the locale's decimal and group separators.
QString Apply(double value, QStringView section, bool withSign, const QLocale& locale);

// The general number form (General::GeneralNumber) with the locale's decimal separator.
QString GeneralForm(double value, const QLocale& locale);
QString GeneralForm(double value, const QString& point);

// The locale's currency form of value: symbol, group separators, two decimals (rounded half
// away from zero), the locale's place for the sign.
QString CurrencyForm(double value, const QLocale& locale);

}  // namespace VbNumberPattern
