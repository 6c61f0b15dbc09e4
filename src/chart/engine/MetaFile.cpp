/*
 * Records GDI-style drawing calls as a list of display items and turns the list into a shared
 * picture, optionally written to a file. A recording opens with OpenMF or OpenMeasuringMF and ends
 * with CloseMF; in between, the property setters only store values and mark pen, brush or font
 * stale, and the drawing methods call UpdateGDIResources to create and select the real objects
 * before their item is emitted. The Recording struct mirrors the device context: selected objects,
 * current position, path points and inked bounds. While a path is open, shapes feed its points,
 * and their ink is counted when the path is stroked.
 */
#include "chart/engine/MetaFile.h"

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "chart/engine/EmfWriter.h"
#include "chart/engine/Geometry.h"
#include "platform/base/AppError.h"
#include "platform/resources/Colours.h"
#include "platform/text/SharedFunctions.h"

namespace {

constexpr int32_t kMiterLimit = 2;
constexpr int32_t kRegionCopy = 5;
constexpr int32_t kTransparent = 1;
constexpr int32_t kPenNoPen = 5;
constexpr int32_t kBrushHollow = 1;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kFaceNameLimit = 31;

// Coordinate sums are formed in 64 bits and clamped here, so an extreme position sticks at the
// 32-bit limit instead of wrapping to the opposite side.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A colour as drawn and written: -1 (a name the colour table lacks) is black.
int32_t DrawingColour(int32_t colour) {
    return colour == -1 ? 0 : (colour & 0xFFFFFF);
}

// a * b / c rounded to the nearest integer, a half away from zero; -1 when c is 0 or the
// result leaves 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    // Works on magnitudes and puts the sign back last, which makes rounding symmetric: 7 * 1 / 2
    // gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4.
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = std::abs(product);
    const int64_t divisor = std::abs(static_cast<int64_t>(c));
    const int64_t quotient = (magnitude + divisor / 2) / divisor;
    const int64_t result = negative ? -quotient : quotient;
    if (result > std::numeric_limits<int32_t>::max() ||
        result < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(result);
}

// Boxes include their right and bottom edges, so a single point has Left == Right and counts as
// non-empty. Empty therefore needs Right below Left.
RectL EmptyRect() {
    return RectL{0, 0, -1, -1};
}
bool IsEmpty(const RectL& r) {
    return r.Right < r.Left || r.Bottom < r.Top;
}

// An empty box must not take part in the min and max, or its 0 and -1 corners would drag the union
// to the origin.
void Unite(RectL& into, const RectL& box) {
    if (IsEmpty(box)) return;
    if (IsEmpty(into)) {
        into = box;
        return;
    }
    into.Left = std::min(into.Left, box.Left);
    into.Top = std::min(into.Top, box.Top);
    into.Right = std::max(into.Right, box.Right);
    into.Bottom = std::max(into.Bottom, box.Bottom);
}

RectL BoxOf(const std::vector<QPoint>& points) {
    RectL box = EmptyRect();
    for (const QPoint& p : points) Unite(box, RectL{p.x(), p.y(), p.x(), p.y()});
    return box;
}

// An empty box stays empty. Grown by 1, {0, 0, -1, -1} would become {-1, -1, 0, 0} and pass for
// real ink.
RectL Inflate(const RectL& box, int32_t by) {
    if (IsEmpty(box)) return box;
    return RectL{Saturate(int64_t(box.Left) - by), Saturate(int64_t(box.Top) - by),
                 Saturate(int64_t(box.Right) + by), Saturate(int64_t(box.Bottom) + by)};
}

// The four cubic segments GDI uses for an ellipse in a path, starting at three o'clock and
// running anticlockwise on the screen.
std::vector<QPoint> EllipseBeziers(const RectL& box) {
    const double cx = (box.Left + box.Right) / 2.0;
    const double cy = (box.Top + box.Bottom) / 2.0;
    const double rx = (box.Right - box.Left) / 2.0;
    const double ry = (box.Bottom - box.Top) / 2.0;
    // Handle length, as a share of the radius, with which one cubic closely follows a quarter
    // circle. For the box 0, 0, 100, 100 the curve starts at (100, 50) with handles (100, 22) and
    // (78, 0) and reaches (50, 0).
    const double k = 0.5522847498;
    auto at = [](double x, double y) {
        return QPoint(General::NearestInt(x), General::NearestInt(y));
    };
    // Thirteen points: the start, then two handles and an end point for each quarter. The last
    // point repeats the first.
    return {at(cx + rx, cy), at(cx + rx, cy - k * ry), at(cx + k * rx, cy - ry),
            at(cx, cy - ry), at(cx - k * rx, cy - ry), at(cx - rx, cy - k * ry),
            at(cx - rx, cy), at(cx - rx, cy + k * ry), at(cx - k * rx, cy + ry),
            at(cx, cy + ry), at(cx + k * rx, cy + ry), at(cx + rx, cy + k * ry),
            at(cx + rx, cy)};
}

// The corners of a text's box turned about its reference point by the escapement.
RectL RotatedTextBox(const QPoint& ref, int32_t width, int32_t height, int32_t escapement) {
    // The escapement counts tenths of a degree, anticlockwise on the screen. At 900 the text runs
    // upward and its height extends to the right, so a 40 by 10 text covers about 10 across and 40
    // up from ref.
    const double angle = escapement / 10.0 * 3.14159265358979 / 180.0;
    const double along[2] = {std::cos(angle), -std::sin(angle)};
    const double down[2] = {std::sin(angle), std::cos(angle)};
    RectL box = EmptyRect();
    for (const auto& [a, d] : std::array<std::pair<int32_t, int32_t>, 4>{
             {{0, 0}, {width, 0}, {0, height}, {width, height}}}) {
        const double x = ref.x() + along[0] * a + down[0] * d;
        const double y = ref.y() + along[1] * a + down[1] * d;
        // Corners are rounded outward, down for the minimum and up for the maximum, so the box
        // does not cut into the turned text.
        Unite(box, RectL{General::NearestInt(std::floor(x)), General::NearestInt(std::floor(y)),
                         General::NearestInt(std::ceil(x)), General::NearestInt(std::ceil(y))});
    }
    return box;
}

}  // namespace

// What the recording context holds while a recording is open.
struct MetaFile::Recording {
    DisplayList List;
    QString FileName;
    RectL Frame;
    RectL Bounds = EmptyRect();
    // These three slots start with the objects a fresh device context has selected. Emit copies
    // them into the items it makes, so an item can be drawn without replaying the selections
    // before it.
    ObjectId SelectedPen = StockObject::BlackPen;
    ObjectId SelectedBrush = StockObject::WhiteBrush;
    ObjectId SelectedFont = StockObject::SystemFont;
    PathState Path = PathState::None;
    // A copy of the points that the emitted path items describe, kept to work out the ink box and
    // to restore a path that PolygonMF displaces.
    PathPoints PathData;
    // True when no figure is under way; the next line or curve then has to open one at Position.
    bool NewFigure = true;
    QPoint Position;
    // A measuring recording keeps no items: each is written into this one and dropped.
    bool Measuring = false;
    DisplayItem Scratch;
};

MetaFile::MetaFile() = default;

// A recording still open is dropped with the object: it yields no picture and no file. Other
// holders of the last picture keep it.
MetaFile::~MetaFile() {
    DeleteMetaFileHandle();
}

// ---- Recording lifecycle ----

void MetaFile::OpenMF(intptr_t /*hWnd*/, const QString& fileName) {
    // The list must be taken before the handle is deleted, since its storage belongs to the
    // picture being released.
    DisplayList storage = RecycledList();
    DeleteMetaFileHandle();
    StartRecording(std::move(storage), fileName, false);
}

// Starts from an empty list and leaves the last picture in place, so texts can be measured between
// two real recordings without losing it.
void MetaFile::OpenMeasuringMF() {
    StartRecording(DisplayList{}, QString(), true);
}

void MetaFile::StartRecording(DisplayList storage, const QString& fileName, bool measuring) {
    // An earlier recording that was never closed is thrown away here.
    recording_.reset();
    const ReferenceDevice& device = kReferenceDevice;
    // Hundredths of a millimetre per device unit. A device 320 mm wide with 1280 units would give
    // 25, so a left edge of 10 would put the frame at 250.
    horizontalScale_ = device.HorzSizeMm * 100.0 / device.HorzRes;
    verticalScale_ = device.VertSizeMm * 100.0 / device.VertRes;

    auto recording = std::make_unique<Recording>();
    recording->FileName = fileName;
    recording->Measuring = measuring;
    // Pictures of one MetaFile tend to be alike: room for as many items as the last one, in
    // the last picture's storage when nobody else holds that picture (fresh pages of a large
    // buffer cost more than the recording itself).
    recording->List = std::move(storage);
    if (!measuring) recording->List.Items.reserve(expectedItems_);
    // The far edges are summed and clamped before scaling, so the frame describes the same right
    // and bottom edges that ClearClipPath uses.
    recording->Frame = RectL{
        General::NearestInt(left_ * horizontalScale_), General::NearestInt(top_ * verticalScale_),
        General::NearestInt(Saturate(int64_t(left_) + width_) * horizontalScale_),
        General::NearestInt(Saturate(int64_t(top_) + height_) * verticalScale_)};
    recording_ = std::move(recording);

    brush_ = GdiBrush{BrushBits::Solid, kWhite, 8};
    // Set before SetPenEndCap is called: without a visible pen that setter stores the cap and does
    // not mark the pen stale.
    penStyle_ = kPenNoPen;
    penWidth_ = 1;
    penColour_ = 0;
    SetPenEndCap(512);
    textColour_ = 0;

    Emit(DisplayOp::SetMiterLimit).Value = kMiterLimit;

    // The weight is the one font property that carries over from before the recording; the others
    // return to fixed defaults.
    const int32_t weight = font_.Weight;
    font_ = GdiFont{};
    // Converts 12 points to device units: 96 units per inch would give 12 * 96 / 72 = 16. GDI
    // takes a negative height as the character height rather than the cell height.
    font_.Height = -MulDiv(12, device.LogPixelsY, 72);
    font_.Weight = weight;
    font_.CharSet = 1;
    font_.FaceName = QStringLiteral("Arial");

    Emit(DisplayOp::SaveDc);
    // CloseMF restores with the negated value, and -1 means the most recently saved state.
    savedState_ = 1;

    // The white brush and null pen match the property values set above, so pen and brush need no
    // realising until a setter changes them. The replaced objects are remembered for the Realize
    // methods to select back.
    currentBrush_ = StockObject::WhiteBrush;
    previousBrush_ = SelectInto(currentBrush_, recording_->SelectedBrush);
    currentPen_ = StockObject::NullPen;
    previousPen_ = SelectInto(currentPen_, recording_->SelectedPen);
    currentFont_ = StockObject::SystemFont;
    previousFont_ = SelectInto(currentFont_, recording_->SelectedFont);
}

void MetaFile::SetMapModeMF(int32_t mode) {
    if (IsRecording()) Emit(DisplayOp::SetMapMode).Value = mode;
}

// Leaves the four arguments untouched while there is no finished picture, so callers should
// initialise them.
void MetaFile::GetBoundingBox(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
    if (!picture_) return;
    left = picture_->Bounds().Left;
    top = picture_->Bounds().Top;
    right = picture_->Bounds().Right;
    bottom = picture_->Bounds().Bottom;
}

intptr_t MetaFile::hDC() const {
    // The address of the recording doubles as the context handle: zero when none is open, and
    // stale once the recording is closed or replaced.
    return reinterpret_cast<intptr_t>(recording_.get());
}

void MetaFile::CloseMF() {
    if (!IsRecording()) return;
    Emit(DisplayOp::RestoreDc).Value = -savedState_;
    // The slots go back to the stock objects before the deletions, mirroring what RestoreDc does,
    // so the DeleteObject items do not name an object that is still selected.
    recording_->SelectedPen = StockObject::BlackPen;
    recording_->SelectedBrush = StockObject::WhiteBrush;
    recording_->SelectedFont = StockObject::SystemFont;
    if (brushMade_) DeleteObject(currentBrush_);
    if (penMade_) DeleteObject(currentPen_);
    if (fontMade_) DeleteObject(currentFont_);
    brushMade_ = penMade_ = fontMade_ = false;

    // Moved out only after the last Emit, which writes through recording_. From here the MetaFile
    // has no open recording.
    const std::unique_ptr<Recording> finished = std::move(recording_);
    // A measuring recording ends without a trace: the previous picture and the expected item count
    // stay as they were.
    if (finished->Measuring) return;
    // Read before the list is moved into the picture; the next StartRecording reserves this many
    // items.
    expectedItems_ = finished->List.Items.size();
    picture_ = std::make_shared<MetaFilePicture>(finished->Frame, finished->Bounds,
                                                 std::move(finished->List));
    if (!finished->FileName.isEmpty()) EmfWriter::WriteFile(*picture_, finished->FileName);
}

void MetaFile::ReleaseMetaFile() {
    picture_.reset();
}

void MetaFile::DeleteMetaFileHandle() {
    picture_.reset();
}

DisplayList MetaFile::RecycledList() {
    DisplayList list;
    // A picture that someone else still holds must keep its items, so its list is taken only when
    // this object is the sole owner.
    if (picture_ && picture_.use_count() == 1) list = picture_->TakeList();
    // Clearing a vector keeps its capacity, which is the point of reusing the list.
    list.Items.clear();
    list.Objects.clear();
    return list;
}

// ---- Objects ----

DisplayItem& MetaFile::Emit(DisplayOp op) {
    Recording& rec = *recording_;
    DisplayItem& item = rec.Measuring ? rec.Scratch : rec.List.Items.emplace_back();
    item.Op = op;
    item.Pen = rec.SelectedPen;
    item.Brush = rec.SelectedBrush;
    item.Font = rec.SelectedFont;
    return item;
}

// The id is the object's index in the list. DeleteObject emits an item but does not remove the
// entry, so ids are not reused within a recording and older items can still look up their pen.
// Objects are stored while measuring too, because text is measured with the selected font.
ObjectId MetaFile::CreateObject(const GdiObject& object) {
    auto& objects = recording_->List.Objects;
    const auto id = static_cast<ObjectId>(objects.size());
    objects.push_back(object);
    Emit(DisplayOp::CreateObject).Value = static_cast<int32_t>(id);
    return id;
}

void MetaFile::DeleteObject(ObjectId id) {
    if (!IsStockObject(id)) Emit(DisplayOp::DeleteObject).Value = static_cast<int32_t>(id);
}

// Selects id into the recording context's slot of its kind; returns the object it replaced.
ObjectId MetaFile::SelectInto(ObjectId id, ObjectId& slot) {
    const ObjectId replaced = slot;
    // The slot changes before the item is emitted, so the SelectObject item already carries the
    // new object.
    slot = id;
    Emit(DisplayOp::SelectObject).Value = static_cast<int32_t>(id);
    return replaced;
}

// Called before a shape or text is emitted. Several property changes in a row thus cost one new
// object, and repeated calls with nothing stale emit nothing.
void MetaFile::UpdateGDIResources() {
    if (!IsRecording()) return;
    if (penStale_) RealizePen();
    if (brushStale_) RealizeBrush();
    if (fontStale_) RealizeFont();
}

// Selects the earlier pen back, deletes the outgoing one if it was made here, then selects the new
// choice. The order matters because GDI does not delete a pen that is still selected.
void MetaFile::RealizePen() {
    Recording& rec = *recording_;
    const ObjectId outgoing = currentPen_;
    SelectInto(previousPen_, rec.SelectedPen);
    if (penMade_) {
        DeleteObject(outgoing);
        penMade_ = false;
    }
    // Holds when nothing is chosen below: with a negative width the earlier pen remains selected.
    currentPen_ = previousPen_;
    std::optional<ObjectId> chosen;
    if (penStyle_ == kPenNoPen) {
        chosen = StockObject::NullPen;
    } else if (penStyle_ == 0 && penWidth_ == 1 && DrawingColour(penColour_) == kWhite) {
        chosen = StockObject::WhitePen;
    } else if (penWidth_ >= 0) {
        const uint32_t style =
            static_cast<uint32_t>(endCap_) | PenBits::Geometric | PenBits::JoinMiter;
        chosen = CreateObject(GdiPen{style, penWidth_, DrawingColour(penColour_)});
        penMade_ = true;
    }
    if (chosen) {
        // The pen replaced here is the one selected back above, so previousPen_ keeps its value
        // from one realisation to the next.
        previousPen_ = SelectInto(*chosen, rec.SelectedPen);
        currentPen_ = *chosen;
    }
    penStale_ = false;
}

// Follows the same select back, delete, select sequence as RealizePen, but always ends with a
// choice: solid black, solid white and null use stock brushes, and other combinations create one.
void MetaFile::RealizeBrush() {
    Recording& rec = *recording_;
    const ObjectId outgoing = currentBrush_;
    SelectInto(previousBrush_, rec.SelectedBrush);
    if (brushMade_) {
        DeleteObject(outgoing);
        brushMade_ = false;
    }
    currentBrush_ = previousBrush_;
    const int32_t colour = DrawingColour(brush_.Colour);
    ObjectId chosen;
    if (brush_.Style == BrushBits::Solid && colour == 0) {
        chosen = StockObject::BlackBrush;
    } else if (brush_.Style == BrushBits::Solid && colour == kWhite) {
        chosen = StockObject::WhiteBrush;
    } else if (brush_.Style == BrushBits::Null) {
        chosen = StockObject::NullBrush;
    } else {
        chosen = CreateObject(GdiBrush{brush_.Style, colour, brush_.Hatch});
        brushMade_ = true;
    }
    previousBrush_ = SelectInto(chosen, rec.SelectedBrush);
    currentBrush_ = chosen;
    brushStale_ = false;
}

void MetaFile::RealizeFont() {
    Recording& rec = *recording_;
    const ObjectId outgoing = currentFont_;
    SelectInto(previousFont_, rec.SelectedFont);
    if (fontMade_) {
        DeleteObject(outgoing);
        fontMade_ = false;
    }
    currentFont_ = previousFont_;
    // Fonts have no stock shortcut: each realisation creates an object and has CloseMF or the next
    // realisation delete it.
    const ObjectId chosen = CreateObject(font_);
    fontMade_ = true;
    previousFont_ = SelectInto(chosen, rec.SelectedFont);
    currentFont_ = chosen;
    fontStale_ = false;
}

const GdiPen& MetaFile::SelectedPen() const {
    return recording_->List.PenOf(recording_->SelectedPen);
}

// Reads the font that is selected, not the font_ properties. Pending changes show up only after
// UpdateGDIResources.
GdiFont MetaFile::SelectedFont() const {
    return recording_->List.FontOf(recording_->SelectedFont);
}

// ---- Property members ----

void MetaFile::SetPenStyle(int32_t value) {
    if (value != penStyle_) penStale_ = true;
    penStyle_ = value;
}

void MetaFile::SetPenColour(int32_t value) {
    // Without a visible pen the colour is just stored. Turning the pen on later changes the style,
    // which marks it stale and picks up the stored colour. Width and end cap work the same way.
    if (value != penColour_ && penStyle_ != kPenNoPen) penStale_ = true;
    penColour_ = value;
}

void MetaFile::SetPenWidth(int32_t value) {
    if (value != penWidth_ && penStyle_ != kPenNoPen) penStale_ = true;
    penWidth_ = value;
}

void MetaFile::SetPenEndCap(int32_t value) {
    if (value != endCap_ && penStyle_ != kPenNoPen) penStale_ = true;
    endCap_ = value;
}

void MetaFile::SetBrushColour(int32_t value) {
    // A hollow brush shows no colour, so no new object is needed; a later change of style brings
    // the stored colour in.
    if (value != brush_.Colour && brush_.Style != kBrushHollow) brushStale_ = true;
    brush_.Colour = value;
}

void MetaFile::SetBrushStyle(int32_t value) {
    if (static_cast<uint32_t>(value) != brush_.Style) brushStale_ = true;
    brush_.Style = static_cast<uint32_t>(value);
}

void MetaFile::SetBrushHatch(int32_t value) {
    if (value != brush_.Hatch) brushStale_ = true;
    brush_.Hatch = value;
}

void MetaFile::SetFontName(const QString& value) {
    font_.FaceName = value;
    // Marks the font stale even when the name is unchanged, unlike the other font setters, so
    // setting a name makes the next drawing call realise font_.
    fontStale_ = true;
}

void MetaFile::SetFontSize(int32_t value) {
    // Outside a recording the resolution is taken as 0, which makes the height 0. StartRecording
    // sets its own height, so a size has to be set after opening.
    const int32_t resolution = IsRecording() ? kReferenceDevice.LogPixelsY : 0;
    const int32_t height = -MulDiv(value, resolution, 72);
    if (height != font_.Height) fontStale_ = true;
    font_.Height = height;
}

void MetaFile::SetFontBold(bool value) {
    const int32_t weight = value ? 700 : 400;
    if (weight != font_.Weight) fontStale_ = true;
    font_.Weight = weight;
}

void MetaFile::SetFontItalic(bool value) {
    const uint8_t flag = value ? 1 : 0;
    if (flag != font_.Italic) fontStale_ = true;
    font_.Italic = flag;
}

void MetaFile::SetFontUnderline(bool value) {
    const uint8_t flag = value ? 1 : 0;
    if (flag != font_.Underline) fontStale_ = true;
    font_.Underline = flag;
}

void MetaFile::SetFontOrientation(int32_t value) {
    if (value != font_.Orientation) fontStale_ = true;
    // Both angles, in tenths of a degree, move together. That is why comparing the orientation
    // alone is enough to notice a change.
    font_.Escapement = value;
    font_.Orientation = value;
}

void MetaFile::SetFontColour(int32_t value) {
    // Colour is not part of a font object. PaintTextMF emits it with each text, so nothing becomes
    // stale.
    textColour_ = value;
}

// ---- Paths ----

void MetaFile::AddPathPoint(const QPoint& point, uint8_t type) {
    Recording& rec = *recording_;
    // A line or curve that opens a figure starts at the current position, so that point is
    // inserted as a move first. LineToMF and PolyBezierToMF therefore update Position only after
    // adding their points.
    if (type != PathPoint::MoveTo && rec.NewFigure) {
        rec.PathData.Points.push_back(rec.Position);
        rec.PathData.Types.push_back(PathPoint::MoveTo);
    }
    rec.PathData.Points.push_back(point);
    rec.PathData.Types.push_back(type);
    rec.NewFigure = false;
}

void MetaFile::ClosePathFigure() {
    Recording& rec = *recording_;
    // The close flag sits on the figure's last point. Without a figure under way there is nothing
    // to mark, and the flag would land on a figure already finished.
    if (!rec.PathData.Types.empty() && !rec.NewFigure)
        rec.PathData.Types.back() |= PathPoint::CloseFigure;
    rec.NewFigure = true;
}

void MetaFile::BeginPathMF() {
    if (!IsRecording()) return;
    Emit(DisplayOp::BeginPath);
    Recording& rec = *recording_;
    rec.Path = PathState::Open;
    // Beginning a path discards the previous one, finished or not.
    rec.PathData.Points.clear();
    rec.PathData.Types.clear();
    rec.NewFigure = true;
}

void MetaFile::EndPathMF() {
    if (!IsRecording()) return;
    Emit(DisplayOp::EndPath);
    // Only an open path becomes closed; a stray call emits its item but leaves the state alone.
    if (recording_->Path == PathState::Open) recording_->Path = PathState::Closed;
}

void MetaFile::StrokeAndFillPathMF() {
    if (!IsRecording()) return;
    UpdateGDIResources();
    Recording& rec = *recording_;
    // Only a finished path can be painted. The pending objects have been realised by then, even if
    // nothing is drawn.
    if (rec.Path != PathState::Closed) return;
    // The box of the control points is enough, because a cubic curve stays within the hull of its
    // four points. It can be larger than the curve itself.
    AddInk(Emit(DisplayOp::StrokeAndFillPath), BoxOf(rec.PathData.Points), true);
    // Painting uses the path up, so a second call without a new path draws nothing.
    rec.Path = PathState::None;
    rec.PathData.Points.clear();
    rec.PathData.Types.clear();
}

void MetaFile::StrokePathMF() {
    if (!IsRecording()) return;
    UpdateGDIResources();
    Recording& rec = *recording_;
    if (rec.Path != PathState::Closed) return;
    AddInk(Emit(DisplayOp::StrokePath), BoxOf(rec.PathData.Points), true);
    rec.Path = PathState::None;
    rec.PathData.Points.clear();
    rec.PathData.Types.clear();
}

void MetaFile::SelectClipPathMF() {
    if (!IsRecording()) return;
    Recording& rec = *recording_;
    if (rec.Path != PathState::Closed) return;
    // The path replaces the current clip region instead of being combined with it. Clipping leaves
    // no ink, so neither the bounds nor the pen and brush are involved.
    Emit(DisplayOp::SelectClipPath).Value = kRegionCopy;
    rec.Path = PathState::None;
    rec.PathData.Points.clear();
    rec.PathData.Types.clear();
}

void MetaFile::ClearClipPath() {
    if (!IsRecording()) return;
    // Clips to the picture's own rectangle, so drawing beyond left_, top_, width_ and height_
    // stays cut off even after the clip path is gone.
    DisplayItem& item = Emit(DisplayOp::SelectClipRect);
    item.Points = {QPoint(left_, top_),
                   QPoint(Saturate(int64_t(left_) + width_), Saturate(int64_t(top_) + height_))};
}

// ---- Drawing ----

// Records where an item leaves ink, widened by half the pen's width when it is stroked.
void MetaFile::AddInk(DisplayItem& item, const RectL& box, bool stroked) {
    RectL ink = box;
    if (stroked) {
        const GdiPen& pen = SelectedPen();
        // Half the width is rounded up: width 5 adds 3, and widths 0 and 1 both add 1. A null pen
        // adds nothing.
        if (pen.Style != PenBits::Null) ink = Inflate(ink, (std::max(pen.Width, 1) + 1) / 2);
    }
    item.Bounds = ink;
    Unite(recording_->Bounds, ink);
}

void MetaFile::CircleMF(int32_t x, int32_t y, int32_t radius) {
    if (!IsRecording()) return;
    UpdateGDIResources();
    const RectL box{Saturate(int64_t(x) - radius), Saturate(int64_t(y) - radius),
                    Saturate(int64_t(x) + radius), Saturate(int64_t(y) + radius)};
    DisplayItem& item = Emit(DisplayOp::Ellipse);
    item.Points = {QPoint(box.Left, box.Top), QPoint(box.Right, box.Bottom)};
    // Inside a path the circle becomes four curves in the mirrored path and its ink waits for the
    // stroke; outside one it is inked at once.
    if (recording_->Path == PathState::Open) {
        const std::vector<QPoint> curve = EllipseBeziers(box);
        AddPathPoint(curve[0], PathPoint::MoveTo);
        for (size_t i = 1; i < curve.size(); ++i) AddPathPoint(curve[i], PathPoint::BezierTo);
        ClosePathFigure();
    } else {
        AddInk(item, box, true);
    }
}

void MetaFile::LineMF(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!IsRecording()) return;
    // Realising here keeps object items ahead of the move, so the MoveTo and LineTo items stay
    // next to each other.
    UpdateGDIResources();
    MoveToMF(x1, y1);
    LineToMF(x2, y2);
}

void MetaFile::MoveToMF(int32_t x, int32_t y) {
    if (!IsRecording()) return;
    const QPoint point(x, y);
    Emit(DisplayOp::MoveTo).Points = {point};
    Recording& rec = *recording_;
    // The added point opens the figure, so a following line continues from it without inserting a
    // second move.
    if (rec.Path == PathState::Open) AddPathPoint(point, PathPoint::MoveTo);
    rec.Position = point;
}

void MetaFile::LineToMF(int32_t x, int32_t y) {
    if (!IsRecording()) return;
    UpdateGDIResources();
    Recording& rec = *recording_;
    const QPoint point(x, y);
    DisplayItem& item = Emit(DisplayOp::LineTo);
    item.Points = {point};
    if (rec.Path == PathState::Open)
        AddPathPoint(point, PathPoint::LineTo);
    else
        AddInk(item, BoxOf({rec.Position, point}), true);
    rec.Position = point;
}

void MetaFile::PolyBezierToMF(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                              int32_t y3) {
    if (!IsRecording()) return;
    UpdateGDIResources();
    pointBuffer_[0] = QPoint(x1, y1);
    pointBuffer_[1] = QPoint(x2, y2);
    pointBuffer_[2] = QPoint(x3, y3);
    Recording& rec = *recording_;
    DisplayItem& item = Emit(DisplayOp::PolyBezierTo);
    item.Points.assign(pointBuffer_.begin(), pointBuffer_.begin() + 3);
    if (rec.Path == PathState::Open) {
        for (int i = 0; i < 3; ++i) AddPathPoint(pointBuffer_[i], PathPoint::BezierTo);
    } else {
        // The three given points lack the curve's start. With the current position added, the box
        // covers the whole curve.
        std::vector<QPoint> hull = item.Points;
        hull.push_back(rec.Position);
        AddInk(item, BoxOf(hull), true);
    }
    rec.Position = pointBuffer_[2];
}

void MetaFile::CloseFigureMF() {
    if (!IsRecording()) return;
    UpdateGDIResources();
    Emit(DisplayOp::CloseFigure);
    if (recording_->Path == PathState::Open) ClosePathFigure();
}

void MetaFile::PolygonMF(const std::vector<int32_t>& points, int32_t count) {
    // The checks come before anything is written, so a bad count throws with the buffer intact.
    // Each point takes two values, so 4 points need at least 8 entries.
    if (count > static_cast<int32_t>(pointBuffer_.size()) || count < 0 ||
        static_cast<size_t>(count) * 2 > points.size())
        throw AppError(RuntimeError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                       QStringLiteral("MetaFile"));
    for (int32_t k = 0; k < count; ++k) pointBuffer_[k] = QPoint(points[2 * k], points[2 * k + 1]);
    if (!IsRecording()) return;

    // Realised before the path opens (as StrokeAndFillPathMF would after it): the drawing is
    // the same, and readers that style a path when it opens see the right pen and brush.
    UpdateGDIResources();
    Recording& rec = *recording_;
    std::optional<PathPoints> saved;
    // The polygon is drawn through a path of its own, which would wipe out a finished path still
    // waiting to be stroked or used as a clip. That path is copied here and rebuilt at the end.
    if (rec.Path == PathState::Closed && !rec.PathData.Points.empty()) saved = rec.PathData;

    BeginPathMF();
    DisplayItem& item = Emit(DisplayOp::Polygon);
    item.Points.assign(pointBuffer_.begin(), pointBuffer_.begin() + count);
    // Fewer than two points make no figure; the path then stays empty and adds no ink.
    if (count >= 2) {
        AddPathPoint(pointBuffer_[0], PathPoint::MoveTo);
        for (int32_t k = 1; k < count; ++k) AddPathPoint(pointBuffer_[k], PathPoint::LineTo);
        ClosePathFigure();
    }
    EndPathMF();
    StrokeAndFillPathMF();

    if (saved) {
        BeginPathMF();
        DisplayItem& redraw = Emit(DisplayOp::PolyDraw);
        redraw.Points = saved->Points;
        redraw.Types = saved->Types;
        // Filled in after BeginPathMF, which clears the points. EndPathMF then leaves the path
        // closed and ready, as the caller had it.
        rec.PathData = *saved;
        rec.NewFigure = (saved->Types.back() & PathPoint::CloseFigure) != 0;
        EndPathMF();
    }
}

void MetaFile::ParallelogramMF(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                               int32_t y3) {
    // The fourth corner is p1 + p3 - p2: (0, 0), (0, 5), (8, 5) give (8, 0).
    const int32_t x4 = Saturate(int64_t(x1) + x3 - x2);
    const int32_t y4 = Saturate(int64_t(y1) + y3 - y2);
    PolygonMF({x1, y1, x2, y2, x3, y3, x4, y4}, 4);
}

void MetaFile::PieMF(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX,
                     int32_t startY, int32_t endX, int32_t endY) {
    if (!IsRecording()) return;
    UpdateGDIResources();
    DisplayItem& item = Emit(DisplayOp::Pie);
    item.Points = {QPoint(left, top), QPoint(right, bottom), QPoint(startX, startY),
                   QPoint(endX, endY)};
    const RectL box{left, top, right, bottom};
    if (recording_->Path == PathState::Open) {
        AddPathPoint(QPoint((left + right) / 2, (top + bottom) / 2), PathPoint::MoveTo);
        AddPathPoint(QPoint(startX, startY), PathPoint::LineTo);
        AddPathPoint(QPoint(endX, endY), PathPoint::LineTo);
        ClosePathFigure();
    } else {
        // The whole ellipse box counts as ink, however small the wedge is, so the bounds may be
        // generous but do not miss part of it.
        AddInk(item, box, true);
    }
}

void MetaFile::PlotPointMF(int32_t x, int32_t y) {
    if (!IsRecording()) return;
    DisplayItem& item = Emit(DisplayOp::SetPixel);
    item.Points = {QPoint(x, y)};
    // The colour comes straight from the property, so a point appears even with no pen selected
    // and needs no realised object.
    item.Value = DrawingColour(penColour_);
    AddInk(item, RectL{x, y, x, y}, false);
}

void MetaFile::RectMF(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Passes three corners, running down the left side and then to the bottom right;
    // ParallelogramMF derives the top right one.
    ParallelogramMF(x1, y1, x1, y2, x2, y2);
}

// ---- Text ----

void MetaFile::SetTextAlignMF(int32_t flags) {
    // Only recorded. PaintTextMF works out its reference point from its own arguments and does not
    // consult these flags.
    if (IsRecording()) Emit(DisplayOp::SetTextAlign).Value = flags;
}

TextExtent MetaFile::MeasureText(const QString& text) {
    return TextMetrics::Current().Measure(SelectedFont(), text);
}

void MetaFile::PaintTextMF(const QString& text, int32_t x, int32_t y, int32_t align, double hAlign,
                           double vAlign) {
    if (!IsRecording()) return;
    UpdateGDIResources();
    // An empty text (an axis without its label) leaves no record in the picture.
    if (text.isEmpty()) return;
    TextExtent extent = MeasureText(text);
    const double w = extent.Width;
    const double h = extent.Height;
    // With an align other than 1, 2 or -1, the point (x, y) is the reference point itself.
    double left = x;
    double top = y;
    if (align == 1) {
        left = x - w / 2;
    } else if (align == 2) {
        left = x - w;
    } else if (align == -1) {
        // At 90 or 270 degrees the text's width runs vertically, so width and height swap roles in
        // the placement.
        const bool upright = font_.Orientation != 900 && font_.Orientation != 2700;
        const double e = upright ? w : h;
        const double f = upright ? h : w;
        // The factors run from -1 to 1. For x = 100 and an extent of 40, hAlign -1 gives 60, 0
        // gives 80 and 1 gives 100. Vertically 1 lifts the text by its full extent, 0 by half and
        // -1 not at all.
        left = x + (hAlign - 1) * e / 2;
        top = y - (vAlign + 1) * f / 2;
    }
    const QPoint reference(General::NearestInt(left), General::NearestInt(top));

    Emit(DisplayOp::SetTextColour).Value = DrawingColour(textColour_);
    Emit(DisplayOp::SetBkMode).Value = kTransparent;
    DisplayItem& item = Emit(DisplayOp::TextOut);
    item.Points = {reference};
    item.Text = text;
    // Only the advances are moved out; the sizes in extent are still read below.
    item.Dx = std::move(extent.Advances);
    item.TextWidth = extent.Width;
    item.TextHeight = extent.Height;
    item.Ascent = extent.Ascent;
    AddInk(item, RotatedTextBox(reference, extent.Width, extent.Height, SelectedFont().Escapement),
           false);
}

// Returns 0 when no recording is open, because the selected font lives in the recording. Pending
// font changes are realised first, so the result matches what PaintTextMF would draw.
int32_t MetaFile::GetTextWidth(const QString& text) {
    if (!IsRecording()) return 0;
    UpdateGDIResources();
    return MeasureText(text).Width;
}

int32_t MetaFile::GetTextHeight(const QString& text) {
    if (!IsRecording()) return 0;
    UpdateGDIResources();
    return MeasureText(text).Height;
}

// ---- Playing a picture into the recording ----

void MetaFile::PlayPictureMF(const MetaFilePicture& picture, const QRectF& target) {
    if (!IsRecording()) return;
    const QRectF frame = picture.FrameInUnits();
    if (frame.width() <= 0 || frame.height() <= 0) return;
    // Maps the picture's frame onto the target. A frame from 0 to 200 and a target starting at 10
    // with width 100 give sx = 0.5 and dx = 10, so x = 200 lands on 110.
    const double sx = target.width() / frame.width();
    const double sy = target.height() / frame.height();
    const double dx = target.left() - frame.left() * sx;
    const double dy = target.top() - frame.top() * sy;
    const bool identity = std::abs(sx - 1) < 1e-9 && std::abs(sy - 1) < 1e-9 &&
                          std::abs(dx) < 1e-9 && std::abs(dy) < 1e-9;

    Recording& rec = *recording_;
    Emit(DisplayOp::SaveDc);
    // The transform is left out when it would change nothing. Otherwise it does the scaling, and
    // the copied items keep their original points.
    if (!identity) {
        Emit(DisplayOp::ModifyWorldTransform).Transform = {float(sx), 0,         0,
                                                           float(sy), float(dx), float(dy)};
    }
    // The picture's objects are appended to this recording's list, so its ids shift by the number
    // already there: with 5 objects present, its object 2 becomes 7. Stock ids mean the same in
    // both and stay.
    const auto offset = static_cast<ObjectId>(rec.List.Objects.size());
    const DisplayList& source = picture.List();
    rec.List.Objects.insert(rec.List.Objects.end(), source.Objects.begin(), source.Objects.end());
    auto remap = [offset](ObjectId id) { return IsStockObject(id) ? id : id + offset; };
    auto mapBox = [&](const RectL& box) {
        if (IsEmpty(box)) return box;
        auto at = [](double v, bool up) {
            // Edges are rounded outward so that scaling does not shave ink off a box.
            return General::NearestInt(up ? std::ceil(v) : std::floor(v));
        };
        return RectL{at(box.Left * sx + dx, false), at(box.Top * sy + dy, false),
                     at(box.Right * sx + dx, true), at(box.Bottom * sy + dy, true)};
    };

    for (const DisplayItem& original : source.Items) {
        DisplayItem& item = rec.List.Items.emplace_back(original);
        item.Pen = remap(item.Pen);
        item.Brush = remap(item.Brush);
        item.Font = remap(item.Font);
        // For these three operations the value is itself an object id and must shift too; for
        // other items it is left as it is.
        if (item.Op == DisplayOp::CreateObject || item.Op == DisplayOp::SelectObject ||
            item.Op == DisplayOp::DeleteObject)
            item.Value = static_cast<int32_t>(remap(static_cast<ObjectId>(item.Value)));
        // The bounds are in this recording's coordinates, so unlike the points they have to be
        // mapped here.
        item.Bounds = mapBox(item.Bounds);
    }
    Unite(rec.Bounds, mapBox(picture.Bounds()));
    // Undoes the transform and the selections the played items made. The recording's own slots
    // were not changed by them, so they still describe the context afterwards.
    Emit(DisplayOp::RestoreDc).Value = -1;
}

// ---- Sectors and arcs ----

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
constexpr int32_t kWallShade = -40;

QPoint NearestPoint(double x, double y) {
    return QPoint(General::NearestInt(x), General::NearestInt(y));
}

}  // namespace

std::pair<double, double> MetaFile::BezierControlPoints(double p0, double p3, double b1,
                                                        double b2) {
    // Solves for the two handles of a cubic that starts at p0, ends at p3 and passes through b1
    // and b2 at one and two thirds of its parameter. For 0, 9, 3 and 6 the handles come out as 3
    // and 6, a straight line.
    const double c1 = (18 * b1 - 9 * b2 - 5 * p0 + 2 * p3) / 6;
    const double c2 = (18 * b2 - 9 * b1 + 2 * p0 - 5 * p3) / 6;
    return {c1, c2};
}

// Checked access for the arc and sector code: an index beyond the fixed buffer throws instead of
// writing past its end.
QPoint& MetaFile::BufferAt(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(pointBuffer_.size()))
        throw AppError(RuntimeError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                       QStringLiteral("MetaFile"));
    return pointBuffer_[static_cast<size_t>(index)];
}

// The slot before index must already hold the arc's start point. Writes three points per segment
// from index on and returns the next free slot: a half turn from index 4 takes two segments, fills
// slots 4 to 9 and returns 10. Angles grow anticlockwise on the screen, and yScale flattens the
// circle into an ellipse.
int32_t MetaFile::BuildArcBeziers(int32_t cx, int32_t cy, int32_t r, double a0, double a1,
                                  int32_t index, double yScale) {
    // Compared in single precision, so a half turn that is a hair too large in double does not
    // cost a third segment. The limits keep a segment to about a quarter turn.
    const float sweep = static_cast<float>(a1 - a0);
    int32_t n = 1;
    if (sweep > static_cast<float>(9.42477796076937 / 2))
        n = 4;
    else if (sweep > 3.1415927f)
        n = 3;
    else if (sweep > static_cast<float>(3.14159265358979 / 2))
        n = 2;
    const float step = static_cast<float>(static_cast<double>(sweep) / n);

    auto x = [&](double angle) { return cx + r * std::cos(angle); };
    auto y = [&](double angle) { return cy - r * std::sin(angle) * yScale; };
    for (int32_t s = 1; s <= n; ++s) {
        const int32_t i = index + 3 * (s - 1);
        const double end = a0 + s * static_cast<double>(step);
        // The end goes in first because the handles are computed from the rounded end points, and
        // it serves as the start of the next segment.
        BufferAt(i + 2) = NearestPoint(x(end), y(end));
        const double third = a0 + (s - 2.0 / 3.0) * static_cast<double>(step);
        const double twoThirds = a0 + (s - 1.0 / 3.0) * static_cast<double>(step);
        const QPoint start = BufferAt(i - 1);
        const QPoint finish = BufferAt(i + 2);
        const auto [x1, x2] = BezierControlPoints(start.x(), finish.x(), x(third), x(twoThirds));
        const auto [y1, y2] = BezierControlPoints(start.y(), finish.y(), y(third), y(twoThirds));
        BufferAt(i) = NearestPoint(x1, y1);
        BufferAt(i + 1) = NearestPoint(x2, y2);
    }
    return index + 3 * n;
}

// The count must be one more than a multiple of three: a start, then two handles and an end per
// curve. No ink is added here, since the callers stroke the surrounding path afterwards.
void MetaFile::PolyBezierBuffer(int32_t count) {
    Recording& rec = *recording_;
    DisplayItem& item = Emit(DisplayOp::PolyBezier);
    item.Points.assign(pointBuffer_.begin(), pointBuffer_.begin() + count);
    if (rec.Path == PathState::Open && count > 0) {
        AddPathPoint(pointBuffer_[0], PathPoint::MoveTo);
        for (int32_t k = 1; k < count; ++k) AddPathPoint(pointBuffer_[k], PathPoint::BezierTo);
    }
}

// One wall path under the rim from angle s to angle e, filled in the darker shade.
void MetaFile::DrawSideWall(int32_t cx, int32_t cy, double r1, int32_t r, double s, double e,
                            double k, int32_t depth) {
    const int32_t colour = brush_.Colour;
    // The lookup value -1 is turned into black before shading, so the shade is computed from a
    // real colour.
    SetBrushColour(General::ShadeColour(DrawingColour(colour), kWallShade));
    UpdateGDIResources();
    BeginPathMF();
    const QPoint top = NearestPoint(cx + r1 * std::cos(s), cy - r1 * std::sin(s) * k);
    const QPoint bottom(top.x(), Saturate(int64_t(top.y()) + depth));
    // A straight edge is written as a curve whose handles sit on its end points. Slots 0 to 3 run
    // down from the rim to the lower edge, and slot 3 is the start point the arc needs.
    BufferAt(0) = top;
    BufferAt(1) = top;
    BufferAt(2) = bottom;
    BufferAt(3) = bottom;
    const int32_t n = BuildArcBeziers(cx, Saturate(int64_t(cy) + depth), r, s, e, 4, k);
    // Slot n - 1 is the arc's last point. It is repeated as the first handle of the straight edge
    // back up to the rim.
    BufferAt(n) = BufferAt(n - 1);
    const QPoint up(BufferAt(n).x(), Saturate(int64_t(BufferAt(n).y()) - depth));
    BufferAt(n + 1) = up;
    BufferAt(n + 2) = up;

    PolyBezierBuffer(n + 3);
    EndPathMF();
    StrokeAndFillPathMF();
    // Putting the colour back marks the brush stale if the shade differed, so the next
    // UpdateGDIResources selects the original again.
    SetBrushColour(colour);
}

void MetaFile::SectorMF(int32_t cx, int32_t cy, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t elevation, int32_t /*rotation*/, bool wholePie) {
    const bool sameEnds = x1 == x2 && y1 == y2;
    // Equal ends without wholePie mean an empty sector. Going on would add a full turn to the end
    // angle and draw the entire pie.
    if (!IsRecording() || (sameEnds && !wholePie)) return;
    // The tilt flattens the circle by the cosine and gives the wall its height by the sine: 30
    // degrees yields k of about 0.87 and a depth of 30.
    const double k = std::cos(elevation * kPi / 180);
    const int32_t depth = General::NearestInt(60 * std::sin(elevation * kPi / 180));
    const double dx1 = double(x1) - cx, dy1 = double(y1) - cy;
    const double dx2 = double(x2) - cx, dy2 = double(y2) - cy;
    const double r1 = std::sqrt(dx1 * dx1 + dy1 * dy1);
    const double r2 = std::sqrt(dx2 * dx2 + dy2 * dy2);
    // The centre has no direction, so an end point lying on it throws, before an item has been
    // emitted.
    if (r1 == 0 || r2 == 0)
        throw AppError(RuntimeError::kDivisionByZero, QStringLiteral("Division by zero"),
                       QStringLiteral("MetaFile"));
    const int32_t r = General::NearestInt(r1);

    double a1 = Geometry::ArcCos(dx1 / r1);
    // The arc cosine covers the upper half only. A point below the centre has a positive dy on the
    // screen and takes the mirrored angle, so straight down becomes three quarters of a turn.
    if (dy1 > 0) a1 = kTwoPi - a1;
    double a2 = Geometry::ArcCos(dx2 / r2);
    if (dy2 > 0) a2 = kTwoPi - a2;
    if (wholePie) a2 = a1;
    // Makes the sweep run forward: from 350 to 10 degrees the end becomes 370, and a whole pie
    // gets exactly one full turn.
    if (!(a2 > a1)) a2 += kTwoPi;

    // The wall shows under every part of the sweep in the lower half of the ellipse.
    if (elevation > 0) {
        // The end angle can pass a full turn, so the lower half is tried twice. A whole pie
        // starting at 270 degrees gets walls from 270 to 360 and from 540 to 630.
        for (const auto& [low, high] : {std::pair{kPi, kTwoPi}, std::pair{3 * kPi, 2 * kTwoPi}}) {
            const double s = General::Max(a1, low);
            const double e = General::Min(a2, high);
            if (e > s) DrawSideWall(cx, cy, r1, r, s, e, k, depth);
        }
    }

    // Runs after the walls, whose restored brush colour may be pending, and before the path opens.
    // The top face is drawn last and so covers the walls' upper edge.
    UpdateGDIResources();
    BeginPathMF();
    int32_t start = 1;
    const QPoint first(x1, General::NearestInt(cy + dy1 * k));
    if (wholePie) {
        // A whole pie is only the closed rim: its start in slot 0 and four arc segments up to slot
        // 12.
        BufferAt(0) = first;
    } else {
        // The edge from the centre to the rim as a straight curve. Slot 3 is the start point
        // BuildArcBeziers expects.
        BufferAt(0) = QPoint(cx, cy);
        BufferAt(1) = QPoint(cx, cy);
        BufferAt(2) = first;
        BufferAt(3) = first;
        start = 4;
    }
    int32_t n = BuildArcBeziers(cx, cy, r, a1, a2, start, k);
    if (!wholePie) {
        // The edge back to the centre. A sector of less than a quarter turn has n = 7 here and
        // ends with 10 points: edge, arc, edge.
        BufferAt(n) = QPoint(x2, General::NearestInt(cy + dy2 * k));
        BufferAt(n + 1) = QPoint(cx, cy);
        BufferAt(n + 2) = QPoint(cx, cy);
        n += 3;
    }
    PolyBezierBuffer(n);
    EndPathMF();
    StrokeAndFillPathMF();
}
