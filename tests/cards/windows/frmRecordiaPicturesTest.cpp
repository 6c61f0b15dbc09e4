#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "cards/model/CardTestFiles.h"
#include "cards/model/StoredPicture.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmPicture.h"
#include "common/StockSqlite.h"
#include "common/TestSupport.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"
#include "platform/pictures/PictureFile.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

namespace {

QByteArray StoredBytes(const QString& path, const QString& card) {
    auto file = CardFile::OpenDatabase(path, false, true);
    auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable,
                                           QStringLiteral("[CardName] = '%1'").arg(card));
    const int column = rs->FieldIndex(QStringLiteral("Picture"));
    return rs->GetChunk(column, 0, rs->FieldSize(column));
}

// Stores bytes as another program would: straight into the card's Picture column.
void StorePicture(const QString& path, const QString& card, const QByteArray& value) {
    auto file = CardFile::OpenDatabase(path, false);
    auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable,
                                           QStringLiteral("[CardName] = '%1'").arg(card));
    rs->Edit();
    rs->AppendChunk(rs->FieldIndex(QStringLiteral("Picture")), value);
    rs->Update();
}

// What the picture box does with a drag of these files: whether it offers to copy.
bool DragAccepted(QWidget* target, QMimeData* data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    return enter.isAccepted();
}

void Drop(QWidget* target, QMimeData* data) {
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

class CardPictures : public CardWindowTest {
  protected:
    QString Bitmap(const QString& name, int width, int height, const char* format = "BMP") {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        for (int x = 0; x < width; ++x)
            image.setPixel(x, x * height / std::max(1, width), 0xffcc00);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    static QByteArray Read(const QString& path) { return TestSupport::ReadFile(path); }

    // File > Load Picture, the open dialog answered with file.
    void LoadByMenu(const QString& file) {
        AnswerDialog({file});
        QMenu* menu = OpenMenu(frame, Qt::Key_F);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ChooseItem(menu, Qt::Key_L));
    }

    // Remove Picture from the picture's pop-up menu, answered Yes.
    static void RemoveByPopUp(frmRecordia* window) {
        MessageBox::ScopedResponder boxes(
            [](const MessageBox::Shown&) { return MessageBox::kYes; });
        QTest::mouseClick(window->picPicture, Qt::RightButton, {}, QPoint(5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(window->PicturePopupMenu->isVisible(), 20000);
        QTest::keyClick(window->PicturePopupMenu, Qt::Key_R);
        QTRY_VERIFY(!window->PicturePopupMenu->isVisible());
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }

    // Each card's name and stored picture size ("Ant|326"; nothing after "|" for none), as
    // the stock sqlite3 reads the file.
    static QString PicturesByStockSqlite(const QString& path) {
        bool ok = false;
        const QString rows = TestSupport::RunStockSqlite(
            path,
            QStringLiteral("SELECT CardName, length(Picture) FROM Tabulon_Card "
                           "ORDER BY CardName;"),
            &ok);
        EXPECT_TRUE(ok) << rows.toStdString();
        return rows;
    }
};

}  // namespace

// Load Picture fits the picture into its box, the next card move stores it with its
// extension, and Export writes the very file back with that extension as the default.
TEST_F(CardPictures, LoadedPictureIsFittedStoredAndExportedByteForByte) {
    const QString path = CardFileWith(QStringLiteral("pets.tbr"), {"Rex", "Tibbles"});
    frmRecordia* window = Open(path);
    window->show();
    struct Row {
        const char* file;
        int width, height;  // pixels: 15 twips each
        QRect expected;     // twips
    };
    const Row rows[] = {
        {"large.bmp", 322, 274, QRect(5400, 1440, 2415, 2055)},  // 4830 x 4110 twips
        {"small.DIB", 40, 20, QRect(6308, 2318, 600, 300)},      // kept at its size, centred
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const QString file = Bitmap(QString::fromLatin1(row.file), row.width, row.height);
        AnswerDialog({file});
        window->LoadCardPicture();
        EXPECT_EQ(window->picPicture->geometry(), RecordiaSupport::Px(row.expected));
        window->MoveRecord(1);  // stores the card
        const QByteArray stored = StoredBytes(path, QStringLiteral("Rex"));
        EXPECT_EQ(stored.size(), Read(file).size() + 6);
        EXPECT_EQ(StoredPicture::Extension(stored), QString::fromLatin1(row.file).right(3));

        QString defaultExtension;
        const QString exported =
            folder.filePath(QStringLiteral("exported.") + QString::fromLatin1(row.file).right(3));
        CommonDialog::SetResponder([&](CommonDialog::Kind, CommonDialog& dialog) {
            defaultExtension = dialog.DefaultExt;
            dialog.FileName = exported;
            return true;
        });
        window->ExportCardPicture();
        EXPECT_EQ(defaultExtension, QString::fromLatin1(row.file).right(3));
        EXPECT_EQ(Read(exported), Read(file)) << "the file as it was loaded";
    }
}

// The picture box takes one file whose extension it knows, in any letter case, even a
// cursor, which the open dialog does not list.
TEST_F(CardPictures, DropsTakeOnePictureFileWithAKnownExtension) {
    const QString path = CardFileWith(QStringLiteral("drops.tbr"), {"Rex"});
    frmRecordia* window = Open(path);
    window->show();
    const QString bmp = Bitmap(QStringLiteral("one.bmp"), 30, 30);
    const QString jpeg = Bitmap(QStringLiteral("photo.jpeg"), 30, 30, "JPG");
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QString cursor = folder.filePath(QStringLiteral("POINTER.CUR"));
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        icon.save(&buffer, "ICO");
        bytes[2] = 2;
        QFile out(cursor);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    struct Row {
        const char* what;
        QStringList files;
        bool accepted;
    };
    const Row rows[] = {
        {"two files", {bmp, bmp}, false},
        {".jpeg", {jpeg}, false},
        {".CUR", {cursor}, true},
        {"one .bmp", {bmp}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<QMimeData> data = FileUrls(row.files);
        EXPECT_EQ(DragAccepted(window->picPicture, data.get()), row.accepted);
    }
    std::unique_ptr<QMimeData> data = FileUrls({cursor});
    Drop(window->picPicture, data.get());
    EXPECT_FALSE(window->CardPicture().IsNull());
    EXPECT_EQ(window->CardPicture().Image().size(), QSize(16, 16));
    window->MoveRecord(1);
    EXPECT_EQ(StoredPicture::Extension(StoredBytes(path, QStringLiteral("Rex"))),
              QStringLiteral("CUR"));
}

// Remove asks first (No is the default); Yes stores no picture at the next save.
TEST_F(CardPictures, RemovingAsksAndStoresNoPictureOnlyOnYes) {
    const QString path = CardFileWith(QStringLiteral("remove.tbr"), {"Rex"});
    StorePicture(path, QStringLiteral("Rex"),
                 StoredPicture::Header(QStringLiteral("a.png")) +
                     Read(Bitmap(QStringLiteral("a.png"), 20, 20, "PNG")));
    frmRecordia* window = Open(path);
    window->show();
    ASSERT_FALSE(window->CardPicture().IsNull());
    for (const int answer : {MessageBox::kNo, MessageBox::kYes}) {
        MessageBox::ScopedResponder boxes([answer](const MessageBox::Shown& shown) {
            EXPECT_NE(shown.style & MessageBox::kDefaultButton2, 0);
            return answer;
        });
        window->RemoveCardPicture();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, General::LoadResText(836));
        window->MoveRecord(1);
        EXPECT_EQ(StoredBytes(path, QStringLiteral("Rex")).isEmpty(), answer == MessageBox::kYes);
    }
}

// A right click opens the pop-up menu with the items the picture allows; a double click shows
// the picture at its natural size in the preview, which a second card window reuses.
TEST_F(CardPictures, PopUpMenuAndFullSizePreviewFollowThePicture) {
    const QString first = CardFileWith(QStringLiteral("first.tbr"), {"Rex", "Zed"});
    StorePicture(first, QStringLiteral("Rex"),
                 StoredPicture::Header(QStringLiteral("a.bmp")) +
                     Read(Bitmap(QStringLiteral("a.bmp"), 400, 300)));
    const QString second = CardFileWith(QStringLiteral("second.tbr"), {"Tom"});
    StorePicture(second, QStringLiteral("Tom"),
                 StoredPicture::Header(QStringLiteral("b.bmp")) +
                     Read(Bitmap(QStringLiteral("b.bmp"), 100, 50)));
    frmRecordia* window = Open(first);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window->picPicture, Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(window->PicturePopupMenu->isVisible(), 20000);
    for (const int index : {0, 2, 4, 5, 6}) EXPECT_TRUE(window->PictureSubMenu[index]->isEnabled());
    window->PicturePopupMenu->hide();

    QTest::mouseDClick(window->picPicture, Qt::LeftButton, {}, QPoint(5, 5));
    frmPicture* preview = frmPicture::Existing();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Preview"));
    EXPECT_EQ(preview->size(), QSize(400, 300)) << "6000 x 4500 twips";
    window->CopyCardPicture();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(400, 300));

    frmRecordia* other = Open(second);
    other->show();
    QTest::mouseDClick(other->picPicture, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(frmPicture::Existing(), preview) << "one preview for the program";
    EXPECT_EQ(preview->size(), QSize(100, 50));

    window->MoveRecord(3);  // "Zed": no picture
    QTest::mouseClick(window->picPicture, Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(window->PicturePopupMenu->isVisible(), 20000);
    for (const int index : {0, 2, 4, 6}) EXPECT_FALSE(window->PictureSubMenu[index]->isEnabled());
    EXPECT_TRUE(window->PictureSubMenu[5]->isEnabled());
    window->PicturePopupMenu->hide();
    preview->close();
}

// Pictures other programs stored show in the card: an enhanced metafile drawn, a Windows
// metafile named as one that cannot be shown; loading a Windows metafile is refused.
TEST_F(CardPictures, MetafilesOfOtherProgramsShowAndWindowsMetafilesAreRefused) {
    const QString path = CardFileWith(QStringLiteral("meta.tbr"), {"Graph", "Old"});
    StorePicture(path, QStringLiteral("Graph"),
                 StoredPicture::Header(QStringLiteral("g.emf")) +
                     TestSupport::ReadFile(TestSupport::DataPath("metafile-sample.emf")));
    QByteArray wmf = QByteArray::fromHex("d7cdc69a0000000000000010e80300000000000000000900");
    StorePicture(path, QStringLiteral("Old"), StoredPicture::Header(QStringLiteral("o.wmf")) + wmf);
    frmRecordia* window = Open(path);
    window->show();
    window->MoveRecord(1);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Graph"));
    EXPECT_EQ(window->CardPicture().PictureKind(), PictureFile::Kind::Metafile);
    EXPECT_FALSE(window->picPicture->pixmap().isNull());
    window->MoveRecord(3);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Old"));
    EXPECT_TRUE(window->picPicture->text().contains(QLatin1String(".wmf")));

    const QString file = folder.filePath(QStringLiteral("drawing.wmf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(wmf);
    }
    AnswerDialog({file});
    MessageBox::ScopedResponder boxes;
    window->LoadCardPicture();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QLatin1String("(.wmf)")));
    window->MoveRecord(1);
    EXPECT_EQ(StoredPicture::Extension(StoredBytes(path, QStringLiteral("Old"))),
              QStringLiteral("wmf"))
        << "the stored picture stays as it was";
}

// The words of a label all show inside it: its lines, wrapped as the label wraps them, fit its
// width and its height.
bool ShowsWhole(const QLabel* label) {
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const int flags = static_cast<int>(label->alignment()) |
                      (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
    return room.contains(label->fontMetrics().boundingRect(room, flags, label->text()));
}

// Stored pictures that cannot be shown: the picture box says why, in words that fit the box.
TEST_F(CardPictures, APictureThatCannotBeShownIsExplainedInWordsThatFitTheBox) {
    // An enhanced metafile's header record with its signature and nothing else: no frame, no
    // records.
    QByteArray emptyMetafile(88, '\0');
    emptyMetafile[0] = 1;
    emptyMetafile.replace(40, 4, " EMF");
    const struct {
        const char* card;
        QByteArray stored;
        QString said;
    } rows[] = {
        {"A bitmap", StoredPicture::Header(QStringLiteral("a.png")) + "no picture in here",
         QStringLiteral("The file holds no picture that can be shown.")},
        {"B metafile", StoredPicture::Header(QStringLiteral("b.emf")) + emptyMetafile,
         QStringLiteral("The enhanced metafile cannot be read.")},
        {"C windows metafile",
         StoredPicture::Header(QStringLiteral("c.wmf")) +
             QByteArray::fromHex("d7cdc69a0000000000000010e80300000000000000000900"),
         QStringLiteral("Windows metafile pictures (.wmf) cannot be shown. Save the picture as an "
                        "enhanced metafile (.emf) or a bitmap and load it again.")},
    };
    QStringList names;
    for (const auto& row : rows) names << QLatin1String(row.card);
    const QString path = CardFileWith(QStringLiteral("unshown.tbr"), names);
    for (const auto& row : rows) StorePicture(path, QLatin1String(row.card), row.stored);
    frmRecordia* window = Open(path);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->txtName->setFocus();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.card);
        ASSERT_EQ(window->txtName->text(), QLatin1String(row.card));
        EXPECT_TRUE(window->picPicture->pixmap().isNull());
        EXPECT_EQ(window->picPicture->text(), row.said);
        EXPECT_TRUE(window->picPicture->isVisible());
        EXPECT_TRUE(ShowsWhole(window->picPicture));
        QTest::keyClick(window->txtName, Qt::Key_PageDown);
    }
}

// With the dictionary held by another user for longer than the retries last, a save waits
// ten times and then says "Cannot add keyword "; the card is not stored with a dead number.
TEST_F(CardPictures, KeywordThatStaysLockedIsReportedAfterTenWaits) {
    const QString path = CardFileWith(QStringLiteral("locked.tbr"), {"Rex"});
    frmRecordia* window = Open(path);
    window->show();
    window->DataBase()->SetLockRetry(0, 0);
    auto other = CardFile::OpenDatabase(path, false);
    jet::Transaction holding(other->DataBase());
    {
        auto rs = other->DataBase().OpenTable(CardFile::kKeywordTable);
        rs->AddNew();
        rs->SetValue(QStringLiteral("KeyText"), QStringLiteral("Held"));
        rs->Update();
    }
    window->txtKeyWord[0]->setFocus();
    QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("Owl"));
    General::ScopedPauseRecorder pauses;
    MessageBox::ScopedResponder boxes;
    window->MoveRecord(1);
    EXPECT_EQ(pauses.Pauses(), std::vector<int32_t>(10, 2));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Cannot add keyword Owl"));
    EXPECT_EQ(boxes.Boxes()[0].style & 0x70, MessageBox::kExclamation);
    holding.Rollback();
}

// A picture loaded for, or removed from, a card whose edit is given up goes with that edit:
// the cards saved afterwards keep exactly the pictures they were given.
TEST_F(CardPictures, APictureOfAnEditGivenUpNeverLandsOnAnotherCard) {
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    const QString picture = Bitmap(QStringLiteral("given.png"), 30, 20, "PNG");
    const QString stray = Bitmap(QStringLiteral("stray.png"), 60, 40, "PNG");
    const QString given = QString::number(Read(picture).size() + 6);
    const QString path = CardFileWith(QStringLiteral("given.tbr"), {"Ant", "Bee", "Cow"});
    StorePicture(path, QStringLiteral("Ant"), StoredPicture::Header(picture) + Read(picture));
    frmRecordia* window = Open(path);
    frmRecordia* other = Open(path);
    MessageBox::ScopedResponder boxes;
    auto retype = [](frmRecordia* card, const QString& keyword) {
        TypeInto(card->txtKeyWord[0], keyword);
        QTest::keyClick(card->txtKeyWord[0], Qt::Key_PageDown);
    };
    frame->MdiArea()->setActiveSubWindow(SubWindowOf(window));

    // A new card without a name, given a picture, is dropped with message 840; the card named
    // on the blank card after it has none.
    window->AddRecord();
    LoadByMenu(stray);
    ASSERT_FALSE(window->CardPicture().IsNull());
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(boxes.Boxes().back().text, General::LoadResText(840));
    EXPECT_TRUE(window->CardPicture().IsNull());
    QTest::keyClicks(window->txtName, QStringLiteral("Dog"));
    QTest::keyClick(window->txtName, Qt::Key_PageDown);

    // A picture loaded and removed on a dropped card removes nothing from the card saved next.
    LoadByMenu(stray);
    RemoveByPopUp(window);
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    window->MoveRecord(1);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Ant"));
    retype(window, QStringLiteral("first"));

    // The conflict with another user's save gives the picture up with the edit.
    window->MoveRecord(1);
    LoadByMenu(stray);
    retype(other, QStringLiteral("theirs"));
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_TRUE(boxes.Boxes().back().text.contains(QStringLiteral("another user has since")));
    retype(window, QStringLiteral("mine"));

    // A card deleted by another user takes its picture with it; the card in its place does not
    // get it.
    window->MoveRecord(1);
    window->MoveRecord(3);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Bee"));
    LoadByMenu(stray);
    {
        auto file = CardFile::OpenDatabase(path, false);
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable, "[CardName] = 'Bee'");
        rs->Delete();
    }
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_TRUE(boxes.Boxes().back().text.contains(QStringLiteral("deleted by another user")));
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Cow"));
    retype(window, QStringLiteral("third"));

    EXPECT_EQ(PicturesByStockSqlite(path), QStringLiteral("Ant|%1\nCow|\nDog|").arg(given));
    EXPECT_EQ(StoredValue(path, "Ant", "Keyword1").isNull(), false);
}

// A picture just loaded shows in the view switched to, and is stored with the card.
TEST_F(CardPictures, ALoadedPictureShowsInTheViewSwitchedTo) {
    const QString picture = Bitmap(QStringLiteral("shown.bmp"), 40, 20);
    const QString path = CardFileWith(QStringLiteral("shown.tbr"), {"Ant"});
    frmRecordia* window = Open(path);
    LoadByMenu(picture);
    const QRect place = window->picPicture->geometry();
    QMenu* menu = OpenMenu(frame, Qt::Key_V);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ChooseItem(menu, Qt::Key_O));
    EXPECT_EQ(window->ViewType(), kCardPictureView);
    EXPECT_FALSE(window->CardPicture().IsNull());
    EXPECT_EQ(window->picPicture->geometry(), place);
    EXPECT_EQ(StoredBytes(path, QStringLiteral("Ant")).size(), Read(picture).size() + 6);
}

// Load Picture's open dialog lists PNG and JPEG files too, whatever their letter case.
TEST_F(CardPictures, LoadPictureListsEveryKindThePictureReaderTakes) {
    const QString pictures = FolderOfPictureFiles(folder);
    frmRecordia* window = Open(CardFileWith(QStringLiteral("kinds.tbr"), {"Ant"}));
    QStringList listed;
    CommonDialog::SetResponder([&](CommonDialog::Kind, CommonDialog& dialog) {
        listed = ListedFiles(dialog, pictures);
        return false;
    });
    QMenu* menu = OpenMenu(frame, Qt::Key_F);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ChooseItem(menu, Qt::Key_L));
    EXPECT_EQ(listed, (QStringList{"a.png", "b.jpeg", "c.JPG", "d.bmp", "e.PNG"}));
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditInProgress);
}
