/*
 * Checks the arithmetic that places a graph's frame on the grid and lets the mouse move or resize
 * it. A point in the frame becomes flags, the flags choose the dragged edges and the cursor, and
 * the edges with the press and current points give the new rectangle. Placement and picture size
 * follow from the scroll position. The functions take all they need as arguments, so the cases
 * share only the default frame and can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sheet/windows/GraphFrameGeometry.h"
#include "sheet/windows/SheetGeometry.h"

namespace {

namespace G = GraphFrameGeometry;

// A new graph's frame: 5000 twips square.
constexpr SheetRect kDefaultFrame{2000, 2000, 7000, 7000};

}  // namespace

TEST(GraphFrameGeometry, HandlesOfTheDefaultFrame) {
    // Inner size 4970 each way.
    const std::array<QPointF, 8> expected = {
        QPointF(0, 0),       QPointF(2425, 0),    QPointF(4865, 0), QPointF(4865, 2440),
        QPointF(4865, 4865), QPointF(2425, 4865), QPointF(0, 4865), QPointF(0, 2425)};
    // The list runs clockwise from the top left corner. The far corners start at 4865, 105 short
    // of the inner size, and the middle handles at 2425, except the right-hand one at 2440.
    EXPECT_EQ(expected, G::HandleCorners(kDefaultFrame));
}

TEST(GraphFrameGeometry, HitTestBandsAndTheirDrags) {
    struct Row {
        const char* name;
        float x, y;
        int flags;
        G::DragEdges edges;
        Qt::CursorShape cursor;
    };
    // The flags are sums: 1, 2 and 4 for left, middle and right, and 8, 16 and 32 for top, middle
    // and bottom. Top left is 1 + 8 = 9 and right middle 4 + 16 = 20. An edge flag without a
    // partner, such as 1 or 8, moves the whole frame. So does 0, which is returned inside the
    // frame and outside it alike.
    const G::DragEdges move{true, true, true, true};
    const Row rows[] = {
        {"top left corner", 0, 0, 9, {.Left = true, .Top = true}, Qt::SizeFDiagCursor},
        {"top middle", 2450, 50, 10, {.Top = true}, Qt::SizeVerCursor},
        {"top right", 4900, 105, 12, {.Right = true, .Top = true}, Qt::SizeBDiagCursor},
        {"left band off the corners", 50, 1000, 1, move, Qt::SizeAllCursor},
        {"left middle", 105, 2425, 17, {.Left = true}, Qt::SizeHorCursor},
        {"right middle", 4970, 2500, 20, {.Right = true}, Qt::SizeHorCursor},
        {"bottom left", 10, 4970, 33, {.Left = true, .Bottom = true}, Qt::SizeBDiagCursor},
        {"bottom middle", 2544, 4900, 34, {.Bottom = true}, Qt::SizeVerCursor},
        {"bottom right", 4865, 4865, 36, {.Right = true, .Bottom = true}, Qt::SizeFDiagCursor},
        {"middle upper edge open", 2545, 50, 8, move, Qt::SizeAllCursor},
        {"inside", 1000, 1000, 0, move, Qt::SizeAllCursor},
        {"past the right edge", 4971, 1000, 0, move, Qt::SizeAllCursor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int flags = G::HitTestFrame(kDefaultFrame, row.x, row.y);
        EXPECT_EQ(row.flags, flags);
        EXPECT_EQ(row.edges, G::EdgesForFlags(flags));
        EXPECT_EQ(row.cursor, G::CursorForFlags(flags));
    }
}

TEST(GraphFrameGeometry, ResizingStopsShortOfTheOppositeEdge) {
    // Pressed on the handle at (press), dragged to (to).
    struct Row {
        const char* name;
        G::DragEdges edges;
        QPoint press;
        QPointF to;
        SheetRect expected;
    };
    // A dragged edge stops 500 twips short of the opposite one. Left dragged to 9000 would land at
    // 2000 + 8950 = 10950 and is held at 7000 - 500 = 6500. In the last row 2000 - 999.6 = 1000.4
    // comes out as 1000.
    const Row rows[] = {
        {"left past right", {.Left = true}, {50, 2500}, {9000, 2500}, {6500, 2000, 7000, 7000}},
        {"right past left", {.Right = true}, {4900, 2500}, {-9000, 2500}, {2000, 2000, 2500, 7000}},
        {"top past bottom", {.Top = true}, {2500, 50}, {2500, 9000}, {2000, 6500, 7000, 7000}},
        {"bottom past top",
         {.Bottom = true},
         {2500, 4900},
         {2500, -9000},
         {2000, 2000, 7000, 2500}},
        {"corner out",
         {.Right = true, .Bottom = true},
         {4900, 4900},
         {5900, 5400},
         {2000, 2000, 8000, 7500}},
        {"left a little", {.Left = true}, {50, 2500}, {-949.6F, 2500}, {1000, 2000, 7000, 7000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SheetRect band =
            G::DraggedRect(kDefaultFrame, kDefaultFrame, row.edges, static_cast<float>(row.to.x()),
                           static_cast<float>(row.to.y()), row.press.x(), row.press.y());
        EXPECT_EQ(row.expected, band);
    }
}

TEST(GraphFrameGeometry, MovingTranslatesAllFourEdges) {
    const G::DragEdges move{true, true, true, true};
    SheetRect band = kDefaultFrame;
    // Steps of a fast drag to the right and down, each from the press at (1000, 1000).
    for (const float step : {3000.0F, 9000.0F, 20000.0F}) {
        // The result of one step is passed into the next, yet the steps must not add up: the last
        // one gives 2000 + (20000 - 1000) = 21000, counted from the original frame.
        band = G::DraggedRect(kDefaultFrame, band, move, step, step, 1000, 1000);
    }
    EXPECT_EQ((SheetRect{21000, 21000, 26000, 26000}), band);
    band = G::DraggedRect(kDefaultFrame, band, move, -6000, 1000, 1000, 1000);
    EXPECT_EQ((SheetRect{-5000, 2000, 0, 7000}), band);
}

TEST(GraphFrameGeometry, FramesClipAtHeadersAndHideWhenTooLittleShows) {
    constexpr int32_t kHeaderWidth = 600;
    constexpr int32_t kHeaderHeight = 300;
    constexpr int32_t kGridWidth = 12000;
    constexpr int32_t kGridHeight = 6000;
    struct Row {
        const char* name;
        int32_t scrollX, scrollY;
        G::FramePlacement expected;
    };
    // Scrolled by 3600, the left edge falls at -1600. The header ends at 600, so 2200 is cut off,
    // which ScaleLeft reports, and 2800 remains. The height stops 240 short of the grid: 6000 -
    // 2000 - 240 = 3760. A frame shows from 90 twips on, and a hidden one still gets its numbers.
    const Row rows[] = {
        {"unscrolled", 0, 0, {true, 2000, 2000, 5000, 3760, 0, 0}},
        {"partly behind the header column", 3600, 0, {true, 600, 2000, 2800, 3760, 2200, 0}},
        {"89 twips left", 6311, 0, {false, 600, 2000, 89, 3760, 4911, 0}},
        {"90 twips left", 6310, 0, {true, 600, 2000, 90, 3760, 4910, 0}},
        {"89 twips below the header row", 0, 6611, {false, 2000, 300, 5000, 89, 0, 4911}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const G::FramePlacement placed =
            G::PlaceFrame(kDefaultFrame, row.scrollX, row.scrollY, kHeaderWidth, kHeaderHeight,
                          kGridWidth, kGridHeight);
        EXPECT_EQ(row.expected.Visible, placed.Visible);
        EXPECT_EQ(row.expected.Left, placed.Left);
        EXPECT_EQ(row.expected.Top, placed.Top);
        EXPECT_EQ(row.expected.Width, placed.Width);
        EXPECT_EQ(row.expected.Height, placed.Height);
        EXPECT_EQ(row.expected.ScaleLeft, placed.ScaleLeft);
        EXPECT_EQ(row.expected.ScaleTop, placed.ScaleTop);
    }
}

// The smaller of the two scales is used: 5000 / 400 = 12.5 twips a unit against 5000 / 300. The
// height is then 300 * 12.5 = 3750 twips, 250 pixels at 15 twips each.
TEST(GraphFrameGeometry, PictureKeepsItsProportionsAndItsPlaceOnTheSheet) {
    // A 400 by 300 picture in the 5000-twip square: 5000 / 400 twips a unit.
    EXPECT_EQ(QRect(0, 0, 333, 250), G::PictureRect(kDefaultFrame, 400, 300, 0, 0));
    // Scrolled 1500 twips behind the header: drawn 100 pixels to the left.
    EXPECT_EQ(QRect(-100, 0, 333, 250), G::PictureRect(kDefaultFrame, 400, 300, 1500, 0));
    // A picture without width or height, or a frame without width, gives an empty rectangle
    // instead of a division by zero.
    EXPECT_TRUE(G::PictureRect(kDefaultFrame, 0, 300, 0, 0).isEmpty());
    EXPECT_TRUE(G::PictureRect(kDefaultFrame, 400, 0, 0, 0).isEmpty());
    EXPECT_TRUE(G::PictureRect({2000, 2000, 2000, 7000}, 400, 300, 0, 0).isEmpty());
}

TEST(GraphFrameGeometry, SwapExchanges) {
    int32_t a = 3;
    int32_t b = -7;
    G::Swap(a, b);
    EXPECT_EQ(-7, a);
    EXPECT_EQ(3, b);
}

// Frames at the ends of the 32-bit range: every step works in wider numbers and keeps its
// results within 32 bits (the sanitizer build reports any overflow).
TEST(GraphFrameGeometry, FramesAtTheEndsOfTheRangeNeverOverflow) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr SheetRect kEverything{kMin, kMin, kMax, kMax};

    const G::FramePlacement placed = G::PlaceFrame(kEverything, 900, 450, 600, 300, 15000, 12000);
    EXPECT_TRUE(placed.Visible);
    EXPECT_EQ(600, placed.Left);
    EXPECT_EQ(300, placed.Top);
    EXPECT_EQ(15000 - 600 - 240, placed.Width);
    EXPECT_EQ(12000 - 300 - 240, placed.Height);
    // The cut-off part is 600 - (kMin - 900), which is more than 32 bits hold, so it is held at
    // kMax.
    EXPECT_EQ(kMax, placed.ScaleLeft);
    EXPECT_EQ(kMax, placed.ScaleTop);
    EXPECT_FALSE(
        G::PlaceFrame({kMax - 10, 0, kMax, 5000}, kMin, 0, 600, 300, 15000, 12000).Visible);

    EXPECT_EQ(G::kLeftBand + G::kTopBand, G::HitTestFrame(kEverything, 10, 10));
    const QRect picture = G::PictureRect(kEverything, 400, 300, 0, 0);
    EXPECT_EQ(QPoint(0, 0), picture.topLeft());
    EXPECT_GT(picture.width(), 1000000);

    const G::DragEdges moving{true, true, true, true};
    // Each edge is limited by itself: the left and top move by 100 while the right and bottom stay
    // at kMax, so the frame shrinks here.
    EXPECT_EQ((SheetRect{kMin + 100, kMin + 100, kMax, kMax}),
              G::DraggedRect(kEverything, kEverything, moving, 110, 110, 10, 10));
    const G::DragEdges leftEdge{.Left = true};
    const SheetRect thin{kMin, 0, kMin, 5000};
    EXPECT_EQ(kMin, G::DraggedRect(thin, thin, leftEdge, -100, 0, 0, 0).Left);

    const QRect band = SheetGeometry::WindowPixels(kEverything, 1000, 1000);
    // The scroll is taken off before dividing by 15: (-2147483648 - 1000) / 15 is about
    // -143165643.2, and the fraction is dropped.
    EXPECT_EQ(-143165643, band.left());
    EXPECT_EQ(143165509, band.right());
}
