#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

// What a MetaFile records: the drawing operations in order, each with the pen, brush and font
// in force, the object creation, selection and deletion events, and the objects themselves. It
// is the one source of a picture: the EMF writer and the player both read it.
//
// Coordinates are drawing units (pixels of the reference device, x right, y down). Colours are
// colour references (red in the low byte); -1 has already been turned into black (0) in every
// object and colour stored here.

// A rectangle with inclusive edges, as the metafile format stores it.
struct RectL {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const RectL&) const = default;
};

// The reference device against which every picture records: a 96-dpi screen of 1280 x 960
// pixels that reports 320 x 240 millimetres, so a quarter of a millimetre per pixel.
struct ReferenceDevice {
    int32_t HorzSizeMm = 320;
    int32_t VertSizeMm = 240;
    int32_t HorzRes = 1280;
    int32_t VertRes = 960;
    int32_t LogPixelsY = 96;
};
inline constexpr ReferenceDevice kReferenceDevice{};

// Object references. Stock objects carry the high bit, as in the metafile format; any other
// value indexes DisplayList::Objects.
using ObjectId = uint32_t;
inline constexpr ObjectId kStockFlag = 0x80000000u;
namespace StockObject {
inline constexpr ObjectId WhiteBrush = kStockFlag | 0;
inline constexpr ObjectId BlackBrush = kStockFlag | 4;
inline constexpr ObjectId NullBrush = kStockFlag | 5;
inline constexpr ObjectId WhitePen = kStockFlag | 6;
inline constexpr ObjectId BlackPen = kStockFlag | 7;
inline constexpr ObjectId NullPen = kStockFlag | 8;
inline constexpr ObjectId SystemFont = kStockFlag | 13;
}  // namespace StockObject
inline bool IsStockObject(ObjectId id) {
    return (id & kStockFlag) != 0;
}

// Pen style bits of the format.
namespace PenBits {
inline constexpr uint32_t Null = 5;
inline constexpr uint32_t EndCapRound = 0x000;
inline constexpr uint32_t EndCapSquare = 0x100;
inline constexpr uint32_t EndCapFlat = 0x200;
inline constexpr uint32_t EndCapMask = 0xF00;
inline constexpr uint32_t JoinMiter = 0x2000;
inline constexpr uint32_t Geometric = 0x10000;
}  // namespace PenBits

// Brush styles of the format.
namespace BrushBits {
inline constexpr uint32_t Solid = 0;
inline constexpr uint32_t Null = 1;
inline constexpr uint32_t Hatched = 2;
}  // namespace BrushBits

struct GdiPen {
    uint32_t Style = PenBits::Null;  // style bits; 5 alone is the null pen
    int32_t Width = 0;               // 0: a one-pixel (cosmetic) pen
    int32_t Colour = 0;
    bool operator==(const GdiPen&) const = default;
};

struct GdiBrush {
    uint32_t Style = BrushBits::Solid;
    int32_t Colour = 0;
    int32_t Hatch = 0;
    bool operator==(const GdiBrush&) const = default;
};

struct GdiFont {
    int32_t Height = 0;  // < 0: character height; > 0: cell height; 0: the default size
    int32_t Width = 0;
    int32_t Escapement = 0;   // tenths of a degree, anticlockwise
    int32_t Orientation = 0;  // tenths of a degree, anticlockwise
    int32_t Weight = 0;       // 0 the default, 400 normal, 700 bold
    uint8_t Italic = 0;
    uint8_t Underline = 0;
    uint8_t StrikeOut = 0;
    uint8_t CharSet = 1;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    uint8_t PitchAndFamily = 0;
    QString FaceName;  // kept whole; the file's face-name field takes the first 32 units
    bool operator==(const GdiFont&) const = default;
};

using GdiObject = std::variant<GdiPen, GdiBrush, GdiFont>;

// The pen, brush and font of each stock object the recorder selects.
GdiPen StockPen(ObjectId id);
GdiBrush StockBrush(ObjectId id);
GdiFont StockFont(ObjectId id);

// Point types of a path (PolyDraw), as the format gives them.
namespace PathPoint {
inline constexpr uint8_t CloseFigure = 0x01;
inline constexpr uint8_t LineTo = 0x02;
inline constexpr uint8_t BezierTo = 0x04;
inline constexpr uint8_t MoveTo = 0x06;
}  // namespace PathPoint

enum class DisplayOp : uint8_t {
    SaveDc,
    RestoreDc,             // Value: relative level (-1)
    SetMiterLimit,         // Value: the limit
    SetMapMode,            // Value: the mapping-mode code
    SetTextAlign,          // Value: the alignment flags
    SetTextColour,         // Value: the colour
    SetBkMode,             // Value: 1 transparent, 2 opaque
    ModifyWorldTransform,  // Transform, applied before the transform in force
    CreateObject,          // Value: the new object's id
    SelectObject,          // Value: the id selected
    DeleteObject,          // Value: the id deleted
    MoveTo,                // Points[0]
    LineTo,                // Points[0]
    Ellipse,               // Points[0] top left, Points[1] bottom right of the box
    Pie,                   // Points: box top left, box bottom right, start point, end point
    SetPixel,              // Points[0], Value: the colour
    Polygon,               // Points
    PolyBezier,            // Points: start, then three per segment
    PolyBezierTo,          // Points: three per segment
    PolyDraw,              // Points and Types
    BeginPath,
    EndPath,
    CloseFigure,
    StrokePath,
    StrokeAndFillPath,
    SelectClipPath,  // Value: the region mode (5 copy)
    SelectClipRect,  // Points[0], Points[1]: region corners (right and bottom excluded)
    ClearClip,       // no clip region
    TextOut,         // Points[0] reference point, Text, Dx, Extent, Ascent
};

struct DisplayItem {
    DisplayOp Op = DisplayOp::SaveDc;
    // The objects selected when the item was recorded.
    ObjectId Pen = StockObject::BlackPen;
    ObjectId Brush = StockObject::WhiteBrush;
    ObjectId Font = StockObject::SystemFont;
    int32_t Value = 0;
    std::vector<QPoint> Points;
    std::vector<uint8_t> Types;
    // Text: the characters, each character's advance, and the measured extent and ascent.
    QString Text;
    std::vector<int32_t> Dx;
    int32_t TextWidth = 0;
    int32_t TextHeight = 0;
    int32_t Ascent = 0;
    // ModifyWorldTransform: m11, m12, m21, m22, dx, dy.
    std::array<float, 6> Transform{1, 0, 0, 1, 0, 0};
    // Where a drawing item leaves ink, inclusive; Right < Left when it leaves none.
    RectL Bounds{0, 0, -1, -1};
};

struct DisplayList {
    std::vector<DisplayItem> Items;
    std::vector<GdiObject> Objects;

    const GdiPen& PenOf(ObjectId id) const;
    const GdiBrush& BrushOf(ObjectId id) const;
    const GdiFont& FontOf(ObjectId id) const;
};
