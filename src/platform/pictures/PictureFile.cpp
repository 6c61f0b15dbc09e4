#include "platform/pictures/PictureFile.h"

#include <emf2svg.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/base/AppError.h"
#include "platform/base/FileReading.h"

namespace {

constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kEmfHeaderBytes = 88;
constexpr double kPixelsPerHundredthMm = 96.0 / 2540.0;
constexpr int kTwipsPerPixel = 15;
// The widest and highest frame whose natural size in twips is still a number the windows can
// lay out.
constexpr int kLargestFramePixels = std::numeric_limits<int>::max() / kTwipsPerPixel;

uint32_t U32(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

int32_t I32(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<int32_t>(bytes.constData() + offset);
}

bool IsWindowsMetafile(const QByteArray& bytes) {
    if (bytes.size() < 18) return false;
    if (U32(bytes, 0) == 0x9AC6CDD7u) return true;  // a placeable metafile's key
    const uint16_t type = qFromLittleEndian<uint16_t>(bytes.constData());
    const uint16_t headerWords = qFromLittleEndian<uint16_t>(bytes.constData() + 2);
    const uint16_t version = qFromLittleEndian<uint16_t>(bytes.constData() + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x100 || version == 0x300);
}

bool LooksLikeEnhancedMetafile(const QByteArray& bytes) {
    return bytes.size() >= kEmfHeaderBytes && U32(bytes, 0) == kEmrHeader &&
           U32(bytes, 40) == kEmfSignature;
}

// The header's description, when it has one, lies inside the header record and ends with a
// zero character: the metafile library reads it up to its zeros, whatever its length says.
bool DescriptionIsInsideHeader(const QByteArray& bytes, uint32_t headerSize) {
    const uint64_t characters = U32(bytes, 60);
    const uint64_t offset = U32(bytes, 64);
    if (characters == 0 && offset == 0) return true;
    const uint64_t end = offset + 2 * characters;
    return characters > 0 && offset >= kEmfHeaderBytes && end <= headerSize &&
           qFromLittleEndian<uint16_t>(bytes.constData() + end - 2) == 0;
}

// Every record lies inside the bytes, is at least 8 bytes and a whole number of 32-bit words
// long, and the last one read is the end-of-file record.
bool RecordsAreWellFramed(const QByteArray& bytes) {
    const uint32_t headerSize = U32(bytes, 4);
    if (headerSize < kEmfHeaderBytes || headerSize > static_cast<uint32_t>(bytes.size()))
        return false;
    if (!DescriptionIsInsideHeader(bytes, headerSize)) return false;
    qsizetype offset = 0;
    while (offset + 8 <= bytes.size()) {
        const uint32_t type = U32(bytes, offset);
        const uint32_t size = U32(bytes, offset + 4);
        if (size < 8 || size % 4 != 0 || size > static_cast<uint64_t>(bytes.size() - offset))
            return false;
        if (type == kEmrEof) return true;
        offset += size;
    }
    return false;
}

// The frame, in hundredths of a millimetre, as a size in pixels of the reference screen.
QSize FramePixels(const QByteArray& bytes) {
    const double width = static_cast<double>(I32(bytes, 32)) - I32(bytes, 24);
    const double height = static_cast<double>(I32(bytes, 36)) - I32(bytes, 28);
    return {static_cast<int>(std::nearbyint(std::abs(width) * kPixelsPerHundredthMm)),
            static_cast<int>(std::nearbyint(std::abs(height) * kPixelsPerHundredthMm))};
}

QByteArray SvgOf(QByteArray bytes) {
    generatorOptions options{};
    options.svgDelimiter = true;
    char* svg = nullptr;
    size_t length = 0;
    const int ok =
        emf2svg(bytes.data(), static_cast<size_t>(bytes.size()), &svg, &length, &options);
    const std::unique_ptr<char, decltype(&std::free)> owner(svg, &std::free);
    if (!ok || svg == nullptr) return {};
    return {svg, static_cast<qsizetype>(length)};
}

}  // namespace

// The metafile library shuts fontconfig down once it has looked a text's font up, while Qt's
// fonts go on using fontconfig's configuration: the shut-down frees what Qt still reads, and
// after a text whose font patterns the library lost it fails fontconfig's own check and aborts
// the program. This definition takes the place of fontconfig's own for the whole program;
// nothing else here shuts fontconfig down, and the process's end frees its state.
extern "C" void FcFini() {}

PictureFile PictureFile::FromBytes(const QByteArray& bytes) {
    PictureFile picture;
    picture.bytes_ = bytes;
    if (IsWindowsMetafile(bytes)) {
        picture.kind_ = Kind::WindowsMetafile;
        picture.problem_ = QStringLiteral(
            "Windows metafile pictures (.wmf) cannot be shown. Save the picture as an enhanced "
            "metafile (.emf) or a bitmap and load it again.");
        return picture;
    }
    if (LooksLikeEnhancedMetafile(bytes)) {
        QSize size = FramePixels(bytes);
        const QByteArray svg = RecordsAreWellFramed(bytes) ? SvgOf(bytes) : QByteArray();
        QSvgRenderer renderer(svg);
        if (svg.isEmpty() || !renderer.isValid() || size.isEmpty() ||
            std::max(size.width(), size.height()) > kLargestFramePixels) {
            picture.problem_ = QStringLiteral("The enhanced metafile cannot be read.");
            return picture;
        }
        picture.natural_ = size;
        if (size.width() > kLargestSide || size.height() > kLargestSide)
            size.scale(kLargestSide, kLargestSide, Qt::KeepAspectRatio);
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        painter.end();
        picture.image_ = image;
        picture.kind_ = Kind::Metafile;
        return picture;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        picture.problem_ = QStringLiteral("The file holds no picture that can be shown.");
        return picture;
    }
    picture.image_ = image;
    picture.natural_ = image.size();
    picture.kind_ = Kind::Bitmap;
    return picture;
}

PictureFile PictureFile::FromFile(const QString& path) {
    return FromBytes(General::ReadFileBytes(path, kMaxFileBytes));
}

QSize PictureFile::NaturalTwips() const {
    return natural_ * kTwipsPerPixel;
}
