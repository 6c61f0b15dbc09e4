// Pictures stored in the card file: the card's picture and the keywords' key pictures.
#include <QLabel>
#include <QPixmap>

#include "cards/model/CardLayout.h"
#include "cards/model/StoredPicture.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/PictureFile.h"
#include "platform/text/SharedFunctions.h"

using namespace RecordiaSupport;

void frmRecordia::SavePicture(const jet::Recordset& recordset, const QString& fieldName,
                              const QString& file) {
    StoredPicture::Save(recordset, recordset.FieldIndex(fieldName), file);
}

void frmRecordia::WritePictureToDataBase(jet::Recordset& recordset, int field,
                                         const QString& file) {
    StoredPicture::Write(recordset, field, file);
}

void frmRecordia::ShowCardPicture(const QByteArray& bytes) {
    ShowPicture(bytes.isEmpty() ? PictureFile() : PictureFile::FromBytes(bytes));
}

// A picture that cannot be shown leaves the box empty at its own place, saying why.
void frmRecordia::ShowPicture(const PictureFile& picture) {
    *cardPicture_ = picture;
    if (picture.IsNull()) {
        picPicture->clear();
        picPicture->setGeometry(Px(CardLayout::kPicture));
        if (!picture.Bytes().isEmpty()) picPicture->setText(picture.Problem());
        picPicture->show();
        return;
    }
    picPicture->setPixmap(QPixmap::fromImage(picture.Image()));
    picPicture->setGeometry(Px(CardLayout::CardPicturePlace(picture.NaturalTwips())));
    picPicture->show();
}

void frmRecordia::LoadPictureFile(const QString& file) {
    const PictureFile picture = PictureFile::FromFile(file);
    if (picture.IsNull()) throw AppError(RuntimeError::kInvalidPicture, picture.Problem());
    ShowPicture(picture);
}

void frmRecordia::FitKeyPicture(int slot, const QSize& natural) {
    picKeyPicture[slot]->setGeometry(Px(CardLayout::KeyPicturePlace(slot, natural)));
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
            const PictureFile picture =
                PictureFile::FromBytes(StoredPicture::FileBytes(*keywordTable_, column));
            if (!picture.IsNull()) {
                image->setPixmap(QPixmap::fromImage(picture.Image()));
                FitKeyPicture(slot, picture.NaturalTwips());
            }
        }
    }
    image->setVisible(viewType_ == 2);
}
