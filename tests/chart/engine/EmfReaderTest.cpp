/*
 * Records drawings with MetaFile, turns them into EMF bytes with EmfWriter and has a separate
 * reader convert those bytes to SVG, in which the tests look for the recorded shapes, colours and
 * texts. A mistake in the written format therefore shows up as a missing or changed SVG element.
 * Paths are compared as exact strings, so decimals, point order and trailing spaces all count.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <cstdlib>

#include "chart/engine/EmfWriter.h"
#include "chart/engine/FixedTextMetrics.h"
#include "chart/engine/MetaFile.h"
#include "common/EmfToSvg.h"
#include "common/TestSupport.h"

namespace {

MetaFileHandle RecordSample() {
    // Fixed metrics make text positions independent of the fonts installed on the machine. They
    // must be in force while the text is recorded, since alignment depends on them.
    ScopedTextMetrics metrics(std::make_unique<FixedTextMetrics>(10, 20, 16));
    MetaFile mf;
    mf.SetWidth(400);
    mf.SetHeight(420);
    mf.OpenMF(0);
    mf.SetPenStyle(0);
    mf.SetPenColour(0);
    mf.SetPenWidth(2);
    mf.LineMF(80, 340, 80, 120);
    mf.LineMF(80, 340, 380, 340);
    // The low byte is red, so this value appears as #FF0000 in the SVG.
    mf.SetBrushColour(0x0000FF);
    mf.RectMF(100, 200, 140, 340);
    // The outline up to EndPathMF is not drawn but becomes the clip region for the slice. It has
    // to be cleared before the texts: the title at y = 40 lies above the region's top edge at 110
    // and would be cut away.
    mf.BeginPathMF();
    mf.MoveToMF(90, 110);
    mf.LineToMF(390, 110);
    mf.LineToMF(390, 350);
    mf.LineToMF(90, 350);
    mf.CloseFigureMF();
    mf.EndPathMF();
    mf.SelectClipPathMF();
    mf.SetBrushColour(0x00FF00);
    mf.SectorMF(260, 230, 320, 230, 260, 170, 0, 0);
    mf.ClearClipPath();
    mf.SetFontName("Arial");
    mf.SetFontSize(14);
    // Orientation is in tenths of a degree, so 2700 is 270 degrees, which the SVG shows as a
    // rotation by -270.
    mf.SetFontOrientation(2700);
    mf.PaintTextMF("Apples", 120, 350, -1, 2, -1);
    mf.SetFontOrientation(0);
    mf.PaintTextMF("Title", 200, 40, 1);
    mf.CloseMF();
    return mf.hMF();
}

// A path as libemf2svg writes it: "M x,y" then "L x,y" or "C x,y x,y x,y" with four decimals.
QString SvgPath(const std::vector<QPoint>& points, bool curves) {
    auto xy = [](const QPoint& p) {
        return QString("%1,%2").arg(double(p.x()), 0, 'f', 4).arg(double(p.y()), 0, 'f', 4);
    };
    QString d = "M " + xy(points.at(0)) + " ";
    // The first point opens the path; each curve then takes three more. With curves the list must
    // hold 3n + 1 points, or the last step would read past its end.
    for (size_t i = 1; i < points.size(); i += curves ? 3 : 1) {
        if (curves) {
            d += "C " + xy(points[i]) + " " + xy(points[i + 1]) + " " + xy(points[i + 2]) + " ";
        } else {
            d += "L " + xy(points[i]) + " ";
        }
    }
    return d;
}

QStringList Attributes(const QString& svg, const QString& name) {
    QStringList values;
    // The name is not anchored, so d also picks up values of attributes such as id. The callers
    // only ask whether a value is present.
    const QRegularExpression pattern(name + "=\"([^\"]*)\"");
    for (const QRegularExpressionMatch& m : pattern.globalMatch(svg)) values << m.captured(1);
    return values;
}

std::vector<QPoint> PointsOf(const MetaFilePicture& picture, DisplayOp op) {
    // The first item with the operation is returned, and an empty list if there is none.
    for (const DisplayItem& item : picture.List().Items)
        if (item.Op == op) return item.Points;
    return {};
}

}  // namespace

TEST(EmfReader, IndependentReaderFindsTheRecordedShapes) {
    const MetaFileHandle picture = RecordSample();
    const QString svg = TestSupport::EmfToSvg(EmfWriter::ToBytes(*picture));
    ASSERT_FALSE(svg.isEmpty());
    // Written before the shape checks, so that the picture can be looked at when one of them
    // fails.
    QFile out(TestSupport::ArtefactPath("reader-sample.svg"));
    if (out.open(QIODevice::WriteOnly)) out.write(svg.toUtf8());

    const QStringList paths = Attributes(svg, "d");
    const std::vector<QPoint> sector = PointsOf(*picture, DisplayOp::PolyBezier);
    // Ten points are one start and three curves of three points each. This must be an assertion,
    // because SvgPath and sector[6] below index into the list.
    ASSERT_EQ(10u, sector.size());
    struct Row {
        const char* name;
        QString path;
    };
    const Row rows[] = {
        {"axis line", "M 80.0000,340.0000 L 80.0000,120.0000 "},
        {"base line", "M 80.0000,340.0000 L 380.0000,340.0000 "},
        {"polygon path",
         "M 100.0000,200.0000 L 100.0000,340.0000 L 140.0000,340.0000 L 140.0000,200.0000 Z "},
        {"Bezier sector", SvgPath(sector, true) + "Z "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(paths.contains(row.path)) << row.path.toStdString();
    }
    EXPECT_TRUE(svg.contains("<svg:clipPath")) << "clip path";
    EXPECT_TRUE(paths.contains(
        "M 90.0000,110.0000 L 390.0000,110.0000 L 390.0000,350.0000 L 90.0000,350.0000 Z"));
    // The slice's end is where the recording put it: 60 units above the centre.
    EXPECT_EQ(QPoint(260, 170), sector[6]);

    const QStringList fills = Attributes(svg, "fill");
    EXPECT_TRUE(fills.contains("#FF0000")) << "the bar";
    EXPECT_TRUE(fills.contains("#00FF00")) << "the slice";

    EXPECT_TRUE(svg.contains("<![CDATA[Apples]]>"));
    EXPECT_TRUE(svg.contains("<![CDATA[Title]]>"));
    // The label runs downward from its recorded reference point; the title is upright.
    EXPECT_TRUE(svg.contains(
        QRegularExpression(R"(rotate\(-270, 130\.0000, [0-9.]+\)[^>]*x="130\.0000")")));
    // The title is centred on x = 200: five characters of 10 units are 50 wide, so the text starts
    // at 200 - 25 = 175.
    EXPECT_TRUE(svg.contains(QRegularExpression(R"(x="175\.0000" y="[0-9.]+" font-size="19)")));
}

TEST(EmfReader, LargeCoordinatesUseTheFullWidthRecords) {
    MetaFile mf;
    mf.OpenMF(0);
    mf.SetBrushColour(0xFF);
    // 40000 is above 32767, the largest 16-bit coordinate; cut to 16 bits it would read as -25536.
    mf.RectMF(40000, 10, 40050, 30);
    mf.CloseMF();
    const QString svg = TestSupport::EmfToSvg(EmfWriter::ToBytes(*mf.hMF()));
    EXPECT_TRUE(Attributes(svg, "d").contains(
        "M 40000.0000,10.0000 L 40000.0000,30.0000 L 40050.0000,30.0000 L 40050.0000,10.0000 Z "))
        << svg.toStdString();
}

// Exporting plays a graph's picture into a second recording of the same size.
TEST(EmfReader, PictureReplayedIntoARecordingKeepsItsShapes) {
    MetaFile inner;
    inner.OpenMF(0);
    inner.SetBrushColour(0xFF);
    inner.RectMF(100, 100, 200, 200);
    inner.CloseMF();
    MetaFile outer;
    outer.OpenMF(0);
    // The inner picture is closed before it is played. A target of 400 by 400 at the origin keeps
    // the scale at 1, which is why the expected corners equal the inner rectangle's.
    outer.PlayPictureMF(*inner.hMF(), QRectF(0, 0, 400, 400));
    outer.CloseMF();
    const QString svg = TestSupport::EmfToSvg(EmfWriter::ToBytes(*outer.hMF()));
    EXPECT_TRUE(Attributes(svg, "d").contains(
        "M 100.0000,100.0000 L 100.0000,200.0000 L 200.0000,200.0000 L 200.0000,100.0000 Z "))
        << svg.toStdString();
    EXPECT_TRUE(Attributes(svg, "fill").contains("#FF0000"));
}
