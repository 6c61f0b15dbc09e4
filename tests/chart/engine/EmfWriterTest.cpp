/*
 * Checks the bytes that EmfWriter makes from a recorded picture and what happens when a recording
 * is also given a file name. RecordSample draws a small graph that most of the byte checks share;
 * they read header fields at fixed offsets, walk the records by their sizes or compare everything
 * with a stored file. The later tests cover writing to disk, where a failure must raise AppError
 * without losing the picture or an earlier file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "chart/engine/EmfWriter.h"
#include "chart/engine/FixedTextMetrics.h"
#include "chart/engine/MetaFile.h"
#include "common/FileFaults.h"
#include "common/TestSupport.h"
#include "platform/base/AppError.h"

namespace {

uint32_t U32At(const QByteArray& bytes, qsizetype offset) {
    uint32_t value = 0;
    // Copying avoids an unaligned read. The bytes are taken in the machine's own order, which fits
    // EMF only on a little-endian machine, and the caller must see to it that four bytes exist at
    // offset.
    std::memcpy(&value, bytes.constData() + offset, 4);
    return value;
}

int32_t I32At(const QByteArray& bytes, qsizetype offset) {
    return static_cast<int32_t>(U32At(bytes, offset));
}

// The record types of an EMF in order, walking the size fields.
std::vector<uint32_t> RecordTypes(const QByteArray& bytes) {
    std::vector<uint32_t> types;
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        types.push_back(U32At(bytes, at));
        const uint32_t size = U32At(bytes, at + 4);
        // Each record starts with its type and its size, and the size includes these eight bytes.
        // A size of 0 would never advance the loop, so a malformed size ends the walk; the type of
        // that record has already been added.
        if (size < 8 || size % 4 != 0) break;
        at += size;
    }
    return types;
}

// A small graph-like picture: axis, one bar, a pie slice, a label and a title.
MetaFileHandle RecordSample(MetaFile& mf, const QString& fileName = {}) {
    // The text positions go into the bytes, so real fonts would make the result differ between
    // machines and from the stored file.
    ScopedTextMetrics metrics(std::make_unique<FixedTextMetrics>(10, 20, 16));
    mf.SetWidth(400);
    mf.SetHeight(420);
    mf.OpenMF(0, fileName);
    mf.SetPenColour(0);
    mf.SetPenStyle(0);
    mf.SetFontName("Arial");
    mf.SetFontSize(14);
    mf.SetPenWidth(2);
    mf.SetPenEndCap(256);
    mf.LineMF(80, 340, 80, 120);
    mf.SetPenEndCap(512);
    mf.SetBrushColour(0xFFFF00);
    mf.RectMF(100, 200, 140, 340);
    mf.SectorMF(260, 230, 320, 230, 260, 170, 45, 0);
    mf.SetFontOrientation(2700);
    mf.PaintTextMF("Pears", 120, 350, -1, 2, -1);
    mf.SetFontOrientation(0);
    mf.PaintTextMF("Fruit", 200, 40, 1);
    mf.CloseMF();
    return mf.hMF();
}

}  // namespace

TEST(EmfWriter, HeaderDescribesFrameBoundsAndReferenceDevice) {
    MetaFile mf;
    const QByteArray bytes = EmfWriter::ToBytes(*RecordSample(mf));
    struct Row {
        const char* name;
        qsizetype offset;
        int32_t value;
    };
    const RectL bounds = mf.hMF()->Bounds();
    // Offsets are in bytes. The frame is in hundredths of a millimetre: the device has 1280 pixels
    // on 320 mm, or 0.25 mm each, so 400 units give 100 mm = 10000 and 420 give 10500. The
    // description takes 9 units of two bytes from offset 108, ending at 126, and padding to a
    // multiple of four makes the header 128 bytes.
    const Row rows[] = {
        {"type", 0, 1},
        {"header size", 4, 128},
        {"bounds left", 8, bounds.Left},
        {"bounds bottom", 20, bounds.Bottom},
        {"frame left", 24, 0},
        {"frame top", 28, 0},
        {"frame right", 32, 10000},
        {"frame bottom", 36, 10500},
        {"signature", 40, 0x464D4520},
        {"version", 44, 0x10000},
        {"file size", 48, int32_t(bytes.size())},
        {"record count", 52, int32_t(RecordTypes(bytes).size())},
        {"description length", 60, 9},
        {"description offset", 64, 108},
        {"device width", 72, 1280},
        {"device height", 76, 960},
        {"millimetres across", 80, 320},
        {"millimetres down", 84, 240},
        {"micrometres across", 100, 320000},
        {"micrometres down", 104, 240000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value, I32At(bytes, row.offset));
    }
    // A made object is deleted before its successor is made: one pen, one brush and one font
    // at a time, plus the file's own slot.
    EXPECT_EQ(4u, U32At(bytes, 56) & 0xFFFF);
    // The length is passed explicitly because the text contains null bytes. Seven letters of two
    // bytes and two closing null units make the 18 bytes, or 9 units.
    const QByteArray description("M\0o\0r\0v\0a\0n\0e\0\0\0\0\0", 18);
    EXPECT_EQ(description, bytes.mid(108, 18));
    EXPECT_EQ(uint32_t(14), RecordTypes(bytes).back());  // EOF
    // The bounds must enclose the axis at x = 80 and the slice, which reaches 260 + 60 = 320.
    EXPECT_LE(bounds.Left, 80);
    EXPECT_GE(bounds.Right, 320);
}

TEST(EmfWriter, MatchesTheGoldenFile) {
    MetaFile mf;
    const QByteArray bytes = EmfWriter::ToBytes(*RecordSample(mf));
    const QByteArray golden = TestSupport::ReadFile(TestSupport::DataPath("metafile-sample.emf"));
    // On a mismatch the new bytes are saved, so that they can be compared with the stored file.
    if (golden != bytes) {
        QFile out(TestSupport::ArtefactPath("metafile-sample.emf"));
        if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    }
    EXPECT_TRUE(TestSupport::DescribeDifference(golden, bytes).isEmpty())
        << TestSupport::DescribeDifference(golden, bytes).toStdString();
}

TEST(EmfWriter, UsesSixteenBitPointRecordsOnlyWhereTheyFit) {
    struct Row {
        const char* name;
        int32_t x;
        uint32_t polygonRecord;
    };
    // Record 86 holds 16-bit points and record 3 holds 32-bit ones. The far edge decides as well:
    // x = 32727 puts the right side at 32767, which still fits, whereas x = 32767 puts it at
    // 32807.
    const Row rows[] = {{"small", 100, 86},
                        {"largest 16-bit", 32767 - 40, 86},
                        {"beyond 16 bits", 32767, 3},
                        {"negative beyond", -40000, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MetaFile mf;
        mf.OpenMF(0);
        mf.SetBrushColour(0xFF);
        mf.RectMF(row.x, 0, row.x + 40, 30);
        mf.CloseMF();
        const std::vector<uint32_t> types = RecordTypes(EmfWriter::ToBytes(*mf.hMF()));
        EXPECT_NE(types.end(), std::find(types.begin(), types.end(), row.polygonRecord));
    }
}

TEST(EmfWriter, FaceNameFieldTakesAtMostThirtyTwoUnits) {
    ScopedTextMetrics metrics(std::make_unique<FixedTextMetrics>(10, 20, 16));
    MetaFile mf;
    mf.OpenMF(0);
    mf.SetFontName(QString(40, QChar('F')));
    mf.PaintTextMF("a", 0, 0, 0);
    mf.CloseMF();
    const QByteArray bytes = EmfWriter::ToBytes(*mf.hMF());
    // Finds the face name by its first two letters in UTF-16. The explicit length is needed
    // because of the null bytes.
    const qsizetype at = bytes.indexOf(QByteArray("F\0F\0", 4));
    ASSERT_GT(at, 0);
    // The replacement turns 64 letters into 32 pairs of F and null. All 32 units are used, so the
    // field holds no closing null, and the other 8 of the 40 letters must not run on into the
    // bytes after it.
    EXPECT_EQ(QByteArray(64, 'F').replace("FF", QByteArray("F\0", 2)), bytes.mid(at, 64));
    EXPECT_NE('F', bytes[at + 64]);
}

TEST(EmfWriter, RecordingWithAFileNameWritesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Graph.emf");
    MetaFile mf;
    const MetaFileHandle picture = RecordSample(mf, path);
    // The file must hold exactly the bytes that ToBytes gives for the same picture, with nothing
    // added.
    EXPECT_EQ(EmfWriter::ToBytes(*picture), TestSupport::ReadFile(path));
}

TEST(EmfWriter, FileThatCannotBeWrittenIsReported) {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/folder/Graph.emf");
    // Declared outside the try block so that the picture can still be reached after the error.
    MetaFile mf;
    try {
        RecordSample(mf, path);
        // FAIL returns from the test rather than throwing, so the handler below sees only errors
        // from the recording.
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(75, e.Number());
        EXPECT_TRUE(e.Description().contains(path));
    }
    EXPECT_NE(nullptr, mf.hMF());  // the picture itself is kept
    EXPECT_FALSE(QFile::exists(path));
}

TEST(EmfWriter, AnExportOnAFullDiskIsReportedAndKeepsTheEarlierFile) {
    TestSupport::FullDisk disk;
    ASSERT_TRUE(disk.IsValid());
    // The earlier file has to be written while there is still room, before Fill. The export then
    // targets the same path, and a writer that emptied the old file before failing would be caught
    // by the last check.
    const QString path = disk.WriteFile(QStringLiteral("Graph.emf"), "earlier");
    disk.Fill();
    MetaFile mf;
    EXPECT_THROW(RecordSample(mf, path), AppError);
    EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("earlier"));
}
