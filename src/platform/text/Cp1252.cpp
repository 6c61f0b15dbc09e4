#include "platform/text/Cp1252.h"

#include <QList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace Cp1252 {

namespace {

// Bytes 0x80 to 0x9F. The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same number, so every byte reads back unchanged.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t ByteToChar(uint8_t b) {
    return b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : static_cast<char16_t>(b);
}

constexpr char kUnkept = '?';

QByteArray ByteOrderMark() {
    return QByteArray("\xEF\xBB\xBF", 3);
}

// The byte for a code point, or nullopt when the code page lacks it.
std::optional<char> ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        int follow = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            follow = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            follow = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            follow = 3, cp = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + follow >= n) return false;
        for (int k = 1; k <= follow; ++k) {
            const uint8_t c = p[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += follow + 1;
    }
    return true;
}

}  // namespace

QByteArray Encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    const QChar* const end = text.constEnd();
    for (const QChar* from = text.constBegin(); from != end;) {
        // Stretches of Latin-1 characters, which have the same bytes in the code page, go over
        // at once; each other character is looked up, a surrogate pair as its code point.
        const QChar* other = std::find_if(from, end, [](QChar c) {
            return c.unicode() >= 0x80 && (c.unicode() < 0xA0 || c.unicode() > 0xFF);
        });
        bytes += QStringView(from, other).toLatin1();
        if (other == end) break;
        char32_t cp = other->unicode();
        from = other + 1;
        if (other->isHighSurrogate() && from != end && from->isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(*other, *from);
            ++from;
        }
        bytes.append(ByteOf(cp).value_or(kUnkept));
    }
    return bytes;
}

bool CanEncode(const QString& text) {
    // By UTF-16 unit: a surrogate, of a pair or alone, has no byte.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return ByteOf(c.unicode()).has_value(); });
}

QByteArray EncodeForExport(const QString& text) {
    if (CanEncode(text)) return Encode(text);
    return ByteOrderMark() + text.toUtf8();
}

QString Decode(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        text[i] = QChar(ByteToChar(static_cast<uint8_t>(bytes[i])));
    }
    return text;
}

QString DecodeImported(const QByteArray& bytes) {
    const QByteArray bom = ByteOrderMark();
    if (bytes.startsWith(bom)) return QString::fromUtf8(bytes.mid(bom.size()));
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
    return Decode(bytes);
}

}  // namespace Cp1252
