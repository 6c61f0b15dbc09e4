/*
 * Turns a text document, or report markup that is already RTF, into one complete RTF text. For a
 * document, the blocks are written into body_ first, and this is what fills the font and colour
 * lists; the tables that RTF wants ahead of the text are therefore put together last, in Document.
 * Properties are worked out once per format index and reused from two hashes. Markup takes a
 * shorter path without a writer object: a start whose closing brace is cut off, the pieces, then
 * the brace. Both paths share the escaping of characters beyond printable ASCII.
 */
#include "platform/richtext/RtfWriter.h"

#include <QBrush>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>

#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/text/SharedFunctions.h"

namespace {

// Taken from the builder, so that writing and building convert lengths by the same factor.
constexpr double kTwipsPerPixel = RtfDocumentBuilder::kTwipsPerPixel;

int32_t Twips(double pixels) {
    return General::NearestInt(pixels * kTwipsPerPixel);
}

// The font-table family of the fonts Tabulon's users meet most; others are "nil".
QLatin1StringView FamilyWord(const QString& family) {
    // Keys are lower case because the lookup lowers the name first: "Arial" finds \fswiss, and a
    // name not listed gives \fnil.
    static const QHash<QString, QLatin1StringView> kFamilies = {
        {"arial", QLatin1StringView("\\fswiss")},
        {"helvetica", QLatin1StringView("\\fswiss")},
        {"liberation sans", QLatin1StringView("\\fswiss")},
        {"dejavu sans", QLatin1StringView("\\fswiss")},
        {"verdana", QLatin1StringView("\\fswiss")},
        {"tahoma", QLatin1StringView("\\fswiss")},
        {"ms sans serif", QLatin1StringView("\\fswiss")},
        {"sans serif", QLatin1StringView("\\fswiss")},
        {"times new roman", QLatin1StringView("\\froman")},
        {"times", QLatin1StringView("\\froman")},
        {"liberation serif", QLatin1StringView("\\froman")},
        {"dejavu serif", QLatin1StringView("\\froman")},
        {"georgia", QLatin1StringView("\\froman")},
        {"serif", QLatin1StringView("\\froman")},
        {"courier new", QLatin1StringView("\\fmodern")},
        {"courier", QLatin1StringView("\\fmodern")},
        {"liberation mono", QLatin1StringView("\\fmodern")},
        {"dejavu sans mono", QLatin1StringView("\\fmodern")},
        {"monospace", QLatin1StringView("\\fmodern")},
    };
    return kFamilies.value(family.toLower(), QLatin1StringView("\\fnil"));
}

void AppendNumber(QString& out, QLatin1StringView word, int32_t value) {
    out += word;
    out += QString::number(value);
}

// The font's size in half points, as RTF's \fs takes it.
int32_t HalfPoints(const QFont& font) {
    double points = font.pointSizeF();
    // A font sized in pixels reports a point size of -1. Its pixels are converted at 96 dpi: 16
    // pixels are 12 points, which gives \fs24.
    if (points <= 0 && font.pixelSize() > 0) points = font.pixelSize() * 72.0 / 96.0;
    return std::clamp(General::NearestInt(points * 2), 1, 3276);
}

}  // namespace

RtfWriter::RtfWriter(const QTextDocument& document)
    : document_(document), defaultFont_(document.defaultFont()) {
    // Has to be the first font registered, because numbers are given in order and the header names
    // font 0 as the default.
    FontNumber(defaultFont_.family());  // \deff0
}

// One call per writer, since body_ is added to and not cleared. The document must stay unchanged
// meanwhile, as the cached properties go by its format indexes.
QString RtfWriter::Write() {
    body_.reserve(document_.characterCount() + document_.blockCount() * 48 + 64);
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        WriteBlock(block);
    }
    // Must come after the loop: fonts_ and colours_ are complete only when the last block has been
    // written.
    return Document(fonts_, colours_, body_);
}

QByteArray RtfWriter::MarkupStart(const QFont& defaultFont, qsizetype markupLength) {
    QString start;
    // The table made here holds just the default font, hence \f0. The space added next ends the
    // \fs number, so that markup starting with a digit does not run into it.
    AppendNumber(start, QLatin1StringView("\\plain\\f0\\fs"), HalfPoints(defaultFont));
    start += QLatin1Char(' ');
    QString document = Document({defaultFont.family()}, {}, start);
    document.chop(1);  // the closing brace, which goes after the markup
    QByteArray bytes = document.toLatin1();
    // Room for the markup plus an eighth for characters that grow when escaped; this is an
    // estimate, and the array still grows if it falls short.
    bytes.reserve(bytes.size() + markupLength + markupLength / 8 + 8);
    return bytes;
}

// The markup goes over as it stands, stretch by stretch between the characters beyond printable
// ASCII.
void RtfWriter::AppendMarkup(QByteArray& bytes, QStringView piece) {
    QString escaped;
    const QChar* const end = piece.end();
    for (const QChar* from = piece.begin(); from != end;) {
        const QChar* beyond = std::find_if(
            from, end, [](QChar c) { return c.unicode() < 0x20 || c.unicode() >= 0x7F; });
        bytes += QStringView(from, beyond).toLatin1();
        if (beyond == end) break;
        escaped.clear();
        AppendBeyondAscii(escaped, beyond->unicode());
        bytes += escaped.toLatin1();
        from = beyond + 1;
    }
}

QByteArray RtfWriter::WriteMarkup(const std::vector<QString>& pieces, const QFont& defaultFont) {
    qsizetype length = 0;
    for (const QString& piece : pieces) length += piece.size();
    QByteArray bytes = MarkupStart(defaultFont, length);
    for (const QString& piece : pieces) AppendMarkup(bytes, piece);
    // Supplies the brace that MarkupStart took off; the pieces must balance their own braces for
    // it to close the document.
    bytes += "\r\n}";
    return bytes;
}

QByteArray RtfWriter::WriteMarkup(const std::vector<QByteArray>& utf8Pieces,
                                  const QFont& defaultFont) {
    qsizetype length = 0;
    for (const QByteArray& piece : utf8Pieces) length += piece.size();
    QByteArray bytes = MarkupStart(defaultFont, length);
    // Each piece is decoded by itself, so a multi-byte character must not be split between two
    // pieces.
    for (const QByteArray& piece : utf8Pieces) AppendMarkup(bytes, QString::fromUtf8(piece));
    bytes += "\r\n}";
    return bytes;
}

QString RtfWriter::Document(const QList<QString>& fonts, const QList<QRgb>& colours,
                            QStringView body) {
    QString out;
    out.reserve(body.size() + 64 * (fonts.size() + colours.size()) + 128);
    out += QLatin1StringView("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        AppendNumber(out, QLatin1StringView("{\\f"), static_cast<int32_t>(i));
        out += FamilyWord(fonts[i]);
        out += QLatin1StringView("\\fcharset0 ");
        QString name = fonts[i];
        // A semicolon ends a font table entry, so one inside the name would cut the entry short.
        AppendEscaped(out, name.remove(QLatin1Char(';')));
        out += QLatin1StringView(";}");
    }
    // The lone semicolon is an empty entry 0, the automatic colour; the first colour listed is
    // therefore number 1.
    out += QLatin1StringView("}\r\n{\\colortbl;");
    for (const QRgb colour : colours) {
        AppendNumber(out, QLatin1StringView("\\red"), qRed(colour));
        AppendNumber(out, QLatin1StringView("\\green"), qGreen(colour));
        AppendNumber(out, QLatin1StringView("\\blue"), qBlue(colour));
        out += QLatin1Char(';');
    }
    out += QLatin1StringView("}\r\n");
    out += body;
    out += QLatin1Char('}');
    return out;
}

void RtfWriter::WriteBlock(const QTextBlock& block) {
    // The paragraph mark's format is set outside the run groups. When the last group closes, it is
    // in force again and applies to \par.
    body_ += ParagraphProperties(block.blockFormatIndex(), block.blockFormat());
    body_ += QLatin1StringView("\\plain");
    body_ += CharacterProperties(block.charFormatIndex(), block.charFormat());
    body_ += QLatin1Char(' ');
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.length() == 0) continue;
        // Each run starts from plain text, so that nothing of the paragraph mark's format
        // reaches the characters.
        body_ += QLatin1StringView("{\\plain");
        body_ += CharacterProperties(fragment.charFormatIndex(), fragment.charFormat());
        body_ += QLatin1Char(' ');
        AppendEscaped(body_, fragment.text());
        body_ += QLatin1Char('}');
    }
    body_ += QLatin1StringView("\\par\r\n");
}

// The reference points into the hash and may not outlast the next insertion, so callers append the
// text at once. Left alignment and zero lengths are not written, because \pard has already reset
// them.
const QString& RtfWriter::ParagraphProperties(int formatIndex, const QTextBlockFormat& format) {
    auto it = paragraphProperties_.find(formatIndex);
    if (it != paragraphProperties_.end()) return *it;
    QString out = QStringLiteral("\\pard");
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter) {
        out += QLatin1StringView("\\qc");
    } else if (alignment & Qt::AlignJustify) {
        out += QLatin1StringView("\\qj");
    } else if (alignment & Qt::AlignRight) {
        out += QLatin1StringView("\\qr");
    }
    // Indent levels count on top of the margin: no margin and one level of 40 pixels give \li600.
    const double left = format.leftMargin() + format.indent() * document_.indentWidth();
    const std::pair<QLatin1StringView, int32_t> lengths[] = {
        {QLatin1StringView("\\li"), Twips(left)},
        {QLatin1StringView("\\ri"), Twips(format.rightMargin())},
        {QLatin1StringView("\\fi"), Twips(format.textIndent())},
        {QLatin1StringView("\\sb"), Twips(format.topMargin())},
        {QLatin1StringView("\\sa"), Twips(format.bottomMargin())},
    };
    for (const auto& [word, twips] : lengths) {
        if (twips != 0) AppendNumber(out, word, twips);
    }
    // The stops are laid out from the first line's start; RTF measures them from the text
    // area's left edge.
    const double firstLineStart = left + format.textIndent();
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        // The kind of stop has to precede the \tx it applies to; a left tab is RTF's default and
        // needs no word.
        switch (tab.type) {
            case QTextOption::RightTab:
                out += QLatin1StringView("\\tqr");
                break;
            case QTextOption::CenterTab:
                out += QLatin1StringView("\\tqc");
                break;
            case QTextOption::DelimiterTab:
                out += QLatin1StringView("\\tqdec");
                break;
            default:
                break;
        }
        AppendNumber(out, QLatin1StringView("\\tx"), Twips(firstLineStart + tab.position));
    }
    return *paragraphProperties_.insert(formatIndex, out);
}

// Only attributes that are on get a word, so the caller must write \plain first. The cached text
// holds font and colour numbers, which stay valid because the tables only grow at the end.
const QString& RtfWriter::CharacterProperties(int formatIndex, const QTextCharFormat& format) {
    auto it = characterProperties_.find(formatIndex);
    if (it != characterProperties_.end()) return *it;
    // Attributes the format leaves unset come from the document's default font.
    const QFont font = format.font().resolve(defaultFont_);
    QString out;
    AppendNumber(out, QLatin1StringView("\\f"), FontNumber(font.family()));
    AppendNumber(out, QLatin1StringView("\\fs"), HalfPoints(font));
    if (font.bold()) out += QLatin1StringView("\\b");
    if (font.italic()) out += QLatin1StringView("\\i");
    if (font.underline()) out += QLatin1StringView("\\ul");
    if (font.strikeOut()) out += QLatin1StringView("\\strike");
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush) {
        AppendNumber(out, QLatin1StringView("\\cf"),
                     ColourNumber(format.foreground().color().rgb()));
    }
    return *characterProperties_.insert(formatIndex, out);
}

int RtfWriter::FontNumber(const QString& family) {
    auto it = fontNumbers_.find(family);
    if (it != fontNumbers_.end()) return *it;
    fonts_.append(family);
    return *fontNumbers_.insert(family, static_cast<int>(fonts_.size() - 1));
}

int RtfWriter::ColourNumber(QRgb colour) {
    // RTF colours have no alpha, so colours that differ only in it share one entry.
    colour |= 0xFF000000u;
    auto it = colourNumbers_.find(colour);
    if (it != colourNumbers_.end()) return *it;
    colours_.append(colour);
    // The size after appending is the number itself, since entry 0 is the empty one: the first
    // colour gets 1.
    return *colourNumbers_.insert(colour, static_cast<int>(colours_.size()));
}

void RtfWriter::AppendEscaped(QString& out, QStringView text) {
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\' || c == '{' || c == '}') out += QLatin1Char('\\');
            out += ch;
            continue;
        }
        AppendBeyondAscii(out, c);
    }
}

// Expects a unit below 0x20 or from 0x7F up; a backslash or brace would not be escaped here. The
// space after \tab and \line is a delimiter that readers swallow, while symbols such as \~ need
// none.
void RtfWriter::AppendBeyondAscii(QString& out, char16_t c) {
    switch (c) {
        case '\t':
            out += QLatin1StringView("\\tab ");
            break;
        case 0x2028:
        case 0x2029:
            out += QLatin1StringView("\\line ");
            break;
        case 0x00A0:
            out += QLatin1StringView("\\~");
            break;
        case 0x00AD:
            out += QLatin1StringView("\\-");
            break;
        case 0x2011:
            out += QLatin1StringView("\\_");
            break;
        case 0xFFFC:  // an embedded object, which RTF text does not carry
        // Qt's markers for the beginning and end of a frame, which are not text.
        case 0xFDD0:
        case 0xFDD1:
            break;
        default:
            // Control characters other than the tab are dropped.
            if (c < 0x20) break;
            AppendNumber(out, QLatin1StringView("\\u"), c > 0x7FFF ? c - 0x10000 : c);
            out += QLatin1Char('?');
            break;
    }
}
