#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A picture file as the windows show it (the picture loader of the card window, the picture
// library and the preview): bitmaps (".bmp", ".dib"), GIF, JPEG, PNG, icons and cursors
// through Qt's image readers, recognised from their bytes; enhanced metafiles (".emf") drawn
// at their frame's size, their records read with Debian's libemf2svg once the file's record
// framing has been checked here. Windows metafiles (".wmf") are recognised and refused: no
// library that reads them is fit to be given untrusted files.
class PictureFile {
  public:
    enum class Kind { None, Bitmap, Metafile, WindowsMetafile };

    // The largest picture file read: the most Qt's image readers decode (256 MB), which no
    // picture file larger than it gives.
    static constexpr int64_t kMaxFileBytes = int64_t{256} << 20;

    PictureFile() = default;
    // The picture the bytes hold; Kind None (with a Problem) when they hold none Tabulon reads.
    static PictureFile FromBytes(const QByteArray& bytes);
    // The picture of a file; AppError 53 when the file does not exist, 75 when it cannot be
    // read, is no regular file or is larger than kMaxFileBytes.
    static PictureFile FromFile(const QString& path);

    bool IsNull() const { return image_.isNull(); }
    Kind PictureKind() const { return kind_; }
    // Drawn at its natural size, one pixel of the reference screen (96 dpi) to a pixel.
    const QImage& Image() const { return image_; }
    // The natural size in twips (15 to a pixel of the reference screen).
    QSize NaturalTwips() const;
    // The file's own bytes: what the clipboard and exports take.
    const QByteArray& Bytes() const { return bytes_; }
    // Why the bytes show no picture; empty when they do.
    const QString& Problem() const { return problem_; }

    // A metafile is drawn at most this many pixels wide and high (its proportions kept).
    static constexpr int kLargestSide = 4096;

  private:
    QImage image_;
    QSize natural_;  // pixels
    QByteArray bytes_;
    Kind kind_ = Kind::None;
    QString problem_;
};
