/*
 * Drives the queries window of an open card file with mouse and keys, and checks how stored
 * conditions choose the cards shown. The fixture gives each test its own animals' file. A test may
 * first store queries in it, then opens the card window, ticks rows of the list, and reads the
 * outcome from the row texts and the "/n" count of cards. Anything stored from outside has to be
 * in the file before the window opens, because the window lists what it read then. Message boxes
 * are caught by a responder whose scope covers just the steps that may raise them.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <QCheckBox>
#include <QDateTimeEdit>
#include "QueryWindowFixture.h"
#include "cards/model/CardTestFiles.h"
#include "cards/model/QueryBuilder.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/frmRecordiaQueries.h"
#include "cards/windows/frmRecordiaQuery.h"
#include "common/TestSupport.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// The expected counts all follow from the six animals. Three have a colour containing "re", two
// have more than four legs, and Ant alone is in both groups. Two more have exactly four legs. A
// change to the animals' data therefore shifts numbers throughout these tests.
class CardSubsets : public CardWindowTest {
  protected:
    // The animals' file in the find view, with its queries window shown.
    frmRecordia* OpenAnimals() {
        frmRecordia* window = Open(animals.path, kCardFindView);
        window->ShowQueriesWindow();
        frmRecordiaQueries* queries = window->QueriesWindow();
        // Clicks are aimed at the positions of list rows, so the window must be on screen before a
        // test goes on. EXPECT is used because an ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(queries));
        queries->activateWindow();
        return window;
    }
    static QString Count(frmRecordia* window) { return window->lblNoOfRecords->text(); }
    static QListWidget* List(frmRecordia* window) { return window->QueriesWindow()->lstQueries; }
    // Gives each row as its text, with "+" after it when the row is ticked, so one comparison
    // covers names, order and ticks: "Reds+" is applied, "Reds" is not. A file without queries
    // still has one row, "No Queries", so an empty list of queries does not give an empty result
    // here.
    static QStringList Rows(frmRecordia* window) {
        QStringList rows;
        for (int i = 0; i < List(window)->count(); ++i) {
            const QListWidgetItem* item = List(window)->item(i);
            rows << item->text() + (item->checkState() == Qt::Checked ? "+" : "");
        }
        return rows;
    }
    // Selects a row of the queries window and toggles its tick with the space bar.
    static void ToggleRow(frmRecordia* window, int row) {
        QListWidget* list = List(window);
        // The click lands in the middle of the row, away from the tick box, so it only makes the
        // row current. The space bar then toggles the current row, which is why the click has to
        // come first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        QTest::keyClick(list, Qt::Key_Space);
    }
    // Makes a query in memory only; Store writes it to the file.
    static tbQuery Stored(const char* name, const char* condition) {
        tbQuery query;
        query.SetQueryName(QString::fromUtf8(name));
        query.SetSQLQuery(QString::fromUtf8(condition));
        return query;
    }
    // Replaces the file's whole list of queries, so an empty vector clears it. The file is let go
    // when the function ends, and tests call this before they open the window. A failed ASSERT
    // leaves this function but not the test that called it.
    void Store(const std::vector<tbQuery>& queries) {
        auto file = CardFile::OpenDatabase(animals.path, false);
        ASSERT_TRUE(file->SaveQueries(queries));
    }

    // The test framework makes a new fixture for each test, so queries stored or cards changed by
    // one test do not reach the next.
    AnimalFile animals;
};

}  // namespace

// The queries window's Add opens the Create Query dialog; a query of two criteria is applied
// at once, ticking it off shows every card again, and Ctrl+S keeps it for the next opening.
TEST_F(CardSubsets, QueryBuiltAppliedRemovedSavedAndListedAgain) {
    frmRecordia* window = OpenAnimals();
    EXPECT_EQ(window->QueriesWindow()->windowTitle(), QStringLiteral("Queries - animals"));
    EXPECT_EQ(Count(window), QStringLiteral("/6"));
    EXPECT_EQ(Rows(window), (QStringList{"No Queries"}));
    // Filled in by the handler below with the name the dialog offers. The name is not fixed here;
    // later checks compare the list against whatever was proposed.
    QString proposed;
    // The handler has to be set before Add is clicked, because the click does not return until the
    // modal dialog has closed.
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmRecordiaQuery*>(modal);
        // A failure here leaves only the handler. The check after the click that a name was
        // captured is what then stops the test.
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->txtQuery->text();
        ChooseEntry(dialog->cmbFieldList, QStringLiteral("Colour"));
        // No criterion is chosen for Colour, so the dialog's first one applies: "re" becomes LIKE
        // '*re*', which finds the text anywhere in the field. For Legs the criterion is chosen and
        // the 4 is written without quotes, as a number.
        QTest::keyClicks(dialog->cmbSearchString->lineEdit(), QStringLiteral("re"));
        QTest::mouseClick(dialog->cmdOR, Qt::LeftButton);
        ChooseEntry(dialog->cmbFieldList, QStringLiteral("Legs"));
        ChooseEntry(dialog->cmbCriteria, QStringLiteral("is greater than"));
        QTest::keyClicks(dialog->cmbSearchString->lineEdit(), QStringLiteral("4"));
        QTest::keyClick(dialog->cmbSearchString->lineEdit(), Qt::Key_Return);
    });
    QTest::mouseClick(window->QueriesWindow()->cmdButton[0], Qt::LeftButton);
    ASSERT_FALSE(proposed.isEmpty());
    ASSERT_EQ(window->Queries().size(), 1u);
    EXPECT_EQ(window->Queries()[0].SQLQuery(),
              QStringLiteral("[Field2] LIKE '*re*' OR [Field3] > 4"));
    EXPECT_EQ(Rows(window), (QStringList{proposed + "+"}));
    // Three cards match on colour and two on legs. Ant matches both and counts once, so OR gives 3
    // + 2 - 1 = 4.
    EXPECT_EQ(Count(window), QStringLiteral("/4"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ant"));
    EXPECT_TRUE(window->QueriesUnsaved());

    // The query was applied when it was built, so the first toggle removes it and the second
    // applies it again.
    ToggleRow(window, 0);
    EXPECT_EQ(Rows(window), (QStringList{proposed}));
    EXPECT_EQ(Count(window), QStringLiteral("/6"));
    ToggleRow(window, 0);
    EXPECT_EQ(Count(window), QStringLiteral("/4"));

    {
        MessageBox::ScopedResponder boxes;
        QTest::keyClick(List(window), Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  QStringLiteral("Your queries have been successfully saved."));
    }
    EXPECT_FALSE(window->QueriesUnsaved());
    // The queries window goes together with its card window. Waiting for this pointer to clear
    // makes sure the first window is gone before the same file is opened again.
    QPointer<frmRecordiaQueries> queriesWindow = window->QueriesWindow();
    SubWindowOf(window)->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return queriesWindow.isNull(); }));

    frmRecordia* again = OpenAnimals();
    // The query is listed without its tick: the name and condition are kept in the file, but not
    // whether it was applied.
    EXPECT_EQ(Rows(again), (QStringList{proposed}));
    EXPECT_EQ(Count(again), QStringLiteral("/6"));
    ToggleRow(again, 0);
    EXPECT_EQ(Count(again), QStringLiteral("/4"));
}

TEST_F(CardSubsets, TwoTickedQueriesNarrowTheCardsAndTheirOrderDoesNotMatter) {
    Store({Stored("Reds", "[Field2] LIKE '*re*'"), Stored("Many legs", "[Field3] > 4")});
    frmRecordia* window = OpenAnimals();
    EXPECT_EQ(Rows(window), (QStringList{"Reds", "Many legs"}));
    // The second row is ticked first. Many legs alone leaves 2 cards, adding Reds leaves only Ant,
    // and unticking Many legs leaves the 3 of Reds. Ticked queries are joined by AND, unlike the
    // OR inside a single condition.
    ToggleRow(window, 1);
    EXPECT_EQ(Count(window), QStringLiteral("/2"));
    ToggleRow(window, 0);
    EXPECT_EQ(Count(window), QStringLiteral("/1"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ant"));
    ToggleRow(window, 1);
    EXPECT_EQ(Count(window), QStringLiteral("/3"));
    // Ticking changes what is shown, not the stored list, so there is nothing to save.
    EXPECT_FALSE(window->QueriesUnsaved());
}

TEST_F(CardSubsets, AQueryThatMatchesNoCardShowsAnEmptyCard) {
    Store({Stored("Nobody", "[Field3] > 100")});
    frmRecordia* window = OpenAnimals();
    MessageBox::ScopedResponder boxes;
    ToggleRow(window, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("There were no cards that matched this search."));
    // A condition that can be read but matches nothing stays ticked, and the count says 0. This
    // differs from a condition that is refused, which loses its tick and leaves the cards as they
    // were.
    EXPECT_EQ(Rows(window), (QStringList{"Nobody+"}));
    EXPECT_EQ(Count(window), QStringLiteral("/0"));
    EXPECT_TRUE(window->txtName->text().isEmpty());
}

// A condition the card file cannot apply is reported; the query stays in the list, not
// applied, and the card shown is the one shown before.
TEST_F(CardSubsets, ARefusedConditionLeavesTheQueryUnappliedOnTheCardsShownBefore) {
    frmRecordia* window = OpenAnimals();
    // Each call moves one card forward, from Ant by way of Bee to Cat. Starting away from the
    // first card lets the test tell a kept position from a jump back to the beginning.
    window->MoveRecord(3);
    window->MoveRecord(3);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Cat"));
    MessageBox::ScopedResponder boxes;
    // The first half of the condition would work by itself. The unknown field in the second half
    // makes the whole condition fail; no part of it is applied.
    window->CreateSubset(QStringLiteral("[Field3] > 2 OR [Nowhere] = 1"), QStringLiteral("Bad"), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(
        boxes.Boxes()[0].text.startsWith(QStringLiteral("The query 'Bad' cannot be applied.")));
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("Nowhere")));
    EXPECT_EQ(Rows(window), (QStringList{"Bad"}));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Cat"));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("3"));
    EXPECT_EQ(Count(window), QStringLiteral("/6"));
    // Moving on to Dog shows that the set of cards still works after the refusal, not merely that
    // the old text is still on display.
    window->MoveRecord(3);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Dog"));
}

// A card being edited is saved before the cards are read again for a query.
TEST_F(CardSubsets, ThePendingCardIsSavedBeforeAQueryIsApplied) {
    Store({Stored("Greys", "[Field2] = 'grey'")});
    frmRecordia* window = OpenAnimals();
    window->txtField[2]->setFocus();
    window->txtField[2]->selectAll();
    // Typing changes only the control and puts the record in edit; the file still has Ant's old
    // colour at this point.
    QTest::keyClicks(window->txtField[2], QStringLiteral("grey"));
    ASSERT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditInProgress);
    ToggleRow(window, 0);
    // One other card is already grey. Ant is counted as the second only because its new colour was
    // stored before the condition was tried; without that save the count would be "/1".
    EXPECT_EQ(Count(window), QStringLiteral("/2"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ant"));
}

TEST_F(CardSubsets, ClosingWithUnsavedQueriesAsksWhetherToSaveThem) {
    struct Row {
        int answer;
        bool closed;
        size_t stored;
    };
    const Row rows[] = {
        {MessageBox::kCancel, false, 0}, {MessageBox::kNo, true, 0}, {MessageBox::kYes, true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        // Empties the file's list at the start of each round. The cancel round ends with one saved
        // query, which would otherwise be found again in the round that answers No.
        Store({});
        frmRecordia* window = Open(animals.path, kCardFindView);
        // This adds the query to the window's list without saving it, which is what makes closing
        // ask.
        window->CreateSubset(QStringLiteral("[Field3] = 4"), QStringLiteral("Four legs"), 0);
        QPointer<frmRecordia> alive = window;
        {
            MessageBox::ScopedResponder boxes([&](const MessageBox::Shown&) { return row.answer; });
            SubWindowOf(window)->close();
            QApplication::processEvents();
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text,
                      QStringLiteral("The queries of animals have changed since they were last "
                                     "saved.\nDo you want to save them?"));
            EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kYesNoCancel | MessageBox::kQuestion);
        }
        if (row.closed) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
        } else {
            QApplication::processEvents();
            // Cancel must leave the window open with its query, so the test can still save it and
            // close normally.
            ASSERT_FALSE(alive.isNull());
            // Saved queries are not asked about.
            ASSERT_TRUE(window->SaveQueries());
            SubWindowOf(window)->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
        }
        auto file = CardFile::OpenDatabase(animals.path, false, true);
        // After a cancel the query was saved explicitly, so one is expected whatever the row says.
        // The other two rounds compare with their own number: none after No, one after Yes.
        EXPECT_EQ(file->ReadStoredQueries().size(), row.closed ? row.stored : 1u);
    }
}

// Opening the file again for design work and after it keeps the queries not yet saved; none
// is applied afterwards and the queries window lists them.
TEST_F(CardSubsets, QueriesNotYetSavedSurviveTheFileBeingOpenedAgain) {
    Store({Stored("Stored one", "[Field3] > 2")});
    frmRecordia* window = OpenAnimals();
    window->CreateSubset(QStringLiteral("[Field3] = 4"), QStringLiteral("New one"), 0);
    // New one was applied when it was created, so only Stored one needs a tick. A card with four
    // legs also has more than two, so both conditions together leave the two four-legged cards.
    ToggleRow(window, 0);
    EXPECT_EQ(Rows(window), (QStringList{"Stored one+", "New one+"}));
    EXPECT_EQ(Count(window), QStringLiteral("/2"));
    ASSERT_TRUE(window->ReopenDatabase(true));
    ASSERT_TRUE(window->ReopenDatabase(false));
    EXPECT_EQ(Rows(window), (QStringList{"Stored one", "New one"}));
    EXPECT_EQ(Count(window), QStringLiteral("/6"));
    // The list now holds one query the file lacks. It was carried over in memory, so it still
    // counts as unsaved.
    EXPECT_TRUE(window->QueriesUnsaved());
    ASSERT_TRUE(window->SaveQueries());
    // Once saved, opening again reads the file's list.
    ASSERT_TRUE(window->ReopenDatabase(false));
    EXPECT_EQ(Rows(window), (QStringList{"Stored one", "New one"}));
    EXPECT_FALSE(window->QueriesUnsaved());
}

TEST_F(CardSubsets, RenamingAndDeletingMarkTheListUnsaved) {
    Store({Stored("Reds", "[Field2] LIKE '*re*'"), Stored("Many legs", "[Field3] > 4")});
    frmRecordia* window = OpenAnimals();
    ToggleRow(window, 0);
    ASSERT_EQ(Count(window), QStringLiteral("/3"));
    // Renames the row that is not applied. The count is not affected, but the new name still has
    // to be saved.
    window->RenameQuery(1, QStringLiteral("Walkers"));
    EXPECT_EQ(Rows(window), (QStringList{"Reds+", "Walkers"}));
    EXPECT_TRUE(window->QueriesUnsaved());
    // A click without the space bar selects the row and leaves its tick alone, so Delete acts on a
    // query that is still applied. Its filter must go with it, bringing the count from 3 back to
    // 6.
    QTest::mouseClick(List(window)->viewport(), Qt::LeftButton, {},
                      List(window)->visualItemRect(List(window)->item(0)).center());
    QTest::mouseClick(window->QueriesWindow()->cmdButton[1], Qt::LeftButton);
    EXPECT_EQ(Rows(window), (QStringList{"Walkers"}));
    EXPECT_EQ(Count(window), QStringLiteral("/6"));
}

// Deleting an applied query while the card shown cannot be saved changes nothing: the query
// stays applied, as the cards shown say; once the card is stored, the query goes with its
// filter.
TEST_F(CardSubsets, DeletingAnAppliedQueryWaitsForTheCardShownToBeStored) {
    Store({Stored("Reds", "[Field2] LIKE '*re*'")});
    frmRecordia* window = OpenAnimals();
    ToggleRow(window, 0);
    ASSERT_EQ(Count(window), QStringLiteral("/3"));
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Ant"));
    // Another card is already called Dog, so Ant cannot be stored under this name. Removing a
    // filter reads the cards again, which first needs the pending card to be stored.
    TypeInto(window->txtName, QStringLiteral("Dog"));
    // The typing took place in the card window, so the queries window is brought forward before
    // its list is clicked.
    window->QueriesWindow()->activateWindow();
    QTest::mouseClick(List(window)->viewport(), Qt::LeftButton, {},
                      List(window)->visualItemRect(List(window)->item(0)).center());
    {
        MessageBox::ScopedResponder boxes;
        QTest::mouseClick(window->QueriesWindow()->cmdButton[1], Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "the duplicate name";
        EXPECT_EQ(boxes.Boxes()[0].text,
                  General::LoadResText(841) + QStringLiteral("\r\n") + General::LoadResText(842));
    }
    EXPECT_EQ(Rows(window), (QStringList{"Reds+"}));
    EXPECT_EQ(Count(window), QStringLiteral("/3"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Dog")) << "what was typed stays";
    {
        MessageBox::ScopedResponder boxes;  // F5 cannot store the card either, and says so
        QTest::keyClick(window->txtName, Qt::Key_F5);
    }
    EXPECT_EQ(Rows(window), (QStringList{"Reds+"}));
    EXPECT_EQ(Count(window), QStringLiteral("/3"));

    // No other card has this name, so the pending card can be stored and the same click on Delete
    // now goes through.
    TypeInto(window->txtName, QStringLiteral("Ants"));
    QTest::mouseClick(window->QueriesWindow()->cmdButton[1], Qt::LeftButton);
    EXPECT_TRUE(window->Queries().empty());
    EXPECT_EQ(Count(window), QStringLiteral("/6"));
    // Looks the card up in the file under its new name. Finding its colour there shows that the
    // rename was stored and the rest of the card was kept.
    EXPECT_EQ(StoredValue(animals.path, "Ants", "Field2"), QVariant(QStringLiteral("red")));
}

TEST_F(CardSubsets, ClosingTheQueriesWindowReleasesItsToolbarButton) {
    frmRecordia* window = OpenAnimals();
    QAction* button = window->Buttons[13];
    // A Qt action that is not checkable ignores being checked, so this must come before the
    // queries window is shown again.
    button->setCheckable(true);
    window->ShowQueriesWindow();
    EXPECT_TRUE(button->isChecked());
    window->QueriesWindow()->close();
    // Closing only hides the window. The same object is still there to be asked about and is shown
    // again below.
    EXPECT_FALSE(window->QueriesWindow()->isVisible());
    EXPECT_FALSE(button->isChecked());
    window->ShowQueriesWindow();
    EXPECT_TRUE(window->QueriesWindow()->isVisible());
}

// Stored queries that no longer fit the card file, one on a field deleted since, one comparing
// a field that now holds numbers with a word: ticking each says why it cannot be applied, with
// the fields named as the card shows them, and the cards stay.
TEST_F(CardSubsets, AQueryThatNoLongerFitsIsRefusedNamingFieldsAsTheCardDoes) {
    Store({Stored("Owners", "[Field1] = 'Sam'"), Stored("Many", "[Field3] = 'many'")});
    {
        // The field is deleted after the query that names it was stored. The inner scope lets go
        // of the file before the card window opens it.
        auto design = CardFile::OpenDatabase(animals.path, true);
        design->MainTableDef().DeleteField(QStringLiteral("Field1"));
    }
    frmRecordia* window = OpenAnimals();
    MessageBox::ScopedResponder boxes;
    ToggleRow(window, 0);
    ToggleRow(window, 1);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text.toStdString(),
              "The query 'Owners' cannot be applied.\nThe condition cannot be read: it names a "
              "field the cards no longer have.");
    // The stored condition says Field3, but the message says 'Legs', the label the user sees on
    // the card. The deleted field has no label left, so its message describes it without a name.
    EXPECT_EQ(boxes.Boxes()[1].text.toStdString(),
              "The query 'Many' cannot be applied.\nThe condition cannot be read: the value "
              "'many' does not suit the field 'Legs'.");
    EXPECT_EQ(Rows(window), (QStringList{"Owners", "Many"}));
    EXPECT_EQ(Count(window), QStringLiteral("/6"));
}

// Query definitions stored by another program: those that are no condition are refused when
// ticked and the cards stay; the file's bytes do not change.
TEST_F(CardSubsets, HostileStoredQueriesChangeNothing) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // The rows must be written by a program other than the card code, so without that program the
    // test is skipped rather than failed.
    if (program.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
    QProcess sqlite;
    // Quotes are doubled once for the SQL string. The last condition is therefore stored as
    // [Field2] = 'x'' OR ''1''=''1', which is a single quoted text: x' OR '1'='1.
    sqlite.start(program,
                 {animals.path,
                  "INSERT INTO tb_QueryDefs(Name, SQLText) VALUES"
                  "('Drop', 'SELECT * FROM Tabulon_Card WHERE 1=1; DROP TABLE Tabulon_Card'),"
                  "('Keywords', 'SELECT * FROM Tabulon_Card WHERE [Field2] IN (SELECT KeyText "
                  "FROM KeyWords)'),"
                  "('Quoted', 'SELECT * FROM Tabulon_Card WHERE [Field2] = ''x'''' OR ''''1''''="
                  "''''1''');"});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    // Read after the rows were inserted, so the comparison at the end covers only what the card
    // window does.
    const QByteArray before = TestSupport::ReadFile(animals.path);
    frmRecordia* window = OpenAnimals();
    EXPECT_EQ(Rows(window), (QStringList{"Drop", "Keywords", "Quoted"}));
    {
        MessageBox::ScopedResponder boxes;
        ToggleRow(window, 0);
        ToggleRow(window, 1);
        // Counted before the third row is ticked, because a query that matches no card raises a
        // box of its own.
        EXPECT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(Rows(window), (QStringList{"Drop", "Keywords", "Quoted"}));
        EXPECT_EQ(Count(window), QStringLiteral("/6"));
        // A quote inside the text is the text's own: no card holds it.
        ToggleRow(window, 2);
        // Were the text cut at its inner quotes, the part after OR would be true for every card
        // and the count would be "/6". Zero shows that it was compared as one value.
        EXPECT_EQ(Count(window), QStringLiteral("/0"));
    }
    QPointer<frmRecordia> alive = window;
    SubWindowOf(window)->close();
    // The bytes are compared only once the window is gone, so that anything written while closing
    // would be noticed too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
    EXPECT_EQ(TestSupport::ReadFile(animals.path), before);
}

// A time typed on a card is found by a query on that time of day.
TEST_F(CardSubsets, ATimeOfDayIsFoundByItsTime) {
    {
        auto file = CardFile::OpenDatabase(animals.path, true);
        AddField(*file, QStringLiteral("Field7"), FieldKind::kTime, QStringLiteral("Feeds at"));
        CardFile::SetProperty(file->MainTableDef().FieldByName("Field7").FieldProperties(),
                              QStringLiteral("FieldFormat"),
                              FieldKind::DefaultFormat(FieldKind::kTime));
    }
    frmRecordia* window = Open(animals.path, kCardFindView);
    // Index 0 belongs to no field. The animals' file already has one picker, so the added time
    // field gets index 2.
    ASSERT_EQ(window->DTPicker.size(), 3);
    DateTimePicker* feeds = window->DTPicker[2];
    QTest::mouseClick(feeds->Check(), Qt::LeftButton);
    QDateTimeEdit* editor = feeds->Editor();
    editor->setFocus();
    // The click near the left edge puts the cursor in the hours. The four digits then run on from
    // there: 14 fills the hours and 30 the minutes.
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(4, editor->height() / 2));
    QTest::keyClicks(editor, QStringLiteral("1430"));
    // Moving to the next card stores the one being edited, so the file can be read from a second
    // opening below.
    window->MoveRecord(3);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Bee"));
    {
        // On the engine's first day, whatever day the picker showed.
        auto file = CardFile::OpenDatabase(animals.path, false, true);
        auto ant = file->DataBase().OpenDynaset(CardFile::kCardTable, "[CardName] = 'Ant'");
        EXPECT_EQ(ant->Value("Field7").toDateTime(),
                  QDateTime(QDate(1899, 12, 30), QTime(14, 30), Qt::UTC));
    }
    const QueryField field{15, QStringLiteral("Field7"), QStringLiteral("Feeds at"),
                           FieldKind::kTime};
    // The day given here, in 2030, differs from the stored day in 1899. The card is found because
    // only the time, 14:30, is compared for a field of this kind.
    window->CreateSubset(QueryBuilder::FieldCondition(field, QueryBuilder::kEquals,
                                                      QDateTime(QDate(2030, 6, 1), QTime(14, 30))),
                         QStringLiteral("Lunch"), 0);
    EXPECT_EQ(Count(window), QStringLiteral("/1"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ant"));
}
