#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/richtext/RtfCodePages.h"
#include "platform/richtext/RtfSink.h"

struct RtfControlWord;

// Tabulon's RTF reader. It reads the well-formed subset that rich-text boxes write: the font
// and colour tables, character formatting (\f \fs \b \i \ul \strike \cf \plain \v, and \ab \ai
// \afs for double-byte text after \dbch), paragraphs
// (\par \pard \ql \qc \qr \qj \li \ri \fi \sb \sa, tab stops \tx with \tqr \tqc \tqdec),
// special characters, \uN with its fallback count \ucN and \'hh in the document's or the
// font's code page. A table row (\trowd \cellx \intbl \cell \row) becomes one paragraph of
// tab-separated cells, with a tab stop at each cell of the cell's own alignment. Destinations
// marked \* and those it does not show (style sheet, document information, pictures, headers,
// footers, field instructions...) are skipped; unknown control words are ignored.
//
// The input is untrusted. Every step of the scan moves forward, so the work is linear in the
// input; a \binN skips at most what is left; groups nest up to kMaxGroupDepth (deeper groups
// keep their text but share the state of the deepest one); an unterminated document ends at
// the end of the input, and anything after the closing brace of the outermost group is
// ignored. Past kMaxParagraphs paragraphs, paragraph marks become line breaks, so that the
// paragraph count stays bounded. Numbers are clamped to sane ranges before they are used.
//
// Text that does not begin with "{\" is plain text: each CR LF, CR or LF ends a paragraph.
class RtfParser {
  public:
    static constexpr int kMaxGroupDepth = 512;
    static constexpr int kMaxParagraphs = 200000;
    static constexpr int kMaxTabStops = 64;

    explicit RtfParser(RtfSink& sink);

    // True when the text is to be read as RTF: it begins, after blanks, with "{\".
    static bool IsRtf(QStringView text);

    // Reads the text (once per parser), handing its paragraphs to the sink.
    void Parse(QStringView text);

  private:
    enum class Destination : uint8_t { Text, FontTable, ColourTable, Skip };

    // Character formatting in effect; font and colour as the document numbers them.
    struct CharacterState {
        int32_t Font = -1;  // -1, or a font the table lacks: the default font (\deff)
        int32_t HalfPoints = 0;
        int32_t Colour = 0;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        bool StrikeOut = false;
        bool Hidden = false;
        // \dbch: the text is double-byte (Asian); \loch and \hich: single-byte.
        bool DoubleByte = false;
        // What \ab, \ai and \afs give double-byte text: -1 or 0, not given.
        int8_t AssociatedBold = -1;
        int8_t AssociatedItalic = -1;
        int32_t AssociatedHalfPoints = 0;
        friend bool operator==(const CharacterState&, const CharacterState&) = default;
    };

    // What a group saves and its closing brace restores.
    struct GroupState {
        Destination Where = Destination::Text;
        CharacterState Characters;
        int32_t FallbackCount = 1;  // \uc
        RtfParagraphFormat Paragraph;
        bool InTable = false;  // \intbl: the paragraph is in a table's cell
    };

    // A table row's definition (\trowd): the right edge of each cell (\cellx), the row's left
    // edge and the space between a cell's edge and its text.
    struct TableRow {
        static constexpr int32_t kDefaultGap = 108;
        std::vector<int32_t> CellRights;
        int32_t Left = 0;
        int32_t Gap = kDefaultGap;
    };

    // How far the row being read has come. A row becomes one paragraph: its cells one after
    // another, each after a tab to a stop of the cell's alignment (the first cell, when left
    // aligned, at the row's start); a cell's paragraphs are kept apart by line breaks.
    struct RowCells {
        bool Open = false;                      // text or a cell's end read since the last row end
        int Cell = 0;                           // the cell that text goes into
        std::vector<Qt::Alignment> Alignments;  // of the cells ended
        bool FirstCellHasStop = false;          // centred or right aligned
        int TabsOnLine = 0;
    };

    struct Font {
        RtfFontFamily Family = RtfFontFamily::Nil;
        QString Name;
        int32_t CodePage = 0;  // 0: the document's
    };

    void ParseRtf();
    void ParsePlainText();

    void OpenGroup();
    // A brace that closes the outermost group ends the document.
    void CloseGroup();
    void ReadControl();
    void ReadControlWord();
    void ReadHexByte();
    void ControlSymbol(char16_t symbol);
    void ControlWord(std::string_view name, bool hasParameter, int32_t parameter);
    void FontTableWord(const RtfControlWord& word, int32_t parameter);

    // A run of plain characters starting at pos_ (a fast path for ordinary text).
    void ReadCharacters();
    // One character of text in the current destination (escaped characters included).
    void Character(char16_t c);
    // Text for the document body, after any fallback characters still to be skipped.
    void EmitText(QStringView text);
    void EmitCharacter(char16_t c);
    // A \uN value: a high and a low surrogate half in a row make one character; a half alone
    // and a value outside -32768..65535 give U+FFFD.
    void EmitUnicode(int32_t value);
    // A high half that no low half followed becomes U+FFFD.
    void EndLoneHalf();
    void ParagraphMark();
    // Text for the document body as it stands, in the current character format.
    void AppendToRun(QStringView text);
    bool InTableRow();
    // Before a cell's text: the tabs that bring the line to the cell's stop.
    void TabToCell();
    void CellEnd();
    void RowEnd();
    // The paragraph a row ends with: tab stops at its cells, by their alignments.
    RtfParagraphFormat RowParagraph() const;
    void FinishDocument();

    // True while fallback characters after \uN are still to be dropped; counts one down.
    bool SkipFallback();
    void FlushBytes();
    void FlushRun();
    // Before text: hands on the paragraph a mark ended, and starts the next.
    void OpenParagraph();

    void FinishFontEntry();
    void FinishColourEntry();
    int32_t FamilyFont(RtfFontFamily family);
    // The font of that number, else the default font; null when neither is in the table.
    const Font* FontOf(int32_t font) const;
    int32_t CodePageOfFont(int32_t font) const;
    RtfCharacterFormat Resolve(const CharacterState& state) const;

    GroupState& State() { return groups_.back(); }

    RtfSink& sink_;
    const char16_t* text_ = nullptr;
    qsizetype size_ = 0;
    qsizetype pos_ = 0;

    std::vector<GroupState> groups_;
    int overflowDepth_ = 0;  // braces opened beyond kMaxGroupDepth and not yet closed
    bool documentEnded_ = false;
    // A whole document (\rtf) rather than a fragment: its text without \fs is 12 points, a
    // fragment's takes the size of the text it goes into.
    bool wholeDocument_ = false;

    int32_t documentCodePage_ = RtfCodePages::kAnsi;
    int32_t defaultFont_ = -1;
    QHash<int32_t, Font> fonts_;
    std::vector<std::optional<QRgb>> colours_;
    RtfCodePages codePages_;

    // The font or colour entry being read in its table.
    int32_t entryFont_ = -1;
    Font entry_;
    bool entryHasColour_ = false;
    int32_t red_ = 0, green_ = 0, blue_ = 0;

    QTextOption::TabType nextTabType_ = QTextOption::LeftTab;
    TableRow row_;
    RowCells cells_;
    int fallbackToSkip_ = 0;
    char16_t highHalf_ = 0;  // a high surrogate half read by \uN, its low half not yet

    // \'hh bytes not yet decoded, their code page, and whether a trail byte is due.
    QByteArray bytes_;
    int32_t bytesCodePage_ = 0;
    bool trailByteDue_ = false;

    // Text gathered in one character format and not yet handed on.
    QString run_;
    CharacterState runState_;

    // A paragraph mark read, its paragraph not yet handed on: that happens when more text
    // follows, or at the end, so the mark after the last paragraph starts no empty one.
    struct PendingEnd {
        RtfParagraphFormat Paragraph;
        RtfCharacterFormat Mark;
    };
    std::optional<PendingEnd> pendingEnd_;
    int paragraphs_ = 0;  // paragraphs handed on
};
