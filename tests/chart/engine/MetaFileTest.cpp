/*
 * Checks what a MetaFile records by reading the display list of the finished picture instead of
 * drawing it. Most tests go through Record, which opens a recording, hands it to a drawing lambda,
 * closes it and returns the picture; ItemsOf then picks out the items of one kind, and object ids
 * in those items are looked up in the picture's list. The other tests drive OpenMF and CloseMF
 * themselves, because they check what passes from one recording to the next, what happens outside
 * a recording, or a recording that only measures. Text tests install fixed metrics, so that
 * positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "chart/engine/FixedTextMetrics.h"
#include "chart/engine/MetaFile.h"
#include "chart/engine/MetaFileTestSupport.h"
#include "platform/base/AppError.h"

using MetaFileTesting::ItemsOf;
using MetaFileTesting::Points;

namespace {

// Records one picture with fixed text metrics: every character `advance` units wide, 20 high.
template <typename Draw>
MetaFileHandle Record(Draw draw, int32_t advance = 10, int32_t width = 400, int32_t height = 400) {
    // The metrics must stay installed while draw runs, since text is measured as it is recorded.
    // The returned handle keeps the picture alive after mf is gone.
    ScopedTextMetrics metrics(std::make_unique<FixedTextMetrics>(advance, 20, 16));
    MetaFile mf;
    mf.SetWidth(width);
    mf.SetHeight(height);
    mf.OpenMF(0);
    draw(mf);
    mf.CloseMF();
    return mf.hMF();
}

// The points of the path each StrokeAndFillPath of a picture fills.
std::vector<std::vector<QPoint>> FilledPolygons(const MetaFilePicture& picture) {
    std::vector<std::vector<QPoint>> polygons;
    for (const DisplayItem& item : ItemsOf(picture, DisplayOp::Polygon))
        polygons.push_back(item.Points);
    return polygons;
}

}  // namespace

TEST(MetaFile, NewObjectHasDefaultFrameAndNoPicture) {
    MetaFile mf;
    EXPECT_EQ(0, mf.Top());
    EXPECT_EQ(0, mf.Left());
    EXPECT_EQ(400, mf.Width());
    EXPECT_EQ(400, mf.Height());
    EXPECT_EQ(nullptr, mf.hMF());
    EXPECT_EQ(0, mf.hDC());
}

TEST(MetaFile, FrameIsInHundredthsOfAMillimetreOfTheReferenceDevice) {
    struct Row {
        const char* name;
        int32_t left, top, width, height;
        RectL frame;
    };
    // One unit is 25 hundredths of a millimetre, so the offset frame runs from 10 * 25 = 250 to
    // (10 + 100) * 25 = 2750. In the last row even left + width exceeds 32 bits, so the sum must
    // not wrap before it is scaled and clamped.
    const Row rows[] = {
        {"graph size", 0, 0, 400, 420, {0, 0, 10000, 10500}},
        {"default size", 0, 0, 400, 400, {0, 0, 10000, 10000}},
        {"offset frame", 10, 20, 100, 40, {250, 500, 2750, 1500}},
        {"edge beyond 32 bits saturates", INT32_MAX - 10, 0, 100, 1, {INT32_MAX, 0, INT32_MAX, 25}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MetaFile mf;
        mf.SetLeft(row.left);
        mf.SetTop(row.top);
        mf.SetWidth(row.width);
        mf.SetHeight(row.height);
        mf.OpenMF(0);
        EXPECT_NE(0, mf.hDC());
        mf.CloseMF();
        ASSERT_NE(nullptr, mf.hMF());
        EXPECT_EQ(row.frame, mf.hMF()->Frame());
        EXPECT_EQ(0, mf.hDC());
    }
}

TEST(MetaFile, RecordingsReplaceAndReleaseTheirPictures) {
    MetaFile mf;
    mf.OpenMF(0);
    mf.CloseMF();
    // Keeping this handle means the first picture's storage cannot be reused, so comparing it with
    // the second one is meaningful.
    const MetaFileHandle first = mf.hMF();
    mf.SetWidth(200);
    mf.OpenMF(0);
    // Opening drops the previous picture at once, not when the new one is finished.
    EXPECT_EQ(nullptr, mf.hMF());
    mf.CloseMF();
    const MetaFileHandle second = mf.hMF();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    // The width set between the recordings takes effect: 200 * 25 = 5000.
    EXPECT_EQ(5000, second->Frame().Right);

    mf.ReleaseMetaFile();
    EXPECT_EQ(nullptr, mf.hMF());
    {
        MetaFile other;
        other.OpenMF(0);
        other.LineMF(0, 0, 5, 5);
        other.CloseMF();
        const MetaFileHandle handed = other.hMF();
        other.ReleaseMetaFile();
        // The MetaFile is destroyed here; the handed-over picture lives on.
        EXPECT_EQ(1u, ItemsOf(*handed, DisplayOp::LineTo).size());
    }
}

// A new recording may reuse the storage of the last picture, but only when nobody else holds
// it: a held picture keeps its items, and reused storage records the same items as fresh.
TEST(MetaFile, ReRecordingLeavesHeldPicturesAlone) {
    const auto drawLines = [](MetaFile& mf, int32_t count) {
        mf.OpenMF(0);
        for (int32_t k = 0; k < count; ++k) mf.LineMF(k, 0, k, 10);
        mf.CloseMF();
    };
    MetaFile mf;
    drawLines(mf, 30);
    const MetaFileHandle held = mf.hMF();
    // A copy taken before the next recording, to compare the held picture with.
    const std::vector<DisplayItem> heldItems = held->List().Items;
    drawLines(mf, 5);
    EXPECT_EQ(30u, ItemsOf(*held, DisplayOp::LineTo).size());
    EXPECT_EQ(heldItems.size(), held->List().Items.size());

    // Only the size is taken here. A handle kept at this point would count as another holder and
    // prevent the reuse this part is about.
    const size_t fiveLines = mf.hMF()->List().Items.size();
    drawLines(mf, 5);  // the previous picture is held only by mf: its storage is reused
    const MetaFileHandle reused = mf.hMF();
    ASSERT_EQ(fiveLines, reused->List().Items.size());
    MetaFile fresh;
    drawLines(fresh, 5);
    // Comparing item by item with a fresh recording would reveal values left over from the picture
    // that used the storage before.
    for (size_t k = 0; k < fiveLines; ++k) {
        SCOPED_TRACE(k);
        const DisplayItem& a = reused->List().Items[k];
        const DisplayItem& b = fresh.hMF()->List().Items[k];
        EXPECT_EQ(a.Op, b.Op);
        EXPECT_EQ(a.Value, b.Value);
        EXPECT_EQ(a.Points, b.Points);
        EXPECT_EQ(a.Bounds, b.Bounds);
    }
    EXPECT_EQ(reused->List().Objects, fresh.hMF()->List().Objects);
}

TEST(MetaFile, BoundingBoxComesFromTheHeldPictureOnly) {
    MetaFile mf;
    // Distinct starting values show that the call leaves its arguments alone while there is no
    // picture.
    int32_t l = 7, t = 8, r = 9, b = 10;
    mf.GetBoundingBox(l, t, r, b);
    EXPECT_EQ((std::array{7, 8, 9, 10}), (std::array{l, t, r, b}));

    mf.OpenMF(0);
    mf.SetBrushColour(0xFF);
    mf.RectMF(10, 10, 50, 30);
    mf.CloseMF();
    mf.GetBoundingBox(l, t, r, b);
    // There is no pen, so the box is exactly the rectangle, with no allowance for line width.
    EXPECT_EQ((std::array{10, 10, 50, 30}), (std::array{l, t, r, b}));
}

TEST(MetaFile, OpeningSelectsStockObjectsAndClosingRestores) {
    const MetaFileHandle picture = Record([](MetaFile&) {});
    std::vector<std::pair<DisplayOp, int32_t>> ops;
    for (const DisplayItem& item : picture->List().Items) ops.emplace_back(item.Op, item.Value);
    // The miter limit comes before SaveDc, so the restore at the end does not undo it. The -1
    // restores the state saved last. Nothing is deleted, because stock objects were selected and
    // none were made.
    const std::vector<std::pair<DisplayOp, int32_t>> expected = {
        {DisplayOp::SetMiterLimit, 2},
        {DisplayOp::SaveDc, 0},
        {DisplayOp::SelectObject, int32_t(StockObject::WhiteBrush)},
        {DisplayOp::SelectObject, int32_t(StockObject::NullPen)},
        {DisplayOp::SelectObject, int32_t(StockObject::SystemFont)},
        {DisplayOp::RestoreDc, -1},
    };
    EXPECT_EQ(expected, ops);
    // A right edge left of the left edge marks empty bounds: nothing was drawn.
    EXPECT_EQ((RectL{0, 0, -1, -1}), picture->Bounds());
}

TEST(MetaFile, PenAndBrushChoicesUseStockObjectsWherePossible) {
    struct Row {
        const char* name;
        int32_t penStyle, penWidth, penColour, brushStyle, brushColour;
        // Made objects are numbered from 0 and 0 is not a stock object, so it is free to mean
        // "made" in these two fields.
        ObjectId pen;    // 0: a made pen
        ObjectId brush;  // 0: a made brush
    };
    // A stock pen needs an exact match: white one unit wide is stock, white two units wide is
    // made. A missing colour is treated differently by the two: the brush becomes the stock black
    // one, while the pen is made with colour 0.
    const Row rows[] = {
        {"no pen, white fill", 5, 1, 0xFF, 0, 0xFFFFFF, StockObject::NullPen,
         StockObject::WhiteBrush},
        {"one-unit white pen", 0, 1, 0xFFFFFF, 0, 0, StockObject::WhitePen,
         StockObject::BlackBrush},
        {"white pen twice as wide", 0, 2, 0xFFFFFF, 1, 0xFF, 0, StockObject::NullBrush},
        {"missing colour draws black", 0, 1, -1, 0, -1, 0, StockObject::BlackBrush},
        {"red pen, blue fill", 0, 3, 0xFF, 0, 0xFF0000, 0, 0},
        {"style 1 is solid too", 1, 1, 0xFF, 0, 0xFFFFFF, 0, StockObject::WhiteBrush},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MetaFileHandle picture = Record([&](MetaFile& mf) {
            mf.SetPenStyle(row.penStyle);
            mf.SetPenWidth(row.penWidth);
            mf.SetPenColour(row.penColour);
            mf.SetBrushStyle(row.brushStyle);
            mf.SetBrushColour(row.brushColour);
            mf.RectMF(10, 10, 50, 30);
        });
        const auto fills = ItemsOf(*picture, DisplayOp::StrokeAndFillPath);
        ASSERT_EQ(1u, fills.size());
        const DisplayList& list = picture->List();
        if (row.pen != 0) {
            // Checked on the fill item itself, which carries the pen and brush in force when the
            // path was drawn.
            EXPECT_EQ(row.pen, fills[0].Pen);
        } else {
            ASSERT_FALSE(IsStockObject(fills[0].Pen));
            const GdiPen& pen = list.PenOf(fills[0].Pen);
            EXPECT_EQ(uint32_t(0x12200), pen.Style);  // flat ends, geometric, mitred
            EXPECT_EQ(row.penWidth, pen.Width);
            EXPECT_EQ(row.penColour == -1 ? 0 : row.penColour, pen.Colour);
        }
        if (row.brush != 0) {
            EXPECT_EQ(row.brush, fills[0].Brush);
        } else {
            ASSERT_FALSE(IsStockObject(fills[0].Brush));
            EXPECT_EQ(row.brushColour, list.BrushOf(fills[0].Brush).Colour);
        }
    }
}

// A colour set while the style is still "no pen" is remembered. The first line uses the null pen,
// and the second shows the colour once a style is set, without setting it again.
TEST(MetaFile, PenColourWaitsWhileThereIsNoPen) {
    const MetaFileHandle picture = Record([](MetaFile& mf) {
        mf.SetPenColour(0xFF);
        mf.LineMF(0, 0, 10, 0);
        mf.SetPenStyle(0);
        mf.LineMF(0, 5, 10, 5);
    });
    const auto lines = ItemsOf(*picture, DisplayOp::LineTo);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(StockObject::NullPen, lines[0].Pen);
    EXPECT_EQ(0xFF, picture->List().PenOf(lines[1].Pen).Colour);
}

TEST(MetaFile, UnchangedSettingsCreateNothing) {
    const MetaFileHandle picture = Record([](MetaFile& mf) {
        mf.SetPenStyle(0);
        mf.SetPenWidth(2);
        mf.SetBrushColour(0xFF);
        for (int i = 0; i < 5; ++i) {
            mf.SetPenWidth(2);
            mf.SetBrushColour(0xFF);
            mf.RectMF(i, i, i + 10, i + 10);
        }
    });
    // One pen and one brush, although the loop sets the same values five more times.
    EXPECT_EQ(2u, ItemsOf(*picture, DisplayOp::CreateObject).size());
    // The made objects are deleted when the recording closes.
    EXPECT_EQ(2u, ItemsOf(*picture, DisplayOp::DeleteObject).size());
}

TEST(MetaFile, ReplacingAMadePenDeletesIt) {
    const MetaFileHandle picture = Record([](MetaFile& mf) {
        mf.SetPenStyle(0);
        mf.SetPenWidth(2);
        mf.LineMF(0, 0, 1, 1);
        mf.SetPenWidth(3);
        mf.LineMF(0, 0, 1, 1);
    });
    std::vector<std::pair<DisplayOp, int32_t>> ops;
    for (const DisplayItem& item : picture->List().Items)
        if (item.Op == DisplayOp::CreateObject || item.Op == DisplayOp::SelectObject ||
            item.Op == DisplayOp::DeleteObject)
            ops.emplace_back(item.Op, item.Value);
    const int32_t black = int32_t(StockObject::BlackPen);
    // Skips the brush, pen and font that opening a recording selects.
    const std::vector<std::pair<DisplayOp, int32_t>> realisations(ops.begin() + 3, ops.end());
    // Before pen 0 is deleted the stock black pen is selected in its place, because an object must
    // not be deleted while it is in use. Pen 1 is still there at the end and is deleted when the
    // recording closes.
    const std::vector<std::pair<DisplayOp, int32_t>> expected = {
        {DisplayOp::SelectObject, black}, {DisplayOp::CreateObject, 0},
        {DisplayOp::SelectObject, 0},     {DisplayOp::SelectObject, black},
        {DisplayOp::DeleteObject, 0},     {DisplayOp::CreateObject, 1},
        {DisplayOp::SelectObject, 1},     {DisplayOp::DeleteObject, 1},
    };
    EXPECT_EQ(expected, realisations);
}

TEST(MetaFile, FontHeightsFollowTheReferenceResolution) {
    struct Row {
        const char* name;
        int32_t size;  // 0: leave the default
        int32_t height;
    };
    // Heights are points * 96 / 72, rounded and negated: 14 points give 18.67, hence -19, and 1
    // point gives 1.33, hence -1. The size -1 stands for an explicit SetFontSize(0), since 0
    // already means that the size is not set.
    const Row rows[] = {{"default 12 points", 0, -16},
                        {"14 points", 14, -19},
                        {"1 point", 1, -1},
                        {"0 points", -1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MetaFileHandle picture = Record([&](MetaFile& mf) {
            mf.SetFontName("Arial");
            if (row.size > 0) mf.SetFontSize(row.size);
            if (row.size < 0) mf.SetFontSize(0);
            mf.PaintTextMF("A", 0, 0, 0);
        });
        const auto texts = ItemsOf(*picture, DisplayOp::TextOut);
        ASSERT_EQ(1u, texts.size());
        const GdiFont& font = picture->List().FontOf(texts[0].Font);
        EXPECT_EQ(row.height, font.Height);
        EXPECT_EQ(QString("Arial"), font.FaceName);
        EXPECT_EQ(1, font.CharSet);
    }
}

// Opening selects the system font, and it stays in force until a font member is set.
TEST(MetaFile, TextBeforeAnyFontMemberUsesTheSystemFont) {
    const MetaFileHandle picture = Record([](MetaFile& mf) { mf.PaintTextMF("Hi", 0, 0, 0); });
    const auto texts = ItemsOf(*picture, DisplayOp::TextOut);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(StockObject::SystemFont, texts[0].Font);
}

TEST(MetaFile, FontWeightLivesOnIntoTheNextRecording) {
    ScopedTextMetrics metrics(std::make_unique<FixedTextMetrics>(10, 20, 16));
    MetaFile mf;
    mf.OpenMF(0);
    mf.SetFontName("Arial");
    mf.SetFontBold(true);
    mf.PaintTextMF("A", 0, 0, 0);
    mf.CloseMF();
    mf.OpenMF(0);
    // The name is set again because opening has gone back to the system font. The weight is not
    // set again, yet the text comes out bold: code that wants normal weight after a bold recording
    // must say so.
    mf.SetFontName("Arial");
    mf.PaintTextMF("A", 0, 0, 0);
    mf.CloseMF();
    const auto texts = ItemsOf(*mf.hMF(), DisplayOp::TextOut);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(700, mf.hMF()->List().FontOf(texts[0].Font).Weight);
}

TEST(MetaFile, LongFaceNamesAreKeptWhole) {
    // Forty characters are more than the 32, terminator included, that a Windows LOGFONT has room
    // for.
    const QString name(40, QChar('F'));
    const MetaFileHandle picture = Record([&](MetaFile& mf) {
        mf.SetFontName(name);
        mf.PaintTextMF("A", 0, 0, 0);
    });
    const auto texts = ItemsOf(*picture, DisplayOp::TextOut);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(name, picture->List().FontOf(texts[0].Font).FaceName);
}

TEST(MetaFile, TextIsPlacedByItsAlignment) {
    struct Row {
        const char* name;
        int32_t advance;  // 3 characters of this width
        int32_t orientation;
        int32_t align;
        double hAlign, vAlign;
        QPoint reference;
    };
    // Texts are 3 characters and 20 units high; X is 200, Y is 100.
    const Row rows[] = {
        {"align 0 at the corner", 10, 0, 0, 0, 0, {200, 100}},
        {"align 1 centres on x", 10, 0, 1, 0, 0, {185, 100}},
        {"align 1, half goes to even", 17, 0, 1, 0, 0, {174, 100}},
        {"align 2 ends at x", 10, 0, 2, 0, 0, {170, 100}},
        {"align -1 centred", 10, 0, -1, 0, 0, {185, 90}},
        {"align -1 start at x, top at y", 10, 0, -1, 1, -1, {200, 100}},
        {"align -1 end at x, bottom at y", 10, 0, -1, -1, 1, {170, 80}},
        {"downward text centred", 10, 2700, -1, 0, 0, {190, 85}},
        {"downward label under an axis", 10, 2700, -1, 2, -1, {210, 100}},
        {"upward text centred", 10, 900, -1, 0, 0, {190, 85}},
        {"turned text other than quarter turns", 10, 450, -1, 0, 0, {185, 90}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MetaFileHandle picture = Record(
            [&](MetaFile& mf) {
                mf.SetFontName("Arial");
                mf.SetFontOrientation(row.orientation);
                mf.PaintTextMF("abc", 200, 100, row.align, row.hAlign, row.vAlign);
            },
            row.advance);
        const auto texts = ItemsOf(*picture, DisplayOp::TextOut);
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(row.reference, texts[0].Points[0]);
        EXPECT_EQ((std::vector<int32_t>(3, row.advance)), texts[0].Dx);
        // The font is turned even at 45 degrees, although the placement then uses the unturned
        // box.
        EXPECT_EQ(row.orientation, picture->List().FontOf(texts[0].Font).Escapement);
    }
}

TEST(MetaFile, TextSetsColourAndTransparency) {
    const MetaFileHandle picture = Record([](MetaFile& mf) {
        mf.SetFontColour(-1);
        mf.PaintTextMF("a", 0, 0, 0);
        mf.SetFontColour(0xFF);
        mf.PaintTextMF("b", 0, 0, 0);
    });
    const auto colours = ItemsOf(*picture, DisplayOp::SetTextColour);
    ASSERT_EQ(2u, colours.size());
    // A missing text colour is recorded as black, as it is for pens and brushes.
    EXPECT_EQ(0, colours[0].Value);
    EXPECT_EQ(0xFF, colours[1].Value);
    for (const DisplayItem& mode : ItemsOf(*picture, DisplayOp::SetBkMode))
        EXPECT_EQ(1, mode.Value);
}

TEST(MetaFile, MeasuresWithTheCurrentFont) {
    ScopedTextMetrics metrics(std::make_unique<FixedTextMetrics>(7, 19, 15));
    MetaFile mf;
    mf.OpenMF(0);
    mf.SetFontName("Arial");
    // Five characters of 7 units each.
    EXPECT_EQ(35, mf.GetTextWidth("hello"));
    EXPECT_EQ(19, mf.GetTextHeight("hello"));
    mf.CloseMF();
}

TEST(MetaFile, RectanglesAndParallelogramsArePolygonPaths) {
    struct Row {
        const char* name;
        std::function<void(MetaFile&)> draw;
        std::vector<QPoint> points;
    };
    // A rectangle runs down its left side first. A parallelogram gets three corners and works out
    // the fourth as first + third - second: (0 + 15 - 10, 0 + 10 - 0) = (5, 10). In the last row
    // that sum is INT32_MAX + 10 and is clamped.
    const Row rows[] = {
        {"rectangle", [](MetaFile& mf) { mf.RectMF(10, 10, 50, 30); },
         Points({{10, 10}, {10, 30}, {50, 30}, {50, 10}})},
        {"parallelogram", [](MetaFile& mf) { mf.ParallelogramMF(0, 0, 10, 0, 15, 10); },
         Points({{0, 0}, {10, 0}, {15, 10}, {5, 10}})},
        {"two points stroke a line",
         [](MetaFile& mf) {
             // Coordinates come as one flat list of x, y pairs, and the count is in points, not in
             // numbers.
             mf.PolygonMF({1, 2, 3, 4}, 2);
         },
         Points({{1, 2}, {3, 4}})},
        {"corner beyond 32 bits saturates",
         [](MetaFile& mf) { mf.ParallelogramMF(INT32_MAX, 0, 0, 0, 10, 0); },
         Points({{INT32_MAX, 0}, {0, 0}, {10, 0}, {INT32_MAX, 0}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MetaFileHandle picture = Record(row.draw);
        std::vector<DisplayOp> ops;
        for (const DisplayItem& item : picture->List().Items)
            if (item.Op != DisplayOp::SelectObject && item.Op != DisplayOp::CreateObject)
                ops.push_back(item.Op);
        // The shape is drawn inside its own path bracket and then stroked and filled in one step,
        // so pen and brush apply to the same outline.
        const std::vector<DisplayOp> expected = {
            DisplayOp::SetMiterLimit, DisplayOp::SaveDc,  DisplayOp::BeginPath,
            DisplayOp::Polygon,       DisplayOp::EndPath, DisplayOp::StrokeAndFillPath,
            DisplayOp::RestoreDc};
        EXPECT_EQ(expected, ops);
        EXPECT_EQ(std::vector<std::vector<QPoint>>{row.points}, FilledPolygons(*picture));
    }
}

// The rectangle opens a path bracket of its own, which would replace the path finished before it.
// That path is therefore recorded again with PolyDraw before StrokePathMF uses it; otherwise the
// stroke would have no triangle outline to follow.
TEST(MetaFile, PolygonKeepsAnEarlierClosedPath) {
    const MetaFileHandle picture = Record([](MetaFile& mf) {
        mf.BeginPathMF();
        mf.MoveToMF(0, 0);
        mf.LineToMF(100, 0);
        mf.LineToMF(100, 50);
        mf.EndPathMF();
        mf.RectMF(10, 10, 20, 20);
        mf.StrokePathMF();
    });
    const auto redraws = ItemsOf(*picture, DisplayOp::PolyDraw);
    ASSERT_EQ(1u, redraws.size());
    EXPECT_EQ(Points({{0, 0}, {100, 0}, {100, 50}}), redraws[0].Points);
    EXPECT_EQ((std::vector<uint8_t>{PathPoint::MoveTo, PathPoint::LineTo, PathPoint::LineTo}),
              redraws[0].Types);
    const auto strokes = ItemsOf(*picture, DisplayOp::StrokePath);
    ASSERT_EQ(1u, strokes.size());
    const std::vector<DisplayItem>& items = picture->List().Items;
    // The stroke follows the path brought back.
    auto stroke = std::find_if(items.begin(), items.end(),
                               [](const DisplayItem& i) { return i.Op == DisplayOp::StrokePath; });
    // The path must be ended before it can be stroked, hence PolyDraw, EndPath, StrokePath in this
    // order.
    EXPECT_EQ(DisplayOp::EndPath, (stroke - 1)->Op);
    EXPECT_EQ(DisplayOp::PolyDraw, (stroke - 2)->Op);
}

TEST(MetaFile, PolygonOfMoreThanNineteenPointsRecordsNothing) {
    MetaFile mf;
    mf.OpenMF(0);
    // Twenty points as 40 numbers, one point above the limit.
    const std::vector<int32_t> twenty(40, 1);
    try {
        mf.PolygonMF(twenty, 20);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(9, e.Number());
    }
    // Nineteen points still pass, and the recording remains usable after the error.
    mf.PolygonMF(std::vector<int32_t>(38, 1), 19);
    mf.CloseMF();
    EXPECT_EQ(1u, ItemsOf(*mf.hMF(), DisplayOp::Polygon).size());
    // The single BeginPath belongs to the second call, so the refused one stopped before it opened
    // a path.
    EXPECT_EQ(1u, ItemsOf(*mf.hMF(), DisplayOp::BeginPath).size());
}

TEST(MetaFile, CircleOverflowSaturates) {
    const MetaFileHandle picture = Record([](MetaFile& mf) { mf.CircleMF(INT32_MAX - 1, 0, 10); });
    const auto ellipses = ItemsOf(*picture, DisplayOp::Ellipse);
    ASSERT_EQ(1u, ellipses.size());
    // An ellipse is stored as two corners. The left edge is INT32_MAX - 1 - 10, while the right
    // one would be INT32_MAX + 9 and is clamped.
    EXPECT_EQ(Points({{INT32_MAX - 11, -10}, {INT32_MAX, 10}}), ellipses[0].Points);
}

TEST(MetaFile, ClippingAndPointsAreRecorded) {
    const MetaFileHandle picture = Record(
        [](MetaFile& mf) {
            mf.BeginPathMF();
            mf.MoveToMF(0, 0);
            mf.LineToMF(50, 0);
            mf.LineToMF(0, 50);
            mf.CloseFigureMF();
            mf.EndPathMF();
            mf.SelectClipPathMF();
            mf.SetPenColour(0xFF00);
            // A point takes the pen colour even though the pen style is still "no pen".
            mf.PlotPointMF(5, 6);
            mf.ClearClipPath();
        },
        10, 120, 80);
    EXPECT_EQ(1u, ItemsOf(*picture, DisplayOp::SelectClipPath).size());
    const auto pixels = ItemsOf(*picture, DisplayOp::SetPixel);
    ASSERT_EQ(1u, pixels.size());
    EXPECT_EQ(0xFF00, pixels[0].Value);
    const auto clears = ItemsOf(*picture, DisplayOp::SelectClipRect);
    ASSERT_EQ(1u, clears.size());
    // Clearing the clip sets a clip rectangle of the picture's full width and height, here 120 by
    // 80.
    EXPECT_EQ(Points({{0, 0}, {120, 80}}), clears[0].Points);
}

// Both pictures number their made objects from 0, so the inner ids must be mapped to new ones when
// they are copied into the outer list. The third fill shows that the outer brush is back in force
// after the replay.
TEST(MetaFile, PlayingAPictureIntoARecordingKeepsItsObjectsApart) {
    const MetaFileHandle inner = Record([](MetaFile& mf) {
        mf.SetPenStyle(0);
        mf.SetPenWidth(3);
        mf.SetBrushColour(0xFF);
        mf.RectMF(10, 10, 50, 30);
    });
    const MetaFileHandle outer = Record([&](MetaFile& mf) {
        mf.SetBrushColour(0xFF0000);
        mf.RectMF(0, 0, 5, 5);
        mf.PlayPictureMF(*inner, QRectF(0, 0, 400, 400));
        mf.RectMF(0, 0, 6, 6);
    });
    const auto fills = ItemsOf(*outer, DisplayOp::StrokeAndFillPath);
    ASSERT_EQ(3u, fills.size());
    const DisplayList& list = outer->List();
    EXPECT_EQ(0xFF0000, list.BrushOf(fills[0].Brush).Colour);
    EXPECT_EQ(0xFF, list.BrushOf(fills[1].Brush).Colour);
    EXPECT_EQ(3, list.PenOf(fills[1].Pen).Width);
    EXPECT_EQ(0xFF0000, list.BrushOf(fills[2].Brush).Colour);
    // The target equals the inner frame, so no transform is needed and none is recorded.
    EXPECT_TRUE(ItemsOf(*outer, DisplayOp::ModifyWorldTransform).empty());

    const MetaFileHandle scaled =
        Record([&](MetaFile& mf) { mf.PlayPictureMF(*inner, QRectF(100, 0, 200, 200)); });
    const auto transforms = ItemsOf(*scaled, DisplayOp::ModifyWorldTransform);
    ASSERT_EQ(1u, transforms.size());
    // Scale 200 / 400 = 0.5 both ways, then a shift of 100 to the right.
    EXPECT_EQ((std::array<float, 6>{0.5f, 0, 0, 0.5f, 100, 0}), transforms[0].Transform);
}

TEST(MetaFile, BezierControlPointsOfAStraightLineLieOnIt) {
    // 0, 1, 2 and 3 are evenly spaced, so the inner control values of the cubic are its third
    // points, 1 and 2.
    EXPECT_EQ((std::pair{1.0, 2.0}), MetaFileTestPeer::BezierControlPoints(0, 3, 1, 2));
}

// Drawing calls without an open recording are ignored instead of failing, and closing then yields
// no picture.
TEST(MetaFile, DrawingOutsideARecordingDrawsNothing) {
    MetaFile mf;
    mf.LineMF(0, 0, 1, 1);
    mf.RectMF(0, 0, 1, 1);
    mf.PaintTextMF("x", 0, 0, 0);
    mf.CloseMF();
    EXPECT_EQ(nullptr, mf.hMF());
}

// A font size counts only when it is set after OpenMF, unlike the weight, which carries over
// between recordings.
TEST(MetaFile, FontSizeSetOutsideARecordingGivesTheDefaultHeight) {
    ScopedTextMetrics metrics(std::make_unique<FixedTextMetrics>(10, 20, 16));
    MetaFile mf;
    mf.SetFontSize(14);  // no recording: the resolution reads 0
    mf.OpenMF(0);
    mf.SetFontName("Arial");
    mf.PaintTextMF("A", 0, 0, 0);
    mf.CloseMF();
    const auto texts = ItemsOf(*mf.hMF(), DisplayOp::TextOut);
    ASSERT_EQ(1u, texts.size());
    // OpenMF loaded the 12-point default over it.
    EXPECT_EQ(-16, mf.hMF()->List().FontOf(texts[0].Font).Height);
}

namespace {

// Every character as wide as the font is high, so that a measurement shows the font in force.
class HeightWideMetrics : public TextMetrics {
  public:
    TextExtent Measure(const GdiFont& font, const QString& text) const override {
        TextExtent extent;
        // Font heights are negative here, so the sign is dropped to get a usable width: 14 points
        // have height -19 and advance 19.
        const int32_t advance = std::abs(font.Height);
        extent.Advances.assign(static_cast<size_t>(text.size()), advance);
        extent.Width = advance * static_cast<int32_t>(text.size());
        extent.Height = advance;
        extent.Ascent = advance;
        return extent;
    }
};

}  // namespace

TEST(MetaFile, AMeasuringRecordingMeasuresInTheFontInForceAndKeepsNothing) {
    ScopedTextMetrics metrics(std::make_unique<HeightWideMetrics>());
    MetaFile mf;
    mf.OpenMF(0);
    mf.SetPenStyle(0);
    mf.LineMF(0, 0, 10, 10);
    mf.CloseMF();
    const MetaFileHandle held = mf.hMF();
    ASSERT_NE(nullptr, held);

    // Unlike OpenMF, this keeps the held picture, although a device is open and drawing calls are
    // accepted.
    mf.OpenMeasuringMF();
    EXPECT_NE(0, mf.hDC());
    mf.SetFontName("Arial");
    mf.SetFontSize(14);
    EXPECT_EQ(3 * 19, mf.GetTextWidth("abc"));
    mf.SetFontBold(true);
    mf.SetFontSize(18);
    // The second size must replace the first at once: 18 points give 18 * 96 / 72 = 24 units per
    // character.
    EXPECT_EQ(3 * 24, mf.GetTextWidth("abc"));
    // Draws on purpose: neither call may end up in the held picture or replace it.
    mf.RectMF(0, 0, 50, 50);
    mf.PaintTextMF("abc", 10, 10, 1);
    mf.CloseMF();
    EXPECT_EQ(0, mf.hDC());
    EXPECT_EQ(held, mf.hMF());  // the held picture is the one recorded before

    // The next recording draws as usual, the font's weight carried over as from any recording.
    mf.OpenMF(0);
    mf.SetFontName("Arial");
    mf.SetFontSize(14);
    mf.PaintTextMF("abc", 10, 10, 0);
    mf.CloseMF();
    const std::vector<DisplayItem> texts = ItemsOf(*mf.hMF(), DisplayOp::TextOut);
    ASSERT_EQ(1u, texts.size());
    // Three characters of 19 units: the size set for this recording counts, not the 18 points left
    // from measuring.
    EXPECT_EQ(57, texts[0].TextWidth);
    EXPECT_EQ(700, mf.hMF()->List().FontOf(texts[0].Font).Weight);
}
