/*
 * Resolves the object ids of a display list to pens, brushes and fonts. Ids of created objects
 * index Objects, while stock ids, and ids that do not fit, end at the fixed descriptions here.
 */
#include "chart/engine/DisplayList.h"

namespace {

// Stock pens are one pixel wide whatever the scale (cosmetic); the system font is a bold
// 16-pixel face.
const GdiPen kWhitePen{0, 0, 0xFFFFFF};
const GdiPen kBlackPen{0, 0, 0};
const GdiPen kNullPen{PenBits::Null, 0, 0};
const GdiBrush kWhiteBrush{BrushBits::Solid, 0xFFFFFF, 0};
const GdiBrush kBlackBrush{BrushBits::Solid, 0, 0};
const GdiBrush kNullBrush{BrushBits::Null, 0, 0};

const GdiFont& SystemFontDescription() {
    // Built on first use and kept for the whole run, so FontOf can return a reference to it.
    static const GdiFont font = [] {
        GdiFont f;
        f.Height = 16;
        f.Weight = 700;
        f.FaceName = QStringLiteral("System");
        return f;
    }();
    return font;
}

// Gives null for a stock id, an index past the end or an object of another kind; the callers then
// take their stock fallback.
template <typename T>
const T* ObjectAt(const std::vector<GdiObject>& objects, ObjectId id) {
    if (IsStockObject(id) || id >= objects.size()) return nullptr;
    return std::get_if<T>(&objects[id]);
}

}  // namespace

GdiPen StockPen(ObjectId id) {
    if (id == StockObject::WhitePen) return kWhitePen;
    if (id == StockObject::NullPen) return kNullPen;
    return kBlackPen;
}

GdiBrush StockBrush(ObjectId id) {
    if (id == StockObject::BlackBrush) return kBlackBrush;
    if (id == StockObject::NullBrush) return kNullBrush;
    return kWhiteBrush;
}

GdiFont StockFont(ObjectId) {
    return SystemFontDescription();
}

// A reference to a created pen points into Objects and lasts only until that vector reallocates.
// An unknown id gives the black pen.
const GdiPen& DisplayList::PenOf(ObjectId id) const {
    if (const GdiPen* pen = ObjectAt<GdiPen>(Objects, id)) return *pen;
    if (id == StockObject::WhitePen) return kWhitePen;
    if (id == StockObject::NullPen) return kNullPen;
    return kBlackPen;
}

const GdiBrush& DisplayList::BrushOf(ObjectId id) const {
    if (const GdiBrush* brush = ObjectAt<GdiBrush>(Objects, id)) return *brush;
    if (id == StockObject::BlackBrush) return kBlackBrush;
    if (id == StockObject::NullBrush) return kNullBrush;
    return kWhiteBrush;
}

const GdiFont& DisplayList::FontOf(ObjectId id) const {
    if (const GdiFont* font = ObjectAt<GdiFont>(Objects, id)) return *font;
    return SystemFontDescription();
}
