#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QTextOption>
#include <cstdint>
#include <optional>

// What the RTF reader hands on: paragraphs of formatted runs. Lengths are in twips.

// A font's family as the font table names it (\fnil, \froman, \fswiss, \fmodern, ...).
enum class RtfFontFamily : uint8_t { Nil, Roman, Swiss, Modern, Script, Decor, Tech };

struct RtfTabStop {
    int32_t Position = 0;
    QTextOption::TabType Type = QTextOption::LeftTab;
    friend bool operator==(const RtfTabStop&, const RtfTabStop&) = default;
};

struct RtfParagraphFormat {
    Qt::Alignment Alignment = Qt::AlignLeft;
    int32_t LeftIndent = 0;
    int32_t RightIndent = 0;
    int32_t FirstLineIndent = 0;  // from the left indent; negative for a hanging first line
    int32_t SpaceBefore = 0;
    int32_t SpaceAfter = 0;
    QList<RtfTabStop> TabStops;  // in the order given
    friend bool operator==(const RtfParagraphFormat&, const RtfParagraphFormat&) = default;
};

struct RtfCharacterFormat {
    QString FontName;  // empty: the document's default font
    RtfFontFamily Family = RtfFontFamily::Nil;
    int32_t HalfPoints = 0;  // 0: the document's default size
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::optional<QRgb> Colour;  // none: the default text colour
    friend bool operator==(const RtfCharacterFormat&, const RtfCharacterFormat&) = default;
};

// Receives a document from the reader. Every paragraph but the first is announced by
// StartParagraph before its text; every paragraph, the first included, ends with EndParagraph,
// which gives its format and the format of its paragraph mark (what an empty line shows in).
// Text never holds line ends or paragraph separators: a line break within a paragraph comes
// as U+2028.
class RtfSink {
  public:
    virtual ~RtfSink() = default;
    virtual void StartParagraph() = 0;
    virtual void Text(const QString& text, const RtfCharacterFormat& format) = 0;
    virtual void EndParagraph(const RtfParagraphFormat& paragraph,
                              const RtfCharacterFormat& mark) = 0;
};
