/*
 * Keeps one preview window behind a QPointer, which turns null when closing deletes the window, so
 * that the next Instance call makes a new one.
 */
#include "cards/windows/frmPicture.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include "cards/windows/RecordiaSupport.h"
#include "frame/frmMDI.h"
#include "platform/pictures/PictureFile.h"

using namespace RecordiaSupport;

namespace {

QPointer<frmPicture> instance;

}  // namespace

frmPicture* frmPicture::Instance() {
    if (!instance) instance = new frmPicture(MDIForm());
    return instance;
}

frmPicture* frmPicture::Existing() {
    return instance;
}

frmPicture::frmPicture(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preview"));
    imgPicture = new QLabel(this);
    imgPicture->move(0, 0);
    imgPicture->setScaledContents(true);
    setFixedSize(Px(6120), Px(4350));
}

void frmPicture::SetPicture(const PictureFile& picture) {
    imgPicture->setPixmap(QPixmap::fromImage(picture.Image()));
    const QSize twips = picture.NaturalTwips();
    const QSize pixels(Px(twips.width()), Px(twips.height()));
    imgPicture->resize(pixels);
    // A fixed size needs at least one pixel each way: a picture of 0 by 300 pixels gives a window
    // of 1 by 300.
    setFixedSize(pixels.expandedTo(QSize(1, 1)));
}
