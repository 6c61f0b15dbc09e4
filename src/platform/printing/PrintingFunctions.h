#pragma once

#include <QRect>
#include <cstdint>

class QComboBox;
class QPagedPaintDevice;
class QPainter;
class QPushButton;
class QTextDocument;
class RichTextBox;

namespace General {

// Fills a print dialog's printer list with the installed printers, the current one selected;
// with none, the single item "No Printers" and the list disabled. The OK button takes the
// list's enabled state.
void FillPrinterList(QComboBox* printerBox, QPushButton* okButton);

// Prints the rich text once onto the current page of the painter's printer, into the box's
// rectangle (twips, its place on the page), laid out at the box's width: from its first
// character, the whole lines that fit the box's height; the rest is not printed.
void PrintRichText(QPainter& painter, const QTextDocument& text, const QRect& boxTwips);

// The same for a rich-text box, at its place in its window (15 twips to a pixel).
void PrintRichText(QPainter& painter, const RichTextBox& box);

// Left, top, right, bottom of a rectangle, as the printing calls take it.
struct PageRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const PageRect&, const PageRect&) = default;
};

// The printed rectangle of a box: left and top rounded, right and bottom from the unrounded
// sums (twips, nearest integer, a half to even).
PageRect RichTextPageRect(double left, double top, double width, double height);

}  // namespace General
