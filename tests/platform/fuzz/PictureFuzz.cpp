// Feeds arbitrary bytes to the picture reader, as a card file's stored picture reaches it, and
// draws what comes back as the card window shows it: no input may crash, hang, read out of
// bounds or ask for a huge allocation, and a picture read has a size and a clear problem text
// when it is refused.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cstddef>
#include <cstdint>

#include "platform/pictures/PictureFile.h"

namespace {

QGuiApplication& Application() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "picture_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

}  // namespace

// The metafile library loses some of the font patterns it asks fontconfig for while it places
// text (a few kilobytes a text, not ours to mend); the program itself never calls fontconfig.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PictureFile picture = PictureFile::FromBytes(bytes);
    if (picture.IsNull()) {
        if (picture.Problem().isEmpty()) __builtin_trap();
        return 0;
    }
    if (!picture.Problem().isEmpty() || picture.NaturalTwips().isEmpty()) __builtin_trap();
    if (picture.PictureKind() == PictureFile::Kind::Metafile &&
        (picture.Image().width() > PictureFile::kLargestSide ||
         picture.Image().height() > PictureFile::kLargestSide))
        __builtin_trap();
    const QPixmap pixmap = QPixmap::fromImage(picture.Image());
    QImage shown(64, 64, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    painter.drawPixmap(QRect(0, 0, 64, 64), pixmap);
    return 0;
}
