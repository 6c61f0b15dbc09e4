/*
 * Packs a finished picture for the clipboard as EMF bytes and as a bitmap; MakeMimeData gets the
 * bitmap by having RenderImage play the same display list.
 */
#include "chart/engine/MetaFileClipboard.h"

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

#include "chart/engine/EmfWriter.h"
#include "chart/engine/MetaFilePicture.h"
#include "chart/engine/MetaFilePlayer.h"

namespace MetaFileClipboard {

namespace {
// Keeps the rendering of a damaged or absurd frame to a sane size.
constexpr int kLargestSide = 8192;
}  // namespace

QImage RenderImage(const MetaFilePicture& picture) {
    // A frame of zero size would make a null image that cannot be painted on, so each side is at
    // least 1. A side of 20000 becomes 8192, squeezed on that axis alone.
    const int width = std::clamp(picture.Width(), 1, kLargestSide);
    const int height = std::clamp(picture.Height(), 1, kLargestSide);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    MetaFilePlayer::Play(painter, picture, QRectF(0, 0, width, height));
    return image;
}

std::unique_ptr<QMimeData> MakeMimeData(const MetaFilePicture& picture) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kEmfMimeType), EmfWriter::ToBytes(picture));
    data->setImageData(RenderImage(picture));
    return data;
}

}  // namespace MetaFileClipboard
