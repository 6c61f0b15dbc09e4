/*
 * Paints toolbar and document icons in code with QPainter and returns them as QIcon. ToolbarImage
 * finds a drawing by its number through DrawingOf, DocumentIcon picks one by document type, and
 * both pass it to Render once per size. Drawings are built from shape helpers such as Box, Grid
 * and Card, painted back to front so that later shapes hide earlier ones. The helpers leave their
 * pen and brush set on the painter, so a drawing sets its own before it strokes or fills a shape
 * directly.
 */
#include "platform/pictures/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cstdint>
#include <functional>

// Each picture is drawn on a 16 by 16 grid and rendered at the usual toolbar sizes, so it stays
// crisp wherever a toolbar or dialog shows it.
namespace General {
namespace {

using Drawing = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 48);
const QColor kPaper(255, 255, 255);
const QColor kFolder(236, 186, 62);
const QColor kBlue(52, 110, 196);
const QColor kRed(210, 56, 48);
const QColor kGreen(54, 150, 72);
const QColor kYellow(240, 200, 40);
const QColor kGrey(150, 154, 162);

// The width is in grid units and scales with the picture: a pen of 1.0 is one pixel wide at size
// 16 and three at size 48.
QPen InkPen(qreal width = 1.0, const QColor& colour = kInk) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The outline is centred on the edge of the rectangle. An edge at 1.5 is therefore inked from 1 to
// 2, a whole pixel at size 16, which is why so many coordinates end in .5.
void Box(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setPen(InkPen());
    p.setBrush(fill);
    p.drawRect(r);
}

void Polygon(QPainter& p, std::initializer_list<QPointF> points, const QColor& fill) {
    p.setPen(InkPen());
    p.setBrush(fill);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void Axes(QPainter& p) {
    p.setPen(InkPen());
    p.drawLine(QPointF(2, 1.5), QPointF(2, 14));
    p.drawLine(QPointF(2, 14), QPointF(14.5, 14));
}

// A sheet of paper with a folded corner.
void Page(QPainter& p) {
    Polygon(p, {{2.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {2.5, 14.5}}, kPaper);
    p.setPen(InkPen(0.8));
    p.drawPolyline(QPolygonF({{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}}));
}

// The lighter front flap comes second because it covers the lower part of the folder's back; both
// share the bottom edge at 13.5.
void DrawOpen(QPainter& p) {
    Polygon(p, {{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13, 5}, {13, 13.5}, {1.5, 13.5}}, kFolder);
    Polygon(p, {{3.5, 7.5}, {15, 7.5}, {13, 13.5}, {1.5, 13.5}}, kFolder.lighter(120));
}

void DrawSave(QPainter& p) {
    Polygon(p, {{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}, kBlue);
    Box(p, QRectF(4, 1.5, 7, 4.5), kPaper);
    Box(p, QRectF(4, 9, 8, 5.5), kPaper);
    p.fillRect(QRectF(8.5, 2.5, 1.5, 2.5), kInk);
}

void DrawPrint(QPainter& p) {
    Box(p, QRectF(4, 1.5, 8, 5), kPaper);
    Box(p, QRectF(1.5, 6, 13, 6), kGrey);
    Box(p, QRectF(4, 10, 8, 4.5), kPaper);
    p.fillRect(QRectF(11.5, 7.5, 1.5, 1.2), kGreen);
}

// The bars stand on the horizontal axis, so top plus height must stay 14: 8 + 6, 4 + 10 and 6.5 +
// 7.5.
void DrawBarChart(QPainter& p) {
    Axes(p);
    Box(p, QRectF(3.5, 8, 2.5, 6), kBlue);
    Box(p, QRectF(7, 4, 2.5, 10), kRed);
    Box(p, QRectF(10.5, 6.5, 2.5, 7.5), kGreen);
}

void DrawPieChart(QPainter& p) {
    const QRectF disc(1.5, 1.5, 13, 13);
    p.setPen(InkPen());
    p.setBrush(kBlue);
    // Qt takes angles in sixteenths of a degree, counter-clockwise from three o'clock. Blue runs
    // from 90 to 330 degrees, yellow on to 390 (that is, 30) and red from 30 to 90, so the slices
    // close the circle; red is also shifted outwards.
    p.drawPie(disc, 90 * 16, 240 * 16);
    p.setBrush(kYellow);
    p.drawPie(disc, 330 * 16, 60 * 16);
    p.setBrush(kRed);
    p.drawPie(disc.translated(0.8, -0.8), 30 * 16, 60 * 16);
}

void DrawLineGraph(QPainter& p) {
    Axes(p);
    p.setPen(InkPen(1.6, kRed));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{3, 12}, {6, 7}, {9, 9.5}, {13.5, 3}}));
}

void DrawScattergram(QPainter& p) {
    Axes(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    for (const QPointF& dot : {QPointF(4.5, 11), QPointF(6.5, 9.5), QPointF(8, 10.5),
                               QPointF(9.5, 6.5), QPointF(11.5, 5.5), QPointF(12.5, 3.5)}) {
        p.drawEllipse(dot, 1.2, 1.2);
    }
}

// Three faces that meet at (10, 5.5); a lighter top and a darker side give the depth.
void DrawMake3D(QPainter& p) {
    Polygon(p, {{2, 5.5}, {10, 5.5}, {10, 14}, {2, 14}}, kBlue);
    Polygon(p, {{2, 5.5}, {6, 2}, {14, 2}, {10, 5.5}}, kBlue.lighter(140));
    Polygon(p, {{10, 5.5}, {14, 2}, {14, 10.5}, {10, 14}}, kBlue.darker(130));
}

// A triangle pointing left or right, with an optional bar at its tip.
void Arrow(QPainter& p, bool right, bool bar) {
    p.setPen(InkPen());
    p.setBrush(kGreen);
    if (right) {
        p.drawPolygon(QPolygonF({{4, 2.5}, {12, 8}, {4, 13.5}}));
        if (bar) p.drawRect(QRectF(12.5, 2.5, 1.5, 11));
    } else {
        p.drawPolygon(QPolygonF({{12, 2.5}, {4, 8}, {12, 13.5}}));
        if (bar) p.drawRect(QRectF(2, 2.5, 1.5, 11));
    }
}

void DrawCountWindow(QPainter& p) {
    Box(p, QRectF(1.5, 1.5, 13, 13), kPaper);
    p.setPen(InkPen(1.2, kBlue));
    for (qreal x : {4.0, 6.0, 8.0, 10.0}) p.drawLine(QPointF(x, 4), QPointF(x, 12));
    p.setPen(InkPen(1.2, kRed));
    p.drawLine(QPointF(3, 11), QPointF(12.5, 5));
}

void DrawTextStyle(QPainter& p) {
    QPainterPath letter;
    letter.moveTo(2.5, 12.5);
    letter.lineTo(7, 1.5);
    letter.lineTo(9, 1.5);
    letter.lineTo(13.5, 12.5);
    letter.lineTo(11, 12.5);
    letter.lineTo(10, 9.5);
    letter.lineTo(6, 9.5);
    letter.lineTo(5, 12.5);
    letter.closeSubpath();
    // A second subpath inside the letter. QPainterPath fills by the odd-even rule by default, so
    // this triangle stays a hole.
    letter.moveTo(6.8, 7.5);
    letter.lineTo(9.2, 7.5);
    letter.lineTo(8, 4);
    letter.closeSubpath();
    p.setPen(InkPen(0.8));
    p.setBrush(kInk);
    p.drawPath(letter);
    p.fillRect(QRectF(1.5, 13.8, 13, 1.5), kRed);
}

// Draws just the inner lines over the box, so a count of 1 gives no line in that direction. Three
// columns on a width of 13 from 1.5 put lines at about 5.83 and 10.17.
void Grid(QPainter& p, const QRectF& r, int columns, int rows) {
    Box(p, r, kPaper);
    p.setPen(InkPen(0.7, kGrey));
    for (int c = 1; c < columns; ++c) {
        const qreal x = r.left() + r.width() * c / columns;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (int row = 1; row < rows; ++row) {
        const qreal y = r.top() + r.height() * row / rows;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void DrawCellStyle(QPainter& p) {
    Grid(p, QRectF(1.5, 1.5, 13, 13), 3, 3);
    // The middle cell spans about 5.83 to 10.17 both ways, so this square fits it. It must follow
    // a change to the grid's rectangle or counts.
    p.fillRect(QRectF(6, 6, 4, 4), kYellow);
    p.setPen(InkPen(1.4, kRed));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6, 6, 4, 4));
}

void DrawNumberFormat(QPainter& p) {
    p.setPen(InkPen(1.3, kBlue));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 4.5), 2.2, 2.2);
    p.drawEllipse(QPointF(11.5, 11.5), 2.2, 2.2);
    p.setPen(InkPen(1.5));
    p.drawLine(QPointF(12.5, 2.5), QPointF(3.5, 13.5));
}

void DrawCreateFormula(QPainter& p) {
    p.setPen(InkPen(1.5));
    // The stroke is an open path, which drawPath would fill if a brush were set.
    p.setBrush(Qt::NoBrush);
    QPainterPath f;
    f.moveTo(9, 2.5);
    f.cubicTo(7, 1.5, 6, 3, 5.8, 5);
    f.lineTo(4.5, 13.5);
    f.cubicTo(4.2, 15, 2.8, 15, 2, 14.2);
    p.drawPath(f);
    p.drawLine(QPointF(3.5, 6.5), QPointF(8, 6.5));
    p.setPen(InkPen(1.4, kRed));
    p.drawLine(QPointF(9, 8), QPointF(14, 14));
    p.drawLine(QPointF(14, 8), QPointF(9, 14));
}

void DrawCopyCell(QPainter& p) {
    Grid(p, QRectF(1.5, 1.5, 8, 8), 2, 2);
    p.fillRect(QRectF(2, 2, 3.5, 3.5), kBlue.lighter(150));
    // The second grid paints its own paper background and so hides the corner of the first where
    // they overlap. Its middle line lies at 10.5, which is where the first filled cell ends.
    Grid(p, QRectF(6.5, 6.5, 8, 8), 2, 2);
    p.fillRect(QRectF(7, 7, 3.5, 3.5), kBlue.lighter(150));
    p.fillRect(QRectF(11, 7, 3, 3.5), kBlue.lighter(150));
}

void DrawOptions(QPainter& p) {
    for (int row = 0; row < 3; ++row) {
        const qreal y = 2 + row * 4.5;
        Box(p, QRectF(1.5, y, 3.5, 3.5), kPaper);
        p.setPen(InkPen(1.0, kGrey));
        p.drawLine(QPointF(7, y + 1.75), QPointF(14.5, y + 1.75));
    }
    p.setPen(InkPen(1.3, kGreen));
    p.drawPolyline(QPolygonF({{2.2, 3.8}, {3.2, 4.8}, {4.8, 2.5}}));
    // The same tick moved down by 9, two rows of 4.5, so the middle box stays empty.
    p.drawPolyline(QPolygonF({{2.2, 12.8}, {3.2, 13.8}, {4.8, 11.5}}));
}

// The hill and the sun's centre follow the rectangle, but the sun's radius is fixed at 1.2. In a
// rectangle narrower than 4.8 or lower than 4 it would cross the edge.
void Picture(QPainter& p, const QRectF& r) {
    Box(p, r, QColor(200, 226, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({{r.left() + 0.5, r.bottom() - 0.5},
                             {r.left() + r.width() * 0.45, r.top() + r.height() * 0.4},
                             {r.right() - 0.5, r.bottom() - 0.5}}));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.3), 1.2, 1.2);
}

void DrawPictureLibrary(QPainter& p) {
    Box(p, QRectF(5, 1.5, 9.5, 7.5), kPaper);
    Box(p, QRectF(3.2, 3.5, 9.5, 7.5), kPaper);
    Picture(p, QRectF(1.5, 5.5, 9.5, 8.5));
}

// The order hides the inner lines: the bottom ellipse covers the lower edge of the body, the
// unoutlined rectangle covers that ellipse's upper arc, and the top ellipse covers the upper edge.
// That rectangle is inset by 0.5 on both sides to keep the side lines.
void Cylinder(QPainter& p, const QRectF& r) {
    p.setPen(InkPen());
    p.setBrush(kBlue.lighter(140));
    const qreal cap = r.height() * 0.25;
    p.drawRect(QRectF(r.left(), r.top() + cap / 2, r.width(), r.height() - cap));
    p.drawEllipse(QRectF(r.left(), r.bottom() - cap, r.width(), cap));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left() + 0.5, r.top() + cap / 2, r.width() - 1, r.height() - cap));
    p.setPen(InkPen());
    p.setBrush(kBlue.lighter(170));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
}

void DrawRefreshDatabase(QPainter& p) {
    Cylinder(p, QRectF(1.5, 2, 8, 11));
    p.setPen(InkPen(1.4, kGreen));
    p.setBrush(Qt::NoBrush);
    // Sweeps counter-clockwise from 100 degrees to 360, leaving the upper right open; the
    // arrowhead sits at the 100 degree end and points clockwise.
    p.drawArc(QRectF(8, 5, 6.5, 6.5), 100 * 16, 260 * 16);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({{9.2, 3.5}, {12.2, 4.8}, {9.6, 6.8}}));
}

void Magnifier(QPainter& p, const QPointF& centre, qreal radius) {
    p.setPen(InkPen(2.2));
    // The handle starts at 0.7 of the radius on both axes, just inside the rim (0.7 times the root
    // of 2 is 0.99), and is drawn first so that the lens covers the joint.
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7),
               centre + QPointF(radius * 1.8, radius * 1.8));
    p.setPen(InkPen(1.2));
    p.setBrush(QColor(210, 235, 255, 220));
    p.drawEllipse(centre, radius, radius);
}

void Card(QPainter& p, const QRectF& r) {
    Box(p, r, QColor(255, 250, 225));
    p.setPen(InkPen(0.8, kRed));
    p.drawLine(QPointF(r.left() + 1, r.top() + 2.5), QPointF(r.right() - 1, r.top() + 2.5));
    p.setPen(InkPen(0.7, kGrey));
    // Ruled lines stop short of the bottom edge. A card from 1.5 to 10.5 gets lines at 6 and 8,
    // because 10 is no longer below 10.
    for (qreal y = r.top() + 4.5; y < r.bottom() - 0.5; y += 2) {
        p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
    }
}

void DrawFindCard(QPainter& p) {
    Card(p, QRectF(1.5, 1.5, 11, 9));
    Magnifier(p, QPointF(9, 9.5), 3);
}

// The neck is 24 percent of the width, and its left side ends higher than its right, which slants
// the spout.
void Funnel(QPainter& p, const QRectF& r, const QColor& fill) {
    Polygon(p,
            {{r.left(), r.top()},
             {r.right(), r.top()},
             {r.center().x() + r.width() * 0.12, r.top() + r.height() * 0.55},
             {r.center().x() + r.width() * 0.12, r.bottom()},
             {r.center().x() - r.width() * 0.12, r.bottom() - r.height() * 0.15},
             {r.center().x() - r.width() * 0.12, r.top() + r.height() * 0.55}},
            fill);
}

void DrawCreateQuery(QPainter& p) {
    Funnel(p, QRectF(1.5, 2, 10, 12), kYellow);
    p.setPen(InkPen(1.6, kGreen));
    p.drawLine(QPointF(12.5, 8), QPointF(12.5, 14));
    p.drawLine(QPointF(9.5, 11), QPointF(15, 11));
}

void DrawQueriesWindow(QPainter& p) {
    Box(p, QRectF(1.5, 1.5, 13, 13), kPaper);
    p.fillRect(QRectF(2, 2, 12, 2.5), kBlue);
    p.setPen(InkPen(0.8, kGrey));
    for (qreal y : {6.5, 9.0, 11.5}) p.drawLine(QPointF(3, y), QPointF(8, y));
    Funnel(p, QRectF(8.5, 6, 5.5, 7.5), kYellow);
}

// The position in the list is the picture's number, counted from 1, so a new entry in the middle
// renumbers those after it. The index is not checked here; ToolbarImage does that. If the count
// exceeded the list, the last entries would be empty functions, which throw when called.
const Drawing& DrawingOf(int index) {
    static const Drawing drawings[kToolbarImageCount] = {
        DrawOpen,
        DrawSave,
        DrawPrint,
        DrawBarChart,
        DrawPieChart,
        DrawLineGraph,
        DrawScattergram,
        DrawMake3D,
        [](QPainter& p) { Arrow(p, false, true); },
        [](QPainter& p) { Arrow(p, false, false); },
        [](QPainter& p) { Arrow(p, true, false); },
        [](QPainter& p) { Arrow(p, true, true); },
        DrawCountWindow,
        DrawTextStyle,
        DrawCellStyle,
        DrawNumberFormat,
        DrawCreateFormula,
        DrawCopyCell,
        DrawOptions,
        DrawPictureLibrary,
        DrawRefreshDatabase,
        DrawFindCard,
        DrawCreateQuery,
        DrawQueriesWindow,
    };
    return drawings[index - 1];
}

QPixmap Render(const Drawing& drawing, int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined contents, so it is cleared before the drawing covers part of it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 16 unit grid to the pixmap: at size 24 one unit is 1.5 pixels.
    painter.scale(size / 16.0, size / 16.0);
    drawing(painter);
    return pixmap;
}

}  // namespace

// A number outside 1 to kToolbarImageCount gives a null icon. Nothing is cached: each valid call
// paints the four sizes again.
QIcon ToolbarImage(int index) {
    if (index < 1 || index > kToolbarImageCount) return {};
    QIcon icon;
    for (int size : {16, 24, 32, 48}) icon.addPixmap(Render(DrawingOf(index), size));
    return icon;
}

QIcon DocumentIcon(int32_t docType) {
    Drawing drawing;
    switch (docType) {
        case 1:
            drawing = [](QPainter& p) {
                Page(p);
                Box(p, QRectF(4.5, 9, 2, 4), kBlue);
                Box(p, QRectF(7, 5.5, 2, 7.5), kRed);
                Box(p, QRectF(9.5, 7.5, 2, 5.5), kGreen);
            };
            break;
        case 2:
            drawing = [](QPainter& p) {
                Card(p, QRectF(1.5, 2.5, 13, 11));
                // Drawn after the card, so it hides the left part of the ruled lines.
                Picture(p, QRectF(3, 6, 6, 6));
            };
            break;
        case 3:
            drawing = [](QPainter& p) { Card(p, QRectF(1.5, 2.5, 13, 11)); };
            break;
        case 4:
            // The same shapes and positions as DrawFindCard, so a change to one does not reach the
            // other.
            drawing = [](QPainter& p) {
                Card(p, QRectF(1.5, 1.5, 11, 9));
                Magnifier(p, QPointF(9, 9.5), 3);
            };
            break;
        case 5:
            drawing = [](QPainter& p) {
                Page(p);
                Grid(p, QRectF(4, 5, 8, 8), 3, 4);
            };
            break;
        default:
            // An unknown type returns here with a null icon; going on would call an empty drawing
            // in Render.
            return {};
    }
    QIcon icon;
    for (int size : {16, 24, 32, 48}) icon.addPixmap(Render(drawing, size));
    return icon;
}

}  // namespace General
