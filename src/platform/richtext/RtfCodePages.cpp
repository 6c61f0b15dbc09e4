/*
 * Maps RTF character sets to code pages and turns bytes in a code page into text. Decode takes
 * Windows-1252 straight to its table; for another page it asks DecoderFor, which makes a converter
 * at the first request and keeps it for later ones. Where there is no converter, the bytes fall
 * through to the Windows-1252 table.
 */
#include "platform/richtext/RtfCodePages.h"

#include "platform/text/Cp1252.h"

int32_t RtfCodePages::FromCharacterSet(int32_t characterSet) {
    switch (characterSet) {
        case 0:
            return 1252;  // ANSI
        case 77:
            return 10000;  // Macintosh Roman
        case 128:
            return 932;  // Shift-JIS
        case 129:
            return 949;  // Hangul
        case 134:
            return 936;  // GB 2312
        case 136:
            return 950;  // Big5
        case 161:
            return 1253;  // Greek
        case 162:
            return 1254;  // Turkish
        case 163:
            return 1258;  // Vietnamese
        case 177:
            return 1255;  // Hebrew
        case 178:
            return 1256;  // Arabic
        case 186:
            return 1257;  // Baltic
        case 204:
            return 1251;  // Cyrillic
        case 222:
            return 874;  // Thai
        case 238:
            return 1250;  // Central European
        case 254:
            return 437;  // PC 437
        case 255:
            return 850;  // OEM
        default:
            return 0;
    }
}

// In code page 932, 0x83 starts a pair but 0xB1 does not: 0xA0 to 0xDF lie between its two ranges
// and are no lead bytes.
bool RtfCodePages::IsLeadByte(int32_t codePage, uint8_t byte) {
    switch (codePage) {
        case 932:
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        case 936:
        case 949:
        case 950:
            return byte >= 0x81 && byte <= 0xFE;
        default:
            return false;
    }
}

namespace {

// The converter name of a Windows code page, as ICU knows it.
QByteArray ConverterName(int32_t codePage) {
    switch (codePage) {
        case 932:
            return "Shift_JIS";
        case 936:
            return "GBK";
        case 949:
            return "windows-949";
        case 950:
            return "Big5";
        case 10000:
            return "macintosh";
        case 437:
            return "IBM437";
        case 850:
            return "IBM850";
        case 65001:
            return "UTF-8";
        default:
            // 1253 gives "windows-1253", for example. A number no converter is known for still
            // gets a name; DecoderFor finds out that it is not valid.
            return "windows-" + QByteArray::number(codePage);
    }
}

}  // namespace

QStringDecoder* RtfCodePages::DecoderFor(int32_t codePage) {
    for (Entry& entry : decoders_) {
        if (entry.CodePage == codePage) return entry.Decoder.get();
    }
    // Stateless, since one decoder serves many calls: half a character at the end of one text must
    // not carry over into the next.
    auto decoder = std::make_unique<QStringDecoder>(ConverterName(codePage).constData(),
                                                    QStringConverter::Flag::Stateless);
    // A failed lookup is stored too, as null, so that the converter is not searched for again.
    if (!decoder->isValid()) decoder.reset();
    decoders_.push_back({codePage, std::move(decoder)});
    return decoders_.back().Decoder.get();
}

QString RtfCodePages::Decode(const QByteArray& bytes, int32_t codePage) {
    if (codePage != kAnsi) {
        if (QStringDecoder* decoder = DecoderFor(codePage)) return decoder->decode(bytes);
    }
    return Cp1252::Decode(bytes);
}
