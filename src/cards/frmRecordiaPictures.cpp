// Pictures stored in the card file: the card's picture and the keywords' key pictures.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "cards/CardLayout.h"
#include "cards/RecordiaSupport.h"
#include "cards/StoredPicture.h"
#include "cards/frmRecordia.h"
#include "platform/SharedFunctions.h"
#include "platform/jet/Recordset.h"

using namespace RecordiaSupport;

namespace {

// The centre of the card picture's box, whole twips (6607.5, 2467.5 a half to even).
constexpr QPoint kPictureCentre{6608, 2468};

QImage ReadImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// A picture's natural size in twips, at the reference screen's 96 dots per inch.
QSize NaturalTwips(const QImage& image) {
    return {static_cast<int>(Twips(image.width())), static_cast<int>(Twips(image.height()))};
}

}  // namespace

void frmRecordia::SavePicture(const jet::Recordset& recordset, const QString& fieldName,
                              const QString& file) {
    StoredPicture::Save(recordset, recordset.FieldIndex(fieldName), file);
}

void frmRecordia::WritePictureToDataBase(jet::Recordset& recordset, int field,
                                         const QString& file) {
    StoredPicture::Write(recordset, field, file);
}

void frmRecordia::ShowCardPicture(const QByteArray& bytes) {
    const QImage image = bytes.isEmpty() ? QImage() : ReadImage(bytes);
    if (image.isNull()) {
        picPicture->clear();
        picPicture->setGeometry(Px(CardLayout::kPicture));
        return;
    }
    const QSize natural = NaturalTwips(image);
    const QRect fitted = General::FitPictureRect(
        natural.width(), natural.height(), CardLayout::kPicture.width(),
        CardLayout::kPicture.height(), kPictureCentre.x(), kPictureCentre.y());
    picPicture->setPixmap(QPixmap::fromImage(image));
    picPicture->setGeometry(Px(fitted));
}

void frmRecordia::LoadPictureFile(const QString& file) {
    QImage image(file);
    if (image.isNull()) {
        picPicture->clear();
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ShowCardPicture(bytes);
}

// Slot k shows the key picture of the keyword the keyword table stands on; an empty slot a
// square of 615 twips; a keyword without a picture keeps the image where it was.
void frmRecordia::ShowKeyPicture(int slot, bool hasKeyword) {
    QLabel* image = picKeyPicture[slot];
    image->clear();
    const QPoint centre = CardLayout::KeyPictureCentre(slot);
    const int side = CardLayout::kKeyPictureSide;
    if (!hasKeyword) {
        image->setGeometry(Px(QRect(centre.x() - 308, centre.y() - 308, side, side)));
    } else if (keywordTable_) {
        const int column = keywordTable_->FieldIndex(QStringLiteral("KeyPicture"));
        if (StoredPicture::HoldsPicture(keywordTable_->FieldSize(column))) {
            const QImage picture = ReadImage(StoredPicture::FileBytes(*keywordTable_, column));
            if (!picture.isNull()) {
                const QSize natural = NaturalTwips(picture);
                const QRect fitted = General::FitPictureRect(
                    natural.width(), natural.height(), CardLayout::kKeyPictureBox.width(),
                    CardLayout::kKeyPictureBox.height(), centre.x(), centre.y());
                image->setPixmap(QPixmap::fromImage(picture));
                image->setGeometry(Px(fitted));
            }
        }
    }
    image->setVisible(viewType_ == 2);
}
