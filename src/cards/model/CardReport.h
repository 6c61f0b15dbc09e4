#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// The texts the Create Report dialog makes of the cards of a card set: a comma-separated
// export, or a rich-text report in the label layout (one block per card) or the table layout
// (one line per card under a header line, with a tab stop after the widest entry of each
// column).
//
// Report markup is an RTF fragment, "{\fswiss\fs20", the cards, "}", for the report display's
// rich-text box. Texts from the cards and the list go in through Rtf::Escape, so that a
// backslash or a brace shows as it stands and a line break inside a text breaks the line. A
// label-layout card reads
//     {\b Name}\par \par free text\par Label value\par \par
// (find view) or ... Keywords: owl, wren\par \par (picture and card views); a table layout
//     \pard \tx1770\tx3750 {\b Card Name\tab Colour\tab Legs}\par \par Ant\tab red\tab 6\par
// where each stop is 300 twips after the widest entry of the column before it (names 98 pixels
// wide at 96 to the inch: 98 x 15 + 300 = 1770).
//
// The export is the RFC 4180 form: every field between double quotes, a double quote inside a
// text doubled, fields split by commas, lines by CR LF, no line end after the last line. The
// header names every column the lines have, the six keyword columns included.
namespace CardReport {

enum ExportType : int32_t { kReport = 0, kCommaSeparated = 1 };

// The views that decide what the item list offers.
inline constexpr int32_t kPictureView = 2;
inline constexpr int32_t kCardView = 3;
inline constexpr int32_t kFindView = 4;

// One entry of the dialog's list: its text and whether its tick box is ticked.
struct Item {
    QString Text;
    bool Ticked = true;
};

// The dialog's list: in a label-layout report first "Text Area" (the free text); then, in the
// find view, one item per user field, else one item for the card's keywords.
struct ItemList {
    int32_t View = kCardView;
    bool HasTextArea = false;
    std::vector<Item> Items;

    // The items after the Text Area (the fields, or the keyword item), counted from 0.
    int FieldItemCount() const;
    const Item& FieldItem(int i) const;
    bool TextAreaTicked() const { return HasTextArea && !Items.empty() && Items[0].Ticked; }
    // The keyword item is ticked (picture and card views).
    bool KeywordsTicked() const;
};

// The list for a view, every item ticked: the Text Area only for a label-layout report; "Key
// Pictures" in the picture view, "Keywords" in the card view, the labels of the user fields in
// the find view.
ItemList FillFieldList(int32_t view, bool labelLayout, int32_t exportType,
                       const QStringList& fieldLabels);

// One card as the texts take it.
struct Card {
    QString Name;
    QString FreeText;      // as plain text
    QStringList Keywords;  // the texts of the six keyword slots, "" for an empty slot
    QStringList Values;    // find view: each field item's value as the card shows it
};

// The export, the reports and their pieces take the cards to let each card's texts go once its
// text is written: a large set's cards and its text are then never both whole.
QString ExportText(const ItemList& list, std::vector<Card> cards);
// Writes an export's text as it stands: Windows-1252 when every character fits, else UTF-8
// after a byte-order mark. The file is put in place only when complete; AppError 75, any old
// file kept, when it cannot be written.
void SaveExport(const QString& path, const QString& text);
QString LabelReport(const ItemList& list, std::vector<Card> cards);

// A report as pieces of a thousand cards each, for the report display to read one after
// another, so that no reading meets more paragraphs than it takes however many cards there
// are: the whole report is Head, every body in order and "}"; each piece is Head, its body and
// "}" (Head holds the font, size and tab stops; the first body the table's header line).
struct ReportPieces {
    // The pieces are written, and read for showing, by several threads, each taking at least
    // this many.
    static constexpr size_t kPiecesPerThread = 3;

    QString Head;
    std::vector<QString> Bodies;

    QString Whole() const;
    QString Piece(size_t i) const;
};
// The label report's lines as paragraphs (LabelReport's markup), or each card as one
// paragraph whose lines end in line breaks (\line), which shows and reads the same with far
// fewer paragraphs for the report display to hold.
enum class LabelLines { Paragraphs, OneParagraphACard };
ReportPieces LabelReportPieces(const ItemList& list, std::vector<Card> cards,
                               LabelLines lines = LabelLines::Paragraphs);

// Widths of texts in pixels of the measuring font (Arial, 10 points), and that font's pixels
// per inch.
struct Measure {
    std::function<int32_t(const QString&)> WidthOf;
    int32_t DpiX = 96;
    // The widest of many texts (0 for none); when unset, WidthOf measures each distinct text
    // in turn.
    std::function<int32_t(const std::vector<QString>&)> WidestOf = nullptr;

    int32_t Widest(const std::vector<QString>& texts) const;
};
// Every card is measured before the first is written.
QString TableReport(const ItemList& list, std::vector<Card> cards, const Measure& measure);
ReportPieces TableReportPieces(const ItemList& list, std::vector<Card> cards,
                               const Measure& measure);

}  // namespace CardReport
