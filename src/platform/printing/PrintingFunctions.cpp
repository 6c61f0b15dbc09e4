/*
 * Serves print dialogs and the printing of rich text. The printer list is filled from the names
 * and the current choice that Printers holds. Rich text is placed in twips: the box overload
 * converts its window pixels to twips and passes them to the other overload, which converts twips
 * to the device's dots and leaves the drawing to RichTextPrinting.
 */
#include "platform/printing/PrintingFunctions.h"

#include <QComboBox>
#include <QPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>

#include "platform/controls/RichTextBox.h"
#include "platform/printing/Printer.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/richtext/RichTextPrinting.h"
#include "platform/text/SharedFunctions.h"

namespace General {

void FillPrinterList(QComboBox* printerBox, QPushButton* okButton) {
    printerBox->clear();
    const QString current = Printers::CurrentDeviceName();
    for (const QString& name : Printers::DeviceNames()) {
        printerBox->addItem(name);
        if (name == current) printerBox->setCurrentIndex(printerBox->count() - 1);
    }
    if (printerBox->count() > 0) {
        printerBox->setEnabled(true);
        // QComboBox selects the first item added to an empty list by itself. When the current
        // printer is not listed, the selection has to be cleared, or the first printer would look
        // like the chosen one.
        if (printerBox->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            printerBox->setCurrentIndex(-1);
        }
    } else {
        printerBox->addItem(LoadResText(440));
        printerBox->setEnabled(false);
    }
    okButton->setEnabled(printerBox->isEnabled());
}

PageRect RichTextPageRect(double left, double top, double width, double height) {
    // Left 10.4 with width 5.4 gives 10 and 16 (from 15.8), so the printed width is 6, where
    // rounding the width alone would give 5.
    return {NearestInt(left), NearestInt(top), NearestInt(left + width), NearestInt(top + height)};
}

// Laid out a paragraph at a time, only as far as the box reaches: a long text never makes the
// printing wait on lines it does not print.
void PrintRichText(QPainter& painter, const QTextDocument& text, const QRect& boxTwips) {
    QPaintDevice* device = painter.device();
    // An inch is 1440 twips: at 600 dpi, 2880 twips become 1200 dots. The painter must already be
    // active, since its device is read here.
    const double dotsPerTwipX = device->logicalDpiX() / 1440.0;
    const double dotsPerTwipY = device->logicalDpiY() / 1440.0;
    const QRectF target(boxTwips.left() * dotsPerTwipX, boxTwips.top() * dotsPerTwipY,
                        boxTwips.width() * dotsPerTwipX, boxTwips.height() * dotsPerTwipY);
    RichTextPrinting::DrawWholeLines(painter, text, target);
}

void PrintRichText(QPainter& painter, const RichTextBox& box) {
    constexpr double kTwipsPerPixel = 15.0;
    const QRect place = box.geometry();
    const PageRect rect =
        RichTextPageRect(place.x() * kTwipsPerPixel, place.y() * kTwipsPerPixel,
                         place.width() * kTwipsPerPixel, place.height() * kTwipsPerPixel);
    PrintRichText(painter, *box.document(),
                  QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
}

}  // namespace General
