/*
 * Draws two cross-shaped cursors on transparent 15 by 15 pixel pictures, building a new one at
 * each call.
 */
#include "sheet/model/SheetCursors.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSize = 15;
constexpr int kHotSpot = 7;

QPixmap EmptyPicture() {
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    return picture;
}

}  // namespace

namespace SheetCursors {

QCursor GridCursor() {
    QPixmap picture = EmptyPicture();
    {
        // The inner block ends the painter before the picture is handed to QCursor.
        QPainter painter(&picture);
        const QRect across(0, kHotSpot - 2, kSize, 5);
        const QRect down(kHotSpot - 2, 0, 5, kSize);
        painter.fillRect(across, Qt::black);
        painter.fillRect(down, Qt::black);
        // White goes on after both black bars, so it also covers the black edges where they cross
        // and one joined outline remains.
        painter.fillRect(across.adjusted(1, 1, -1, -1), Qt::white);
        painter.fillRect(down.adjusted(1, 1, -1, -1), Qt::white);
    }
    return QCursor(picture, kHotSpot, kHotSpot);
}

QCursor FillHandleCursor() {
    QPixmap picture = EmptyPicture();
    {
        QPainter painter(&picture);
        painter.fillRect(0, kHotSpot, kSize, 1, Qt::black);
        painter.fillRect(kHotSpot, 0, 1, kSize, Qt::black);
    }
    return QCursor(picture, kHotSpot, kHotSpot);
}

}  // namespace SheetCursors
