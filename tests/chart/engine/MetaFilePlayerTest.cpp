/*
 * Plays recorded pictures onto images and checks single pixels, which shows that recording, replay
 * and scaling agree. RecordPicture makes one shared scene with a red square, a half-clipped green
 * disc, a black line and a turned label; Play renders a picture onto white paper of a given size.
 * Some tests first replay the picture into a second MetaFile, so that scaling inside a recording
 * is checked as well as scaling by the player. Pictures are read after CloseMF, through handles
 * that outlive the MetaFile that recorded them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <QPainter>

#include "chart/engine/EmfWriter.h"
#include "chart/engine/FixedTextMetrics.h"
#include "chart/engine/MetaFile.h"
#include "chart/engine/MetaFileClipboard.h"
#include "chart/engine/MetaFilePlayer.h"
#include "common/TestSupport.h"

namespace {

constexpr int32_t kRed = 0x0000FF;  // colour references: red in the low byte
constexpr int32_t kGreen = 0x00FF00;

MetaFileHandle RecordPicture() {
    // Fixed metrics keep the label's placement independent of the fonts installed on the machine.
    ScopedTextMetrics metrics(std::make_unique<FixedTextMetrics>(12, 22, 18));
    MetaFile mf;
    mf.SetWidth(400);
    mf.SetHeight(420);
    mf.OpenMF(0);
    mf.SetBrushColour(kRed);
    // No pen style has been set yet, so the square and the disc are filled without an outline.
    mf.RectMF(50, 50, 150, 150);
    // A green disc clipped to its left half.
    mf.BeginPathMF();
    mf.MoveToMF(200, 0);
    mf.LineToMF(300, 0);
    mf.LineToMF(300, 420);
    mf.LineToMF(200, 420);
    mf.CloseFigureMF();
    mf.EndPathMF();
    mf.SelectClipPathMF();
    mf.SetBrushColour(kGreen);
    // Start and end point coincide, which gives a full disc of radius 60, x from 240 to 360. The
    // clip path ends at x 300, so the right half is cut off.
    mf.SectorMF(300, 100, 360, 100, 360, 100, 0, 0, true);
    // Without this the line would show only between x 200 and 300, and the label, near x 100,
    // would vanish.
    mf.ClearClipPath();
    mf.SetPenStyle(0);
    mf.SetPenWidth(3);
    mf.SetPenColour(-1);  // a missing colour draws black
    mf.LineMF(20, 300, 380, 300);
    mf.SetFontName("Arial");
    mf.SetFontSize(14);
    mf.SetFontBold(true);
    mf.SetFontOrientation(2700);
    mf.PaintTextMF("WWWWWW", 100, 320, -1, 2, -1);
    mf.CloseMF();
    return mf.hMF();
}

QImage Play(const MetaFilePicture& picture, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MetaFilePlayer::Play(painter, picture, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Pure red (grey 87) and pure green (127) count as dark too, so the areas counted must stay clear
// of the square and the disc.
bool IsDark(QRgb pixel) {
    return qGray(pixel) < 128;
}

// The bottom and right of a QRect are its last row and column, hence the inclusive loops.
int DarkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) dark += IsDark(image.pixel(x, y));
    return dark;
}

}  // namespace

TEST(MetaFilePlayer, DrawsTheRecordedPictureScaledIntoTheTarget) {
    const MetaFileHandle picture = RecordPicture();
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QImage image = Play(*picture, QSize(400 * scale, 420 * scale));
        image.save(TestSupport::ArtefactPath(QString("player-x%1.png").arg(scale)));
        struct Row {
            const char* name;
            QPoint at;  // in drawing units
            QRgb colour;
        };
        const Row rows[] = {
            {"inside the red square", {100, 100}, qRgb(255, 0, 0)},
            {"left of the red square", {40, 100}, qRgb(255, 255, 255)},
            {"below the red square", {100, 160}, qRgb(255, 255, 255)},
            {"the disc inside the clip", {260, 100}, qRgb(0, 255, 0)},
            {"the disc outside the clip", {330, 100}, qRgb(255, 255, 255)},
            {"the missing-colour line is black", {200, 300}, qRgb(0, 0, 0)},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(row.colour, image.pixel(row.at * scale) | 0xFF000000);
        }
        // The label runs down from (100, 320) in a column about its height wide.
        const QRect label(QPoint(85, 322) * scale, QPoint(115, 415) * scale);
        // The number of inked pixels grows with the area, hence the square of the scale.
        EXPECT_GT(DarkPixels(image, label), 40 * scale * scale);
        // Blank paper beside the label. Text drawn level from the same reference point, x 111,
        // would be 6 * 12 = 72 units long and run into it.
        EXPECT_EQ(0, DarkPixels(image, QRect(QPoint(130, 322) * scale, QPoint(190, 415) * scale)));
    }
}

// The picture changes pen, font and clip while it plays, so state that is not restored afterwards
// would show here.
TEST(MetaFilePlayer, LeavesThePainterAsItWas) {
    const MetaFileHandle picture = RecordPicture();
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setClipRect(0, 0, 50, 50);
    painter.translate(3, 4);
    painter.setPen(Qt::blue);
    MetaFilePlayer::Play(painter, *picture, QRectF(0, 0, 100, 105));
    EXPECT_EQ(QTransform::fromTranslate(3, 4), painter.transform());
    EXPECT_EQ(QColor(Qt::blue), painter.pen().color());
    EXPECT_TRUE(painter.hasClipping());
}

TEST(MetaFilePlayer, PictureReplayedThroughARecordingLooksTheSame) {
    const MetaFileHandle picture = RecordPicture();
    MetaFile copy;
    copy.SetWidth(400);
    copy.SetHeight(420);
    copy.OpenMF(0);
    // The target equals the picture's own frame, so nothing is scaled and the two renderings must
    // match pixel for pixel.
    copy.PlayPictureMF(*picture, QRectF(0, 0, 400, 420));
    copy.CloseMF();
    EXPECT_EQ(Play(*picture, QSize(400, 420)), Play(*copy.hMF(), QSize(400, 420)));
    EXPECT_EQ(picture->Bounds(), copy.hMF()->Bounds());
}

TEST(MetaFilePlayer, PictureReplayedIntoASmallerRectangleIsScaled) {
    const MetaFileHandle picture = RecordPicture();
    MetaFile copy;
    copy.SetWidth(400);
    copy.SetHeight(420);
    copy.OpenMF(0);
    // A point (x, y) lands at (200 + x / 2, y / 2): the square's centre (100, 100) moves to (250,
    // 50). The green and white points at x 330 and 365 show that the clip path is scaled along
    // with the disc, its edge moving from 300 to 350.
    copy.PlayPictureMF(*picture, QRectF(200, 0, 200, 210));
    copy.CloseMF();
    const QImage image = Play(*copy.hMF(), QSize(400, 420));
    image.save(TestSupport::ArtefactPath("player-replayed-half.png"));
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(250, 50) | 0xFF000000);
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(100, 100) | 0xFF000000);
    EXPECT_EQ(qRgb(0, 255, 0), image.pixel(330, 50) | 0xFF000000);
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(365, 50) | 0xFF000000);
}

TEST(MetaFilePlayer, NestedReplaysComposeTheirScales) {
    auto replayHalf = [](const MetaFilePicture& picture) {
        MetaFile mf;
        mf.OpenMF(0);
        mf.PlayPictureMF(picture, QRectF(0, 0, 200, 200));
        mf.CloseMF();
        return mf.hMF();
    };
    MetaFile inner;
    inner.OpenMF(0);
    inner.SetBrushColour(kRed);
    inner.RectMF(100, 100, 200, 200);
    inner.CloseMF();
    // Each replay halves the square: 100 to 200 becomes 50 to 100, then 25 to 50. Had one scale
    // been lost, (75, 75) would be red and (37, 37) white. The handle of the middle picture lives
    // until the end of this statement, long enough for the outer replay to read it.
    const MetaFileHandle quarter = replayHalf(*replayHalf(*inner.hMF()));
    const QImage image = Play(*quarter, QSize(400, 400));
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(37, 37) | 0xFF000000);
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(75, 75) | 0xFF000000);
    EXPECT_EQ((RectL{25, 25, 50, 50}), quarter->Bounds());
}

TEST(MetaFileClipboard, OffersTheMetafileAndAPicture) {
    const MetaFileHandle picture = RecordPicture();
    const std::unique_ptr<QMimeData> data = MetaFileClipboard::MakeMimeData(*picture);
    EXPECT_EQ(EmfWriter::ToBytes(*picture), data->data("image/emf"));
    // The cast below needs an image, so the test stops here if there is none.
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(QSize(400, 420), image.size());
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(100, 100) | 0xFF000000);
}
