/*
 * Replays a picture's display list on a QPainter, stretching its frame over a target rectangle.
 * Player reads the painter's transform and clip before changing them, then Run feeds the items in
 * order to Play, which updates the device state, collects path figures or draws. state_ and the
 * painter's own state are saved and restored together, so the two stacks must stay level. Between
 * BeginPath and EndPath, line and shape items go into path_, and a later stroke, fill or clip item
 * uses it up. Pens, brushes and fonts come from the ids in each drawing item, not from the select
 * items.
 */
#include "chart/engine/MetaFilePlayer.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "chart/engine/MetaFilePicture.h"
#include "chart/engine/TextMetrics.h"

namespace {

constexpr int32_t kOpaque = 2;
constexpr int32_t kAlignRight = 2;
// Centre contains the right-align bit (6 & 2 is 2) and baseline contains bottom (24 & 8 is 8), so
// the wider value must be tested first, against its whole mask.
constexpr int32_t kAlignCentre = 6;
constexpr int32_t kAlignBottom = 8;
constexpr int32_t kAlignBaseline = 24;
constexpr double kEllipseKappa = 0.5522847498;

// Red is in the lowest byte, then green, then blue: 0x0000FF is pure red. The top byte is ignored.
QColor ColourOf(int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QPen QtPen(const GdiPen& pen, double miterLimit) {
    if ((pen.Style & 0xF) == PenBits::Null && (pen.Style & PenBits::Geometric) == 0)
        return QPen(Qt::NoPen);
    QPen qpen(ColourOf(pen.Colour));
    if ((pen.Style & PenBits::Geometric) == 0 || pen.Width <= 0) {
        qpen.setWidth(0);  // one device pixel, whatever the scale
        return qpen;
    }
    qpen.setWidthF(pen.Width);
    switch (pen.Style & PenBits::EndCapMask) {
        case PenBits::EndCapSquare:
            qpen.setCapStyle(Qt::SquareCap);
            break;
        case PenBits::EndCapFlat:
            qpen.setCapStyle(Qt::FlatCap);
            break;
        default:
            qpen.setCapStyle(Qt::RoundCap);
            break;
    }
    switch (pen.Style & 0xF000) {
        case PenBits::JoinMiter:
            qpen.setJoinStyle(Qt::MiterJoin);
            break;
        case 0x1000:
            qpen.setJoinStyle(Qt::BevelJoin);
            break;
        default:
            qpen.setJoinStyle(Qt::RoundJoin);
            break;
    }
    // GDI limits the miter's whole length in pen widths, Qt its length from the join point.
    qpen.setMiterLimit(miterLimit / 2);
    return qpen;
}

QBrush QtBrush(const GdiBrush& brush) {
    if (brush.Style == BrushBits::Null) return QBrush(Qt::NoBrush);
    if (brush.Style == BrushBits::Hatched) {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                      Qt::FDiagPattern, Qt::BDiagPattern,
                                                      Qt::CrossPattern, Qt::DiagCrossPattern};
        // A negative hatch becomes a huge index here, so the one comparison below catches both
        // ends and falls back to a solid fill.
        const auto hatch = static_cast<size_t>(brush.Hatch);
        return QBrush(ColourOf(brush.Colour),
                      hatch < std::size(kHatches) ? kHatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(ColourOf(brush.Colour));
}

// A path as GDI keeps it: figures of lines and curves, each closed or open. A path of one
// figure of straight lines is also kept as a polygon, which the raster engine fills faster.
class PathBuilder {
  public:
    void Clear() {
        path_.clear();
        path_.setFillRule(Qt::OddEvenFill);
        polygon_.clear();
        figureOpen_ = false;
        figures_ = 0;
        curved_ = false;
        lastClosed_ = false;
    }
    void MoveTo(const QPointF& p) {
        path_.moveTo(p);
        figureOpen_ = true;
        ++figures_;
        lastClosed_ = false;
        if (figures_ == 1) polygon_.append(p);
    }
    // Starts a figure at the given position when a line or curve arrives with none open, as after
    // Clear or Close.
    void EnsureFigure(const QPointF& position) {
        if (!figureOpen_) MoveTo(position);
    }
    void LineTo(const QPointF& p) {
        path_.lineTo(p);
        if (figures_ == 1) polygon_.append(p);
    }
    void CubicTo(const QPointF& a, const QPointF& b, const QPointF& c) {
        path_.cubicTo(a, b, c);
        curved_ = true;
    }
    // polygon_ gets no closing point, so a closed figure has to be drawn as a polygon, which joins
    // the last point to the first.
    void Close() {
        path_.closeSubpath();
        figureOpen_ = false;
        lastClosed_ = true;
    }
    // One figure of straight lines.
    bool IsPolygon() const { return figures_ == 1 && !curved_; }
    bool IsClosed() const { return lastClosed_; }
    const QPolygonF& Polygon() const { return polygon_; }
    // GDI closes every open figure before it fills.
    QPainterPath Closed() const {
        QPainterPath closed;
        closed.setFillRule(Qt::OddEvenFill);
        // A curve takes three elements, the second and third marked as data, hence the extra step
        // of two. closeSubpath adds a line only when the figure does not already end at its start,
        // so closed figures gain nothing.
        for (int i = 0; i < path_.elementCount(); ++i) {
            const QPainterPath::Element& e = path_.elementAt(i);
            if (e.isMoveTo()) {
                if (i > 0) closed.closeSubpath();
                closed.moveTo(e);
            } else if (e.isLineTo()) {
                closed.lineTo(e);
            } else if (e.isCurveTo()) {
                closed.cubicTo(e, path_.elementAt(i + 1), path_.elementAt(i + 2));
                i += 2;
            }
        }
        closed.closeSubpath();
        return closed;
    }
    const QPainterPath& Open() const { return path_; }

  private:
    QPainterPath path_;
    QPolygonF polygon_;
    bool figureOpen_ = false;
    int figures_ = 0;
    bool curved_ = false;
    bool lastClosed_ = false;
};

// What SaveDc keeps besides the painter's own state. The path is not part of it, so RestoreDc
// leaves an unfinished path alone.
struct DcState {
    int32_t TextColour = 0;
    int32_t BkMode = kOpaque;
    int32_t TextAlign = 0;
    double MiterLimit = 10;
    QPointF Position;
    QTransform World;
};

class Player {
  public:
    Player(QPainter& painter, const MetaFilePicture& picture, const QRectF& target)
        : painter_(painter), picture_(picture), list_(picture.List()) {
        // clipPath comes in the coordinates of the current transform, so SetClip must return to
        // initial_ before it uses baseClip_.
        initial_ = painter.transform();
        hadClip_ = painter.hasClipping();
        if (hadClip_) baseClip_ = painter.clipPath();
        const QRectF frame = picture.FrameInUnits();
        // An axis without extent keeps scale 1 instead of dividing by zero. A frame from 50 to 450
        // on a target from 10 to 810 gives scale 2 and shift 10 - 50 * 2 = -90, so 50 lands on 10
        // and 450 on 810.
        const double sx = frame.width() != 0 ? target.width() / frame.width() : 1;
        const double sy = frame.height() != 0 ? target.height() / frame.height() : 1;
        base_ = QTransform(sx, 0, 0, sy, target.left() - frame.left() * sx,
                           target.top() - frame.top() * sy);
        path_.Clear();
    }

    // A recording may end with SaveDc items unmatched. Each has a painter save that must be undone
    // before the outer restore can give the painter back as it came.
    void Run() {
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        ApplyTransform();
        for (const DisplayItem& item : list_.Items) Play(item);
        while (!stack_.empty()) Restore();
        painter_.restore();
    }

  private:
    // Needed after each change of state_.World or of the painter's transform. It clears applied_
    // because UseObjects picks the pen by scale_, which changes here.
    void ApplyTransform() {
        applied_ = false;
        // Qt applies the left factor first: the recording's world transform, then the stretch onto
        // the target, then the transform the painter came with.
        const QTransform full = state_.World * base_ * initial_;
        painter_.setTransform(full);
        // How long a unit of the picture is on the device, at least.
        scale_ = std::min(std::hypot(full.m11(), full.m12()), std::hypot(full.m21(), full.m22()));
    }

    // Undoes one SaveDc on both stacks. The painter's pen and brush change back, so applied_ is
    // cleared; scale_ is not restored, which is why RestoreDc calls ApplyTransform afterwards.
    void Restore() {
        applied_ = false;
        state_ = stack_.back();
        stack_.pop_back();
        painter_.restore();
    }

    // With three saves on the stack, -1 keeps two and 2 keeps one; 0, or a negative level past the
    // bottom, undoes all, and 4 or more undoes none. Widening to 64 bits lets the lowest int32_t
    // be negated.
    void RestoreTo(int32_t level) {
        // Negative: that many levels back; positive: the level of that number.
        const size_t keep = level < 0 ? (stack_.size() >= size_t(-int64_t(level))
                                             ? stack_.size() - size_t(-int64_t(level))
                                             : 0)
                                      : std::min(stack_.size(), size_t(level > 0 ? level - 1 : 0));
        while (stack_.size() > keep) Restore();
    }

    // Replaces the recording's clip without reaching outside the one the painter came with: that
    // one is put back first, then the new clip is intersected with it. The new clip is in picture
    // coordinates, so ApplyTransform has to come before it.
    void SetClip(const std::optional<QPainterPath>& clip) {
        painter_.setTransform(initial_);
        if (hadClip_)
            painter_.setClipPath(baseClip_, Qt::ReplaceClip);
        else
            painter_.setClipping(false);
        ApplyTransform();
        if (clip) painter_.setClipPath(*clip, hadClip_ ? Qt::IntersectClip : Qt::ReplaceClip);
    }

    void UseObjects(const DisplayItem& item, bool fill) {
        const ObjectId brush = fill ? item.Brush : StockObject::NullBrush;
        // Comparing ids is enough only while applied_ holds: the Qt pen also depends on the miter
        // limit and on scale_, so a change of either must clear it.
        if (applied_ && item.Pen == appliedPen_ && brush == appliedBrush_) return;
        applied_ = true;
        appliedPen_ = item.Pen;
        appliedBrush_ = brush;
        QPen pen = QtPen(list_.PenOf(item.Pen), state_.MiterLimit);
        // A pen no wider than a device pixel looks the same drawn as a one-pixel line, which
        // the raster engine draws without stroking its outline.
        if (pen.style() != Qt::NoPen && pen.widthF() > 0 && pen.widthF() * scale_ <= 1.0)
            pen.setWidth(0);
        painter_.setPen(pen);
        painter_.setBrush(QtBrush(list_.BrushOf(brush)));
    }

    static QRectF BoxOf(const DisplayItem& item) {
        return QRectF(QPointF(item.Points.at(0)), QPointF(item.Points.at(1)));
    }

    void AddEllipse(const QRectF& box) {
        const QPointF c = box.center();
        const double rx = box.width() / 2, ry = box.height() / 2, k = kEllipseKappa;
        path_.MoveTo(QPointF(c.x() + rx, c.y()));
        path_.CubicTo({c.x() + rx, c.y() - k * ry}, {c.x() + k * rx, c.y() - ry},
                      {c.x(), c.y() - ry});
        path_.CubicTo({c.x() - k * rx, c.y() - ry}, {c.x() - rx, c.y() - k * ry},
                      {c.x() - rx, c.y()});
        path_.CubicTo({c.x() - rx, c.y() + k * ry}, {c.x() - k * rx, c.y() + ry},
                      {c.x(), c.y() + ry});
        path_.CubicTo({c.x() + k * rx, c.y() + ry}, {c.x() + rx, c.y() + k * ry},
                      {c.x() + rx, c.y()});
        path_.Close();
    }

    void Play(const DisplayItem& item) {
        switch (item.Op) {
            case DisplayOp::SaveDc:
                stack_.push_back(state_);
                painter_.save();
                break;
            case DisplayOp::RestoreDc:
                RestoreTo(item.Value);
                ApplyTransform();
                break;
            case DisplayOp::SetMiterLimit:
                state_.MiterLimit = item.Value;
                applied_ = false;
                break;
            case DisplayOp::SetMapMode:
                break;  // every picture records in pixels
            case DisplayOp::SetTextAlign:
                state_.TextAlign = item.Value;
                break;
            case DisplayOp::SetTextColour:
                state_.TextColour = item.Value;
                break;
            case DisplayOp::SetBkMode:
                state_.BkMode = item.Value;
                break;
            case DisplayOp::ModifyWorldTransform: {
                const auto& m = item.Transform;
                // The new matrix goes on the left and so acts before the earlier ones: with a
                // shift of 10 in force, adding a scale of 2 takes x = 3 to 6 and then to 16.
                state_.World = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * state_.World;
                ApplyTransform();
                break;
            }
            case DisplayOp::CreateObject:
            case DisplayOp::SelectObject:
            case DisplayOp::DeleteObject:
                break;  // each item names its own objects
            case DisplayOp::MoveTo:
                state_.Position = item.Points.at(0);
                if (inPath_) path_.MoveTo(state_.Position);
                break;
            case DisplayOp::LineTo:
                LineTo(item);
                break;
            case DisplayOp::PolyBezierTo:
                PolyBezierTo(item);
                break;
            case DisplayOp::CloseFigure:
                if (inPath_) path_.Close();
                break;
            case DisplayOp::Ellipse:
                if (inPath_) {
                    AddEllipse(BoxOf(item));
                } else {
                    UseObjects(item, true);
                    painter_.drawEllipse(BoxOf(item));
                }
                break;
            case DisplayOp::Pie:
                Pie(item);
                break;
            case DisplayOp::SetPixel:
                // The point is one picture unit square, so it grows with the scale. fillRect
                // leaves the painter's pen and brush alone, so applied_ stays right.
                painter_.fillRect(QRectF(item.Points.at(0), QSizeF(1, 1)), ColourOf(item.Value));
                break;
            case DisplayOp::Polygon:
                Polygon(item);
                break;
            case DisplayOp::PolyBezier:
                PolyBezier(item);
                break;
            case DisplayOp::PolyDraw:
                PolyDraw(item);
                break;
            case DisplayOp::BeginPath:
                path_.Clear();
                inPath_ = true;
                break;
            case DisplayOp::EndPath:
                // path_ is kept for a following StrokePath, StrokeAndFillPath or SelectClipPath
                // item, which clears it, so a path serves once.
                inPath_ = false;
                break;
            case DisplayOp::StrokePath:
                // An open figure goes out as a polyline, since drawPolygon would add the closing
                // side.
                UseObjects(item, false);
                if (path_.IsPolygon() && path_.IsClosed())
                    painter_.drawPolygon(path_.Polygon(), Qt::OddEvenFill);
                else if (path_.IsPolygon())
                    painter_.drawPolyline(path_.Polygon());
                else
                    painter_.drawPath(path_.Open());
                path_.Clear();
                break;
            case DisplayOp::StrokeAndFillPath:
                UseObjects(item, true);
                if (path_.IsPolygon())
                    painter_.drawPolygon(path_.Polygon(), Qt::OddEvenFill);
                else
                    painter_.drawPath(path_.Closed());
                path_.Clear();
                break;
            case DisplayOp::SelectClipPath:
                SetClip(path_.Closed());
                path_.Clear();
                break;
            case DisplayOp::SelectClipRect: {
                QPainterPath rect;
                rect.addRect(BoxOf(item));
                SetClip(rect);
                break;
            }
            case DisplayOp::ClearClip:
                SetClip(std::nullopt);
                break;
            case DisplayOp::TextOut:
                Text(item);
                break;
        }
    }

    void LineTo(const DisplayItem& item) {
        const QPointF p = item.Points.at(0);
        if (inPath_) {
            path_.EnsureFigure(state_.Position);
            path_.LineTo(p);
        } else {
            UseObjects(item, false);
            painter_.drawLine(state_.Position, p);
        }
        state_.Position = p;
    }

    void PolyBezierTo(const DisplayItem& item) {
        // Fewer than three points make no curve, and would make the index in the last line of this
        // function wrap below zero.
        if (item.Points.size() < 3) return;
        if (inPath_) {
            path_.EnsureFigure(state_.Position);
            for (size_t i = 0; i + 2 < item.Points.size(); i += 3)
                path_.CubicTo(item.Points[i], item.Points[i + 1], item.Points[i + 2]);
        } else {
            QPainterPath curve(state_.Position);
            for (size_t i = 0; i + 2 < item.Points.size(); i += 3)
                curve.cubicTo(item.Points[i], item.Points[i + 1], item.Points[i + 2]);
            UseObjects(item, false);
            painter_.drawPath(curve);
        }
        // The end of the last whole triple, leftover points being ignored: 7 points give 7 / 3 * 3
        // - 1 = 5.
        state_.Position = item.Points[(item.Points.size() / 3) * 3 - 1];
    }

    void Polygon(const DisplayItem& item) {
        if (item.Points.size() < 2) return;
        if (inPath_) {
            path_.MoveTo(item.Points[0]);
            for (size_t i = 1; i < item.Points.size(); ++i) path_.LineTo(item.Points[i]);
            path_.Close();
        } else {
            UseObjects(item, true);
            painter_.drawPolygon(item.Points.data(), int(item.Points.size()), Qt::OddEvenFill);
        }
    }

    // The first point is the start and the triples begin at index 1, so 7 points give two curves.
    // Unlike PolyBezierTo, it neither reads nor moves the current position.
    void PolyBezier(const DisplayItem& item) {
        if (item.Points.empty()) return;
        if (inPath_) {
            path_.MoveTo(item.Points[0]);
            for (size_t i = 1; i + 2 < item.Points.size(); i += 3)
                path_.CubicTo(item.Points[i], item.Points[i + 1], item.Points[i + 2]);
        } else {
            QPainterPath curve(item.Points[0]);
            for (size_t i = 1; i + 2 < item.Points.size(); i += 3)
                curve.cubicTo(item.Points[i], item.Points[i + 1], item.Points[i + 2]);
            UseObjects(item, false);
            painter_.drawPath(curve);
        }
    }

    void PolyDraw(const DisplayItem& item) {
        PathBuilder local;
        local.Clear();
        // Outside a path the figures go into a separate builder, as path_ may still hold an ended
        // path waiting for its stroke, fill or clip.
        PathBuilder& into = inPath_ ? path_ : local;
        for (size_t i = 0; i < item.Points.size() && i < item.Types.size(); ++i) {
            const uint8_t type = item.Types[i] & ~PathPoint::CloseFigure;
            if (type == PathPoint::MoveTo) {
                into.MoveTo(item.Points[i]);
            } else if (type == PathPoint::BezierTo && i + 2 < item.Points.size()) {
                into.EnsureFigure(state_.Position);
                into.CubicTo(item.Points[i], item.Points[i + 1], item.Points[i + 2]);
                // Steps to the curve's end, so that the position and the close flag below come
                // from its third point. A Bezier mark with fewer than two points after it is taken
                // as a line.
                i += 2;
            } else {
                into.EnsureFigure(state_.Position);
                into.LineTo(item.Points[i]);
            }
            state_.Position = item.Points[i];
            if (item.Types[i] & PathPoint::CloseFigure) into.Close();
        }
        if (!inPath_) {
            UseObjects(item, false);
            painter_.drawPath(local.Open());
        }
    }

    void Pie(const DisplayItem& item) {
        const QRectF box = BoxOf(item);
        const QPointF c = box.center();
        // y grows downwards, so it is negated to give degrees anticlockwise from the right, as Qt
        // counts them. The point's distance from the centre does not matter.
        auto angleOf = [&](const QPoint& p) {
            return std::atan2(-(p.y() - c.y()), p.x() - c.x()) * 180 / M_PI;
        };
        const double start = angleOf(item.Points.at(2));
        // Brought above 0: from the top (90) to the right (0) is -90, which becomes 270. Equal
        // directions give 360, the whole ellipse.
        double span = angleOf(item.Points.at(3)) - start;
        while (span <= 0) span += 360;
        if (inPath_) {
            QPainterPath pie(c);
            pie.arcTo(box, start, span);
            pie.closeSubpath();
            path_.MoveTo(c);
            for (int i = 1; i < pie.elementCount(); ++i) path_.LineTo(pie.elementAt(i));
            path_.Close();
        } else {
            UseObjects(item, true);
            // drawPie counts in sixteenths of a degree, so 90 becomes 1440.
            painter_.drawPie(box, int(std::lround(start * 16)), int(std::lround(span * 16)));
        }
    }

    // Makes each font once per play. The returned reference stays valid when more fonts are added,
    // since unordered_map does not move its elements.
    const QRawFont& RawFontFor(ObjectId id) {
        auto found = rawFonts_.find(id);
        if (found == rawFonts_.end())
            found = rawFonts_.emplace(id, QRawFont::fromFont(QtFontFor(list_.FontOf(id)))).first;
        return found->second;
    }

    void Text(const DisplayItem& item) {
        if (item.Text.isEmpty()) return;
        const GdiFont& font = list_.FontOf(item.Font);
        const double width = item.TextWidth;
        double x = 0;
        if ((state_.TextAlign & kAlignCentre) == kAlignCentre)
            x = -width / 2;
        else if (state_.TextAlign & kAlignRight)
            x = -width;
        // Offset of the baseline below the item's point. With ascent 12 and height 15, top
        // alignment gives 12, bottom gives 12 - 15 = -3, which puts the box's lower edge on the
        // point, and baseline gives 0.
        double baseline = item.Ascent;
        if ((state_.TextAlign & kAlignBaseline) == kAlignBaseline)
            baseline = 0;
        else if (state_.TextAlign & kAlignBottom)
            baseline = item.Ascent - item.TextHeight;

        // The matching restore also brings back the pen that is replaced below, so applied_ stays
        // right without being cleared.
        painter_.save();
        painter_.translate(item.Points.at(0));
        // Escapement is in tenths of a degree anticlockwise, while rotate turns clockwise: 900
        // becomes -90 and the text runs upwards. Translating first makes the item's point the
        // pivot.
        painter_.rotate(-font.Escapement / 10.0);
        if (state_.BkMode == kOpaque)
            painter_.fillRect(QRectF(x, baseline - item.Ascent, width, item.TextHeight), Qt::white);
        painter_.setPen(ColourOf(state_.TextColour));

        const QRawFont& raw = RawFontFor(item.Font);
        const QList<quint32> glyphs = raw.glyphIndexesForString(item.Text);
        // Dx is read by glyph index, so this branch needs one glyph for each UTF-16 unit. A
        // surrogate pair breaks that, and drawText then spaces the text itself.
        if (raw.isValid() && glyphs.size() == item.Text.size()) {
            QList<QPointF> positions;
            positions.reserve(glyphs.size());
            double advance = 0;
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                positions.append(QPointF(x + advance, baseline));
                // The recorded advances set the spacing, not the font's own. Centred text of width
                // 18 with Dx 7, 5 and 6 has its glyphs at -9, -2 and 3; a missing entry counts as
                // 0.
                advance += size_t(i) < item.Dx.size() ? item.Dx[i] : 0;
            }
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            run.setUnderline(font.Underline != 0);
            run.setStrikeOut(font.StrikeOut != 0);
            painter_.drawGlyphRun(QPointF(0, 0), run);
        } else {
            painter_.setFont(QtFontFor(font));
            painter_.drawText(QPointF(x, baseline), item.Text);
        }
        painter_.restore();
    }

    QPainter& painter_;
    const MetaFilePicture& picture_;
    const DisplayList& list_;
    QTransform initial_;
    QTransform base_;
    double scale_ = 1;
    bool hadClip_ = false;
    QPainterPath baseClip_;
    DcState state_;
    std::vector<DcState> stack_;
    PathBuilder path_;
    bool inPath_ = false;
    std::unordered_map<ObjectId, QRawFont> rawFonts_;
    // The pen and brush last set on the painter, so that a run of items drawn alike sets
    // them once.
    bool applied_ = false;
    // Both ids have meaning only while applied_ is true, so the starting 0 is never compared.
    ObjectId appliedPen_ = 0;
    ObjectId appliedBrush_ = 0;
};

}  // namespace

namespace MetaFilePlayer {

// Each call has a Player of its own, so no path, clip or font carries over from one picture to the
// next.
void Play(QPainter& painter, const MetaFilePicture& picture, const QRectF& target) {
    Player(painter, picture, target).Run();
}

}  // namespace MetaFilePlayer
