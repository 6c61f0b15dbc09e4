#include "platform/printing/PrintingFunctions.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

#include "platform/controls/RichTextBox.h"
#include "platform/printing/Printer.h"
#include "platform/resources/InterfaceTexts.h"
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
    return {NearestInt(left), NearestInt(top), NearestInt(left + width), NearestInt(top + height)};
}

namespace {

// The height of the whole lines, from the first, that fit into the height given.
double HeightOfWholeLines(const QTextDocument& document, double height) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (layout == nullptr) continue;
        const double top = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (top + line.y() + line.height() > height) return top + line.y();
        }
    }
    return height;
}

// Qt's layout scales a paragraph's space above and below and its tab stops from the 96-dpi
// reference pixels to the device, but takes its left and right indents and its first line's
// indent as device units; these are scaled here, so that indented and hanging paragraphs
// print as they show.
void ScaleIndentsToDevice(QTextDocument& document, double scale) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0) {
            continue;
        }
        format.setLeftMargin(format.leftMargin() * scale);
        format.setRightMargin(format.rightMargin() * scale);
        format.setTextIndent(format.textIndent() * scale);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

}  // namespace

void PrintRichText(QPainter& painter, const QTextDocument& text, const QRect& boxTwips) {
    QPaintDevice* device = painter.device();
    const double dotsPerTwipX = device->logicalDpiX() / 1440.0;
    const double dotsPerTwipY = device->logicalDpiY() / 1440.0;
    const QRectF target(boxTwips.left() * dotsPerTwipX, boxTwips.top() * dotsPerTwipY,
                        (boxTwips.width()) * dotsPerTwipX, (boxTwips.height()) * dotsPerTwipY);
    // Lay the text out at the box's width in device units, then draw only what fits the box.
    std::unique_ptr<QTextDocument> copy(text.clone());
    copy->setPageSize(QSizeF(target.width(), 1e9));
    ScaleIndentsToDevice(*copy, device->logicalDpiX() / 96.0);
    copy->documentLayout()->setPaintDevice(device);
    copy->setTextWidth(target.width());
    (void)copy->size();  // lays the whole text out
    painter.save();
    painter.translate(target.topLeft());
    const QRectF clip(0, 0, target.width(), HeightOfWholeLines(*copy, target.height()));
    painter.setClipRect(clip);
    copy->drawContents(&painter, clip);
    painter.restore();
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
