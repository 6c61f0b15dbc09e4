/*
 * Puts paragraphs into a QTextDocument through one cursor. They come either from the parser, as
 * Text calls closed by EndParagraph, or from an RtfParagraphs that gathered them earlier and is
 * handed to Append; both ways end in InsertParagraph. Formats turns RTF formats into Qt's and
 * remembers the last one of each kind. RtfParagraphs touches no document, so its paragraphs can be
 * gathered before there is a builder.
 */
#include "platform/richtext/RtfDocumentBuilder.h"

#include <QColor>
#include <QFont>
#include <QTextDocument>

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& document) : cursor_(&document) {
    cursor_.movePosition(QTextCursor::End);
    // One edit block spans the builder's life, so the document's layout hears of the insertions
    // together, when the destructor closes it.
    cursor_.beginEditBlock();
}

RtfDocumentBuilder::~RtfDocumentBuilder() {
    cursor_.endEditBlock();
}

// Sets what the RTF states and leaves the rest unset, so that a missing font name, size or colour
// falls back to the defaults where the text is shown.
QTextCharFormat RtfDocumentBuilder::CharFormat(const RtfCharacterFormat& format) {
    QTextCharFormat result;
    if (!format.FontName.isEmpty()) result.setFontFamilies({format.FontName});
    switch (format.Family) {
        case RtfFontFamily::Roman:
            result.setFontStyleHint(QFont::Serif);
            break;
        case RtfFontFamily::Swiss:
            result.setFontStyleHint(QFont::SansSerif);
            break;
        case RtfFontFamily::Modern:
            result.setFontStyleHint(QFont::TypeWriter);
            break;
        case RtfFontFamily::Script:
            result.setFontStyleHint(QFont::Cursive);
            break;
        case RtfFontFamily::Decor:
            result.setFontStyleHint(QFont::Decorative);
            break;
        default:
            break;
    }
    if (format.HalfPoints > 0) result.setFontPointSize(format.HalfPoints / 2.0);
    if (format.Bold) result.setFontWeight(QFont::Bold);
    if (format.Italic) result.setFontItalic(true);
    if (format.Underline) result.setFontUnderline(true);
    if (format.StrikeOut) result.setFontStrikeOut(true);
    if (format.Colour) result.setForeground(QColor(*format.Colour));
    return result;
}

QTextBlockFormat RtfDocumentBuilder::BlockFormat(const RtfParagraphFormat& paragraph) {
    QTextBlockFormat result;
    result.setAlignment(paragraph.Alignment);
    if (paragraph.LeftIndent != 0) result.setLeftMargin(paragraph.LeftIndent / kTwipsPerPixel);
    if (paragraph.RightIndent != 0) result.setRightMargin(paragraph.RightIndent / kTwipsPerPixel);
    if (paragraph.FirstLineIndent != 0) {
        result.setTextIndent(paragraph.FirstLineIndent / kTwipsPerPixel);
    }
    if (paragraph.SpaceBefore != 0) result.setTopMargin(paragraph.SpaceBefore / kTwipsPerPixel);
    if (paragraph.SpaceAfter != 0) result.setBottomMargin(paragraph.SpaceAfter / kTwipsPerPixel);
    if (!paragraph.TabStops.isEmpty()) {
        // RTF measures the stops from the text area's left edge, Qt lays them out from where
        // the paragraph's first line starts.
        const int32_t firstLineStart = paragraph.LeftIndent + paragraph.FirstLineIndent;
        QList<QTextOption::Tab> tabs;
        tabs.reserve(paragraph.TabStops.size());
        for (const RtfTabStop& stop : paragraph.TabStops) {
            const QChar delimiter = stop.Type == QTextOption::DelimiterTab ? QChar('.') : QChar();
            // With a left indent of 720, a first line indent of -360 and a stop at 1440 twips, the
            // first line starts at 360 and the stop lies 1080 twips from there.
            tabs.append(QTextOption::Tab((stop.Position - firstLineStart) / kTwipsPerPixel,
                                         stop.Type, delimiter));
        }
        result.setTabPositions(tabs);
    }
    return result;
}

// Runs in the same format one after another cost a comparison, not a conversion. The reference is
// to the single remembered format, which the next call with a different one overwrites, so callers
// copy it to keep it.
const QTextCharFormat& RtfDocumentBuilder::Formats::Char(const RtfCharacterFormat& format) {
    if (!(format == lastFormat_)) {
        lastFormat_ = format;
        lastCharFormat_ = CharFormat(format);
    }
    return lastCharFormat_;
}

const QTextBlockFormat& RtfDocumentBuilder::Formats::Block(const RtfParagraphFormat& paragraph) {
    if (!(paragraph == lastParagraph_)) {
        lastParagraph_ = paragraph;
        lastBlockFormat_ = BlockFormat(paragraph);
    }
    return lastBlockFormat_;
}

void RtfDocumentBuilder::Text(const QString& text, const RtfCharacterFormat& format) {
    // Held back until EndParagraph, because the paragraph's format, known only then, is applied
    // before its text goes in.
    runs_.emplace_back(text, formats_.Char(format));
}

void RtfDocumentBuilder::EndParagraph(const RtfParagraphFormat& paragraph,
                                      const RtfCharacterFormat& mark) {
    const QTextBlockFormat& blockFormat = formats_.Block(paragraph);
    const QTextCharFormat markFormat = formats_.Char(mark);
    InsertParagraph(blockFormat, markFormat, runs_.data(), runs_.size());
    runs_.clear();
}

void RtfDocumentBuilder::Append(const RtfParagraphs& paragraphs) {
    // RunsEnd is the index just past a paragraph's last run in the common list. Ends of 2, 2 and 5
    // give the first paragraph runs 0 and 1, the second none and the third 2 to 4.
    size_t runsBegin = 0;
    for (const RtfParagraphs::Paragraph& paragraph : paragraphs.Paragraphs()) {
        InsertParagraph(paragraph.Format, paragraph.Mark, paragraphs.Runs().data() + runsBegin,
                        paragraph.RunsEnd - runsBegin);
        runsBegin = paragraph.RunsEnd;
    }
}

void RtfDocumentBuilder::InsertParagraph(const QTextBlockFormat& format,
                                         const QTextCharFormat& mark, const Run* runs,
                                         size_t count) {
    // Even an empty document has one block, so the first paragraph takes over the block at the
    // cursor; inserting another would leave an empty paragraph before the text.
    if (firstBlock_) {
        cursor_.setBlockFormat(format);
        cursor_.setBlockCharFormat(mark);
        firstBlock_ = false;
    } else {
        cursor_.insertBlock(format, mark);
    }
    for (size_t i = 0; i < count; ++i) cursor_.insertText(runs[i].first, runs[i].second);
}

// A text of its own, of its length: the reader keeps its buffer for the next run, and grows
// none while many threads read at once.
void RtfParagraphs::Text(const QString& text, const RtfCharacterFormat& format) {
    runs_.emplace_back(QString(text.constData(), text.size()), formats_.Char(format));
}

void RtfParagraphs::EndParagraph(const RtfParagraphFormat& paragraph,
                                 const RtfCharacterFormat& mark) {
    // The runs stay in the list, unlike in the builder, so its size now marks this paragraph's end
    // and the next one's start.
    paragraphs_.push_back({formats_.Block(paragraph), formats_.Char(mark), runs_.size()});
}
