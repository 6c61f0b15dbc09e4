/*
 * Turns a recorded picture into the bytes of an enhanced metafile and saves them. Writer goes
 * through the display list once, in order, and makes one record of each item in the growing
 * Records buffer. On the way HandleTable follows the create, select and delete items and
 * translates object ids to file slots, so an object has to be created before it is selected. The
 * header is written first with zeros for the totals and patched after the end record, when they
 * are known.
 */
#include "chart/engine/EmfWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "chart/engine/MetaFilePicture.h"
#include "platform/base/AppError.h"
#include "platform/base/FileSaving.h"

// Record layout (all little-endian; every record starts with its type and its size in bytes,
// a multiple of 4):
//
//   EMR_HEADER       bounds (inclusive pixels), frame (0.01 mm), " EMF", version 0x10000,
//                    file size, record count, handle count, description length and offset,
//                    device size in pixels and millimetres, micrometres; then the description
//                    "Morvane\0\0" in UTF-16, padded to 4 bytes
//   object records   each created object takes the lowest free slot of the handle table
//                    (slot 0 is the metafile's own); stock objects are 0x80000000 | number
//   point records    the 16-bit form (type 85, 86, 88, 92) when every point fits in 16 bits
//   EMR_EOF          no palette
//
// Example: a picture with nothing drawn is a 128-byte header, the records of the recorder's
// opening and closing (SETMITERLIMIT, SAVEDC, three SELECTOBJECT, RESTOREDC), then EOF.

namespace {

// The type numbers of the format. Many names match those of DisplayOp, which is a scoped enum, so
// the two sets do not clash.
enum RecordType : uint32_t {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    PolyBezierTo = 5,
    SetPixelV = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetTextAlign = 22,
    SetTextColour = 24,
    MoveToEx = 27,
    SaveDc = 33,
    RestoreDc = 34,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Pie = 47,
    LineTo = 54,
    PolyDraw = 56,
    SetMiterLimit = 58,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    SelectClipPath = 67,
    ExtSelectClipRgn = 75,
    ExtCreateFontIndirectW = 82,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    PolyBezierTo16 = 88,
    PolyDraw16 = 92,
    ExtCreatePen = 95,
    Eof = 14,
};

// Stored with the low byte first, so the space (0x20) leads in the file.
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr int32_t kRegionCopy = 5;
constexpr int32_t kCompatibleGraphics = 1;
constexpr uint32_t kLeftMultiply = 2;  // the new transform applies before the one in force
constexpr int kFaceNameUnits = 32;
constexpr int kLogFontPanoseSize = 320;
const char16_t kDescription[] = u"Morvane\0";  // with the array's own zero: 9 units

// The growing file. Writes go straight into the bytes handed out at the end, so the file is
// never copied; records patch their own sizes.
class Records {
  public:
    explicit Records(size_t expected) { bytes_.resize(qsizetype(std::max<size_t>(expected, 256))); }

    // Starts a record; Finish writes its size.
    void Begin(uint32_t type) {
        // Only one record can be open at a time: a second Begin before Finish would lose the place
        // where the first one's size belongs.
        start_ = used_;
        U32(type);
        U32(0);
        ++count_;
    }
    // Pads before measuring, so the stored size includes the padding; the size field lies 4 bytes
    // into the record, after the type.
    void Finish() {
        Pad();
        const auto size = static_cast<uint32_t>(used_ - start_);
        std::memcpy(bytes_.data() + start_ + 4, &size, 4);
    }
    void Simple(uint32_t type) {
        Begin(type);
        Finish();
    }
    void WithValue(uint32_t type, uint32_t value) {
        Begin(type);
        U32(value);
        Finish();
    }

    // The numeric writers copy the value as it lies in memory, so the little-endian order of the
    // file comes from a little-endian host.
    void U32(uint32_t v) { Put(&v, 4); }
    void I32(int32_t v) { Put(&v, 4); }
    void U16(uint16_t v) { Put(&v, 2); }
    void I16(int16_t v) { Put(&v, 2); }
    void U8(uint8_t v) { Put(&v, 1); }
    void F32(float v) { Put(&v, 4); }
    // The clearing is needed because resize leaves the new bytes of a QByteArray uninitialised.
    void Zeros(size_t n) {
        Reserve(n);
        std::memset(bytes_.data() + used_, 0, n);
        used_ += n;
    }
    // Counts from the start of the file, which serves for records too since each begins on a
    // multiple of 4. At 126 it adds 2 bytes; at 128 the outer remainder turns 4 into 0.
    void Pad() { Zeros((4 - used_ % 4) % 4); }
    void Rect(const RectL& r) {
        const int32_t values[4] = {r.Left, r.Top, r.Right, r.Bottom};
        Put(values, sizeof values);
    }
    void Point(const QPoint& p) {
        const int32_t values[2] = {p.x(), p.y()};
        Put(values, sizeof values);
    }
    // Overwrites bytes already written and neither grows the buffer nor moves the end, so the
    // whole field must lie below used_.
    void PatchU32(size_t at, uint32_t v) { std::memcpy(bytes_.data() + at, &v, 4); }
    void PatchU16(size_t at, uint16_t v) { std::memcpy(bytes_.data() + at, &v, 2); }

    size_t Size() const { return used_; }
    uint32_t Count() const { return count_; }
    // Cuts off the spare room and moves the buffer out. The counters stay as they were, so nothing
    // may be written afterwards.
    QByteArray Take() {
        bytes_.truncate(qsizetype(used_));
        return std::move(bytes_);
    }

  private:
    // At least doubles the buffer, which keeps the total copying proportional to the file size.
    // Growing may move the bytes, so callers take data() only after this call.
    void Reserve(size_t n) {
        if (used_ + n <= size_t(bytes_.size())) return;
        bytes_.resize(qsizetype(std::max(size_t(bytes_.size()) * 2, used_ + n)));
    }
    void Put(const void* data, size_t n) {
        Reserve(n);
        std::memcpy(bytes_.data() + used_, data, n);
        used_ += n;
    }

    QByteArray bytes_;
    // End of the written part; bytes_ is usually longer, and what lies beyond this point has no
    // meaning.
    size_t used_ = 0;
    size_t start_ = 0;
    uint32_t count_ = 0;
};

// Room for the whole file, so that the buffer is seldom grown: a record's fixed part and its
// points (at their larger size), characters with their advances, and the header and objects.
size_t EstimatedSize(const DisplayList& list) {
    // The font record is the largest object record, with 8 + 4 + 320 = 332 bytes, which 340
    // covers.
    size_t size = 512 + list.Objects.size() * 340;
    for (const DisplayItem& item : list.Items) {
        // A character counts 6 bytes, 2 for its code unit and 4 for its advance. The sum only has
        // to be near, as Reserve makes up any shortfall.
        size += 48 + item.Points.size() * 8 + item.Types.size() + size_t(item.Text.size()) * 6;
    }
    return size;
}

// One point outside the range sends the whole record to the 32-bit form: 32767 still fits, 32768
// does not. An empty list counts as fitting.
bool Fits16(const std::vector<QPoint>& points) {
    return std::all_of(points.begin(), points.end(), [](const QPoint& p) {
        return p.x() >= std::numeric_limits<int16_t>::min() &&
               p.x() <= std::numeric_limits<int16_t>::max() &&
               p.y() >= std::numeric_limits<int16_t>::min() &&
               p.y() <= std::numeric_limits<int16_t>::max();
    });
}

// The smallest box around the points, with inclusive edges and without the pen width. For curves
// it takes in the control points, and a Bezier segment never leaves the hull of its own. No points
// give an empty box, with Right below Left.
RectL PointBounds(const std::vector<QPoint>& points) {
    if (points.empty()) return RectL{0, 0, -1, -1};
    RectL box{points[0].x(), points[0].y(), points[0].x(), points[0].y()};
    for (const QPoint& p : points) {
        box.Left = std::min(box.Left, p.x());
        box.Top = std::min(box.Top, p.y());
        box.Right = std::max(box.Right, p.x());
        box.Bottom = std::max(box.Bottom, p.y());
    }
    return box;
}

// Slots of the handle table: created objects take the lowest free one.
class HandleTable {
  public:
    // Returns the slot number, one more than the index because slot 0 is taken. With objects in
    // slots 1 and 2, deleting the first and creating another puts the new one in slot 1.
    uint32_t Add(ObjectId id) {
        auto free = std::find(slots_.begin(), slots_.end(), kFree);
        if (free == slots_.end()) free = slots_.insert(slots_.end(), kFree);
        *free = id;
        return static_cast<uint32_t>(free - slots_.begin()) + 1;
    }
    // A stock id passes through unchanged, since the file uses the same high-bit numbers. An id
    // that is not in the table gives 0.
    uint32_t Find(ObjectId id) const {
        if (IsStockObject(id)) return id;
        const auto found = std::find(slots_.begin(), slots_.end(), id);
        return found == slots_.end() ? 0 : static_cast<uint32_t>(found - slots_.begin()) + 1;
    }
    // Frees the slot but still returns its number, which the delete record has to name.
    uint32_t Remove(ObjectId id) {
        const uint32_t slot = Find(id);
        // Without the stock test, a stock id would be used as an index far outside the table.
        if (slot != 0 && !IsStockObject(id)) slots_[slot - 1] = kFree;
        return slot;
    }
    // Including slot 0, the metafile's own.
    uint16_t Size() const {
        // Freed slots stay in the vector, so this is the largest number of slots ever in use at
        // once, plus one. The limit fits the 16-bit header field.
        return static_cast<uint16_t>(std::min<size_t>(slots_.size() + 1, 0xFFFF));
    }

  private:
    // Has the high bit set, so it cannot equal the id of a created object, and Find returns before
    // searching for it.
    static constexpr ObjectId kFree = 0xFFFFFFFFu;
    std::vector<ObjectId> slots_;
};

// Serves for a single Run, because the buffer is given away at the end. It keeps a reference to
// the picture, which must outlive it.
class Writer {
  public:
    explicit Writer(const MetaFilePicture& picture)
        : picture_(picture), out_(EstimatedSize(picture.List())) {}

    QByteArray Run() {
        WriteHeader();
        for (const DisplayItem& item : picture_.List().Items) WriteItem(item);
        out_.Begin(Eof);
        // The end record is 20 bytes: type, size, a palette count of 0, the offset 16 where
        // entries would start, and the size once more as the last field, so that a reader can find
        // the record from the end of the file.
        out_.U32(0);
        out_.U32(16);
        out_.U32(20);
        out_.Finish();
        // Has to follow the end record, which counts in both the file size and the record count.
        PatchHeader();
        return out_.Take();
    }

  private:
    void WriteHeader() {
        const ReferenceDevice& device = picture_.Device();
        out_.Begin(Header);
        out_.Rect(picture_.Bounds());
        out_.Rect(picture_.Frame());
        out_.U32(kSignature);
        out_.U32(0x10000);
        out_.U32(0);  // file size, patched
        out_.U32(0);  // record count, patched
        out_.U16(0);  // handle count, patched
        out_.U16(0);
        // Counts 16-bit units, both closing zeros included: 9.
        out_.U32(std::size(kDescription));
        // The fixed fields written here add up to 108 bytes, so the description follows directly.
        // Its 18 bytes end at 126, and Finish pads the header to 128. A field added or removed
        // above would shift this offset and those in PatchHeader.
        out_.U32(108);
        out_.U32(0);  // palette entries
        out_.I32(device.HorzRes);
        out_.I32(device.VertRes);
        out_.I32(device.HorzSizeMm);
        out_.I32(device.VertSizeMm);
        out_.U32(0);  // pixel format size
        out_.U32(0);  // pixel format offset
        out_.U32(0);  // OpenGL
        out_.I32(device.HorzSizeMm * 1000);
        out_.I32(device.VertSizeMm * 1000);
        for (char16_t c : kDescription) out_.U16(c);
        out_.Finish();
    }

    void PatchHeader() {
        // The offsets follow from the order in WriteHeader: 8 bytes of type and size, two
        // rectangles of 16, then signature and version make 48. The record count comes 4 bytes
        // later and the handle count 4 after that.
        out_.PatchU32(48, static_cast<uint32_t>(out_.Size()));
        out_.PatchU32(52, out_.Count());
        out_.PatchU16(56, handles_.Size());
    }

    // Each operation produces exactly one record, so the record count is the number of items plus
    // the header and the end record. An item with fewer points than its fixed fields need throws
    // from at().
    void WriteItem(const DisplayItem& item) {
        switch (item.Op) {
            case DisplayOp::SaveDc:
                return out_.Simple(SaveDc);
            case DisplayOp::RestoreDc:
                // The relative level is signed; -1 becomes 0xFFFFFFFF, the same 32 bits.
                return out_.WithValue(RestoreDc, uint32_t(item.Value));
            case DisplayOp::SetMiterLimit:
                return out_.WithValue(SetMiterLimit, uint32_t(item.Value));
            case DisplayOp::SetMapMode:
                return out_.WithValue(SetMapMode, uint32_t(item.Value));
            case DisplayOp::SetTextAlign:
                return out_.WithValue(SetTextAlign, uint32_t(item.Value));
            case DisplayOp::SetTextColour:
                return out_.WithValue(SetTextColour, uint32_t(item.Value));
            case DisplayOp::SetBkMode:
                return out_.WithValue(SetBkMode, uint32_t(item.Value));
            case DisplayOp::ModifyWorldTransform:
                out_.Begin(ModifyWorldTransform);
                for (float f : item.Transform) out_.F32(f);
                out_.U32(kLeftMultiply);
                return out_.Finish();
            case DisplayOp::CreateObject:
                return WriteObject(static_cast<ObjectId>(item.Value));
            case DisplayOp::SelectObject:
                // The file knows slots, not ids, so the lookup has to happen at this point of the
                // sequence: a slot may stand for another object later on.
                return out_.WithValue(SelectObject,
                                      handles_.Find(static_cast<ObjectId>(item.Value)));
            case DisplayOp::DeleteObject:
                return out_.WithValue(DeleteObject,
                                      handles_.Remove(static_cast<ObjectId>(item.Value)));
            case DisplayOp::MoveTo:
                return WritePoint(MoveToEx, item.Points.at(0));
            case DisplayOp::LineTo:
                return WritePoint(LineTo, item.Points.at(0));
            case DisplayOp::Ellipse:
                out_.Begin(Ellipse);
                // A braced list is evaluated from left to right, so at() has checked each index
                // before [] uses it again.
                out_.Rect(RectL{item.Points.at(0).x(), item.Points[0].y(), item.Points.at(1).x(),
                                item.Points[1].y()});
                return out_.Finish();
            case DisplayOp::Pie:
                out_.Begin(Pie);
                out_.Rect(RectL{item.Points.at(0).x(), item.Points[0].y(), item.Points.at(1).x(),
                                item.Points[1].y()});
                out_.Point(item.Points.at(2));
                out_.Point(item.Points.at(3));
                return out_.Finish();
            case DisplayOp::SetPixel:
                out_.Begin(SetPixelV);
                out_.Point(item.Points.at(0));
                out_.U32(uint32_t(item.Value));
                return out_.Finish();
            case DisplayOp::Polygon:
                return WritePoints(Polygon, Polygon16, item);
            case DisplayOp::PolyBezier:
                return WritePoints(PolyBezier, PolyBezier16, item);
            case DisplayOp::PolyBezierTo:
                return WritePoints(PolyBezierTo, PolyBezierTo16, item);
            case DisplayOp::PolyDraw:
                return WritePolyDraw(item);
            case DisplayOp::BeginPath:
                return out_.Simple(BeginPath);
            case DisplayOp::EndPath:
                return out_.Simple(EndPath);
            case DisplayOp::CloseFigure:
                return out_.Simple(CloseFigure);
            case DisplayOp::StrokePath:
            case DisplayOp::StrokeAndFillPath:
                // Both records consist of a bounding rectangle alone. The path's points went out
                // in earlier records, so the box comes from the item and not from PointBounds.
                out_.Begin(item.Op == DisplayOp::StrokePath ? StrokePath : StrokeAndFillPath);
                out_.Rect(item.Bounds);
                return out_.Finish();
            case DisplayOp::SelectClipPath:
                return out_.WithValue(SelectClipPath, uint32_t(item.Value));
            case DisplayOp::SelectClipRect:
                return WriteClipRect(item);
            case DisplayOp::ClearClip:
                out_.Begin(ExtSelectClipRgn);
                // A region size of 0 together with the copy mode removes the clip region.
                out_.U32(0);
                out_.U32(kRegionCopy);
                return out_.Finish();
            case DisplayOp::TextOut:
                return WriteText(item);
        }
    }

    void WritePoint(uint32_t type, const QPoint& p) {
        out_.Begin(type);
        out_.Point(p);
        out_.Finish();
    }

    // The two forms differ only in the record type and the width of the coordinates. A triangle
    // takes 8 + 16 + 4 + 12 = 40 bytes in the 16-bit form and 52 in the other.
    void WritePoints(uint32_t type32, uint32_t type16, const DisplayItem& item) {
        const bool small = Fits16(item.Points);
        out_.Begin(small ? type16 : type32);
        out_.Rect(PointBounds(item.Points));
        out_.U32(static_cast<uint32_t>(item.Points.size()));
        WritePointArray(item.Points, small);
        out_.Finish();
    }

    // The casts lose nothing as long as small comes from Fits16 for these same points.
    void WritePointArray(const std::vector<QPoint>& points, bool small) {
        for (const QPoint& p : points) {
            if (small) {
                out_.I16(static_cast<int16_t>(p.x()));
                out_.I16(static_cast<int16_t>(p.y()));
            } else {
                out_.Point(p);
            }
        }
    }

    // Laid out like the other point records, with one type byte per point after the coordinates.
    // Five small points give 8 + 16 + 4 + 20 + 5 = 53 bytes, padded to 56.
    void WritePolyDraw(const DisplayItem& item) {
        const bool small = Fits16(item.Points);
        out_.Begin(small ? PolyDraw16 : PolyDraw);
        out_.Rect(PointBounds(item.Points));
        out_.U32(static_cast<uint32_t>(item.Points.size()));
        WritePointArray(item.Points, small);
        // A point without a recorded type is written as a line, so there are as many type bytes as
        // the count field promises.
        for (size_t i = 0; i < item.Points.size(); ++i)
            out_.U8(i < item.Types.size() ? item.Types[i] : PathPoint::LineTo);
        out_.Finish();
    }

    void WriteClipRect(const DisplayItem& item) {
        const QPoint& a = item.Points.at(0);
        const QPoint& b = item.Points.at(1);
        const RectL region{a.x(), a.y(), b.x(), b.y()};
        out_.Begin(ExtSelectClipRgn);
        // Size of the region data: its 32-byte header and one rectangle of 16 bytes.
        out_.U32(32 + 16);
        out_.U32(kRegionCopy);
        out_.U32(32);  // region header size
        out_.U32(1);   // rectangles
        out_.U32(1);   // one of them
        out_.U32(16);  // bytes of rectangles
        // Written twice: first as the bounds that close the region header, then as the region's
        // only rectangle. The corners pass unchanged, since region rectangles also exclude their
        // right and bottom edges.
        out_.Rect(region);
        out_.Rect(region);
        out_.Finish();
    }

    void WriteObject(ObjectId id) {
        // Fetched before a slot is taken, so an id outside Objects throws and leaves the handle
        // table as it was.
        const GdiObject& object = picture_.List().Objects.at(id);
        const uint32_t slot = handles_.Add(id);
        if (const auto* pen = std::get_if<GdiPen>(&object)) {
            out_.Begin(ExtCreatePen);
            out_.U32(slot);
            out_.Zeros(16);  // no brush bitmap
            out_.U32(pen->Style);
            out_.U32(static_cast<uint32_t>(pen->Width));
            out_.U32(0);  // solid brush
            out_.U32(static_cast<uint32_t>(pen->Colour));
            out_.U32(0);
            out_.U32(0);  // no style entries
        } else if (const auto* brush = std::get_if<GdiBrush>(&object)) {
            out_.Begin(CreateBrushIndirect);
            out_.U32(slot);
            out_.U32(brush->Style);
            out_.U32(static_cast<uint32_t>(brush->Colour));
            out_.U32(static_cast<uint32_t>(brush->Hatch));
        } else {
            // WriteFont begins and finishes its own record, hence the return past the shared
            // Finish below.
            WriteFont(slot, std::get<GdiFont>(object));
            return;
        }
        out_.Finish();
    }

    // The font in the record's LogFontPanose form; the face name takes at most 32 units and
    // never ends inside a surrogate pair.
    void WriteFont(uint32_t slot, const GdiFont& font) {
        out_.Begin(ExtCreateFontIndirectW);
        out_.U32(slot);
        // The fixed size of the font structure counts from here, after the slot number.
        const size_t start = out_.Size();
        out_.I32(font.Height);
        out_.I32(font.Width);
        out_.I32(font.Escapement);
        out_.I32(font.Orientation);
        out_.I32(font.Weight);
        // The order is that of the format's eight single-byte fields; being bytes, they would not
        // show a swap by a wrong size.
        for (uint8_t b : {font.Italic, font.Underline, font.StrikeOut, font.CharSet,
                          font.OutPrecision, font.ClipPrecision, font.Quality, font.PitchAndFamily})
            out_.U8(b);
        qsizetype units = std::min<qsizetype>(font.FaceName.size(), kFaceNameUnits);
        // If the last unit that fits is the first half of a pair, it is dropped and 31 units are
        // written. A name that fills all 32 has no closing zero.
        if (units == kFaceNameUnits && font.FaceName[units - 1].isHighSurrogate()) --units;
        for (qsizetype i = 0; i < units; ++i) out_.U16(font.FaceName[i].unicode());
        out_.Zeros(size_t(kFaceNameUnits - units) * 2);
        // Clears the remaining fields of the structure: 20 bytes of numbers, 8 single bytes and 64
        // of name make 92, which leaves 228.
        out_.Zeros(kLogFontPanoseSize - (out_.Size() - start));
        out_.Finish();
    }

    void WriteText(const DisplayItem& item) {
        const auto chars = static_cast<uint32_t>(item.Text.size());
        // Size of the fields before the characters: 8 for type and size, 16 for the bounds, 12 for
        // mode and scales, 8 for the point, 12 for count, offset and options, 16 for the rectangle
        // and 4 for the advance offset.
        const uint32_t stringOffset = 76;
        // The characters are rounded up to a multiple of 4: five take 10 bytes, so the advances
        // start at 76 + 12 = 88. The Pad call after the characters has to arrive at the same
        // place.
        const uint32_t dxOffset = stringOffset + ((chars * 2 + 3) / 4) * 4;
        // Hundredths of a millimetre per pixel, which the compatible graphics mode needs as scale:
        // 320 * 100 / 1280 = 25 for the reference device.
        const double perUnitX = picture_.Device().HorzSizeMm * 100.0 / picture_.Device().HorzRes;
        const double perUnitY = picture_.Device().VertSizeMm * 100.0 / picture_.Device().VertRes;
        out_.Begin(ExtTextOutW);
        out_.Rect(item.Bounds);
        out_.U32(kCompatibleGraphics);
        out_.F32(static_cast<float>(perUnitX));
        out_.F32(static_cast<float>(perUnitY));
        out_.Point(item.Points.at(0));
        out_.U32(chars);
        out_.U32(stringOffset);
        out_.U32(0);  // no clipping, no opaque rectangle
        // An empty rectangle, as the options above make no use of one.
        out_.Rect(RectL{0, 0, -1, -1});
        out_.U32(dxOffset);
        for (QChar c : item.Text) out_.U16(c.unicode());
        out_.Pad();
        // One advance per character, with 0 where none was recorded, so the array has the length
        // the character count implies.
        for (uint32_t i = 0; i < chars; ++i) out_.I32(i < item.Dx.size() ? item.Dx[i] : 0);
        out_.Finish();
    }

    const MetaFilePicture& picture_;
    Records out_;
    HandleTable handles_;
};

}  // namespace

namespace EmfWriter {

// Each call uses a new Writer, so slots and counts start afresh and the picture is only read.
QByteArray ToBytes(const MetaFilePicture& picture) {
    return Writer(picture).Run();
}

void WriteFile(const MetaFilePicture& picture, const QString& path) {
    // The whole file is built in memory first, so an exception during the conversion comes before
    // the path is touched.
    const QByteArray bytes = ToBytes(picture);
    // A returned text means the save failed; it goes into the error message together with the
    // path.
    if (const std::optional<QString> reason = General::TrySaveFileBytes(path, bytes)) {
        throw AppError(RuntimeError::kPathFileAccess,
                       QStringLiteral("Cannot write the metafile %1: %2").arg(path, *reason),
                       QStringLiteral("MetaFile"));
    }
}

}  // namespace EmfWriter
