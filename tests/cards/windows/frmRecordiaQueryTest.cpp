/*
 * Drives the query dialog with simulated clicks and keys and checks two results: the query in
 * words that the window shows, and the condition text it hands to a fake owner. Open builds a
 * fresh owner and dialog on the fixture's sample card file for one view number: 4 searches fields,
 * 3 keywords and 2 key pictures. An accepted query lands in the owner's created list, and
 * CardNames then tells which cards its condition picks. A refused query leaves the dialog open and
 * shows up as a recorded message box instead.
 */
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "QueryWindowFixture.h"
#include "cards/model/QueryNames.h"
#include "cards/model/StoredPicture.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordiaQuery.h"
#include "common/TestSupport.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/PictureFile.h"
#include "platform/text/SharedFunctions.h"

namespace {

// Members are destroyed in reverse order, so the dialog goes before the owner it was given, and
// both go before the box responder and the card file. Keep this order when adding members.
class CreateQueryDialog : public ::testing::Test {
  protected:
    // Shows a new dialog for a card window in the view, as the card window opens it.
    frmRecordiaQuery& Open(int32_t view) {
        // The new owner starts with an empty created list, so a test that opens the dialog several
        // times can expect exactly one entry each time.
        owner = std::make_unique<FakeQueryOwner>(file.path, view);
        dialog = std::make_unique<frmRecordiaQuery>();
        dialog->SetFormOwner(owner.get());
        dialog->show();
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // function returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->activateWindow();
        return *dialog;
    }
    void Type(QWidget* box, const QString& text) {
        // The click gives the box the focus as a user would. The keys insert at the cursor and do
        // not replace what is there, so a caller who wants new text clears the box first.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, text);
    }
    QLineEdit* ValueBox() const { return dialog->cmbSearchString->lineEdit(); }
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void Rename(const QString& name) {
        // The proposed name is removed first, since Type would otherwise mix the new name into it.
        dialog->txtQuery->selectAll();
        QTest::keyClick(dialog->txtQuery, Qt::Key_Delete);
        Type(dialog->txtQuery, name);
    }
    // The state the user sees: which of AND, OR and Create can be pressed, and the prompt.
    void ExpectButtons(bool extend, bool create, const char* prompt) {
        // AND and OR share one expected state, while Create has its own: after the second
        // condition Create can be pressed and the other two cannot.
        EXPECT_EQ(dialog->cmdAND->isEnabled(), extend);
        EXPECT_EQ(dialog->cmdOR->isEnabled(), extend);
        EXPECT_EQ(dialog->cmdCreate->isEnabled(), create);
        EXPECT_EQ(dialog->lblInstructions->text(), QString::fromUtf8(prompt));
    }

    AnimalFile file;
    MessageBox::ScopedResponder boxes;
    std::unique_ptr<FakeQueryOwner> owner;
    std::unique_ptr<frmRecordiaQuery> dialog;
};

}  // namespace

TEST_F(CreateQueryDialog, FindViewBuildsTwoConditionsJoinedByOr) {
    frmRecordiaQuery& window = Open(4);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Create Query"));
    EXPECT_TRUE(window.fraFields->isVisible());
    EXPECT_FALSE(window.fraKeywords->isVisible() || window.fraKeyPictures->isVisible());
    EXPECT_EQ(window.cmbFieldList->count(), 6);
    EXPECT_EQ(window.cmbFieldList->itemText(1), QStringLiteral("Colour"));
    // The number comes from a counter that outlives the dialog and moves with each opening, so the
    // expected name is built from its present value instead of a fixed one.
    EXPECT_EQ(window.txtQuery->text(), QStringLiteral("Query%1").arg(QueryNames::Counter()));
    EXPECT_TRUE(window.txtQuery->hasFocus());
    ExpectButtons(false, false, "Choose a field to search from the drop down list");
    EXPECT_FALSE(window.cmbCriteria->isEnabled() || window.cmbSearchString->isEnabled());
    // A label narrower than its text in the current font would be cut off. The trace names the
    // label that failed.
    for (const QLabel* label :
         {window.lblQueryName, window.Label2, window.lblLabel[0], window.lblLabel[1]}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    }

    // A field alone is no condition: the criterion fills in by itself with "includes", but the
    // three buttons wait for a value.
    ChooseEntry(window.cmbFieldList, "Colour");
    EXPECT_EQ(window.cmbCriteria->currentText(), QStringLiteral("includes"));
    EXPECT_EQ(window.cmbCriteria->count(), 6);
    EXPECT_TRUE(window.cmbCriteria->isEnabled() && window.cmbSearchString->isEnabled());
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Colour includes"));
    ExpectButtons(false, false, "Choose the search criteria from the drop down list.");
    Type(ValueBox(), "re");
    ExpectButtons(true, true,
                  "Click on AND / OR to extend the query or click on Create to search for your "
                  "cards.");
    // OR closes the first condition. The words keep it with a line break and "OR ", and the boxes
    // return to their empty state for the second one.
    Click(window.cmdOR);
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Colour includes re\nOR "));
    ExpectButtons(false, false, "Choose a field to search from the drop down list");
    EXPECT_TRUE(ValueBox()->text().isEmpty());
    EXPECT_FALSE(window.cmbSearchString->isEnabled() || window.DTPicker->isEnabled());

    ChooseEntry(window.cmbFieldList, "Legs");
    // A number field offers four criteria where the text field offered six.
    EXPECT_EQ(window.cmbCriteria->count(), 4);
    ChooseEntry(window.cmbCriteria, "is greater than");
    EXPECT_EQ(window.lblInstructions->text(),
              QStringLiteral("Enter the string to search in the text box"));
    Type(ValueBox(), "4");
    // AND and OR stay disabled once the second condition is complete, so this query ends at two
    // conditions and the prompt names Create alone.
    ExpectButtons(false, true, "Click on Create to search for your cards.");
    EXPECT_EQ(window.lblQuery->text(),
              QStringLiteral("Colour includes re\nOR Legs is greater than 4"));
    Rename("Query3");
    // Return in the name box does the work of the Create button.
    QTest::keyClick(window.txtQuery, Qt::Key_Return);

    ASSERT_EQ(owner->created.size(), 1u);
    // "includes re" turns into a LIKE with a star on both sides in quotes, while the number 4 is
    // compared bare. OR lets a card through that meets either condition.
    EXPECT_EQ(owner->created[0].condition, QStringLiteral("[Field2] LIKE '*re*' OR [Field3] > 4"));
    EXPECT_EQ(owner->created[0].name, QStringLiteral("Query3"));
    EXPECT_EQ(owner->CardNames(), (QStringList{"Ant", "Bee", "Robin", "Snail"}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(CreateQueryDialog, CardViewJoinsTwoKeywordsByAnd) {
    frmRecordiaQuery& window = Open(3);
    EXPECT_TRUE(window.fraKeywords->isVisible());
    EXPECT_FALSE(window.fraFields->isVisible() || window.fraKeyPictures->isVisible());
    // In this view the field is fixed, so the list is preset and disabled and the first choice is
    // the keyword.
    EXPECT_EQ(window.cmbFieldList->currentText(), QStringLiteral("Keywords"));
    EXPECT_FALSE(window.cmbFieldList->isEnabled());
    // The list runs by keyword text and not by number: Bird, numbered 12 in the condition below,
    // stands before Cat, numbered 1.
    EXPECT_EQ(window.cmbKeywords[0]->itemText(0), QStringLiteral("Bird"));
    EXPECT_EQ(window.cmbKeywords[0]->itemText(1), QStringLiteral("Cat"));
    ExpectButtons(false, false, "Choose a keyword to search from the drop down list.");
    ChooseEntry(window.cmbKeywords[0], "Bird");
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Card contains Bird"));
    Click(window.cmdAND);
    ExpectButtons(false, false, "Choose a keyword to search from the drop down list.");
    // The pick is cleared after AND, because the same list serves for the second keyword.
    EXPECT_EQ(window.cmbKeywords[0]->currentIndex(), -1);
    ChooseEntry(window.cmbKeywords[0], "Cat");
    ExpectButtons(false, true, "Click on Create to search for your cards.");
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Card contains Bird\nAND Card contains Cat"));
    Click(window.cmdCreate);
    ASSERT_EQ(owner->created.size(), 1u);
    // A card keeps a keyword in any of six slots, so each pick becomes six comparisons joined by
    // OR. The brackets are needed because AND binds tighter than OR: without them a card with Bird
    // in Keyword1 would match even if it had no Cat.
    EXPECT_EQ(owner->created[0].condition,
              QStringLiteral("(Keyword1 = 12 OR Keyword2 = 12 OR Keyword3 = 12 OR Keyword4 = 12 OR "
                             "Keyword5 = 12 OR Keyword6 = 12) AND (Keyword1 = 1 OR Keyword2 = 1 OR "
                             "Keyword3 = 1 OR Keyword4 = 1 OR Keyword5 = 1 OR Keyword6 = 1)"));
    EXPECT_EQ(owner->CardNames(), (QStringList{"Robin"}));
}

// An enhanced metafile that another program stored as a key picture shows, fitted, as the
// picture library shows it.
TEST_F(CreateQueryDialog, AMetafileKeyPictureShows) {
    const QByteArray emf = TestSupport::ReadFile(TestSupport::DataPath("metafile-sample.emf"));
    {
        // The inner block lets go of the recordset and the card file before the dialog opens.
        auto card = CardFile::OpenDatabase(file.path, false);
        auto keywords = card->DataBase().OpenDynaset(CardFile::kKeywordTable,
                                                     QStringLiteral("[KeyText] = 'Dog'"));
        keywords->Edit();
        // The stored value is a header made from the file name, followed by the unchanged bytes of
        // the metafile. It has to be written between Edit and Update, which stores it.
        keywords->AppendChunk(keywords->FieldIndex(QStringLiteral("KeyPicture")),
                              StoredPicture::Header(QStringLiteral("dog.emf")) + emf);
        keywords->Update();
    }
    frmRecordiaQuery& window = Open(2);
    ChooseEntry(window.cmbKeywords[1], "Dog");
    ASSERT_FALSE(window.picKeyPicture->pixmap().isNull());
    // The expected place is computed from the picture's own size, so it holds for a sample of
    // another size too. An empty size would make the comparison meaningless, hence the check
    // before it.
    const QSize natural = PictureFile::FromBytes(emf).NaturalTwips();
    ASSERT_FALSE(natural.isEmpty());
    EXPECT_EQ(window.picKeyPicture->geometry(),
              RecordiaSupport::Px(
                  General::FitPictureRect(natural.width(), natural.height(), 1335, 615, 668, 908)));
}

TEST_F(CreateQueryDialog, PictureViewShowsTheKeyPictureFitted) {
    frmRecordiaQuery& window = Open(2);
    EXPECT_TRUE(window.fraKeyPictures->isVisible());
    EXPECT_EQ(window.cmbFieldList->currentText(), QStringLiteral("Key Pictures"));
    ExpectButtons(false, false, "Choose a picture to search from the drop down list.");
    ChooseEntry(window.cmbKeywords[1], "Bird");
    // At 15 twips to the pixel, the left edge is 668 - 300 = 368 twips, or 24.5 and so 25 pixels,
    // and the top is 908 - 150 = 758 twips, or 50.5 and so 51 pixels.
    ASSERT_FALSE(window.picKeyPicture->pixmap().isNull());
    // 40 by 20 pixels (600 by 300 twips) fit the box unenlarged, centred at (668, 908).
    EXPECT_EQ(window.picKeyPicture->geometry(), QRect(25, 51, 40, 20));
    // Dog has no picture here, so the one shown for Bird must go. The choice is still a complete
    // condition, because the search goes by the keyword and not by its picture.
    ChooseEntry(window.cmbKeywords[1], "Dog");
    EXPECT_TRUE(window.picKeyPicture->pixmap().isNull());
    ExpectButtons(true, true,
                  "Click on AND / OR to extend the query or click on Create to search for your "
                  "cards.");
    Click(window.cmdCreate);
    ASSERT_EQ(owner->created.size(), 1u);
    EXPECT_EQ(owner->CardNames(), (QStringList{"Dog"}));
}

// The proposed names count on whichever card window opens the dialog; a proposed name that
// a query already has is refused, and the same condition is handed over under a new name.
TEST_F(CreateQueryDialog, ProposedNamesCountOnAndANameInUseIsRefused) {
    Open(4);
    // The first dialog has already taken this number for its own name, so the next one proposes
    // first + 1, even though the first is dismissed without creating a query.
    const int32_t first = QueryNames::Counter();
    dialog->reject();
    {
        auto stored = CardFile::OpenDatabase(file.path, false);
        tbQuery query;
        // Stored in capitals while the dialog proposes "Query", so the name is only found to be in
        // use if letter case is ignored.
        query.SetQueryName(QStringLiteral("QUERY%1").arg(first + 1));
        query.SetSQLQuery(QStringLiteral("[Field3] = 4"));
        ASSERT_TRUE(stored->SaveQueries({query}));
    }
    frmRecordiaQuery& window = Open(4);
    EXPECT_EQ(window.txtQuery->text(), QStringLiteral("Query%1").arg(first + 1));
    ChooseEntry(window.cmbFieldList, "Name of owner");
    Type(ValueBox(), "O'Neil");
    Click(window.cmdCreate);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("You cannot use that name for the query as it already exists."));
    EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kExclamation);
    EXPECT_TRUE(window.isVisible());
    // The focus goes back to the name, the one thing to change: the condition survives the
    // refusal, and Create works after the renaming without choosing anything again.
    EXPECT_TRUE(window.txtQuery->hasFocus());
    EXPECT_TRUE(owner->created.empty());
    Rename(QStringLiteral("Legs of Snail"));
    Click(window.cmdCreate);
    ASSERT_EQ(owner->created.size(), 1u);
    EXPECT_EQ(owner->created[0].name, QStringLiteral("Legs of Snail"));
    // The apostrophe is doubled so that it does not end the quoted text: O'Neil is written as
    // O''Neil between the stars.
    EXPECT_EQ(owner->created[0].condition, QStringLiteral("[Field1] LIKE '*O''Neil*'"));
    EXPECT_EQ(owner->CardNames(), (QStringList{"Snail"}));
}

TEST_F(CreateQueryDialog, NamesAreTrimmedAndMustSuitTheCardFile) {
    frmRecordiaQuery& window = Open(4);
    ChooseEntry(window.cmbFieldList, "Legs");
    Type(ValueBox(), "4");
    struct Attempt {
        const char* typed;
        bool refused;
    };
    // All attempts use one window, which a refusal leaves open for the next, so the accepted name
    // has to come last. Blanks alone trim down to no name, a full stop is refused, and the third
    // is stored as "Query5".
    const Attempt attempts[] = {{"   ", true}, {"Dr. Who", true}, {"  Query5  ", false}};
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.typed);
        // The list of boxes keeps growing through the loop, so each attempt is measured against
        // the count before it.
        const size_t shown = boxes.Boxes().size();
        Rename(QString::fromUtf8(attempt.typed));
        QTest::keyClick(window.txtQuery, Qt::Key_Return);
        EXPECT_EQ(boxes.Boxes().size(), shown + (attempt.refused ? 1 : 0));
        EXPECT_EQ(window.isVisible(), attempt.refused);
    }
    ASSERT_EQ(owner->created.size(), 1u);
    EXPECT_EQ(owner->created[0].name, QStringLiteral("Query5"));
    EXPECT_EQ(owner->CardNames(), (QStringList{"Cat", "Dog"}));
}

// The query in words shows the value the condition compares with, also when the criterion or
// the field is chosen after the value was typed.
TEST_F(CreateQueryDialog, WordsKeepTheValueWhenTheCriterionOrFieldChangesLater) {
    frmRecordiaQuery& window = Open(4);
    ChooseEntry(window.cmbFieldList, "Colour");
    Type(ValueBox(), "red");
    ChooseEntry(window.cmbCriteria, "equals");
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Colour equals red"));
    ChooseEntry(window.cmbFieldList, "Legs");
    // "red" holds no number, so on a number field the condition compares with 0 and the words say
    // so. The criterion "equals" is kept from the field before.
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Legs equals 0"));
    ValueBox()->selectAll();
    QTest::keyClick(ValueBox(), Qt::Key_Delete);
    // Reading stops after the leading number, so "6 legs" counts as 6, though the box keeps the
    // whole text.
    Type(ValueBox(), "6 legs");
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Legs equals 6"));
    ChooseEntry(window.cmbFieldList, "Born");
    // A date field swaps the text box for the date picker, which already holds today's date, so
    // the words are complete without any typing.
    EXPECT_TRUE(window.DTPicker->isVisible());
    EXPECT_FALSE(window.cmbSearchString->isVisible());
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Born equals ") + today);
    ChooseEntry(window.cmbFieldList, "Colour");
    EXPECT_TRUE(window.cmbSearchString->isVisible());
    EXPECT_FALSE(window.DTPicker->isVisible());
    // Back on a text field, the box still has its full text, not the 6 read from it, and the
    // criterion returns to "includes" instead of the earlier "equals".
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Colour includes 6 legs"));
    // Emptying the box still counts as a value: the condition compares with the empty text.
    ValueBox()->selectAll();
    QTest::keyClick(ValueBox(), Qt::Key_Delete);
    EXPECT_TRUE(window.cmdCreate->isEnabled());
    Click(window.cmdCreate);
    ASSERT_EQ(owner->created.size(), 1u);
    // Two stars with nothing between them: the empty text still gets its star on either side.
    EXPECT_EQ(owner->created[0].condition, QStringLiteral("[Field2] LIKE '**'"));
}

TEST_F(CreateQueryDialog, DatePickedForADateFieldCoversTheWholeDay) {
    frmRecordiaQuery& window = Open(4);
    ChooseEntry(window.cmbFieldList, "Born");
    ASSERT_TRUE(window.DTPicker->isVisible());
    QWidget* editor = window.DTPicker->Editor();
    // A click near the left edge puts the cursor in the first part of the date, so the eight
    // digits fill day 01, month 05 and year 2001 in turn.
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(5, editor->height() / 2));
    QTest::keyClicks(editor, "01052001");
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Born equals 01/05/2001"));
    EXPECT_TRUE(window.cmdCreate->isEnabled());
    Click(window.cmdCreate);
    ASSERT_EQ(owner->created.size(), 1u);
    // The condition writes the month first, so #5-1-2001# is the first of May. "Equals" becomes a
    // range from that day up to but not including the next, so a stored time of day does not
    // matter.
    EXPECT_EQ(owner->created[0].condition,
              QStringLiteral("([Field4] >= #5-1-2001# AND [Field4] < #5-2-2001#)"));
    EXPECT_EQ(owner->CardNames(), (QStringList{"Ant"}));
}

TEST_F(CreateQueryDialog, CurrencyThatIsNoAmountIsReportedAndTheDialogStays) {
    frmRecordiaQuery& window = Open(4);
    ChooseEntry(window.cmbFieldList, "Price");
    Type(ValueBox(), "lots");
    // Unlike the number field, a currency field shows the text as typed, and Create is where it is
    // found to be no amount.
    EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Price equals lots"));
    Click(window.cmdCreate);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("'lots' is not an amount")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(owner->created.empty());
}

TEST_F(CreateQueryDialog, EscapeCreatesNothing) {
    frmRecordiaQuery& window = Open(4);
    ChooseEntry(window.cmbFieldList, "Colour");
    Type(ValueBox(), "red");
    // The condition is complete at this point, so it is Escape alone that keeps it from being
    // handed over.
    QTest::keyClick(ValueBox(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(owner->created.empty());
}

// Whatever is typed into the value box is matched as the text it is: it never changes what
// the condition does, and the card file stays as it was.
TEST_F(CreateQueryDialog, HostileValuesAreMatchedAsLiteralText) {
    // Read before the first dialog opens, to compare the file byte for byte after all rounds.
    const QByteArray before = TestSupport::ReadFile(file.path);
    // Quotes that could end the text, signs that stand for other characters in a LIKE pattern, the
    // date mark, and markup that a label could render.
    const char* hostile[] = {
        "'; DROP TABLE Tabulon_Card; --", "' OR '1'='1", "*", "[", "?", "#", "<b>bold</b>"};
    for (const char* value : hostile) {
        SCOPED_TRACE(value);
        frmRecordiaQuery& window = Open(4);
        ChooseEntry(window.cmbFieldList, "Colour");
        Type(ValueBox(), QString::fromUtf8(value));
        EXPECT_EQ(window.lblQuery->text(), QStringLiteral("Colour includes ") + value);
        Click(window.cmdCreate);
        ASSERT_EQ(owner->created.size(), 1u);
        // No card is expected to have such a colour. A "*" taken as a wildcard would instead match
        // any card with a colour and fill this list.
        EXPECT_TRUE(owner->CardNames().isEmpty());
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    // The owner lets go of the file first, so that the bytes read are its final state.
    owner->CloseFile();
    EXPECT_EQ(TestSupport::ReadFile(file.path), before);
}
