#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <limits>
#include <string>

#include "common/FileFaults.h"
#include "common/TestSupport.h"
#include "platform/pictures/PictureFile.h"

namespace {

// Little-endian record bytes, laid out as the formats' own writers lay them.
class Bytes {
  public:
    Bytes& U16(uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
        return *this;
    }
    Bytes& U32(uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    QByteArray data;
};

// An enhanced metafile of 200 x 100 pixels (frame 5292 x 2646 hundredths of a millimetre) with
// three handles and no description, holding the records given.
QByteArray Metafile(const QByteArray& records) {
    Bytes header;
    const uint32_t total = 108 + static_cast<uint32_t>(records.size());
    header.U32(1).U32(108);                                 // type, size
    header.I32(0).I32(0).I32(199).I32(99);                  // bounds, device pixels
    header.I32(0).I32(0).I32(5292).I32(2646);               // frame, 0.01 mm
    header.U32(0x464D4520).U32(0x10000).U32(total).U32(6);  // signature, version, bytes
    header.U16(3).U16(0).U32(0).U32(0).U32(0);              // handles, description, palette
    header.I32(1280).I32(960).I32(320).I32(240);            // device in pixels and mm
    header.U32(0).U32(0).U32(0).I32(320000).I32(240000);    // pixel format, OpenGL, micrometres
    return header.data + records;
}

const QByteArray kEndOfFile = Bytes().U32(14).U32(20).U32(0).U32(16).U32(20).data;

// One that fills its left half red: CREATEBRUSHINDIRECT, SELECTOBJECT, a null pen, RECTANGLE.
QByteArray RedHalfMetafile() {
    Bytes records;
    records.U32(39).U32(24).U32(1).U32(0).U32(0x0000FF).U32(0);  // brush 1: solid red
    records.U32(37).U32(12).U32(1);                              // select brush 1
    records.U32(37).U32(12).U32(0x80000008);                     // select the null pen
    records.U32(43).U32(24).I32(0).I32(0).I32(100).I32(100);     // rectangle
    return Metafile(records.data + kEndOfFile);
}

// An EXTTEXTOUTW record of the text at (x, y), 10 pixels to a character.
QByteArray TextRecord(int x, int y, const std::u16string& text, uint32_t options) {
    const auto characters = static_cast<uint32_t>(text.size());
    const uint32_t offDx = 76 + (2 * characters + 3) / 4 * 4;
    Bytes record;
    record.U32(84).U32(offDx + 4 * characters);
    record.I32(x).I32(y).I32(x + 10 * static_cast<int>(characters)).I32(y + 20);  // bounds
    record.U32(1).U32(0x41c80000).U32(0x41c80000);  // advanced mode, scales of 25.0
    record.I32(x).I32(y).U32(characters).U32(76).U32(options);
    record.I32(0).I32(0).I32(-1).I32(-1).U32(offDx);  // no clipping rectangle
    for (const char16_t c : text) record.U16(c);
    if (characters % 2) record.U16(0);
    for (uint32_t i = 0; i < characters; ++i) record.U32(10);
    return record.data;
}

// EXTCREATEFONTINDIRECTW of handle 2: Arial 19 pixels high, written downwards.
QByteArray DownwardsArial() {
    Bytes record;
    record.U32(82).U32(332).U32(2).I32(-19).I32(0).I32(2700).I32(2700).I32(0);
    record.U32(0x01000000);  // upright, plain, default character set
    record.U32(0);
    for (const char16_t c : std::u16string(u"Arial")) record.U16(c);
    record.data.append(332 - record.data.size(), '\0');
    return record.data;
}

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

QImage Checker(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, (x + y) % 2 ? 0xff0000 : 0x0000ff);
    return image;
}

// A 2 x 1 GIF as any GIF writer lays it out: red and black from a two-colour table.
const QByteArray kGif = QByteArray::fromHex(
    "4749463839610200010080000"
    "0ff0000000000"
    "2c000000000200010000"
    "0202440a003b");

}  // namespace

// Each format the loader reads comes back at its natural size, 15 twips to a pixel.
TEST(PictureFile, BitmapsOfEveryFormatShowAtTheirNaturalSize) {
    QByteArray cursor = Encoded(Checker(16, 16), "ico");
    cursor[2] = 2;  // the same file as a cursor
    struct Row {
        const char* name;
        QByteArray bytes;
        QSize pixels;
    };
    const Row rows[] = {
        {"bmp", Encoded(Checker(400, 300), "bmp"), {400, 300}},
        {"jpg", Encoded(Checker(40, 20), "jpg"), {40, 20}},
        {"png", Encoded(Checker(3, 5), "png"), {3, 5}},
        {"gif", kGif, {2, 1}},
        {"ico", Encoded(Checker(32, 32), "ico"), {32, 32}},
        {"cur", cursor, {16, 16}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PictureFile picture = PictureFile::FromBytes(row.bytes);
        ASSERT_FALSE(picture.IsNull()) << picture.Problem().toStdString();
        EXPECT_EQ(picture.PictureKind(), PictureFile::Kind::Bitmap);
        EXPECT_EQ(picture.Image().size(), row.pixels);
        EXPECT_EQ(picture.NaturalTwips(), row.pixels * 15);
        EXPECT_EQ(picture.Bytes(), row.bytes);
    }
    EXPECT_EQ(PictureFile::FromBytes(kGif).Image().pixelColor(0, 0), QColor(Qt::red));
}

TEST(PictureFile, EnhancedMetafileIsDrawnAtItsFramesSize) {
    const PictureFile picture = PictureFile::FromBytes(RedHalfMetafile());
    ASSERT_FALSE(picture.IsNull()) << picture.Problem().toStdString();
    EXPECT_EQ(picture.PictureKind(), PictureFile::Kind::Metafile);
    EXPECT_EQ(picture.Image().size(), QSize(200, 100));
    EXPECT_EQ(picture.NaturalTwips(), QSize(3000, 1500));
    picture.Image().save(TestSupport::ArtefactPath(QStringLiteral("picture-file-emf.png")));
    EXPECT_EQ(picture.Image().pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(picture.Image().pixelColor(150, 50), QColor(Qt::white));

    // Tabulon's own graphs, as its writer lays them, show too.
    const PictureFile graph = PictureFile::FromBytes(
        TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("metafile-sample.emf"))));
    EXPECT_FALSE(graph.IsNull()) << graph.Problem().toStdString();
}

// What cannot be shown says why; nothing that is no picture reaches a reader.
TEST(PictureFile, WindowsMetafilesAndDamagedFilesAreRefusedWithAReason) {
    Bytes placeable;
    placeable.U32(0x9AC6CDD7).U16(0).U16(0).U16(0).U16(1000).U16(500).U16(1440).U32(0).U16(0);
    Bytes plain;
    plain.U16(1).U16(9).U16(0x300).U32(12).U16(0).U32(3).U16(0).U32(3).U16(0);
    QByteArray cutShort = RedHalfMetafile();
    cutShort.chop(20);  // no end-of-file record
    QByteArray overlong = RedHalfMetafile();
    qToLittleEndian<uint32_t>(0x7ffffff0, overlong.data() + 108 + 4);  // a record past the end
    QByteArray noFrame = RedHalfMetafile();
    qToLittleEndian<int32_t>(0, noFrame.data() + 32);
    qToLittleEndian<int32_t>(0, noFrame.data() + 36);
    // A frame from one end of the numbers to the other: no size in twips holds it.
    QByteArray hugeFrame = RedHalfMetafile();
    qToLittleEndian<int32_t>(std::numeric_limits<int32_t>::min(), hugeFrame.data() + 24);
    qToLittleEndian<int32_t>(std::numeric_limits<int32_t>::max(), hugeFrame.data() + 32);
    // Descriptions (length in characters, offset) the metafile library would read past the
    // header's end or past the file's.
    const auto describedAs = [](uint32_t characters, uint32_t offset) {
        QByteArray bytes = RedHalfMetafile();
        qToLittleEndian(characters, bytes.data() + 60);
        qToLittleEndian(offset, bytes.data() + 64);
        return bytes;
    };
    struct Row {
        const char* name;
        QByteArray bytes;
        PictureFile::Kind kind;
        const char* problem;
    };
    const Row rows[] = {
        {"placeable wmf", placeable.data, PictureFile::Kind::WindowsMetafile, "(.wmf)"},
        {"plain wmf", plain.data, PictureFile::Kind::WindowsMetafile, "(.wmf)"},
        {"emf cut short", cutShort, PictureFile::Kind::None, "metafile"},
        {"emf record past the end", overlong, PictureFile::Kind::None, "metafile"},
        {"emf without a frame", noFrame, PictureFile::Kind::None, "metafile"},
        {"emf frame too large", hugeFrame, PictureFile::Kind::None, "metafile"},
        {"emf description of no length", describedAs(0, 100), PictureFile::Kind::None, "metafile"},
        {"emf description past the header", describedAs(4, 104), PictureFile::Kind::None,
         "metafile"},
        {"emf description without its zero", describedAs(2, 100), PictureFile::Kind::None,
         "metafile"},
        {"emf description past the file", describedAs(0x7fffffff, 88), PictureFile::Kind::None,
         "metafile"},
        {"text", QByteArray("not a picture at all"), PictureFile::Kind::None, "no picture"},
        {"empty", QByteArray(), PictureFile::Kind::None, "no picture"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PictureFile picture = PictureFile::FromBytes(row.bytes);
        EXPECT_TRUE(picture.IsNull());
        EXPECT_EQ(picture.PictureKind(), row.kind);
        EXPECT_TRUE(picture.Problem().contains(QLatin1String(row.problem)))
            << picture.Problem().toStdString();
    }
}

// The metafile library looks glyph-indexed text up in fontconfig and shuts fontconfig down
// afterwards, under Qt's feet: after a text whose font patterns it had lost, that aborted the
// program. Metafile texts of every kind now draw one after another, and Qt's own text after them.
TEST(PictureFile, MetafileTextsDrawOneAfterAnotherAndLeaveQtsFontsWorking) {
    Bytes paths;
    paths.U32(59).U32(8).U32(60).U32(8).U32(59).U32(8).U32(60).U32(8);  // empty paths
    const QByteArray unknownCharacters =
        Metafile(paths.data + TextRecord(130, 350, u"P\uf765\uff9e\u008ds", 0) + kEndOfFile);
    const QByteArray glyphIndexed =
        Metafile(DownwardsArial() + Bytes().U32(37).U32(12).U32(2).data +
                 TextRecord(175, 40, u"Fruit", 0x10) + kEndOfFile);
    const QByteArray plain = Metafile(DownwardsArial() + Bytes().U32(37).U32(12).U32(2).data +
                                      TextRecord(20, 40, u"Fruit", 0) + kEndOfFile);
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray& bytes : {unknownCharacters, glyphIndexed, plain}) {
            const PictureFile picture = PictureFile::FromBytes(bytes);
            EXPECT_EQ(picture.PictureKind(), PictureFile::Kind::Metafile)
                << picture.Problem().toStdString();
            EXPECT_EQ(picture.Image().size(), QSize(200, 100));
        }
    }
    QImage text(60, 30, QImage::Format_RGB32);
    text.fill(Qt::white);
    QPainter painter(&text);
    painter.setPen(Qt::black);
    painter.drawText(text.rect(), Qt::AlignCenter, QStringLiteral("Fruit"));
    painter.end();
    bool inked = false;
    for (int y = 0; y < text.height() && !inked; ++y)
        for (int x = 0; x < text.width() && !inked; ++x) inked = text.pixel(x, y) != 0xffffffff;
    EXPECT_TRUE(inked);
}

TEST(PictureFile, NoRegularFileAndNoOversizedFileIsReadAsAPicture) {
    QTemporaryDir folder;
    TestSupport::ExpectEachRefusedAtOnce(
        TestSupport::MakeHostileFiles(folder, QStringLiteral(".bmp")),
        [](const QString& path) { PictureFile::FromFile(path); });
}
