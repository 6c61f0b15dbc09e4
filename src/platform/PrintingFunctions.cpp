/*
 * Fills a printer chooser and prints rich text into a box measured in twips, 1440 to the inch.
 */
#include "platform/PrintingFunctions.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <memory>

#include "platform/InterfaceTexts.h"
#include "platform/Printer.h"
#include "platform/SharedFunctions.h"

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
        // A combo box selects its first item by itself when items are added. Clearing that keeps a
        // printer that is not the current one from looking chosen.
        if (printerBox->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            printerBox->setCurrentIndex(-1);
        }
    } else {
        // With no printers the box holds just an explanatory text; disabling it also disables the
        // OK button below.
        printerBox->addItem(LoadResText(440));
        printerBox->setEnabled(false);
    }
    okButton->setEnabled(printerBox->isEnabled());
}

PageRect RichTextPageRect(double left, double top, double width, double height) {
    // The far edges are rounded from the sums, not from a rounded width: left 10.4 and width 5.4
    // give 10 and 16, where rounding each first would give 15.
    return {NearestInt(left), NearestInt(top), NearestInt(left + width), NearestInt(top + height)};
}

void PrintRichText(QPainter& painter, const QTextDocument& text, const QRect& boxTwips) {
    QPaintDevice* device = painter.device();
    // At 600 dots per inch, 2880 twips become 1200 dots. The painter must already be active, since
    // its device sets the scale.
    const double dotsPerTwipX = device->logicalDpiX() / 1440.0;
    const double dotsPerTwipY = device->logicalDpiY() / 1440.0;
    const QRectF target(boxTwips.left() * dotsPerTwipX, boxTwips.top() * dotsPerTwipY,
                        (boxTwips.width()) * dotsPerTwipX, (boxTwips.height()) * dotsPerTwipY);
    // Lay the text out at the box's width in device units, then draw only what fits the box.
    std::unique_ptr<QTextDocument> copy(text.clone());
    // The layout changes are made on a clone, so the caller's document keeps its own. The huge
    // page height keeps the text on one page, without page breaks inside the box.
    copy->setPageSize(QSizeF(target.width(), 1e9));
    // Measures fonts for the output device, so that line breaks match what is drawn there.
    copy->documentLayout()->setPaintDevice(device);
    copy->setTextWidth(target.width());
    painter.save();
    painter.translate(target.topLeft());
    const QRectF clip(0, 0, target.width(), target.height());
    painter.setClipRect(clip);
    copy->drawContents(&painter, clip);
    painter.restore();
}

}  // namespace General
