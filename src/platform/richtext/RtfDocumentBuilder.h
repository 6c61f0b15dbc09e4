#pragma once

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <utility>
#include <vector>

#include "platform/richtext/RtfSink.h"

class QTextDocument;

// Puts what the RTF reader reads into a text document, after what the document holds (the
// caller clears it first). Twips become the document's pixels at the 96-dpi reference, 15 to
// a pixel. Formatting the RTF does not give (font, size, colour) is left unset, so that the
// text shows in the document's default font. A paragraph's tab stops are kept as Qt lays them
// out, from the start of its first line (the left indent and the first line's indent after the
// text area's left edge); RtfWriter adds that start back.
class RtfParagraphs;

class RtfDocumentBuilder : public RtfSink {
  public:
    static constexpr double kTwipsPerPixel = 15.0;

    explicit RtfDocumentBuilder(QTextDocument& document);
    ~RtfDocumentBuilder() override;

    static QTextCharFormat CharFormat(const RtfCharacterFormat& format);
    static QTextBlockFormat BlockFormat(const RtfParagraphFormat& paragraph);

    void StartParagraph() override {}
    void Text(const QString& text, const RtfCharacterFormat& format) override;
    void EndParagraph(const RtfParagraphFormat& paragraph, const RtfCharacterFormat& mark) override;

    // Puts paragraphs read ahead into the document, after what it holds.
    void Append(const RtfParagraphs& paragraphs);

    using Run = std::pair<QString, QTextCharFormat>;

    // Qt's formats for the reader's. The last one is given again for a like format, so that a
    // run of like paragraphs shares one format the document knows already.
    class Formats {
      public:
        const QTextCharFormat& Char(const RtfCharacterFormat& format);
        const QTextBlockFormat& Block(const RtfParagraphFormat& paragraph);

      private:
        RtfCharacterFormat lastFormat_;
        QTextCharFormat lastCharFormat_ = CharFormat(lastFormat_);
        RtfParagraphFormat lastParagraph_;
        QTextBlockFormat lastBlockFormat_ = BlockFormat(lastParagraph_);
    };

  private:
    void InsertParagraph(const QTextBlockFormat& format, const QTextCharFormat& mark,
                         const Run* runs, size_t count);

    QTextCursor cursor_;
    bool firstBlock_ = true;
    Formats formats_;
    // The paragraph's runs, written when its format is known at its end.
    std::vector<Run> runs_;
};

// What the reader reads, kept as paragraphs in Qt's formats to be put into a document later
// (RtfDocumentBuilder::Append). It touches no document, so that several threads can each read
// a text of their own at once.
class RtfParagraphs : public RtfSink {
  public:
    struct Paragraph {
        QTextBlockFormat Format;
        QTextCharFormat Mark;
        size_t RunsEnd = 0;  // its runs end at this index of Runs
    };

    void StartParagraph() override {}
    void Text(const QString& text, const RtfCharacterFormat& format) override;
    void EndParagraph(const RtfParagraphFormat& paragraph, const RtfCharacterFormat& mark) override;

    const std::vector<Paragraph>& Paragraphs() const { return paragraphs_; }
    const std::vector<RtfDocumentBuilder::Run>& Runs() const { return runs_; }

  private:
    RtfDocumentBuilder::Formats formats_;
    std::vector<Paragraph> paragraphs_;
    std::vector<RtfDocumentBuilder::Run> runs_;
};
