/*
 * Passes paint, mouse and drop events to handlers that the owning window stores in the box. A
 * handler may be left unset: the event is then skipped, or refused in the case of a drag. Drop
 * serves both as a question, with false while the data hovers, and as the act itself, with true on
 * release.
 */
#include "plotter/windows/PictureBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAcceptDrops(true);
}

void PictureBox::Refresh() {
    // Queues the repaint; Qt may merge several requests into one paintEvent.
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Calling an empty std::function would throw, hence the test here and in the other events.
    if (Paint) Paint(painter);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (MouseDown) MouseDown(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMove) MouseMove(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseUp) MouseUp(event);
}

void PictureBox::dragEnterEvent(QDragEnterEvent* event) {
    if (Drop && Drop(event->mimeData(), false)) {
        // Accepting as a copy tells the source to keep its data.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PictureBox::dragMoveEvent(QDragMoveEvent* event) {
    if (Drop && Drop(event->mimeData(), false)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PictureBox::dropEvent(QDropEvent* event) {
    if (Drop && Drop(event->mimeData(), true)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
