/*
 * Keeps a list of pixel rectangles and paints them on an overlay stretched over the parent. Toggle
 * adds or removes one by exact match, and DrawDragRect feeds it sheet rectangles converted to
 * pixels.
 */
#include "sheet/windows/DragBand.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "sheet/windows/SheetGeometry.h"

DragBand::DragBand(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void DragBand::Toggle(const QRect& rect) {
    const auto found = std::find(shown_.begin(), shown_.end(), rect);
    if (found != shown_.end()) {
        shown_.erase(found);
    } else {
        shown_.push_back(rect);
    }
    // The parent may have been resized, or have gained children above the band, since the last
    // call.
    if (parentWidget() != nullptr) setGeometry(parentWidget()->rect());
    raise();
    setVisible(!shown_.empty());
    update();
}

void DragBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // White under black dots: the band shows on the grid's white and on a graph's colours.
    QPen under(Qt::white, 1, Qt::SolidLine);
    QPen dots(Qt::black, 1, Qt::DotLine);
    for (const QRect& rect : shown_) {
        painter.setPen(under);
        painter.drawRect(rect);
        painter.setPen(dots);
        painter.drawRect(rect);
    }
}

void DrawDragRect(DragBand& band, const SheetRect& dragRect, int32_t scrollX, int32_t scrollY) {
    // The erasing call needs the dragRect and scroll of the drawing one; other pixels would match
    // nothing and add a second band.
    band.Toggle(SheetGeometry::WindowPixels(dragRect, scrollX, scrollY));
}
