/*
 * Turns recorded fonts into Qt fonts and measures text with them. A measurement looks its font up
 * in a cache; on a miss QtFontFor builds the Qt font, probing the face's own metrics when the
 * recorded height is a cell height. Default measuring and callers of QtFontFor share this
 * conversion, so both work with the same face and pixel size. Current hands out the metrics a
 * scope has put in force, or a shared default when there are none.
 */
#include "chart/engine/TextMetrics.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "platform/text/SharedFunctions.h"

namespace {

// Cell height GDI gives a font of height 0 (its default size).
constexpr int32_t kDefaultCellHeight = 16;
constexpr int kLargestPixelSize = 10000;

QString FamilyFor(const QString& face) {
    if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        face.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 || face.isEmpty())
        return QStringLiteral("Liberation Sans");
    return face;
}

QFont BaseFont(const GdiFont& font) {
    QFont qfont(FamilyFor(font.FaceName));
    qfont.setStyleStrategy(QFont::PreferOutline);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    qfont.setKerning(false);
    // A weight of zero or less counts as 400, and larger ones are cut to 1000, the top of Qt's
    // range.
    qfont.setWeight(
        static_cast<QFont::Weight>(font.Weight <= 0 ? 400 : std::min(font.Weight, 1000)));
    qfont.setItalic(font.Italic != 0);
    qfont.setUnderline(font.Underline != 0);
    qfont.setStrikeOut(font.StrikeOut != 0);
    return qfont;
}

// The pixel size (em height) that gives a font the recorded height: a negative height is the
// character height itself, a positive one the cell height (ascent plus descent).
int PixelSizeFor(const QFont& base, int32_t height) {
    // Widened to 64 bits first, because negating the lowest int32_t would overflow.
    if (height < 0)
        return static_cast<int>(std::clamp<int64_t>(-int64_t(height), 1, kLargestPixelSize));
    const int32_t cell = height == 0 ? kDefaultCellHeight : height;
    QFont probe(base);
    // Probing at 100 pixels gives the cell height per em: if ascent plus descent come to 115
    // there, a height of 23 gives 23 / 1.15 = 20 pixels.
    probe.setPixelSize(100);
    const QFontMetricsF metrics(probe);
    const double perEm = (metrics.ascent() + metrics.descent()) / 100.0;
    const double size = perEm > 0 ? cell / perEm : cell;
    return std::clamp(General::NearestInt(size), 1, kLargestPixelSize);
}

using FontKey = std::tuple<int32_t, int32_t, int32_t, uint8_t, uint8_t, uint8_t, QString>;

FontKey KeyOf(const GdiFont& f) {
    return {f.Height, f.Width, f.Weight, f.Italic, f.Underline, f.StrikeOut, f.FaceName};
}

// Measures with Qt's font metrics at the reference device's pixel sizes. Each character's
// advance is rounded to a whole unit, and a text's width is the sum of its advances, so that
// the Dx array of a text and its measured width always agree.
class QtTextMetrics : public TextMetrics {
  public:
    TextExtent Measure(const GdiFont& font, const QString& text) const override {
        Entry& entry = EntryFor(font);
        TextExtent extent;
        extent.Height = entry.Height;
        extent.Ascent = entry.Ascent;
        extent.Advances.resize(text.size(), 0);
        int64_t width = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            int32_t advance = 0;
            // A surrogate pair is measured as one character: its first unit gets the whole advance
            // and the second keeps the 0 from resize. An unpaired surrogate falls through and is
            // measured alone.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                advance = General::NearestInt(entry.Metrics.horizontalAdvance(text.mid(i, 2)));
                extent.Advances[i] = advance;
                width += advance;
                ++i;
                continue;
            }
            if (c.unicode() < entry.Latin.size()) {
                int32_t& cached = entry.Latin[c.unicode()];
                if (cached < 0) cached = General::NearestInt(entry.Metrics.horizontalAdvance(c));
                advance = cached;
            } else {
                advance = General::NearestInt(entry.Metrics.horizontalAdvance(c));
            }
            extent.Advances[i] = advance;
            width += advance;
        }
        // The sum is kept in 64 bits and capped here, so a very long text cannot wrap to a
        // negative width.
        extent.Width = static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
        return extent;
    }

  private:
    struct Entry {
        explicit Entry(const QFont& font) : Metrics(font) {
            // -1 marks a character not measured yet; Measure fills each slot on first use, since 0
            // can be a real advance.
            Latin.fill(-1);
            Ascent = General::NearestInt(Metrics.ascent());
            Height = Ascent + General::NearestInt(Metrics.descent());
        }
        QFontMetricsF Metrics;
        std::array<int32_t, 256> Latin;
        int32_t Ascent = 0;
        int32_t Height = 0;
    };

    // The returned reference stays valid as more fonts are added, because inserting into a
    // std::map does not move its entries.
    Entry& EntryFor(const GdiFont& font) const {
        const FontKey key = KeyOf(font);
        auto found = cache_.find(key);
        if (found == cache_.end()) found = cache_.emplace(key, Entry(QtFontFor(font))).first;
        return found->second;
    }

    mutable std::map<FontKey, Entry> cache_;
};

const TextMetrics& DefaultMetrics() {
    static const QtTextMetrics metrics;
    return metrics;
}

const TextMetrics* currentMetrics = nullptr;

}  // namespace

const TextMetrics& TextMetrics::Current() {
    return currentMetrics ? *currentMetrics : DefaultMetrics();
}

// Scopes must end in the reverse order of their creation, since each restores the pointer it
// found. A null argument puts the default metrics in force.
ScopedTextMetrics::ScopedTextMetrics(std::unique_ptr<TextMetrics> metrics)
    : metrics_(std::move(metrics)), previous_(currentMetrics) {
    currentMetrics = metrics_.get();
}

ScopedTextMetrics::~ScopedTextMetrics() {
    currentMetrics = previous_;
}

QFont QtFontFor(const GdiFont& font) {
    QFont qfont = BaseFont(font);
    qfont.setPixelSize(PixelSizeFor(qfont, font.Height));
    return qfont;
}
