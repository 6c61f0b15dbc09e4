#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

class QPainter;
class QTextDocument;

// The cards the print dialog asks for: the card shown, or the card numbers typed into its
// range boxes (from 1, in the card set's order).
struct CardPrintRange {
    bool CurrentCard = true;
    QString From;
    QString To;
};

// Printed cards: one page per card, each drawn from the texts, pictures and rich text of the
// card window's controls at their places on the window, in twips from the top-left corner of
// the printable area, so that a card prints at the size it has on screen.
namespace CardPrintout {

// Positions in the card set, from 0; nothing is printed when First is beyond Last.
struct Positions {
    int First = 0;
    int Last = -1;
};

// The current card (its position, -1 when none is stored), or the range boxes' numbers less
// one (an empty box or a text without a number counts as 0), each held to the cards there are.
Positions Resolve(const CardPrintRange& range, int currentPosition, int count);

enum class Align { Left = 0, Right = 1, Centre = 2 };

// A text printed at a control: in the control's font, with its top at the control's top plus
// Dy; its left at the control's left plus Dx (Left), so that it ends at the control's right
// plus Dx (Right), or centred in the control's width and moved by Dx (Centre). Widths are
// the printer's own.
struct Text {
    QRect Control;
    Align Alignment = Align::Left;
    int Dx = 0;
    int Dy = 0;
    QFont Font;
    QString Content;
};

// A picture stretched into a rectangle.
struct Picture {
    QRect Place;
    QImage Image;
};

// Rich text printed once into its box, laid out at the box's width; what does not fit the box
// is not printed.
struct RichText {
    QRect Place;
    std::shared_ptr<const QTextDocument> Document;
};

using Item = std::variant<Text, Picture, RichText>;

struct Page {
    QSize Frame;  // the window's client area, drawn as a black box from the origin
    std::vector<Item> Items;
};

// Draws the page onto the painter's current page (a printer, a PDF or a picture).
void PrintPage(QPainter& painter, const Page& page);

// The left edge of a text textWidth twips wide, placed as Text says.
double TextLeft(const Text& text, double textWidth);

}  // namespace CardPrintout
