// The card window's picture commands (load, export, remove, copy, full size, the pop-up menu,
// dropped picture files), its key-picture slots and its picture library.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "cards/model/CardLayout.h"
#include "cards/model/KeywordDictionary.h"
#include "cards/model/StoredPicture.h"
#include "cards/windows/PictureOpenDialog.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmPicture.h"
#include "cards/windows/frmPictureLibrary.h"
#include "cards/windows/frmRecordia.h"
#include "chart/engine/MetaFileClipboard.h"
#include "frame/frmMDI.h"
#include "platform/base/AppError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/PictureFile.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;

namespace {

constexpr int32_t kSaveFlags = 0x288806;

}  // namespace

void frmRecordia::CreatePictureMenu() {
    // An empty picture is created at once, because the other picture methods dereference
    // cardPicture_ without testing the pointer; they ask IsNull() instead.
    cardPicture_ = std::make_unique<PictureFile>();
    PicturePopupMenu = new QMenu(this);
    // A null caption stands for a separator. The positions in this list are the numbers that
    // PictureSubMenu_Click and picPicture_MouseDown use, so a changed order has to be followed
    // there.
    const char* captions[] = {"&Show Full Size",    nullptr,
                              "&Copy to Clipboard", nullptr,
                              "&Remove Picture",    "&Load Picture...",
                              "&Export Picture..."};
    for (int index = 0; index < 7; ++index) {
        QAction* item = captions[index] == nullptr
                            ? PicturePopupMenu->addSeparator()
                            : PicturePopupMenu->addAction(QString::fromLatin1(captions[index]));
        // Separators are stored too; without them "&Copy to Clipboard" would move from index 2 to
        // 1 and the numbers would no longer match.
        PictureSubMenu.append(item);
        if (captions[index] == nullptr) continue;
        // The index is captured by value, since the loop variable is gone by the time an item is
        // chosen.
        connect(item, &QAction::triggered, this, [this, index] {
            RunGuarded(this, [this, index] { PictureSubMenu_Click(index); });
        });
    }
    picPicture->setAcceptDrops(true);
    // QLabel has no signals for double clicks or drops, so the window watches the labels' events
    // instead.
    picPicture->installEventFilter(this);
    for (QLabel* slot : picKeyPicture) {
        slot->setAcceptDrops(true);
        slot->installEventFilter(this);
    }
}

// Mouse and drag events of the card picture and the key-picture slots.
bool frmRecordia::PictureEvent(QObject* watched, QEvent* event) {
    // The watched object is turned into an index: -1 for the card picture, otherwise the slot's
    // place in picKeyPicture, so the third slot gives 2. Other objects return false, which lets
    // their events go on as usual.
    const auto slot = std::find(std::begin(picKeyPicture), std::end(picKeyPicture), watched);
    const int index = slot == std::end(picKeyPicture) ? -1 : static_cast<int>(slot - picKeyPicture);
    if (watched != picPicture && index < 0) return false;
    switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            RunGuarded(this,
                       [&] { index < 0 ? picPicture_DblClick() : picKeyPicture_DblClick(index); });
            return true;
        case QEvent::MouseButtonPress:
            // Slots have no pop-up menu, so a press on one is passed on.
            if (index >= 0) return false;
            RunGuarded(this, [&] {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                picPicture_MouseDown(mouse->button(), mouse->position().toPoint());
            });
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so this one cast serves both events.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // The two targets take different goods: the card picture takes picture files, a slot
            // takes only the picture library's own format. This stage changes nothing, as drop is
            // false.
            const bool accepted =
                index < 0 ? PictureFileDrop(drag->mimeData(), false)
                          : drag->mimeData()->hasFormat(frmPictureLibrary::kKeyPictureMimeType);
            if (accepted) {
                // The action is set before accept(), which by itself would keep whatever action
                // the event already carries.
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            RunGuarded(this, [&] {
                if (index < 0) {
                    PictureFileDrop(drop->mimeData(), true);
                } else if (drop->mimeData()->hasFormat(frmPictureLibrary::kKeyPictureMimeType)) {
                    // The slot is given the source widget, because keyword number and image are
                    // read from that label. A drag from another program has no source widget, and
                    // the handler then does nothing.
                    picKeyPicture_DragDrop(index, qobject_cast<QWidget*>(drop->source()));
                }
            });
            drop->acceptProposedAction();
            return true;
        }
        default:
            return false;
    }
}

// Loading, exporting, removing --------------------------------------------------------------

void frmRecordia::LoadCardPicture() {
    // Editing is settled first, so that no file is chosen for a card that cannot be changed.
    if (!BeginEdit()) return;
    CommonDialog& dialog = Dialog();
    PrepareToOpenPicture(dialog, General::LoadResText(832));
    if (!dialog.ShowOpen(DialogParent(this))) return;
    const QString file = dialog.FileName;
    try {
        LoadPictureFile(file);
        // This follows the load because LoadPictureFile throws for a file it cannot show; the
        // previously pending picture then stays. Only the name is noted here, and nothing is
        // written to the table yet.
        pendingPicture_ = file;
    } catch (const AppError& error) {
        // A file that is no picture ends the command; one Tabulon refuses says why.
        if (error.Number() == RuntimeError::kInvalidPicture &&
            PictureFile::FromFile(file).PictureKind() == PictureFile::Kind::WindowsMetafile) {
            // The file is read a second time in the condition above, since the caught error does
            // not tell which kind of picture it was.
            MessageBox::Show(DialogParent(this), error.Description(), MessageBox::kExclamation);
        }
    }
}

void frmRecordia::ExportCardPicture() {
    jet::Recordset* cards = MainTable();
    // A negative position means that there is no current card whose fields could be read.
    if (cards == nullptr || cards->AbsolutePosition() < 0) return;
    const int column = cards->FieldIndex(QStringLiteral("Picture"));
    // A card without a stored picture has nothing to export.
    if (!StoredPicture::HoldsPicture(cards->FieldSize(column))) return;
    // The first bytes are enough to tell the format, so the whole picture is not fetched just to
    // name the file.
    const QString extension =
        StoredPicture::Extension(cards->GetChunk(column, 0, StoredPicture::kHeaderBytes));
    CommonDialog& dialog = Dialog();
    dialog.DialogTitle = General::LoadResText(834);
    dialog.DefaultExt = extension;
    // For the extension bmp the filter ends in " (*.bmp)|*.bmp". It is a single entry, which is
    // why the index below is 1.
    dialog.Filter = General::LoadResText(833) + QStringLiteral(" (*.") + extension +
                    QStringLiteral(")|*.") + extension;
    dialog.FilterIndex = 1;
    dialog.Flags = kSaveFlags;
    dialog.FileName.clear();
    if (!dialog.ShowSave(DialogParent(this))) return;
    try {
        // The export reads the table and not cardPicture_, so a picture that is still pending is
        // not what gets written.
        SavePicture(*cards, QStringLiteral("Picture"), dialog.FileName);
    } catch (const AppError&) {
        // The command ends; the stored picture is untouched.
    }
}

void frmRecordia::RemoveCardPicture() {
    if (!BeginEdit()) return;
    // The second button, No, is the default, so pressing Enter by habit keeps the picture.
    const int answer =
        MessageBox::Show(DialogParent(this), General::LoadResText(836),
                         MessageBox::kYesNo | MessageBox::kQuestion | MessageBox::kDefaultButton2);
    if (answer != MessageBox::kYes) return;
    ShowPicture(PictureFile());
    // The word NULL takes the place of a file name to mark the picture as removed. Loading or
    // dropping a file afterwards overwrites it, so the last choice counts.
    pendingPicture_ = QStringLiteral("NULL");
}

void frmRecordia::CopyCardPicture() {
    const PictureFile& picture = *cardPicture_;
    if (picture.IsNull()) return;
    auto data = std::make_unique<QMimeData>();
    // A metafile is offered twice, as its original bytes and as an image, so that programs that
    // cannot take the metafile can still paste it.
    if (picture.PictureKind() == PictureFile::Kind::Metafile)
        data->setData(QString::fromLatin1(MetaFileClipboard::kEmfMimeType), picture.Bytes());
    data->setImageData(picture.Image());
    // The clipboard takes ownership of the data, hence release().
    QApplication::clipboard()->setMimeData(data.release());
}

void frmRecordia::ShowFullSizePicture() {
    if (cardPicture_->IsNull()) return;
    auto* preview = satellites_.Window<frmPicture>(Satellite::Picture);
    // Without a preview window the command ends quietly.
    if (preview == nullptr) return;
    preview->SetPicture(*cardPicture_);
    satellites_.ShowModeless(Satellite::Picture);
}

// As in ResourceFileDrop, the result says whether the data names a picture file, not whether it
// was loaded; a file that fails to load still returns true after its message.
bool frmRecordia::PictureFileDrop(const QMimeData* data, bool drop) {
    const QString file = frmPictureLibrary::DroppedPictureFile(data);
    if (file.isEmpty()) return false;
    if (drop && BeginEdit()) {
        try {
            // The load comes before the note in pendingPicture_, so a failed file does not become
            // the pending picture.
            LoadPictureFile(file);
            pendingPicture_ = file;
        } catch (const AppError& error) {
            MessageBox::Show(DialogParent(this), error.Description(), MessageBox::kExclamation);
        }
    }
    return true;
}

// Handlers ----------------------------------------------------------------------------------

void frmRecordia::picPicture_DblClick() {
    ShowFullSizePicture();
}

void frmRecordia::picPicture_MouseDown(Qt::MouseButton button, const QPoint& at) {
    if (button != Qt::RightButton) return;
    const bool holds = !cardPicture_->IsNull();
    // Show, copy, remove and export need a picture; indexes 1 and 3 are separators. The state is
    // worked out at each right click because the picture may have changed since the last one.
    for (const int index : {0, 2, 4, 6}) PictureSubMenu[index]->setEnabled(holds);
    // Loading depends on the file being writable, not on a picture being there.
    PictureSubMenu[5]->setEnabled(!readOnlyFile_);
    // popup() returns at once; the choice arrives later through the triggered signals.
    PicturePopupMenu->popup(picPicture->mapToGlobal(at));
}

void frmRecordia::PictureSubMenu_Click(int index) {
    switch (index) {
        case 0:
            ShowFullSizePicture();
            break;
        case 2:
            CopyCardPicture();
            break;
        case 4:
            RemoveCardPicture();
            break;
        case 5:
            LoadCardPicture();
            break;
        case 6:
            ExportCardPicture();
            break;
        default:
            break;
    }
}

void frmRecordia::picKeyPicture_DblClick(int index) {
    if (!BeginEdit()) return;
    const int answer = MessageBox::Show(DialogParent(this), General::LoadResText(831),
                                        MessageBox::kYesNo | MessageBox::kQuestion);
    if (answer != MessageBox::kYes) return;
    // Image, keyword box and caption all stand for the same keyword and are emptied together, so
    // that none of them still shows the old one.
    picKeyPicture[index]->clear();
    txtKeyWord[index]->clear();
    lblKeyPicture[index]->clear();
}

// The keyword is looked up first: a keyword another user has deleted meanwhile changes
// nothing, neither the slot's picture nor its text.
void frmRecordia::picKeyPicture_DragDrop(int index, QWidget* source) {
    if (!BeginEdit()) return;
    auto* image = qobject_cast<QLabel*>(source);
    if (image == nullptr || !keywordTable_) return;
    // The label's tag carries the keyword's number. A tag that reads as 0 names no keyword, and
    // the drop is ignored.
    const int32_t keyId = General::Tag(image).toInt();
    if (keyId == 0) return;
    KeywordDictionary keywords(*keywordTable_);
    // The search moves keywordTable_ to the keyword found, and KeyText below is read from that
    // record, so the order matters.
    if (!keywords.SeekId(keyId)) return;
    const QString text = keywordTable_->Value(QStringLiteral("KeyText")).toString();
    const QPixmap picture = image->pixmap();
    picKeyPicture[index]->setPixmap(picture);
    // FitKeyPicture expects twips: at 96 pixels to the inch and 1440 twips to the inch, one pixel
    // is 15 twips, so 40 pixels become 600.
    FitKeyPicture(index, picture.size() * 15);
    picKeyPicture[index]->show();
    lblKeyPicture[index]->setText(text);
    txtKeyWord[index]->setText(lblKeyPicture[index]->text());
}

// Keywords and the picture library ----------------------------------------------------------

void frmRecordia::RemoveKeyword(const QString& text) {
    if (!keywordTable_) return;
    try {
        KeywordDictionary(*keywordTable_).Remove(text);
    } catch (const AppError& error) {
        // A refused removal ends in a message here and does not reach the caller.
        MessageBox::Show(DialogParent(this), error.Description(), MessageBox::kExclamation);
    }
}

frmPictureLibrary* frmRecordia::PictureLibraryWindow() {
    return satellites_.Window<frmPictureLibrary>(Satellite::PictureLibrary);
}
