/*
 * Shows the keywords that hold a picture as a grid of three columns, in which pictures are added,
 * renamed, merged, deleted and dragged out. The owner's keyword table is the source:
 * BuildPictureLibrary reads it and makes an image and a name box per picture, both tagged with the
 * key id, and stored changes lead to a new build rather than to a patched grid. The entries'
 * events arrive in eventFilter, which turns them into name commits, drags and searches. The flags
 * rebuilding_ and committing_ keep the focus changes caused by a rebuild or a commit from starting
 * another commit.
 */
#include "cards/windows/frmPictureLibrary.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <cmath>

#include "cards/model/CardFile.h"
#include "cards/model/KeywordDictionary.h"
#include "cards/model/StoredPicture.h"
#include "cards/windows/PictureOpenDialog.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/PictureFile.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

using namespace RecordiaSupport;
using Outcome = KeywordDictionary::Outcome;

namespace {

// The box sizes are in twips and pass through Px when a widget is placed; the last constant is the
// number of bytes MergeKeyword reads per piece.
constexpr int kNameBoxWidth = 1800;
constexpr int kNameBoxHeight = 300;
constexpr int kPictureBoxWidth = 1335;
constexpr int kPictureBoxHeight = 615;
constexpr int kCopyPieceBytes = 16384;

// The first letter of each word capital, the others small.
QString ProperCase(const QString& text) {
    // Only white space starts a new word, so "my DOG-house" becomes "My Dog-house", and "3d view"
    // becomes "3d View" because the digit already used up the word's start.
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (wordStart && c.isLetter()) c = c.toUpper();
        wordStart = c.isSpace();
    }
    return result;
}

// With editing true the box gets the normal input background, with false the button colour, so
// that a name at rest looks like a label.
void SetResting(QWidget* box, bool editing) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(editing ? QPalette::Base : QPalette::Button));
    box->setPalette(palette);
}

}  // namespace

frmPictureLibrary::frmPictureLibrary(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setAcceptDrops(true);
    menuBar = new QMenuBar(this);
    PicturesMenu = menuBar->addMenu(QString());
    for (int index = 0; index < 2; ++index) {
        QAction* item = PicturesMenu->addAction(QString());
        // The shortcuts belong to this window alone, so the same keys keep their own meaning while
        // a card window is active.
        item->setShortcutContext(Qt::WindowShortcut);
        SubPicturesMenu.append(item);
        connect(item, &QAction::triggered, this, [this, index] {
            RunGuarded(this, [this, index] { SubPicturesMenu_Click(index); });
        });
    }
    SubPicturesMenu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    SubPicturesMenu[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(PicturesMenu, &QMenu::aboutToShow, this, [this] { PicturesMenu_Click(); });
    auto* refresh = new QAction(this);
    refresh->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::SHIFT | Qt::Key_F5),
                           QKeySequence(Qt::CTRL | Qt::Key_F5),
                           QKeySequence(Qt::ALT | Qt::Key_F5)});
    refresh->setShortcutContext(Qt::WindowShortcut);
    addAction(refresh);
    connect(refresh, &QAction::triggered, this, [this] {
        RunGuarded(this, [this] {
            if (owner_) owner_->RefreshDatabase();
        });
    });

    picArea = new QWidget(this);
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setMinimum(0);
    VScroll->setSingleStep(kRowHeight / 4);
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int value) { VScroll_Change(value); });

    // Entry 0 of both lists is a spare without a tag or a picture; the real entries count from 1.
    // The spare name box is never hidden, only moved out of sight by Form_Resize, because a hidden
    // box could not take the focus that Enter sends to it.
    auto* image = new QLabel(picArea);
    image->hide();
    imgKeyPicture.append(image);
    auto* name = new LimitedLineEdit(20, picArea);
    name->resize(Px(kNameBoxWidth), Px(kNameBoxHeight));
    lblKeyPicture.append(name);
    setFixedWidth(Px(kClientWidth));
    SetHeightTwips(750);
}

frmPictureLibrary::~frmPictureLibrary() {
    // The boxes' focus changes while the window goes commit nothing.
    rebuilding_ = true;
    // The boxes are deleted later by the QWidget destructor, when the lists and flags of this
    // class are gone, so their events must no longer be routed here.
    for (LimitedLineEdit* box : lblKeyPicture) box->removeEventFilter(this);
    for (QLabel* image : imgKeyPicture) image->removeEventFilter(this);
}

void frmPictureLibrary::SetOwner(frmRecordia* owner) {
    owner_ = owner;
    // The first call loads the window; a later one changes the owner but does not rebuild the
    // grid.
    if (!loaded_) Form_Load();
}

void frmPictureLibrary::Form_Load() {
    loaded_ = true;
    PicturesMenu->setTitle(General::LoadResText(1060));
    General::LoadMenuCaptions(SubPicturesMenu, 1061);
    noOfPictures_ = 0;
    // Must be set before the build, since ColumnCentre derives the column positions from it.
    gridWidth_ = kClientWidth - kScrollBarWidth;
    BuildPictureLibrary();
}

void frmPictureLibrary::Show() {
    // The window is centred over the card window the first time only and afterwards stays where
    // the user left it. Without an owner the flag remains unset, so a later showing can still
    // centre it.
    if (!shownBefore_ && owner_) {
        shownBefore_ = true;
        QWidget* around = owner_->window();
        const QPoint centre = around->mapToGlobal(around->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

int32_t frmPictureLibrary::OuterHeight() const {
    // The height of a Qt window excludes its frame but here includes the menu bar. Form_Resize
    // takes this value as the visible part of the content.
    return static_cast<int32_t>(std::lround(Twips(height())));
}

int frmPictureLibrary::ColumnCentre(int column) const {
    // The centre of a column lies at an odd number of sixths of the grid width: with a width of
    // 6000 twips the columns 0, 1 and 2 are centred at 1000, 3000 and 5000.
    return static_cast<int>(std::nearbyint((2.0 * column + 1) * gridWidth_ / 6.0));
}

void frmPictureLibrary::SetHeightTwips(int twips) {
    setFixedHeight(Px(twips));
    // Called directly because Qt sends no resize event when the height stays the same, while the
    // scroll range may still have to change.
    Form_Resize();
}

// Rebuilding ----------------------------------------------------------------------------------

void frmPictureLibrary::ClearEntries() {
    // Entries go once their events are done: the rebuild may run from one of them.
    for (int n = noOfPictures_; n >= 1; --n) {
        // Deletion waits for the event loop, so the old widgets are hidden at once to keep them
        // from showing among the new ones.
        imgKeyPicture[n]->hide();
        imgKeyPicture[n]->deleteLater();
        // Hiding a box that has the focus makes it lose it; with the filter gone that cannot be
        // taken for the end of a name edit.
        lblKeyPicture[n]->removeEventFilter(this);
        lblKeyPicture[n]->hide();
        lblKeyPicture[n]->deleteLater();
    }
    // Keeps the spare at index 0. Images cut off here may still receive events until they are
    // deleted, but IndexOfImage no longer finds them.
    imgKeyPicture.resize(1);
    lblKeyPicture.resize(1);
    noOfPictures_ = 0;
}

void frmPictureLibrary::AddEntry(int n, int32_t keyId, const QString& text, const QImage& image,
                                 const QSize& natural) {
    // Entries count from 1 and fill the grid row by row: n = 5 gives column 1 and row 1, the
    // middle of the second row.
    const int column = (n - 1) % 3;
    const int row = (n - 1) / 3;
    const int centreX = ColumnCentre(column);
    const int top = row * kRowHeight - scrollOffset_;
    auto* picture = new QLabel(picArea);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setGeometry(
        Px(General::FitPictureRect(natural.width(), natural.height(), kPictureBoxWidth,
                                   kPictureBoxHeight, centreX, top + 600)));
    // The key id in the tag links the widget to its table row; a commit, a deletion and a drag
    // read it back, so they do not depend on the entry's position in the grid.
    General::SetTag(picture, QString::number(keyId));
    picture->installEventFilter(this);
    picture->show();
    imgKeyPicture.append(picture);

    auto* name = new LimitedLineEdit(20, picArea);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    name->setFont(font);
    name->setText(text);
    // A name longer than the box then shows its beginning instead of its end.
    name->setCursorPosition(0);
    name->setGeometry(
        Px(QRect(centreX - kNameBoxWidth / 2, top + 960, kNameBoxWidth, kNameBoxHeight)));
    General::SetTag(name, QString::number(keyId));
    SetResting(name, false);
    name->installEventFilter(this);
    name->show();
    lblKeyPicture.append(name);
}

void frmPictureLibrary::BuildPictureLibrary() {
    // The guard on rebuilding_ stops a build from starting inside another one, which would clear
    // the lists while they are being filled.
    if (!owner_ || owner_->KeywordTable() == nullptr || rebuilding_) return;
    jet::Recordset& table = *owner_->KeywordTable();
    rebuilding_ = true;
    // Zeroed before the scroll bar is reset, so that VScroll_Change finds no difference and moves
    // nothing.
    scrollOffset_ = 0;
    VScroll->setValue(0);
    ClearEntries();
    QStringList unshown;
    QList<int32_t> untrimmed;
    try {
        // The grid follows the order of the KeyText index. Seeks on this shared table may have
        // left another index in force, so it is checked at each build.
        if (table.Index().compare(QLatin1String("KeyText"), Qt::CaseInsensitive) != 0)
            table.SetIndex(QStringLiteral("KeyText"));
        const int pictureColumn = table.FieldIndex(QStringLiteral("KeyPicture"));
        if (table.RecordCount() > 0) {
            for (table.MoveFirst(); !table.IsEOF(); table.MoveNext()) {
                // Keywords without a picture are passed over; the size of the field alone decides,
                // before any picture bytes are read.
                if (!StoredPicture::HoldsPicture(table.FieldSize(pictureColumn))) continue;
                const QString text = table.Value(QStringLiteral("KeyText")).toString();
                const int32_t keyId = table.Value(QStringLiteral("KeyID")).toInt();
                const PictureFile picture =
                    PictureFile::FromBytes(StoredPicture::FileBytes(table, pictureColumn));
                if (picture.IsNull()) {
                    // A picture that cannot be read does not stop the build; its name is collected
                    // and reported once the grid stands.
                    unshown << text;
                    continue;
                }
                ++noOfPictures_;
                AddEntry(noOfPictures_, keyId, text, picture.Image(), picture.NaturalTwips());
                // Key ids are noted, not entry numbers, because storing the first trimmed name
                // rebuilds the grid and may renumber the entries.
                if (text != text.trimmed()) untrimmed << keyId;
            }
        }
    } catch (const AppError& error) {
        rebuilding_ = false;
        MessageBox::Show(
            this, QString::number(error.Number()) + QStringLiteral(" ") + error.Description(),
            MessageBox::kCritical);
        return;
    }
    rebuilding_ = false;
    // Rounds up to full rows: 6 pictures give (6 + 2) / 3 = 2 rows, 7 give 3, and none gives 0.
    const int rows = (noOfPictures_ + 2) / 3;
    const int height = rows * kRowHeight + 750;
    if (height != contentHeight_) {
        contentHeight_ = height;
        // The window stops growing at kTallest, while contentHeight_ keeps the full height, from
        // which Form_Resize works out how far to scroll.
        SetHeightTwips(std::min(contentHeight_, kTallest));
    } else {
        Form_Resize();
    }
    if (!unshown.isEmpty()) {
        MessageBox::Show(this,
                         QStringLiteral("These key pictures cannot be shown and are left out: ") +
                             unshown.join(QStringLiteral(", ")),
                         MessageBox::kExclamation);
    }
    // A stored name with blanks around it is stored without them (the name commit of each
    // entry), once the grid is complete.
    for (const int32_t keyId : untrimmed) {
        for (int n = 1; n <= noOfPictures_; ++n) {
            if (General::Tag(lblKeyPicture[n]).toInt() == keyId) {
                lblKeyPicture_LostFocus(n);
                // The commit may have replaced all entries through Refresh, so this search ends
                // here and the next key id is looked up in the new grid.
                break;
            }
        }
    }
}

// Layout and scrolling ------------------------------------------------------------------------

void frmPictureLibrary::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmPictureLibrary::Form_Resize() {
    const int bar = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), bar);
    picArea->setGeometry(0, bar, width() - Px(kScrollBarWidth), std::max(0, height() - bar));
    const int clientHeight = static_cast<int>(std::lround(Twips(picArea->height())));
    // The scroll bar appears only while at least 750 twips of the picture area are visible.
    if (clientHeight >= 750) {
        VScroll->setGeometry(width() - Px(kScrollBarWidth), bar, Px(kScrollBarWidth),
                             picArea->height());
        // The range is the part that does not fit: a content of 6000 twips in a window of 4500
        // gives 1500, and a content that fits gives 0.
        VScroll->setMaximum(static_cast<int16_t>(std::max(0, contentHeight_ - OuterHeight())));
        VScroll->setPageStep(static_cast<int16_t>(OuterHeight()));
        VScroll->show();
    } else {
        VScroll->hide();
    }
    // Left of this point lies the whole picture area, so the spare entry is clipped away although
    // it still counts as visible.
    const int outside = Px(kClientWidth + 100);
    imgKeyPicture[0]->move(outside, imgKeyPicture[0]->y());
    lblKeyPicture[0]->move(outside, lblKeyPicture[0]->y());
}

void frmPictureLibrary::VScroll_Change(int value) {
    // Entries move by the difference from the last position: going from 300 to 500 shifts them up
    // by 200 twips. scrollOffset_ must be updated afterwards, or the next step would start from
    // the wrong place.
    const int by = Px(scrollOffset_ - value);
    for (QLabel* image : imgKeyPicture) image->move(image->x(), image->y() + by);
    for (LimitedLineEdit* box : lblKeyPicture) box->move(box->x(), box->y() + by);
    scrollOffset_ = value;
}

// Names ---------------------------------------------------------------------------------------

void frmPictureLibrary::lblKeyPicture_GotFocus(int n) {
    if (n >= 1) SetResting(lblKeyPicture[n], true);
}

void frmPictureLibrary::lblKeyPicture_LostFocus(int n) {
    // Commits the name typed into entry n. An unused name renames the keyword, its own name
    // changes little or nothing, and the name of another keyword leads to a merge with that one.
    // Nothing happens for the spare entry or without an open keyword table.
    if (n < 1 || n > noOfPictures_ || !owner_ || owner_->KeywordTable() == nullptr) return;
    LimitedLineEdit* box = lblKeyPicture[n];
    SetResting(box, false);
    const QString name = box->text().trimmed().left(20);
    // An empty name is refused, and the user is put back into the box to type another.
    if (name.isEmpty()) {
        MessageBox::Show(this, General::LoadResText(1065), MessageBox::kExclamation);
        box->setFocus();
        return;
    }
    jet::Recordset& table = *owner_->KeywordTable();
    // The dictionary seeks on this same table object, so after a successful seek the table stands
    // on the row found, and its values can be read directly.
    KeywordDictionary keywords(table);
    const int32_t ownId = General::Tag(box).toInt();
    bool changed = false;
    const auto rename = [&] {
        const Outcome outcome = keywords.EditLocked(
            [&](jet::Recordset& row) { row.SetValue(QStringLiteral("KeyText"), name); });
        if (outcome == Outcome::HeldByOthers)
            MessageBox::Show(this, QStringLiteral("Cannot edit Key Picture"), MessageBox::kOkOnly);
        changed = outcome == Outcome::Stored;
    };
    if (!keywords.SeekText(name)) {
        // The failed search by text left no row to edit, so the entry's own row must be found
        // before rename writes to the current one.
        if (keywords.SeekId(ownId)) rename();
    } else if (table.Value(QStringLiteral("KeyID")).toInt() == ownId) {
        const QString stored = table.Value(QStringLiteral("KeyText")).toString();
        // A change of case alone is not stored: "dog" typed over "Dog" leaves the row as it is.
        // Blanks around the stored name do cause a write, which is how the untrimmed names found
        // by a build are put right.
        if (stored.compare(name, Qt::CaseInsensitive) != 0 || stored != stored.trimmed()) rename();
    } else {
        const int32_t targetId = table.Value(QStringLiteral("KeyID")).toInt();
        // The table still stands on the other keyword here, so this asks whether the target has a
        // picture that the merge would replace. Without one, the merge goes ahead unasked.
        if (keywords.HasPicture()) {
            const int answer = MessageBox::Show(this, General::LoadResText(1066),
                                                MessageBox::kYesNo | MessageBox::kQuestion);
            if (answer != MessageBox::kYes) {
                box->setText(keywords.TextOf(ownId));
                return;
            }
        }
        changed = MergeKeyword(ownId, targetId, name);
    }
    // Refresh replaces the entries, the box just committed included, so it comes last.
    if (changed) Refresh();
}

bool frmPictureLibrary::MergeKeyword(int32_t ownId, int32_t targetId, const QString& name) {
    // A pending card is settled before the transaction begins, and a refusal stops the merge with
    // nothing changed. What follows gives the target this entry's picture and name, points the
    // cards to it and deletes the entry's own row, all in one transaction.
    if (!owner_->SettlePendingCard()) return false;
    jet::Database& db = *owner_->DataBase();
    jet::Recordset& table = *owner_->KeywordTable();
    KeywordDictionary keywords(table);
    db.BeginTrans();
    try {
        if (!keywords.SeekId(ownId)) throw jet::MakeError(jet::Error::kRecordDeleted);
        const int column = table.FieldIndex(QStringLiteral("KeyPicture"));
        const int64_t size = table.FieldSize(column);
        // The table has one current row, so the picture is read into memory before the seek to the
        // target leaves it. A picture of 40000 bytes is read at the offsets 0, 16384 and 32768, in
        // three pieces.
        QList<QByteArray> pieces;
        for (int64_t offset = 0; offset < size; offset += kCopyPieceBytes)
            pieces << table.GetChunk(column, offset, kCopyPieceBytes);
        if (!keywords.SeekId(targetId)) throw jet::MakeError(jet::Error::kRecordDeleted);
        const Outcome outcome = keywords.EditLocked([&](jet::Recordset& row) {
            for (const QByteArray& piece : pieces) row.AppendChunk(column, piece);
            row.SetValue(QStringLiteral("KeyText"), name);
        });
        if (outcome == Outcome::HeldByOthers) {
            // The transaction ends before the message appears, so it is not held open while the
            // user reads.
            db.Rollback();
            MessageBox::Show(this, QStringLiteral("Cannot edit Key Picture"), MessageBox::kOkOnly);
            return false;
        }
        if (outcome == Outcome::Failed) throw jet::MakeError(jet::Error::kLocked);
        // The cards that carried the merged keyword carry the target from now on.
        QStringList carried;
        // Builds a condition over the six slots; for the key id 7 it begins [Keyword1] = 7 OR
        // [Keyword2] = 7.
        for (int slot = 1; slot <= 6; ++slot)
            carried << QStringLiteral("[Keyword%1] = %2").arg(slot).arg(ownId);
        auto cards = db.OpenDynaset(CardFile::kCardTable, carried.join(QStringLiteral(" OR ")));
        if (cards->RecordCount() > 0) {
            for (cards->MoveFirst(); !cards->IsEOF(); cards->MoveNext()) {
                cards->Edit();
                for (int slot = 1; slot <= 6; ++slot) {
                    const QString column = QStringLiteral("Keyword%1").arg(slot);
                    // An empty slot converts to 0, so the test for null keeps it from being taken
                    // for a keyword with the id 0. A card may carry the keyword in several slots,
                    // so all six are checked.
                    if (cards->Value(column).toInt() == ownId && !cards->Value(column).isNull())
                        cards->SetValue(column, targetId);
                }
                cards->Update();
            }
        }
        // The edit above left the table on the target; without this seek the deletion would hit
        // the wrong row.
        if (!keywords.SeekId(ownId)) throw jet::MakeError(jet::Error::kRecordDeleted);
        table.Delete();
        db.CommitTrans();
    } catch (const AppError& error) {
        db.Rollback();
        MessageBox::Show(this, error.Description(), MessageBox::kExclamation);
        return false;
    }
    // The card shown is read again: its keyword slots may have changed.
    if (jet::Recordset* shown = owner_->MainTable();
        shown != nullptr && shown->AbsolutePosition() >= 0 &&
        shown->EditMode() == jet::Recordset::kEditNone) {
        // Moving by zero records stays on the same card and fetches it anew; it is left out while
        // no card is current or one is being edited.
        shown->Move(0);
    }
    return true;
}

void frmPictureLibrary::Refresh() {
    if (!owner_) return;
    owner_->GetRecordData();
    BuildPictureLibrary();
    owner_->RebuildKeywordCount();
}

// Adding and deleting -------------------------------------------------------------------------

bool frmPictureLibrary::AddPicture(const QString& file, QString* reason) {
    if (!owner_ || owner_->KeywordTable() == nullptr) return false;
    jet::Recordset& table = *owner_->KeywordTable();
    KeywordDictionary keywords(table);
    // The name comes from the file title, cut to the 20 characters that a name box takes.
    const QString name = ProperCase(General::FileTitle(file).left(20));
    bool stored = false;
    try {
        const PictureFile picture = PictureFile::FromFile(file);
        // Thrown so that an unreadable file ends in the same handler as a database error, where
        // its problem becomes the reason given to the caller.
        if (picture.IsNull()) throw AppError(RuntimeError::kInvalidPicture, picture.Problem());
        const int column = table.FieldIndex(QStringLiteral("KeyPicture"));
        const auto fill = [&](jet::Recordset& row) {
            owner_->WritePictureToDataBase(row, column, file);
            row.SetValue(QStringLiteral("KeyText"), name);
        };
        // A keyword that already has this name receives the picture, replacing one it may hold;
        // otherwise a new row is added.
        if (keywords.SeekText(name)) {
            const Outcome outcome = keywords.EditLocked(fill);
            // This case is reported here and leaves the reason empty, which keeps CheckDroppedFile
            // from showing a second message.
            if (outcome == Outcome::HeldByOthers) {
                MessageBox::Show(this, QStringLiteral("Cannot edit Key Picture"),
                                 MessageBox::kOkOnly);
            }
            stored = outcome == Outcome::Stored;
        } else {
            table.AddNew();
            try {
                fill(table);
                table.Update();
            } catch (const AppError&) {
                // The half-filled new row is dropped before the error goes on to the outer
                // handler; otherwise the table would stay in its adding state.
                table.CancelUpdate();
                throw;
            }
            stored = true;
        }
    } catch (const AppError& error) {
        if (reason != nullptr) *reason = error.Description();
    }
    BuildPictureLibrary();
    return stored;
}

void frmPictureLibrary::DeletePicture(int32_t keyId) {
    if (!owner_ || owner_->KeywordTable() == nullptr) return;
    KeywordDictionary keywords(*owner_->KeywordTable());
    try {
        // A key that no longer exists ends the call quietly. The deletion below removes the whole
        // keyword row, not just its picture.
        if (!keywords.SeekId(keyId)) return;
        owner_->KeywordTable()->Delete();
    } catch (const AppError& error) {
        MessageBox::Show(this, error.Description(), MessageBox::kExclamation);
        return;
    }
    Refresh();
}

void frmPictureLibrary::PicturesMenu_Click() {
    const QWidget* focused = QApplication::focusWidget();
    // Deleting needs an entry with the focus. The spare box has no tag, so the item is off when
    // the focus rests there.
    const bool entry =
        focused != nullptr && focused->window() == this && !General::Tag(focused).isEmpty();
    SubPicturesMenu[1]->setEnabled(entry);
}

void frmPictureLibrary::SubPicturesMenu_Click(int index) {
    if (index == 0) {
        CommonDialog& dialog = Dialog();
        PrepareToOpenPicture(dialog, General::LoadResText(1067));
        if (!dialog.ShowOpen(this)) return;
        QString reason;
        if (!AddPicture(dialog.FileName, &reason) &&
            PictureFile::FromFile(dialog.FileName).PictureKind() ==
                PictureFile::Kind::WindowsMetafile) {
            MessageBox::Show(this, reason, MessageBox::kExclamation);
        }
        return;
    }
    // Checked again because the shortcut can trigger this item without the menu having been
    // opened.
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != this) return;
    const QString tag = General::Tag(focused);
    if (!tag.isEmpty()) DeletePicture(tag.toInt());
}

// Dropped files -------------------------------------------------------------------------------

// The one picture file that a drag offers, when its name ends in an extension the card takes.
QString frmPictureLibrary::DroppedPictureFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    // A drag of several files, or of an address that is not a local file, is refused as a whole.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString path = urls.front().toLocalFile();
    static const QStringList accepted = {
        QStringLiteral("bmp"), QStringLiteral("dib"), QStringLiteral("gif"), QStringLiteral("jpg"),
        QStringLiteral("wmf"), QStringLiteral("emf"), QStringLiteral("ico"), QStringLiteral("cur")};
    // Compares the last three characters without regard to case: "DOG.JPG" is taken, while
    // "dog.jpeg" ends in "peg" and is refused.
    return accepted.contains(path.right(3), Qt::CaseInsensitive) ? path : QString();
}

bool frmPictureLibrary::CheckDroppedFile(const QMimeData* data, bool add) {
    const QString file = DroppedPictureFile(data);
    if (file.isEmpty()) return false;
    // While a drag hovers, add is false and the file is merely judged by its name. The result says
    // whether the file is of an accepted kind, not whether it was stored.
    if (add) {
        QString reason;
        if (!AddPicture(file, &reason) && !reason.isEmpty())
            MessageBox::Show(this, reason, MessageBox::kExclamation);
    }
    return true;
}

void frmPictureLibrary::dragEnterEvent(QDragEnterEvent* event) {
    if (CheckDroppedFile(event->mimeData(), false)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void frmPictureLibrary::dragMoveEvent(QDragMoveEvent* event) {
    if (CheckDroppedFile(event->mimeData(), false)) {
        // The action is set to copying whatever the source proposes, so that the source does not
        // treat the file as moved away.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void frmPictureLibrary::dropEvent(QDropEvent* event) {
    RunGuarded(this, [&] { CheckDroppedFile(event->mimeData(), true); });
    event->acceptProposedAction();
}

// Closing, keys and the entries' events -------------------------------------------------------

void frmPictureLibrary::closeEvent(QCloseEvent* event) {
    // The user's close hides the window; the card window's closing deletes it.
    event->ignore();
    // The hidden window keeps its entries and its place for the next Show.
    hide();
    if (owner_) owner_->PictureLibraryClosing();
}

int frmPictureLibrary::IndexOfImage(const QObject* object) const {
    // Starts at 1, so the spare counts as not found, as does an image that a rebuild has already
    // taken off the list.
    for (int n = 1; n < imgKeyPicture.size(); ++n)
        if (imgKeyPicture[n] == object) return n;
    return -1;
}

int frmPictureLibrary::IndexOfNameBox(const QObject* object) const {
    for (int n = 1; n < lblKeyPicture.size(); ++n)
        if (lblKeyPicture[n] == object) return n;
    return -1;
}

void frmPictureLibrary::imgKeyPicture_DblClick(int n) {
    if (owner_) owner_->FindField(lblKeyPicture[n]->text());
}

bool frmPictureLibrary::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets an event go on to its widget, returning true ends it here. While
    // entries are being replaced, nothing is acted upon.
    if (rebuilding_) return false;
    if (const int n = IndexOfNameBox(watched); n >= 1) {
        switch (event->type()) {
            case QEvent::FocusIn:
                lblKeyPicture_GotFocus(n);
                break;
            case QEvent::FocusOut:
                // A message shown during the commit takes the focus, and a refused name sends it
                // back to the box; the flag keeps these changes from starting a second commit
                // inside the first.
                if (!committing_) {
                    committing_ = true;
                    RunGuarded(this, [this, n] { lblKeyPicture_LostFocus(n); });
                    committing_ = false;
                }
                break;
            case QEvent::ShortcutOverride: {
                // The Pictures menu's keys are the window's, not the box's cut.
                const auto* key = static_cast<QKeyEvent*>(event);
                const QKeyCombination pressed = key->keyCombination();
                if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_X) ||
                    pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Insert)) {
                    event->ignore();
                    // A line edit claims Ctrl+X for its own cut by accepting this event. Ending it
                    // here unaccepted lets the key go on to the menu's shortcut.
                    return true;
                }
                break;
            }
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    // Enter only moves the focus to the spare box; the name is stored by the loss
                    // of focus that follows, on the same path as a click elsewhere.
                    lblKeyPicture[0]->setFocus();
                    return true;
                }
                break;
            }
            default:
                break;
        }
        return false;
    }
    const int n = IndexOfImage(watched);
    if (n < 1) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // A press may become a click or a drag, so it is only noted with its place; the move
            // and release events decide.
            pressed_ = n;
            pressAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            return true;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Until the pointer has travelled the system's drag distance from the press, the
            // movement still counts as part of a click.
            if (pressed_ != n || mouse->buttons() == Qt::NoButton ||
                (mouse->position().toPoint() - pressAt_).manhattanLength() <
                    QApplication::startDragDistance()) {
                return true;
            }
            // Cleared before the drag runs, since exec returns only when the drag is over and a
            // release after it must not open the name for editing.
            pressed_ = -1;
            auto* drag = new QDrag(imgKeyPicture[n]);
            auto* data = new QMimeData;
            // The drag carries the key id as plain text under the program's own type, so a
            // receiver looks the keyword up instead of getting the picture itself.
            data->setData(QString::fromLatin1(kKeyPictureMimeType),
                          General::Tag(imgKeyPicture[n]).toLatin1());
            drag->setMimeData(data);
            drag->setPixmap(imgKeyPicture[n]->pixmap().scaled(imgKeyPicture[n]->size()));
            drag->exec(Qt::CopyAction);
            return true;
        }
        case QEvent::MouseButtonRelease:
            // A click without a drag puts the focus into the name, which starts its editing.
            if (pressed_ == n) lblKeyPicture[n]->setFocus(Qt::MouseFocusReason);
            pressed_ = -1;
            return true;
        case QEvent::MouseButtonDblClick:
            // The second release of a double click then finds no press noted and leaves the focus
            // alone.
            pressed_ = -1;
            RunGuarded(this, [this, n] { imgKeyPicture_DblClick(n); });
            return true;
        default:
            return false;
    }
}
