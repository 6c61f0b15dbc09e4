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

  private:
    const QTextCharFormat& CachedCharFormat(const RtfCharacterFormat& format);
    // The last paragraph's block format again when the paragraph is formatted as it was, so
    // that a run of like paragraphs shares one format the document knows already.
    const QTextBlockFormat& CachedBlockFormat(const RtfParagraphFormat& paragraph);

    QTextCursor cursor_;
    bool firstBlock_ = true;
    // The paragraph's runs, written when its format is known at its end.
    std::vector<std::pair<QString, QTextCharFormat>> runs_;
    RtfCharacterFormat lastFormat_;
    QTextCharFormat lastCharFormat_;
    RtfParagraphFormat lastParagraph_;
    QTextBlockFormat lastBlockFormat_;
};
