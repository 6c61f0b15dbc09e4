/*
 * Drives the card window with keys and direct calls, and checks both what it shows and what ends
 * up in the card file. A test makes a file, opens a window on it, types into the boxes and then
 * leaves the card, which is the step that stores it. StoredValue and CardCount take the file's
 * path, so stored values are checked apart from the window's boxes. Where a file needs special
 * fields or values, an inner block prepares it and lets go of it before the window opens.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>
#include <QToolButton>

#include "cards/model/CardIcons.h"
#include "cards/model/CardTestFiles.h"
#include "cards/model/CountTarget.h"
#include "cards/model/FieldKind.h"
#include "cards/model/StoredPicture.h"
#include "cards/windows/CardWindowSupport.h"
#include "common/StockSqlite.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// A count window that writes down what it is told.
class TallyRecorder : public CountTarget {
  public:
    // One text per call in order of arrival, so a test can compare the whole sequence:
    // AddItem("cat", false) leaves "+cat", and with split set "+cat split".
    QStringList Calls;
    void SetDataType(int32_t type) override { Calls << QStringLiteral("type %1").arg(type); }
    void Clear() override { Calls << QStringLiteral("clear"); }
    void AddItem(const QString& text, bool split) override {
        Calls << QStringLiteral("+%1%2").arg(text, split ? QStringLiteral(" split") : QString());
    }
    void RemoveItem(const QString& text, bool split) override {
        Calls << QStringLiteral("-%1%2").arg(text, split ? QStringLiteral(" split") : QString());
    }
    void SortKeywords() override { Calls << QStringLiteral("sort"); }
    void RefreshList() override { Calls << QStringLiteral("refresh"); }
};

class CardRecords : public CardWindowTest {
  protected:
    // The text box of user field n (1 to 6) of a file made by CardFileWith.
    static LimitedLineEdit* Field(frmRecordia* window, int n) { return window->txtField[n]; }

    // Numbers are padded to two digits, giving "Card 01" to "Card 11", so that order by name is
    // also order by number. Unpadded, "Card 10" would sort before "Card 2".
    QStringList Numbered(int count) {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("Card %1").arg(i, 2, 10, QLatin1Char('0'));
        return names;
    }
};

}  // namespace

TEST_F(CardRecords, TypedCardsArePagedThroughStoredAndComeBack) {
    const QString path = folder.filePath(QStringLiteral("Pets.tbr"));
    frmRecordia* window = New(path, kCardCardView);
    window->txtName->setFocus();
    QTest::keyClicks(window->txtName, QStringLiteral("Rex"));
    // The first typed key turns the blank card into a record being added. Nothing is stored until
    // the card is left.
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd);
    QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("dog"));
    window->txtFreeText->setFocus();
    QTest::keyClicks(window->txtFreeText, QStringLiteral("Barks at the post"));
    // Page Down stores Rex and, as there is no further card, leads to a blank one.
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/1"));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("--")) << "a blank card after the last";
    QTest::keyClicks(window->txtName, QStringLiteral("Tibbles"));
    // In capitals on purpose: "dog" exists by now, so this card has to point to that keyword and
    // not add a second one.
    QTest::keyClicks(window->txtKeyWord[1], QStringLiteral("DOG"));
    QTest::keyClick(window->txtKeyWord[1], Qt::Key_PageDown);
    EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/2"));
    SubWindowOf(window)->close();
    // The window goes away through the event loop, so the test waits until it is gone before it
    // opens the file again.
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());

    window = Open(path);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Rex"));
    EXPECT_EQ(window->txtKeyWord[0]->text(), QStringLiteral("dog"));
    EXPECT_EQ(window->txtFreeText->Text(), QStringLiteral("Barks at the post"));
    EXPECT_TRUE(StoredValue(path, "Rex", "FreeText").toString().startsWith("{\\rtf"))
        << "the free text is stored as rich text";
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Tibbles"));
    EXPECT_EQ(window->txtKeyWord[1]->text(), QStringLiteral("dog")) << "the keyword's own text";
    EXPECT_EQ(StoredValue(path, "Tibbles", "Keyword2"), StoredValue(path, "Rex", "Keyword1"))
        << "the same keyword in other case is the same number";
    // The free text is found by the text it shows, not by its markup.
    auto cards = window->DataBase()->OpenDynaset(CardFile::kCardTable);
    EXPECT_TRUE(cards->FindFirst(QStringLiteral("[FreeText] LIKE '*at the*'")));
    // The stored value begins with the rich text mark, so a search through the raw value would
    // find this text.
    EXPECT_FALSE(cards->FindFirst(QStringLiteral("[FreeText] LIKE '*rtf1*'")));
}

TEST_F(CardRecords, ABoldWordTypedInTheFreeTextIsStoredAndShownBoldAlone) {
    const QString path = folder.filePath(QStringLiteral("Loud.tbr"));
    frmRecordia* window = New(path, kCardCardView);
    frame->show();
    // Focus only follows the click below if the frame is the active window, and the keys after it
    // are sent to whichever widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    window->txtName->setFocus();
    QTest::keyClicks(window->txtName, QStringLiteral("Rex"));
    QTest::mouseClick(window->txtFreeText->viewport(), Qt::LeftButton);
    ASSERT_TRUE(window->txtFreeText->hasFocus());
    // The bold word ends its paragraph, so that the next paragraph's mark is bold too.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Barks at the post "));
    // Switches bold on for what is typed next. It stays on over Return and is switched off only in
    // the new paragraph, so the bold paragraph mark lies between bold and plain text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("loudly"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("every day"));
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/1"));
    SubWindowOf(window)->close();
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());

    window = Open(path);
    ASSERT_EQ(window->txtFreeText->Text(), QStringLiteral("Barks at the post loudly\nevery day"));
    // Sorts the text by weight, fragment by fragment. Paragraph breaks belong to no fragment, so
    // the plain parts "Barks at the post " and "every day" join to one line, with the blank before
    // the bold word as the gap between them.
    QString bold;
    QString plain;
    for (QTextBlock block = window->txtFreeText->document()->begin(); block.isValid();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            (fragment.charFormat().fontWeight() >= QFont::Bold ? bold : plain) += fragment.text();
        }
    }
    EXPECT_EQ(bold, QStringLiteral("loudly"));
    EXPECT_EQ(plain, QStringLiteral("Barks at the post every day"));
}

TEST_F(CardRecords, NewCardsWithoutANameAreNeverDroppedSilently) {
    frmRecordia* window = New(folder.filePath(QStringLiteral("names.tbr")));
    MessageBox::ScopedResponder boxes;
    // Even a card with nothing on it is not passed over: the warning shows, the number stays "--"
    // and the record is still being added.
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "Next on a blank card";
    EXPECT_EQ(boxes.Boxes()[0].text, General::LoadResText(840));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("--"));
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd);
    // Content without a name: Previous warns as Next does.
    QTest::keyClicks(window->txtKeyWord[2], QStringLiteral("stray"));
    QTest::keyClick(window->txtKeyWord[2], Qt::Key_PageUp);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    // After the warning the stray keyword is taken off the card, and the table still has no
    // record.
    EXPECT_EQ(window->txtKeyWord[2]->text(), QString());
    EXPECT_EQ(window->MainTable()->RecordCount(), 0);
}

TEST_F(CardRecords, PreviousFromTheFirstCardShowsAnEmptyCardThenStays) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("two.tbr"), {"Ash", "Birch"}));
    // There is one empty place before the first card. The first Page Up goes there and the second
    // has nowhere further to go.
    QTest::keyClick(window->txtName, Qt::Key_PageUp);
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("--"));
    EXPECT_EQ(window->txtName->text(), QString());
    // Both menu entries can be used from the empty place, whereas on the first card the entry at
    // index 0 is disabled.
    EXPECT_TRUE(window->SubRecordMenu[0]->isEnabled() && window->SubRecordMenu[1]->isEnabled());
    QTest::keyClick(window->txtName, Qt::Key_PageUp);
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("--"));
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ash"));
    EXPECT_FALSE(window->SubRecordMenu[0]->isEnabled()) << "on the first card";
}

// The empty place before the first card is no card: its boxes take no input, no engine error
// shows, and the cards are as they were when the user moves on.
TEST_F(CardRecords, TheEmptyPlaceBeforeTheFirstCardTakesNoInput) {
    const QString path = CardFileWith(QStringLiteral("before.tbr"), {"Ash", "Birch"});
    frmRecordia* window = Open(path);
    window->show();
    window->txtName->setFocus();
    QTest::keyClick(window->txtName, Qt::Key_PageUp);
    ASSERT_EQ(window->txtRecordNo->text(), QStringLiteral("--"));
    // The keys go straight to each box, so the boxes themselves have to turn them away. The edit
    // mode below shows that no key started an edit either.
    QTest::keyClicks(window->txtName, QStringLiteral("Cedar"));
    QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("tree"));
    window->txtFreeText->setFocus();
    QTest::keyClicks(window->txtFreeText, QStringLiteral("tall"));
    EXPECT_EQ(window->txtName->text(), QString());
    EXPECT_EQ(window->txtKeyWord[0]->text(), QString());
    EXPECT_EQ(window->txtFreeText->Text(), QString());
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditNone);
    // Load Picture finds no card to give the picture to.
    bool asked = false;
    // The responder notes any request for a file dialog, so asked staying false means that
    // LoadCardPicture gave up before it showed one.
    CommonDialog::SetResponder([&](CommonDialog::Kind, CommonDialog&) { return asked = true; });
    window->LoadCardPicture();
    EXPECT_FALSE(asked);

    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ash"));
    // Still the two cards from the start: the typed "Cedar" has not become a third.
    EXPECT_EQ(CardCount(path), 2);
    // On a card the boxes take typing again.
    QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("tree"));
    QTest::keyClick(window->txtKeyWord[0], Qt::Key_PageDown);
    EXPECT_FALSE(StoredValue(path, "Ash", "Keyword1").isNull());
}

TEST_F(CardRecords, ANameInOtherCaseIsADuplicateAndTheUserStaysOnTheCard) {
    const QString path = CardFileWith(QStringLiteral("dup.tbr"), {"Wren"});
    frmRecordia* window = Open(path);
    window->AddRecord();
    QTest::keyClicks(window->txtName, QStringLiteral("WREN"));
    MessageBox::ScopedResponder boxes;
    // "WREN" and the stored "Wren" count as one name, so the save is refused. The typed text and
    // the pending record are both kept, so the user can correct the name and go on.
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              General::LoadResText(841) + QStringLiteral("\r\n") + General::LoadResText(842));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("WREN"));
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd);
    EXPECT_EQ(CardCount(path), 1);
}

TEST_F(CardRecords, ChangesOfLetterCaseAloneAreNotStored) {
    const QString path = CardFileWith(QStringLiteral("case.tbr"), {"Oak"}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
        // The recordset opens on its first record, which is the file's one card, so no search is
        // needed before Edit.
        rs->Edit();
        rs->SetValue(QStringLiteral("Field1"), QStringLiteral("tall"));
        rs->Update();
    }
    frmRecordia* window = Open(path, kCardFindView);
    // Only the letter case differs from the stored "tall". The real change in field 2 makes sure
    // that the card is saved at all; without it, an unchanged field 1 would prove little.
    TypeInto(Field(window, 1), QStringLiteral("TALL"));
    TypeInto(Field(window, 2), QStringLiteral("green"));
    QTest::keyClick(Field(window, 2), Qt::Key_PageDown);
    EXPECT_EQ(StoredValue(path, "Oak", "Field1"), QVariant(QStringLiteral("tall")));
    EXPECT_EQ(StoredValue(path, "Oak", "Field2"), QVariant(QStringLiteral("green")));
}

TEST_F(CardRecords, NumberAndCurrencyFieldsStoreWhatTheTextMeans) {
    const QString path = CardFileWith(QStringLiteral("numbers.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        // Added before the window opens, so that it has boxes for both. They follow the six user
        // fields the file is made with.
        AddField(*file, QStringLiteral("Field7"), FieldKind::kWholeNumber, QStringLiteral("Count"));
        AddField(*file, QStringLiteral("Field8"), FieldKind::kCurrency, QStringLiteral("Price"));
    }
    frmRecordia* window = Open(path, kCardFindView);
    // Reading stops at the first sign that cannot continue the number, so "12-3" stores 12. "--"
    // has no digit and stores null, which is not the same as the 0 stored for "0".
    const struct {
        const char* name;
        const char* count;
        QVariant stored;
    } rows[] = {// the box takes digits, "-" and "." only: what it stores of such texts
                {"A", "12-3", QVariant::fromValue<qint32>(12)},
                {"B", "--", QVariant()},
                {"C", "0", QVariant::fromValue<qint32>(0)}};
    // The file starts empty, so each round fills the blank card, and Page Down stores it and
    // brings the next blank one.
    for (const auto& row : rows) {
        TypeInto(window->txtName, QLatin1String(row.name));
        TypeInto(window->txtField[7], QLatin1String(row.count));
        QTest::keyClick(window->txtField[7], Qt::Key_PageDown);
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StoredValue(path, row.name, "Field7"), row.stored) << CardCount(path) << " cards";
    }
    MessageBox::ScopedResponder boxes;
    TypeInto(window->txtName, QStringLiteral("D"));
    // Digits and points alone do not make an amount: two points are reported under the field's
    // caption, and the card is not left.
    TypeInto(window->txtField[8], QStringLiteral("1.2.3"));
    QTest::keyClick(window->txtField[8], Qt::Key_PageDown);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("'Price'")));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("D")) << "the user stays on the card";
    // The currency sign is accepted and dropped, and the stored value is the plain number 2.5.
    TypeInto(window->txtField[8], QStringLiteral("£2.50"));
    QTest::keyClick(window->txtField[8], Qt::Key_PageDown);
    EXPECT_EQ(StoredValue(path, "D", "Field8"), QVariant(2.5));
    // An emptied amount stores nothing.
    window->MoveRecord(4);
    // The window is back on D, the last card. An empty text stores null and raises no message,
    // unlike "1.2.3", and leaving by Page Up saves just as Page Down does.
    TypeInto(window->txtField[8], QString());
    QTest::keyClick(window->txtField[8], Qt::Key_PageUp);
    EXPECT_TRUE(StoredValue(path, "D", "Field8").isNull());
}

// The box then shows the number of the card shown, also after a number that names no card.
TEST_F(CardRecords, TheRecordNumberBoxJumpsToACard) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("eleven.tbr"), Numbered(11)));
    MessageBox::ScopedResponder boxes;
    // The messages column is a running total, so the rows depend on their order. "12", "0" and the
    // empty text each add a box and leave card 11 shown, while in "x2" the letter counts for
    // nothing and the window goes to card 2 with no new box.
    const struct {
        const char* typed;
        const char* shown;
        const char* number;
        size_t messages;
    } rows[] = {{"3", "Card 03", "3", 0},  {"11", "Card 11", "11", 0}, {"12", "Card 11", "11", 1},
                {"0", "Card 11", "11", 2}, {"", "Card 11", "11", 3},   {"x2", "Card 02", "2", 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        TypeInto(window->txtRecordNo, QLatin1String(row.typed));
        QTest::keyClick(window->txtRecordNo, Qt::Key_Return);
        EXPECT_EQ(window->txtName->text(), QLatin1String(row.shown));
        EXPECT_EQ(window->txtRecordNo->text(), QLatin1String(row.number));
        EXPECT_EQ(boxes.Boxes().size(), row.messages);
    }
    EXPECT_EQ(boxes.Boxes().back().text, General::LoadResText(852));
    // On the blank card after the last, a number that names no card leaves "--".
    window->AddRecord();
    TypeInto(window->txtRecordNo, QStringLiteral("40"));
    QTest::keyClick(window->txtRecordNo, Qt::Key_Return);
    // Three boxes come from the table above and the fourth from "40".
    EXPECT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("--"));
}

namespace {

// Whether a text box shows its whole text at once: the text's width fits the room the box keeps
// for text inside its frame and margins.
bool ShowsWhole(const QLineEdit* box) {
    QStyleOptionFrame frame;
    // Asks the style for the same inner rectangle the box uses for its own text. The frame width
    // has to be set by hand, since initFrom fills in only the general state of a widget.
    frame.initFrom(box);
    frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    const QRect inside = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
    constexpr int kTextMargin = 2;  // the box's own, either side of its text
    const QMargins margins = box->textMargins();
    // With 60 pixels inside and no text margins, 56 are left: six digits of 9 pixels need 54 and
    // fit, while six of 10 pixels need 60 and do not.
    const int room = inside.width() - margins.left() - margins.right() - 2 * kTextMargin;
    return box->fontMetrics().horizontalAdvance(box->text()) <= room;
}

}  // namespace

// A file of more than 99,999 cards: the record box takes and shows the whole number of any card,
// and the count beside it moves aside for it.
TEST_F(CardRecords, TheRecordNumberBoxTakesEveryDigitOfALargeFile) {
    // Skips instead of failing on a machine without the tool.
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    const QString path = StockCardFile(QStringLiteral("large.tbr"), 100003);
    // An empty path means that no file was made, and nothing after this could work.
    ASSERT_FALSE(path.isEmpty());
    frmRecordia* window = Open(path);
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/100003"));
    ASSERT_EQ(window->txtRecordNo->text(), QStringLiteral("1"));
    MessageBox::ScopedResponder boxes;
    // Names are padded to six digits but the number box shows plain numbers, so "99999" stands
    // beside "Card 099999". The last two rows name no card, one by a wide margin and one by a
    // single step, and each adds a message and leaves the card as it was. The order of the rows
    // matters, as messages is a running total.
    const struct {
        const char* typed;
        const char* shown;
        const char* number;
        size_t messages;
    } rows[] = {{"100003", "Card 100003", "100003", 0},
                {"100001", "Card 100001", "100001", 0},
                {"99999", "Card 099999", "99999", 0},
                {"1000001", "Card 099999", "99999", 1},
                {"100004", "Card 099999", "99999", 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        TypeInto(window->txtRecordNo, QLatin1String(row.typed));
        QTest::keyClick(window->txtRecordNo, Qt::Key_Return);
        EXPECT_EQ(window->txtName->text(), QLatin1String(row.shown));
        EXPECT_EQ(window->txtRecordNo->text(), QLatin1String(row.number));
        EXPECT_EQ(boxes.Boxes().size(), row.messages);
        // Checked on each row, because the box has to suit numbers of five and of six digits and
        // must recover after a refused longer one.
        EXPECT_TRUE(ShowsWhole(window->txtRecordNo));
        // The count has to start to the right of the box's edge, or a widened box would cover it.
        EXPECT_GT(window->lblNoOfRecords->x(),
                  window->txtRecordNo->x() + window->txtRecordNo->width());
    }
}

TEST_F(CardRecords, PicturesAreStoredWholeAndAPendingPictureWaitsForASave) {
    const QString path = CardFileWith(QStringLiteral("pictures.tbr"), {"Kite"});
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = folder.filePath(QStringLiteral("kite.bmp"));
    ASSERT_TRUE(image.save(picture));
    frmRecordia* window = Open(path);
    // The picture is written into a record under edit, so BeginEdit has to succeed first, and
    // Update is what stores it.
    ASSERT_TRUE(window->BeginEdit());
    auto* cards = window->MainTable();
    window->WritePictureToDataBase(*cards, cards->FieldIndex(QStringLiteral("Picture")), picture);
    cards->Update();
    // The record was changed through the table and not through the window's boxes, so the window
    // has to read it again to show the picture.
    window->GetRecordData();
    EXPECT_FALSE(window->picPicture->pixmap().isNull());
    EXPECT_EQ(window->picPicture->size(), QSize(40, 20)) << "smaller than the box: kept";
    const QString exported = folder.filePath(QStringLiteral("out.bmp"));
    window->SavePicture(*cards, QStringLiteral("Picture"), exported);
    QFile a(picture), b(exported);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The exported file equals the imported one byte for byte: the picture is not encoded anew,
    // and nothing added for storage is left in it.
    EXPECT_EQ(a.readAll(), b.readAll());

    // Bytes that are no picture show none, and the card still takes edits.
    ASSERT_TRUE(window->BeginEdit());
    const QString broken = folder.filePath(QStringLiteral("broken.bmp"));
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Begins with "BM", the mark of a bitmap file, so the first two bytes look right and the
    // picture fails only when the rest is read.
    out.write("BM not really a bitmap");
    out.close();
    window->WritePictureToDataBase(*cards, cards->FieldIndex(QStringLiteral("Picture")), broken);
    cards->Update();
    window->GetRecordData();
    EXPECT_TRUE(window->picPicture->pixmap().isNull());
    // A picture that cannot be shown must not count as a card that cannot be shown: the next key
    // still starts an edit.
    EXPECT_TRUE(window->RecordShown());
    QTest::keyClicks(window->txtName, QStringLiteral("s"));
    EXPECT_EQ(cards->EditMode(), jet::Recordset::kEditInProgress);
}

TEST_F(CardRecords, KeywordSlotsShowTheirTextsAndANumberWithoutAKeywordShowsEmpty) {
    const QString path = CardFileWith(QStringLiteral("slots.tbr"), {"Moth"});
    {
        auto file = CardFile::OpenDatabase(path, false);
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
        rs->Edit();
        rs->SetValue(QStringLiteral("Keyword3"), 4711);  // a keyword since removed
        rs->Update();
    }
    frmRecordia* window = Open(path);
    // Slots count from 0 and the table's fields from 1, so Keyword3 is index 2. The number leads
    // to no keyword, and the box is empty instead of showing the number.
    EXPECT_EQ(window->txtKeyWord[2]->text(), QString());
    window->SetView(kCardPictureView);
    EXPECT_EQ(window->lblKeyPicture[2]->text(), QString());
    const QPoint centre = window->KeyPictureCentres(2);
    // The empty slot keeps a square of 41 pixels. That is 41 x 15 = 615 twips, so the corner lies
    // half of it, rounded to 308, left of and above the centre.
    EXPECT_EQ(window->picKeyPicture[2]->geometry(),
              QRect(QPoint((centre.x() - 308) / 15, (centre.y() - 308) / 15), QSize(41, 41)));
}

TEST_F(CardRecords, TheCountWindowHearsOfAChangeOnlyWhenTheCardIsStored) {
    const QString path = CardFileWith(QStringLiteral("count.tbr"), {"Lynx"});
    frmRecordia* window = Open(path);
    TallyRecorder tally;
    window->SetCountWindow(&tally);
    TypeInto(window->txtKeyWord[0], QStringLiteral("cat"));
    // Leaving the card for a new one stores it, and only then do the calls arrive: the item first,
    // then the sorting, then one refresh.
    window->AddRecord();
    EXPECT_EQ(tally.Calls, (QStringList{"+cat", "sort", "refresh"}));
    tally.Calls.clear();
    QTest::keyClicks(window->txtName, QStringLiteral("LYNX"));
    QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("wild"));
    MessageBox::ScopedResponder boxes;
    // "wild" was typed on this card too, but the refused save must not let it into the count.
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "a duplicate name";
    EXPECT_TRUE(tally.Calls.isEmpty());
    // The recorder is a local of this test and the window lives on in the fixture, so the pointer
    // is withdrawn before the recorder goes.
    window->SetCountWindow(nullptr);
}

TEST_F(CardRecords, AListFieldKeepsAStoredTextThatIsNoChoiceUntilOneIsPicked) {
    const QString path = CardFileWith(QStringLiteral("list.tbr"), {"Vole"}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field7"), FieldKind::kList, QStringLiteral("Colour"));
        // The choices are kept as one text with commas. The value stored below is written past the
        // window, which is how a text outside the choices gets there.
        CardFile::SetProperty(file->MainTableDef().FieldByName("Field7").FieldProperties(),
                              QStringLiteral("FieldChoices"), QStringLiteral("red,green"));
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
        rs->Edit();
        rs->SetValue(QStringLiteral("Field7"), QStringLiteral("mauve"));
        rs->Update();
    }
    frmRecordia* window = Open(path, kCardFindView);
    // List boxes are counted apart from text boxes: Field7 is the first list field and so has
    // index 1.
    QComboBox* list = window->cmbField[1];
    EXPECT_EQ(list->currentIndex(), -1);
    // Another field is changed so that the card is really saved. A list with nothing picked must
    // leave its stored text alone and not replace it with an empty one.
    TypeInto(window->txtField[1], QStringLiteral("noted"));
    QTest::keyClick(window->txtField[1], Qt::Key_PageDown);
    EXPECT_EQ(StoredValue(path, "Vole", "Field7"), QVariant(QStringLiteral("mauve")));
    window->MoveRecord(1);
    list->setFocus();
    // From no selection, Down picks the first choice, which is "red", and this time the pick is
    // stored.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(StoredValue(path, "Vole", "Field7"), QVariant(QStringLiteral("red")));
}

TEST_F(CardRecords, TwoWindowsOnOneFileSeeEachOthersChangesAndDeletions) {
    const QString path = CardFileWith(QStringLiteral("shared.tbr"), {"Ant", "Bee", "Cow"});
    frmRecordia* first = Open(path);
    frmRecordia* second = Open(path);
    TypeInto(first->txtKeyWord[0], QStringLiteral("small"));
    QTest::keyClick(first->txtKeyWord[0], Qt::Key_PageDown);
    // The second window read the card before the keyword was stored, and F5 makes it read the file
    // again.
    QTest::keyClick(second->txtName, Qt::Key_F5);
    EXPECT_EQ(second->txtKeyWord[0]->text(), QStringLiteral("small"));

    // The second window's card goes in the first; an edit of it there says so, and the
    // window moves to a card that exists.
    second->MoveRecord(3);
    EXPECT_EQ(second->txtName->text(), QStringLiteral("Bee"));
    {
        auto file = CardFile::OpenDatabase(path, false);
        // The delete goes through a third opening of the file, so neither window is told of it.
        // The filter leaves Bee as the current record, the one Delete removes.
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable, "[CardName] = 'Bee'");
        rs->Delete();
    }
    MessageBox::ScopedResponder boxes;
    // The first key tries to start an edit, and this is where the missing record is noticed. The
    // window then moves on to Cow, and the count falls from three to two.
    QTest::keyClicks(second->txtKeyWord[1], QStringLiteral("x"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("deleted by another user")));
    EXPECT_EQ(second->txtName->text(), QStringLiteral("Cow"));
    EXPECT_EQ(second->lblNoOfRecords->text(), QStringLiteral("/2"));
    EXPECT_EQ(StoredValue(path, "Ant", "Keyword1").isNull(), false) << "nothing else is lost";

    // Both change one card: the later save is refused and shows the stored card.
    TypeInto(first->txtKeyWord[5], QStringLiteral("one"));
    TypeInto(second->txtKeyWord[5], QStringLiteral("two"));
    // Leaving the card saves the first window's change. When the second window leaves its card
    // later, the stored one is no longer what it began to edit, so its save is refused.
    first->MoveRecord(1);
    QTest::keyClick(first->txtName, Qt::Key_PageDown);
    // With Bee gone, the card after Ant is Cow.
    EXPECT_EQ(first->txtName->text(), QStringLiteral("Cow"));
    second->MoveRecord(1);
    // Looks at the last box only, because the list still holds those of the earlier steps.
    EXPECT_TRUE(boxes.Boxes().back().text.contains(QStringLiteral("another user has since")));
}

TEST_F(CardRecords, ClosingAsksAboutAPendingCardAndStaysWhenItCannotBeSaved) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("close.tbr"), {"Elm"}));
    window->AddRecord();
    // The new card gets a keyword but no name, so there is something to ask about that cannot be
    // saved.
    QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("tree"));
    // Answers Yes to the question about saving and OK to any other box, so closing goes on to try
    // the save.
    MessageBox::ScopedResponder boxes([](const MessageBox::Shown& shown) {
        return shown.text == General::LoadResText(854) ? MessageBox::kYes : MessageBox::kOk;
    });
    SubWindowOf(window)->close();
    // Gives a close that is carried out later the chance to happen, so that finding the window
    // still there means it was kept.
    QApplication::processEvents();
    // First the question, then the warning about the missing name, the same text that Page Down
    // gives on a card without one.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, General::LoadResText(840));
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 1) << "the window stays open";
    // The window's tag is its index in Documents, and that entry may not be given up while the
    // window stays open.
    EXPECT_FALSE(General::Documents[static_cast<size_t>(window->Tag().toInt())].Free);
}

TEST_F(CardRecords, LinkButtonsShowTheirLinkAndWhatItNames) {
    const QString path = CardFileWith(QStringLiteral("links.tbr"), {"Map"}, kCardFindView);
    const QString document = folder.filePath(QStringLiteral("notes.txt"));
    // Opening for writing creates an empty file, and the temporary closes it at once: the link
    // only needs a file that exists.
    QFile(document).open(QIODevice::WriteOnly);
    {
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("URL1"), FieldKind::kWebAddress);
        AddField(*file, QStringLiteral("Resource1"), FieldKind::kLinkedFile);
        AddField(*file, QStringLiteral("Resource2"), FieldKind::kLinkedFile);
        AddField(*file, QStringLiteral("Resource3"), FieldKind::kLinkedFile);
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
        rs->Edit();
        // Beside the web address, the three file links lead to a folder, to a file that does not
        // exist and to the file made above, since the button's picture depends on what is found
        // there.
        rs->SetValue(QStringLiteral("URL1"), QStringLiteral("https://example.org/map"));
        rs->SetValue(QStringLiteral("Resource1"), folder.path());
        rs->SetValue(QStringLiteral("Resource2"), folder.filePath(QStringLiteral("gone.txt")));
        rs->SetValue(QStringLiteral("Resource3"), document);
        rs->Update();
    }
    frmRecordia* window = Open(path, kCardFindView);
    // Icons have no comparison of their own, so both are drawn at 32 by 32 pixels and the images
    // compared.
    auto image = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    EXPECT_EQ(window->cmdURL[1]->toolTip(), QStringLiteral("https://example.org/map"));
    EXPECT_EQ(image(window->cmdURL[1]->icon()), image(CardIcons::Icon(133)));
    EXPECT_EQ(image(window->cmdResource[1]->icon()), image(CardIcons::Icon(136))) << "a folder";
    EXPECT_EQ(window->cmdResource[2]->toolTip(), folder.filePath(QStringLiteral("gone.txt")));
    EXPECT_EQ(image(window->cmdResource[2]->icon()), image(CardIcons::Icon(135))) << "gone";
    EXPECT_EQ(window->cmdResource[3]->toolTip(), document);
    // An emptied link is stored as it is, and the save comes before the file is read again.
    ASSERT_TRUE(window->BeginEdit());
    window->SetURL(window->cmdURL[1], QString());
    // The button changes at once to the icon for an empty link, before anything is stored.
    EXPECT_EQ(image(window->cmdURL[1]->icon()), image(CardIcons::Icon(134)));
    // F5 arrives with the change still pending. If the file were read before the save, the old
    // address would come back.
    QTest::keyClick(window->txtName, Qt::Key_F5);
    EXPECT_EQ(StoredValue(path, "Map", "URL1"), QVariant(QString("")));
    EXPECT_EQ(window->cmdURL[1]->toolTip(), QString());
}
