#pragma once

#include <QSize>
#include <memory>

class MetaFilePicture;
class QImage;
class QMimeData;

// The clipboard form of a picture: the EMF bytes as "image/emf" with a PNG rendering beside
// them (as image data, which Qt offers as "image/png").
namespace MetaFileClipboard {

inline constexpr const char* kEmfMimeType = "image/emf";

std::unique_ptr<QMimeData> MakeMimeData(const MetaFilePicture& picture);

// The picture played onto a white image of its own size in drawing units.
QImage RenderImage(const MetaFilePicture& picture);

}  // namespace MetaFileClipboard
