/*
 * Checks the picture library window together with the card window that opens it. Apart from the
 * test of the card's own picture view, the tests write keywords and pictures straight into a card
 * file, open it in a card window, bring up the library and act on it by typing, by its menu or by
 * a drop. Results are read twice where it matters: from the labels on the screen, and from the
 * file through a separate opening, which shows what was really stored. Keyword ids follow the
 * order of adding, while library entries are numbered from 1 in the order of their names.
 */
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QTest>

#include "cards/model/StoredPicture.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmPictureLibrary.h"
#include "common/TestSupport.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

namespace {

// Encodes the image in memory; the buffer writes into bytes, which holds the finished PNG once
// save returns. PNG loses nothing, so a test can compare the colour of a pixel exactly.
QByteArray Png(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PictureLibrary : public CardWindowTest {
  protected:
    // Keywords with stored values (empty: no picture), as another program would store them.
    QString FileWithKeywords(const QString& name,
                             const std::vector<std::pair<QString, QByteArray>>& keywords,
                             const QStringList& cards = {"Rex"}, int16_t view = 3) {
        const QString path = CardFileWith(name, cards, view);
        auto file = CardFile::OpenDatabase(path, false);
        auto table = file->DataBase().OpenTable(CardFile::kKeywordTable);
        // The ids count up from 1 in this order, and the tests pass them to SetCardKeyword as
        // plain numbers, so the order of a keyword list matters.
        for (const auto& [text, value] : keywords) {
            table->AddNew();
            table->SetValue(QStringLiteral("KeyText"), text);
            // A null array leaves the field without a value. The chunk has to be appended between
            // AddNew and Update, while the new record is still open.
            if (!value.isNull())
                table->AppendChunk(table->FieldIndex(QStringLiteral("KeyPicture")), value);
            table->Update();
        }
        return path;
    }

    // The extension goes into the header alone; the bytes after it are a PNG of 60 by 40 whichever
    // extension is given.
    static QByteArray Picture(const char* extension, QColor colour = Qt::darkCyan) {
        return StoredPicture::Header(QLatin1String(extension)) + Png(60, 40, colour);
    }

    // Ties a card to a keyword by id, as a stored card would be. The tests call it before opening
    // a window on the file, so that the window loads the tie with the card. Slots count from 1
    // here.
    static void SetCardKeyword(const QString& path, const QString& card, int slot, int32_t keyId) {
        auto file = CardFile::OpenDatabase(path, false);
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable,
                                               QStringLiteral("[CardName] = '%1'").arg(card));
        rs->Edit();
        rs->SetValue(QStringLiteral("Keyword%1").arg(slot), keyId);
        rs->Update();
    }

    // Reads the slot through an opening of its own, so it sees what has been stored and not what a
    // window still holds unsaved.
    static QVariant CardKeyword(const QString& path, const QString& card, int slot) {
        auto file = CardFile::OpenDatabase(path, false, true);
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable,
                                               QStringLiteral("[CardName] = '%1'").arg(card));
        return rs->Value(QStringLiteral("Keyword%1").arg(slot));
    }

    // Gives the names in the order the table yields them, and the tests compare that order too. An
    // empty table returns early, before any move to a first record.
    static QStringList KeywordTexts(const QString& path) {
        auto file = CardFile::OpenDatabase(path, false, true);
        auto rs = file->DataBase().OpenDynaset(CardFile::kKeywordTable);
        QStringList texts;
        if (rs->RecordCount() == 0) return texts;
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
            texts << rs->Value(QStringLiteral("KeyText")).toString();
        return texts;
    }

    // The library loads its pictures during this call, so a test that expects a message about them
    // must set up its responder beforehand.
    frmPictureLibrary* ShownLibrary(frmRecordia* window) {
        window->show();
        window->ShowPictureLibrary();
        frmPictureLibrary* library = window->PictureLibraryWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(library));
        return library;
    }

    // Types a new name into entry n's box and presses Enter, as the user commits it.
    static void Rename(frmPictureLibrary* library, int n, const QString& name) {
        // n counts from 1 in the order of the names. Ctrl+A marks the old name so that the typed
        // one replaces it, and Return is what commits the change.
        LimitedLineEdit* box = library->lblKeyPicture[n];
        library->activateWindow();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, name);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

}  // namespace

// The window grows by rows of three up to four rows; a fifth row is reached by scrolling.
TEST_F(PictureLibrary, HeightFollowsTheRowsUpToFourAndScrollingReachesTheRest) {
    struct Row {
        int entries;
        int height;     // twips
        int scrollMax;  // twips
    };
    // The height is 750 twips and 1200 for each row of three: one entry gives 1950, and twelve
    // give 750 + 4 * 1200 = 5550. Thirteen need a fifth row, so the height stays at 5550 and the
    // scroll range is the 1200 of the row that does not fit.
    const Row rows[] = {{0, 750, 0}, {1, 1950, 0}, {12, 5550, 0}, {13, 5550, 1200}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entries);
        std::vector<std::pair<QString, QByteArray>> keywords;
        // The number is padded to two digits so that the order by name is also the order of
        // adding, with "Key 02" before "Key 10".
        for (int i = 0; i < row.entries; ++i)
            keywords.emplace_back(QStringLiteral("Key %1").arg(i, 2, 10, QLatin1Char('0')),
                                  Picture("png"));
        const QString path =
            FileWithKeywords(QStringLiteral("rows%1.tbr").arg(row.entries), keywords);
        frmRecordia* window = Open(path, kCardPictureView);
        frmPictureLibrary* library = ShownLibrary(window);
        EXPECT_EQ(library->NoOfPictures(), row.entries);
        EXPECT_EQ(library->height(), RecordiaSupport::Px(row.height));
        EXPECT_EQ(library->VScroll->isVisible(), row.entries > 0);
        // With no entries there is no name box whose place could be checked.
        if (row.entries == 0) continue;
        EXPECT_EQ(library->VScroll->maximum(), row.scrollMax);
        if (row.entries == 13) {
            library->grab().save(
                TestSupport::ArtefactPath(QStringLiteral("picture-library-13.png")));
            // Scrolling by one row must move the boxes up by the same 1200 twips, converted to
            // pixels. Entry 13 is the only one in the fifth row.
            const int before = library->lblKeyPicture[13]->y();
            library->VScroll->setValue(1200);
            EXPECT_EQ(library->lblKeyPicture[13]->y(), before - RecordiaSupport::Px(1200));
        }
        // Column centres 950, 2850, 4750; name boxes left at 50, 1950, 3850.
        EXPECT_EQ(library->lblKeyPicture[1]->x(), RecordiaSupport::Px(50));
        // Entry 3 is the first in the third column, and a library of one entry does not have it.
        if (row.entries >= 3) {
            EXPECT_EQ(library->lblKeyPicture[3]->x(), RecordiaSupport::Px(3850));
        }
        QMdiSubWindow* sub = SubWindowOf(window);
        sub->close();
    }
}

// A value of 7 bytes holds no picture and is not listed; one of 8 bytes counts as a picture,
// and since it cannot be shown it is left out and named, while the others are laid out.
TEST_F(PictureLibrary, PicturesThatCannotBeShownAreSkippedAndNamed) {
    const QString path = FileWithKeywords(QStringLiteral("short.tbr"),
                                          {{QStringLiteral("Seven"), QByteArray(7, 'x')},
                                           {QStringLiteral("Eight"), QByteArray(8, 'x')},
                                           {QStringLiteral("Good"), Picture("png")},
                                           {QStringLiteral("None"), QByteArray()}});
    frmRecordia* window = Open(path, kCardPictureView);
    // Set up before the library is shown, because the message about "Eight" comes while the
    // pictures are being loaded.
    MessageBox::ScopedResponder boxes;
    frmPictureLibrary* library = ShownLibrary(window);
    // Of the four keywords, "Seven" and "None" count as having no picture and "Eight" cannot be
    // shown, which leaves "Good" as entry 1. The one message names "Eight" alone.
    EXPECT_EQ(library->NoOfPictures(), 1);
    EXPECT_EQ(library->lblKeyPicture[1]->text(), QStringLiteral("Good"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QLatin1String("Eight")));
    EXPECT_FALSE(boxes.Boxes()[0].text.contains(QLatin1String("Seven")));
}

// Changing only the letter case stores nothing; a new name is stored and shown on the card.
TEST_F(PictureLibrary, RenamingStoresANewNameButNotALetterCaseChange) {
    const QString path =
        FileWithKeywords(QStringLiteral("rename.tbr"), {{QStringLiteral("dog"), Picture("png")}});
    // The card carries the keyword in slot 1, so that the rename has a label in the card window to
    // change.
    SetCardKeyword(path, QStringLiteral("Rex"), 1, 1);
    frmRecordia* window = Open(path, kCardPictureView);
    frmPictureLibrary* library = ShownLibrary(window);
    // "Dog" differs from the stored "dog" in letter case alone, so the file must still say "dog"
    // afterwards.
    Rename(library, 1, QStringLiteral("Dog"));
    EXPECT_EQ(KeywordTexts(path), QStringList{"dog"});
    Rename(library, 1, QStringLiteral("Hound"));
    EXPECT_EQ(KeywordTexts(path), QStringList{"Hound"});
    // The card window's arrays start at 0, so slot 1 is index 0 there, while the first entry of
    // the library has index 1.
    EXPECT_EQ(window->lblKeyPicture[0]->text(), QStringLiteral("Hound"));
    EXPECT_EQ(library->lblKeyPicture[1]->text(), QStringLiteral("Hound"));

    MessageBox::ScopedResponder boxes;
    // A name of blanks is refused with a message, and the stored name stays "Hound".
    Rename(library, 1, QStringLiteral("   "));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, General::LoadResText(1065));
    EXPECT_EQ(KeywordTexts(path), QStringList{"Hound"});
}

// Adding names the keyword after the file in proper case; a file of the same title in
// other letters replaces that keyword's picture without asking.
TEST_F(PictureLibrary, AddingAFileOfTheSameTitleReplacesThePicture) {
    const QString path = FileWithKeywords(QStringLiteral("add.tbr"), {});
    frmRecordia* window = Open(path, kCardPictureView);
    frmPictureLibrary* library = ShownLibrary(window);
    // The two titles differ in letter case alone, and both become "My Old Dog" in proper case.
    // That is why the second file meets the keyword of the first.
    const QString bmp = folder.filePath(QStringLiteral("my old dog.bmp"));
    QImage(30, 20, QImage::Format_RGB32).save(bmp, "BMP");
    const QString gif = folder.filePath(QStringLiteral("MY OLD DOG.gif"));
    {
        // The inner block closes the file, so its bytes are on the disk before the library reads
        // it.
        QFile out(gif);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(
            QByteArray::fromHex("474946383961020001008000"
                                "00ff0000000000"
                                "2c000000000200010000"
                                "0202440a003b"));
    }
    // The order matters: the BMP creates the keyword and the GIF then replaces its picture. The
    // answer has to be ready before the trigger, which brings up the open dialog.
    for (const QString& file : {bmp, gif}) {
        AnswerDialog({file});
        library->SubPicturesMenu[0]->trigger();
    }
    EXPECT_EQ(KeywordTexts(path), QStringList{"My Old Dog"});
    EXPECT_EQ(library->NoOfPictures(), 1);
    auto file = CardFile::OpenDatabase(path, false, true);
    auto table = file->DataBase().OpenDynaset(CardFile::kKeywordTable);
    const int column = table->FieldIndex(QStringLiteral("KeyPicture"));
    // The first six bytes of the stored value are enough to read the extension back, without
    // fetching the picture.
    EXPECT_EQ(StoredPicture::Extension(table->GetChunk(column, 0, 6)), QStringLiteral("gif"));
    // The BMP was 30 by 20, so a size of 2 by 1 proves that the entry shows the new picture and
    // not the old one.
    EXPECT_EQ(library->imgKeyPicture[1]->pixmap().size(), QSize(2, 1));
}

// A merge with two card windows open on the file: the target takes the picture and the name
// as typed, the renamed keyword goes, and the cards that carried it carry the target, which
// the second window shows too.
TEST_F(PictureLibrary, MergeMovesPictureAndCardsToTheTargetInOneStep) {
    // "cat" gets id 1 and "dog" id 2. The red and blue pictures tell afterwards whose picture
    // survived.
    const QString path = FileWithKeywords(QStringLiteral("merge.tbr"),
                                          {{QStringLiteral("cat"), Picture("png", Qt::red)},
                                           {QStringLiteral("dog"), Picture("bmp", Qt::blue)}},
                                          {"Rex", "Tibbles"});
    SetCardKeyword(path, QStringLiteral("Tibbles"), 2, 1);  // cat
    SetCardKeyword(path, QStringLiteral("Rex"), 1, 2);      // dog
    frmRecordia* first = Open(path, kCardPictureView);
    frmRecordia* second = Open(path, kCardCardView);
    frmPictureLibrary* library = ShownLibrary(first);
    ASSERT_EQ(library->lblKeyPicture[1]->text(), QStringLiteral("cat"));
    MessageBox::ScopedResponder boxes;  // Yes: replace dog's picture
    // "DOG" matches the existing "dog" without regard to letter case, so this is a merge and not a
    // plain rename. Both keywords have a picture, which is why a question comes up first.
    Rename(library, 1, QStringLiteral("DOG"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, General::LoadResText(1066));
    EXPECT_EQ(KeywordTexts(path), QStringList{"DOG"});
    // Tibbles carried id 1 and must now carry 2, the id of the target, in the same slot. Rex had 2
    // from the start and keeps it.
    EXPECT_EQ(CardKeyword(path, QStringLiteral("Tibbles"), 2).toInt(), 2)
        << "the cat card carries DOG";
    EXPECT_EQ(CardKeyword(path, QStringLiteral("Rex"), 1).toInt(), 2);
    EXPECT_EQ(library->NoOfPictures(), 1);
    // Red was the picture of "cat", so the target has taken over the picture of the renamed
    // keyword.
    EXPECT_EQ(library->imgKeyPicture[1]->pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
    second->MoveRecord(4);  // Tibbles
    // Index 1 is slot 2, where Tibbles carried "cat". This window did not make the change, so it
    // has to pick up the new name all the same.
    EXPECT_EQ(second->txtKeyWord[1]->text(), QStringLiteral("DOG"));
}

// A merge whose target another program keeps locked waits, then says so, and changes nothing.
TEST_F(PictureLibrary, MergeMeetingAnotherProgramsLockChangesNothing) {
    // "dog" has no picture, so the library lists "cat" alone and it is entry 1.
    const QString path = FileWithKeywords(
        QStringLiteral("held.tbr"),
        {{QStringLiteral("cat"), Picture("png")}, {QStringLiteral("dog"), QByteArray()}},
        {"Tibbles"});
    SetCardKeyword(path, QStringLiteral("Tibbles"), 1, 1);
    frmRecordia* window = Open(path, kCardPictureView);
    window->DataBase()->SetLockRetry(0, 0);
    frmPictureLibrary* library = ShownLibrary(window);
    QProcess holder;
    // A second process takes the lock, because the test needs a holder outside this program. It
    // prints "locked" once it has the file.
    holder.start(QStringLiteral(TABULON_CARD_FILE_HELPER),
                 {QStringLiteral("lock"), path, QStringLiteral("-")});
    ASSERT_TRUE(holder.waitForStarted(30000));
    // Waits for the holder's first line, however long that takes, but stops when the process ends;
    // the check below then fails instead of the loop running on.
    while (!holder.canReadLine() && holder.state() == QProcess::Running)
        holder.waitForReadyRead(30000);
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));
    // Records the pauses of the waiting, so that the test can count them: ten pauses come before
    // the one message.
    General::ScopedPauseRecorder pauses;
    MessageBox::ScopedResponder boxes;
    Rename(library, 1, QStringLiteral("dog"));  // dog has no picture: no question
    EXPECT_EQ(pauses.Pauses().size(), 10u);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Cannot edit Key Picture"));
    holder.closeWriteChannel();
    holder.write("\n");
    // The holder has to be finished before the file is opened again to be read.
    holder.waitForFinished(30000);
    // Both names are still there and Tibbles still carries id 1, so no half of the merge has been
    // stored.
    EXPECT_EQ(KeywordTexts(path), (QStringList{"cat", "dog"}));
    EXPECT_EQ(CardKeyword(path, QStringLiteral("Tibbles"), 1).toInt(), 1);
}

// A library picture dropped on a key-picture slot gives the card its keyword; one deleted
// meanwhile changes nothing on the slot, neither its picture nor its text.
TEST_F(PictureLibrary, KeySlotDropTakesTheKeywordFoundFirst) {
    // "Owl" is added first and has id 1, but "Bat" comes first by name. In the library "Bat" is
    // therefore entry 1 and "Owl" entry 2.
    const QString path = FileWithKeywords(
        QStringLiteral("slot.tbr"),
        {{QStringLiteral("Owl"), Picture("png")}, {QStringLiteral("Bat"), Picture("png")}});
    frmRecordia* window = Open(path, kCardPictureView);
    frmPictureLibrary* library = ShownLibrary(window);
    QLabel* owl = library->imgKeyPicture[2];
    ASSERT_EQ(library->lblKeyPicture[2]->text(), QStringLiteral("Owl"));
    // The drop handler is called directly with the index of the slot, counted from 0, and the
    // library label that was dragged. Index 3 is slot 4.
    window->picKeyPicture_DragDrop(3, owl);
    EXPECT_EQ(window->lblKeyPicture[3]->text(), QStringLiteral("Owl"));
    EXPECT_EQ(window->txtKeyWord[3]->text(), QStringLiteral("Owl"));
    EXPECT_FALSE(window->picKeyPicture[3]->pixmap().isNull());

    QLabel* bat = library->imgKeyPicture[1];
    // The label is fetched before the keyword is removed, as in a drag that began while the
    // keyword was still there. The handler must notice that the keyword is gone and leave slot
    // index 4 empty.
    window->RemoveKeyword(QStringLiteral("Bat"));
    window->picKeyPicture_DragDrop(4, bat);
    EXPECT_EQ(window->lblKeyPicture[4]->text(), QString());
    EXPECT_TRUE(window->picKeyPicture[4]->pixmap().isNull());
    // Moving to another record stores the edited card, so the slot can be read from the file only
    // after this. The 1 expected there is the id of "Owl".
    window->MoveRecord(1);
    EXPECT_EQ(CardKeyword(path, QStringLiteral("Rex"), 4).toInt(), 1) << "Owl stored in slot 4";
}

// The picture view of a card with a picture and key pictures, left as a file and a picture
// for people to look at (the program run on the file under a real display).
TEST_F(PictureLibrary, PictureViewShowsTheCardPictureAndItsKeyPictures) {
    std::vector<std::pair<QString, QByteArray>> keywords;
    const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow, Qt::magenta};
    // The five colours repeat over the thirteen keywords. Names and ids both count from 1, so
    // "Animal 1" has id 1, and the loop below can give slots 1 to 3 the ids 1 to 3.
    for (int i = 0; i < 13; ++i)
        keywords.emplace_back(QStringLiteral("Animal %1").arg(i + 1),
                              Picture("png", colours[i % 5]));
    const QString path =
        FileWithKeywords(QStringLiteral("animals.tbr"), keywords, {"Rex", "Graph"}, 2);
    for (int slot = 1; slot <= 3; ++slot) SetCardKeyword(path, QStringLiteral("Rex"), slot, slot);
    {
        auto file = CardFile::OpenDatabase(path, false);
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
        // Both cards get a picture: Rex a PNG and the other one a metafile read from the test
        // data.
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            const bool rex =
                rs->Value(QStringLiteral("CardName")).toString() == QLatin1String("Rex");
            rs->Edit();
            rs->AppendChunk(
                rs->FieldIndex(QStringLiteral("Picture")),
                rex ? StoredPicture::Header(QStringLiteral("r.png")) + Png(300, 200, Qt::darkCyan)
                    : StoredPicture::Header(QStringLiteral("g.emf")) +
                          TestSupport::ReadFile(TestSupport::DataPath("metafile-sample.emf")));
            rs->Update();
        }
    }
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first. The copy
    // is taken before the window opens the file.
    QFile::remove(TestSupport::ArtefactPath(QStringLiteral("animals.tbr")));
    QFile::copy(path, TestSupport::ArtefactPath(QStringLiteral("animals.tbr")));
    frmRecordia* window = Open(path, kCardPictureView);
    window->show();
    window->MoveRecord(4);  // Rex
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Rex"));
    // Index k in the window is slot k + 1, which holds "Animal k + 1".
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(window->picKeyPicture[k]->isVisible());
        EXPECT_FALSE(window->picKeyPicture[k]->pixmap().isNull());
        EXPECT_EQ(window->lblKeyPicture[k]->text(), QStringLiteral("Animal %1").arg(k + 1));
    }
    EXPECT_FALSE(window->picPicture->pixmap().isNull());
    window->grab().save(
        TestSupport::ArtefactPath(QStringLiteral("picture-view-with-pictures.png")));
}

// Add Picture's open dialog lists PNG and JPEG files too, whatever their letter case.
TEST_F(PictureLibrary, AddPictureListsEveryKindThePictureReaderTakes) {
    const QString pictures = FolderOfPictureFiles(folder);
    frmRecordia* window =
        Open(FileWithKeywords(QStringLiteral("kinds.tbr"), {}, {"Rex"}, 2), kCardPictureView);
    frmPictureLibrary* library = ShownLibrary(window);
    QStringList listed;
    // Stands in for the user at the open dialog: it notes the files that would be listed and
    // returns false, which cancels, so no picture is added. It must be set before the menu entry
    // is triggered.
    CommonDialog::SetResponder([&](CommonDialog::Kind, CommonDialog& dialog) {
        listed = ListedFiles(dialog, pictures);
        return false;
    });
    library->SubPicturesMenu[0]->trigger();
    // The names mix upper and lower case endings, so a filter that minded letter case would lose
    // "c.JPG" or "e.PNG".
    EXPECT_EQ(listed, (QStringList{"a.png", "b.jpeg", "c.JPG", "d.bmp", "e.PNG"}));
}
