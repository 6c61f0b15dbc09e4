#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>
#include <vector>

class QTextBlock;
class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;

// Tabulon's RTF writer: a whole document with its font and colour tables, each paragraph
// with its alignment, indents, spacing and tab stops and its mark's format, each run in a group
// of its own that starts from \plain with its font, size, bold, italic, underline, strike-out
// and colour, so that every character reads back in its own format. Every character outside
// printable ASCII is written as \uN? (N the UTF-16 unit as a signed 16-bit number, "?" the
// fallback for readers without Unicode), so the output is pure ASCII. Every paragraph ends
// with \par, the last one too; the reader drops the empty paragraph that would follow it.
// Pixels become twips at the 96-dpi reference, 15 to a pixel.
//
// For example, a document holding "Café" in bold 12-point Arial gives
//   {\rtf1\ansi\ansicpg1252\deff0\uc1{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
//   {\colortbl;}
//   \pard\plain\f0\fs24 {\plain\f0\fs24\b Caf\u233?}\par
//   }
class RtfWriter {
  public:
    explicit RtfWriter(const QTextDocument& document);

    QString Write();

    // A whole document of report markup, which holds its text as Rtf::Escape gives it, given in
    // pieces one after another, in the font as the document's default: the markup is written as
    // it stands, but for each character outside printable ASCII, which becomes what
    // AppendEscaped makes of it.
    static QByteArray WriteMarkup(const std::vector<QString>& pieces, const QFont& defaultFont);
    // The same of pieces kept in UTF-8.
    static QByteArray WriteMarkup(const std::vector<QByteArray>& utf8Pieces,
                                  const QFont& defaultFont);

    // Text as RTF: backslash and braces escaped, tabs, line breaks and special spaces as
    // their control words, everything outside printable ASCII as \uN?.
    static void AppendEscaped(QString& out, QStringView text);

  private:
    // The document's start, before the markup, with room for markupLength characters after.
    static QByteArray MarkupStart(const QFont& defaultFont, qsizetype markupLength);
    static void AppendMarkup(QByteArray& bytes, QStringView piece);
    // The character beyond printable ASCII as its control word, or as \uN?.
    static void AppendBeyondAscii(QString& out, char16_t c);
    // The whole document: its font and colour tables, then the body.
    static QString Document(const QList<QString>& fonts, const QList<QRgb>& colours,
                            QStringView body);
    void WriteBlock(const QTextBlock& block);
    const QString& ParagraphProperties(int formatIndex, const QTextBlockFormat& format);
    const QString& CharacterProperties(int formatIndex, const QTextCharFormat& format);
    int FontNumber(const QString& family);
    int ColourNumber(QRgb colour);

    const QTextDocument& document_;
    QFont defaultFont_;
    QString body_;
    QList<QString> fonts_;
    QHash<QString, int> fontNumbers_;
    QList<QRgb> colours_;
    QHash<QRgb, int> colourNumbers_;
    // Properties written for each format of the document, by the format's index.
    QHash<int, QString> paragraphProperties_;
    QHash<int, QString> characterProperties_;
};
