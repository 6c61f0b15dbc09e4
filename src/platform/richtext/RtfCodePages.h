#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <memory>
#include <vector>

// The code pages of RTF text written as \'hh bytes: the document's (\ansicpg, \mac, \pc) or a
// font's (\fcharset, \cpg). Keeps one decoder per code page met.
class RtfCodePages {
  public:
    static constexpr int32_t kAnsi = 1252;

    // The code page of a font character set (\fcharsetN); 0 for the default set (1) and for
    // sets it does not know, which then read in the document's code page.
    static int32_t FromCharacterSet(int32_t characterSet);

    // True for the first byte of a two-byte character in the double-byte code pages (932,
    // 936, 949, 950).
    static bool IsLeadByte(int32_t codePage, uint8_t byte);

    // The bytes as text. Windows-1252 with Tabulon's own table; others through the system's
    // converters, and as Windows-1252 when the system has none for that code page.
    QString Decode(const QByteArray& bytes, int32_t codePage);

  private:
    struct Entry {
        int32_t CodePage;
        std::unique_ptr<QStringDecoder> Decoder;  // null when the system has none
    };
    QStringDecoder* DecoderFor(int32_t codePage);

    std::vector<Entry> decoders_;
};
