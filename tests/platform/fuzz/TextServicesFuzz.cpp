// Feeds arbitrary text to the number reading, the formatter, the locale conversions, the
// profile reader and the code-page codec: none may crash, hang or read out of bounds.
// Input: first byte chooses how the rest splits into a format and a value text.
#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/base/AppError.h"
#include "platform/text/Cp1252.h"
#include "platform/text/IniFile.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/NumberText.h"
#include "platform/text/VbFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool localeSet = [] {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        return true;
    }();
    (void)localeSet;
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const QString text = Cp1252::DecodeImported(bytes);
    const qsizetype cut = text.isEmpty() ? 0 : data[0] % (text.size() + 1);
    const QString format = text.left(cut);
    const QString valueText = text.mid(cut);

    const double number = General::Val(valueText);
    (void)General::ValReadsWhole(valueText);
    (void)General::Str(number);
    (void)General::ShortestRoundTrip(number);
    (void)General::TextToNumber(valueText);
    (void)General::TextToDateSerial(valueText);
    try {
        (void)General::TextToCurrency(valueText);
    } catch (const AppError&) {
    }

    (void)VbFormat(number, format);
    (void)VbFormat(-number, format, data[0] % 8, data[0] % 4);
    (void)VbFormat(valueText, format);
    (void)VbFormat(QVariant(), format);
    (void)VbFormat(QDate(2004, 12, 25), format);

    const IniFile ini = IniFile::Parse(bytes);
    (void)ini.Value(format, valueText);
    (void)Cp1252::Encode(text);
    return 0;
}
