/*
 * Checks how recorded fonts become Qt fonts, how text is measured with them, and how a test can
 * swap the measuring object. Measuring goes through the shared TextMetrics::Current(), which
 * ScopedTextMetrics replaces for the length of a block. The replacement therefore has to end with
 * its scope, or later tests would measure with the fixed values.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "chart/engine/FixedTextMetrics.h"
#include "chart/engine/TextMetrics.h"

namespace {

GdiFont Font(const QString& face, int32_t height, int32_t weight = 400) {
    GdiFont font;
    font.FaceName = face;
    font.Height = height;
    font.Weight = weight;
    return font;
}

}  // namespace

TEST(TextMetrics, RecordedFontsMapToQtFontsAtReferencePixelSizes) {
    struct Row {
        const char* name;
        GdiFont font;
        QString family;
        // Zero means that no exact size is expected, only one above 8. Qt reports -1 for a font
        // sized in points, so that check also requires a size set in pixels.
        int pixelSize;
        bool bold;
    };
    const Row rows[] = {
        {"Arial is served by Liberation Sans", Font("Arial", -19), "Liberation Sans", 19, false},
        {"letter case of the face is ignored", Font("ARIAL", -16, 700), "Liberation Sans", 16,
         true},
        {"other faces are asked for by name", Font("DejaVu Serif", -12), "DejaVu Serif", 12, false},
        {"the stock system font", StockFont(StockObject::SystemFont), "Liberation Sans", 0, true},
        {"a zero-height font still has a size", Font("Arial", 0), "Liberation Sans", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QFont font = QtFontFor(row.font);
        EXPECT_EQ(row.family, font.family());
        if (row.pixelSize > 0)
            EXPECT_EQ(row.pixelSize, font.pixelSize());
        else
            EXPECT_GT(font.pixelSize(), 8);
        EXPECT_EQ(row.bold, font.bold());
    }
}

TEST(TextMetrics, WidthIsTheSumOfTheAdvancesItReports) {
    const TextExtent extent = TextMetrics::Current().Measure(Font("Arial", -19), "Hello, world");
    ASSERT_EQ(12u, extent.Advances.size());
    EXPECT_EQ(std::accumulate(extent.Advances.begin(), extent.Advances.end(), 0), extent.Width);
    EXPECT_GT(extent.Width, 0);
    EXPECT_GT(extent.Height, extent.Ascent);
    EXPECT_GT(extent.Ascent, 0);
    // A character outside the BMP has its advance on the first of its two units.
    const TextExtent pair =
        TextMetrics::Current().Measure(Font("Arial", -19), QString::fromUtf8("a\xF0\x9F\x98\x80"));
    // Advances are counted per UTF-16 unit: one for the letter and two for the surrogate pair. The
    // zero on the second half keeps the sum equal to the width.
    ASSERT_EQ(3u, pair.Advances.size());
    EXPECT_EQ(0, pair.Advances[2]);
}

TEST(TextMetrics, InjectedMetricsHoldForTheirScopeOnly) {
    // Compared by address after the block, to show that the same object is back and not an equal
    // one.
    const TextMetrics* before = &TextMetrics::Current();
    {
        ScopedTextMetrics fixed(std::make_unique<FixedTextMetrics>(9, 21, 17));
        const TextExtent extent = TextMetrics::Current().Measure(Font("Arial", -19), "abcd");
        // Four characters at 9 units each; the other two constructor arguments come back unchanged
        // as height and ascent.
        EXPECT_EQ(36, extent.Width);
        EXPECT_EQ(21, extent.Height);
        EXPECT_EQ(17, extent.Ascent);
        EXPECT_EQ((std::vector<int32_t>(4, 9)), extent.Advances);
    }
    EXPECT_EQ(before, &TextMetrics::Current());
}
