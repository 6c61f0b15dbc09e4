/*
 * Works out which cards to print and draws one card's page. Resolve turns the requested range into
 * positions; PrintPage draws the frame and then sends each item to the Draw overload for its type.
 * Places are held in twips and converted to device dots only when drawn, so the same page suits
 * devices of different resolution.
 */
#include "cards/windows/CardPrintout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>

#include "platform/printing/PrintingFunctions.h"
#include "platform/text/NumberText.h"

namespace CardPrintout {
namespace {

constexpr double kTwipsPerInch = 1440.0;

// A range box's card number less one; the cards are counted in whole numbers.
int BoxPosition(const QString& text) {
    // The clamp comes before the cast because converting a double beyond the range of int is
    // undefined. The cast drops the fraction: 2.9 becomes card 2, position 1.
    const double number = std::clamp(General::Val(text), -1e9, 1e9);
    return static_cast<int>(number) - 1;
}

// Each axis has its own factor, as a device's resolutions may differ: at 600 dots per inch, 720
// twips become 300 dots.
class TwipsToDevice {
  public:
    explicit TwipsToDevice(const QPaintDevice& device)
        : x_(device.logicalDpiX() / kTwipsPerInch), y_(device.logicalDpiY() / kTwipsPerInch) {}

    double X(double twips) const { return twips * x_; }
    double Y(double twips) const { return twips * y_; }
    QRectF Rect(const QRect& twips) const {
        return {X(twips.x()), Y(twips.y()), X(twips.width()), Y(twips.height())};
    }
    double TwipsOfX(double dots) const { return dots / x_; }

  private:
    double x_;
    double y_;
};

void Draw(QPainter& painter, const TwipsToDevice& scale, const Text& text) {
    const QFontMetricsF metrics(text.Font, painter.device());
    // The width is measured in the device's dots and turned back into twips, the unit TextLeft
    // reckons in.
    const double width = scale.TwipsOfX(metrics.horizontalAdvance(text.Content));
    const double left = TextLeft(text, width);
    const double top = text.Control.top() + text.Dy;
    painter.setFont(text.Font);
    // drawText takes the baseline, so the ascent, already in dots, is added after the top is
    // scaled.
    painter.drawText(QPointF(scale.X(left), scale.Y(top) + metrics.ascent()), text.Content);
}

void Draw(QPainter& painter, const TwipsToDevice& scale, const Picture& picture) {
    painter.drawImage(scale.Rect(picture.Place), picture.Image);
}

void Draw(QPainter& painter, const TwipsToDevice&, const RichText& text) {
    if (text.Document) General::PrintRichText(painter, *text.Document, text.Place);
}

}  // namespace

Positions Resolve(const CardPrintRange& range, int currentPosition, int count) {
    if (count <= 0) return {};
    const auto held = [count](int position) { return std::max(std::min(position, count - 1), 0); };
    if (range.CurrentCard) {
        const int current = held(currentPosition);
        return {current, current};
    }
    // With 10 cards, "3" to "20" gives 2 and 9. Reversed boxes are not swapped, so First can end
    // up beyond Last.
    return {held(BoxPosition(range.From)), held(BoxPosition(range.To))};
}

double TextLeft(const Text& text, double textWidth) {
    const QRect& control = text.Control;
    switch (text.Alignment) {
        case Align::Right:
            // A control at 100, 1000 wide, with a text of 300 and Dx -20, gives 780.
            return control.left() + control.width() - textWidth + text.Dx;
        case Align::Centre:
            return control.left() + (control.width() - textWidth) / 2 + text.Dx;
        case Align::Left:
            break;
    }
    return control.left() + text.Dx;
}

void PrintPage(QPainter& painter, const Page& page) {
    const TwipsToDevice scale(*painter.device());
    painter.save();
    // Width 0 makes a cosmetic pen, one dot wide at any scale; its black also colours the plain
    // texts.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, scale.X(page.Frame.width()), scale.Y(page.Frame.height())));
    // Items are painted in list order, so a later one covers an earlier one where they overlap.
    for (const Item& item : page.Items) {
        std::visit([&](const auto& part) { Draw(painter, scale, part); }, item);
    }
    painter.restore();
}

}  // namespace CardPrintout
