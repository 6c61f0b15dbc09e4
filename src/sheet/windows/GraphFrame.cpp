/*
 * Translates Qt events on a graph's box into signals, converting mouse positions from widget
 * pixels to twips of the whole graph on the way. It decides nothing itself: the drawing and the
 * reaction to drags belong to whoever is connected. ScaleLeft and ScaleTop must be current before
 * mouse events arrive, since each conversion reads them.
 */
#include "sheet/windows/GraphFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "sheet/windows/SheetGeometry.h"

namespace {

// Both buttons held give 3; a button other than these two gives 0.
int ButtonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    return code;
}

}  // namespace

GraphFrame::GraphFrame(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // Moves must arrive with no button held as well; MouseMove then carries button 0.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    hide();
}

// With ScaleLeft at 300, pixel x = 1, just inside the border, gives 300. WidgetPoint is the
// inverse, so the two must change together.
QPointF GraphFrame::FramePoint(const QPointF& pixel) const {
    const double k = SheetGeometry::kTwipsPerPixel;
    return {(pixel.x() - kBorderPixels) * k + ScaleLeft,
            (pixel.y() - kBorderPixels) * k + ScaleTop};
}

QPointF GraphFrame::WidgetPoint(const QPointF& twips) const {
    const double k = SheetGeometry::kTwipsPerPixel;
    return {(twips.x() - ScaleLeft) / k + kBorderPixels,
            (twips.y() - ScaleTop) / k + kBorderPixels};
}

void GraphFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect inside =
        rect().adjusted(kBorderPixels, kBorderPixels, -kBorderPixels, -kBorderPixels);
    painter.save();
    painter.setClipRect(inside);
    painter.translate(inside.topLeft());
    // The painter lives only for this call, so a slot has to draw during the emit. The restore
    // then lifts the clip, which would otherwise cut off the border.
    emit Paint(painter);
    painter.restore();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the 1
    // taken off to keep its right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void GraphFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}

void GraphFrame::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit GotFocus();
}

void GraphFrame::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    emit LostFocus();
}

void GraphFrame::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    // The runtime's key code of Delete.
    emit KeyUp(event->key() == Qt::Key_Delete ? 46 : event->key());
}

void GraphFrame::mousePressEvent(QMouseEvent* event) {
    const QPointF at = FramePoint(event->position());
    emit MouseDown(ButtonCode(event->button()), static_cast<float>(at.x()),
                   static_cast<float>(at.y()));
}

void GraphFrame::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = FramePoint(event->position());
    emit MouseMove(ButtonCode(event->buttons()), static_cast<float>(at.x()),
                   static_cast<float>(at.y()));
}

void GraphFrame::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = FramePoint(event->position());
    emit MouseUp(ButtonCode(event->button()), static_cast<float>(at.x()),
                 static_cast<float>(at.y()));
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Click();
    }
}

// The second press of a double click arrives here instead of in mousePressEvent, so it emits no
// MouseDown, though its release still emits MouseUp.
void GraphFrame::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit DblClick();
}
