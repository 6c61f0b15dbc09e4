/*
 * Paints small pictures by id and returns each as an icon. Icon turns unknown ids away, then runs
 * one or two Draw helpers on the same painter. A later helper paints over the earlier one and
 * inherits its pen and brush, so each sets what its own shapes need.
 */
#include "cards/model/CardIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace CardIcons {
namespace {

// The Draw helpers use fixed coordinates within this side: changing it alone would crop or pad the
// pictures, not scale them.
constexpr int kSide = 32;

void DrawGlobe(QPainter& painter) {
    painter.setPen(QPen(QColor(0, 64, 160), 1.5));
    painter.setBrush(QColor(120, 180, 240));
    painter.drawEllipse(QRectF(4, 4, 24, 24));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(10, 4, 12, 24));
    painter.drawLine(QPointF(4, 16), QPointF(28, 16));
    // Six units above the centre (16, 16), the circle of radius 12 reaches about 10.4 to each
    // side, so a line from 6 to 26 ends just inside it.
    painter.drawLine(QPointF(6, 10), QPointF(26, 10));
    painter.drawLine(QPointF(6, 22), QPointF(26, 22));
}

void DrawLinks(QPainter& painter) {
    const QPointF points[] = {{8, 9}, {20, 7}, {24, 19}, {12, 23}};
    painter.setPen(QPen(QColor(200, 0, 0), 1.2));
    painter.drawPolyline(points, 4);
    painter.setBrush(QColor(220, 0, 0));
    for (const QPointF& point : points) painter.drawEllipse(point, 2.2, 2.2);
}

void DrawPage(QPainter& painter) {
    QPainterPath page;
    page.moveTo(8, 3);
    page.lineTo(20, 3);
    page.lineTo(25, 8);
    page.lineTo(25, 29);
    page.lineTo(8, 29);
    page.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
}

void DrawLines(QPainter& painter) {
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    for (const int y : {10, 14, 18, 22, 26}) painter.drawLine(QPointF(11, y), QPointF(22, y));
}

void DrawFolder(QPainter& painter) {
    painter.setPen(QPen(QColor(120, 90, 0), 1));
    painter.setBrush(QColor(240, 200, 60));
    painter.drawRect(QRectF(3, 8, 26, 19));
    painter.setBrush(QColor(250, 220, 100));
    painter.drawRect(QRectF(3, 5, 11, 4));
}

// A chain of two links over the page: a file the card links to.
void DrawChain(QPainter& painter) {
    // DrawPage leaves a white brush; unfilled, the second link lets the first show where they
    // overlap, from x 14 to 18.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(60, 60, 60), 2.2));
    painter.drawRoundedRect(QRectF(5, 15, 13, 7), 3.5, 3.5);
    painter.setPen(QPen(QColor(0, 90, 180), 2.2));
    painter.drawRoundedRect(QRectF(14, 15, 13, 7), 3.5, 3.5);
}

void DrawProhibition(QPainter& painter) {
    // The white brush left by DrawPage would fill the ring and cover the page inside it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(220, 0, 0), 3));
    painter.drawEllipse(QRectF(4, 4, 24, 24));
    painter.drawLine(QPointF(8, 8), QPointF(24, 24));
}

}  // namespace

QIcon Icon(int id) {
    // Lets through 131, 133 to 136 and 141, so 132 gets an empty icon. A new picture needs its id
    // here as well as a case below.
    if (id != 131 && id != 141 && (id < 133 || id > 136)) return {};
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (id) {
        case 131:
            DrawPage(painter);
            DrawLines(painter);
            break;
        case 133:
            DrawGlobe(painter);
            DrawLinks(painter);
            break;
        case 134:
            DrawGlobe(painter);
            DrawProhibition(painter);
            break;
        case 135:
            DrawPage(painter);
            DrawProhibition(painter);
            break;
        case 136:
            DrawFolder(painter);
            break;
        default:
            // Only 141 comes here, since the test at the top has turned the other ids away.
            DrawPage(painter);
            DrawChain(painter);
            break;
    }
    // Painting ends before the icon takes the finished pixmap.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace CardIcons
