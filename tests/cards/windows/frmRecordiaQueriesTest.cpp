/*
 * Works the window that lists a card file's stored queries, with a FakeQueryOwner in place of the
 * card window. Show writes the queries into the animal file, opens the owner on it and ties the
 * window to that owner; the helpers then click, type and read the list as a user would. Effects
 * are read from the owner, through the names of the cards left and its counters of calls, from the
 * message boxes collected, and from the file itself.
 */
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleOptionViewItem>

#include "QueryWindowFixture.h"
#include "cards/windows/frmRecordiaQueries.h"
#include "common/TestSupport.h"

namespace {

// The condition is only the part that follows WHERE, not a whole statement.
tbQuery Query(const char* name, const char* condition) {
    tbQuery query;
    query.SetQueryName(QString::fromUtf8(name));
    query.SetSQLQuery(QString::fromUtf8(condition));
    return query;
}

// Show has to run before the helpers, as they reach the list and the buttons through window.
class QueriesWindow : public ::testing::Test {
  protected:
    // The window of a card window whose file holds these stored queries.
    frmRecordiaQueries& Show(const std::vector<tbQuery>& stored, bool readOnly = false) {
        {
            // The writer goes at the end of the block, before the owner opens the file.
            auto writer = CardFile::OpenDatabase(file.path, false);
            EXPECT_TRUE(writer->SaveQueries(stored));
        }
        owner = std::make_unique<FakeQueryOwner>(file.path, 4, readOnly);
        window = std::make_unique<frmRecordiaQueries>();
        window->SetFormOwner(owner.get());
        window->show();
        // Mouse clicks need the window on screen with its rows laid out.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        return *window;
    }
    QListWidget* List() const { return window->lstQueries; }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < List()->count(); ++i) rows << List()->item(i)->text();
        return rows;
    }
    // One entry per row, in the order of the list; a partly checked box would count as not ticked.
    std::vector<bool> Ticks() const {
        std::vector<bool> ticks;
        for (int i = 0; i < List()->count(); ++i)
            ticks.push_back(List()->item(i)->checkState() == Qt::Checked);
        return ticks;
    }
    // Row rectangles are in viewport coordinates, so the click goes to the viewport and not to the
    // list. The middle of the row selects it without touching its check box.
    void ClickRow(int row) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(List()->item(row)).center());
    }
    // A click on the row's check box.
    void Tick(int row) {
        // The place of the check box depends on the style, so the style is asked for it. It works
        // the place out from the row's rectangle and the features set here, and gives no box
        // without HasCheckIndicator. A second call on the same row takes the tick away again.
        QStyleOptionViewItem option;
        option.initFrom(List());
        option.rect = List()->visualItemRect(List()->item(row));
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box =
            List()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, List());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, box.center());
    }
    // Button 1 deletes and button 2 renames. Both need a selected row, so they have to be enabled
    // and disabled together.
    bool CanDeleteOrRename() const {
        EXPECT_EQ(window->cmdButton[1]->isEnabled(), window->cmdButton[2]->isEnabled());
        return window->cmdButton[1]->isEnabled();
    }
    // Presses Rename and answers the input box with the keys given (text, then Enter or
    // Escape); returns the text the box proposed.
    QString Rename(int row, const QString& typed, bool cancel = false) {
        ClickRow(row);
        QString proposed;
        // Set up before the button is pressed, because that click does not return until the input
        // box has closed.
        WhenModalOpens([&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            if (input == nullptr) return;
            auto* box = input->findChild<QLineEdit*>();
            proposed = box->text();
            box->selectAll();
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, cancel ? Qt::Key_Escape : Qt::Key_Return);
        });
        QTest::mouseClick(window->cmdButton[2], Qt::LeftButton);
        // Stays empty if no input box opened, which the comparison with the expected name then
        // catches.
        return proposed;
    }

    // Members go in reverse order: the window first, then the owner it points to, then the message
    // box responder and last the file. Moving window above owner would leave it pointing to an
    // owner already gone.
    AnimalFile file;
    MessageBox::ScopedResponder boxes;
    std::unique_ptr<FakeQueryOwner> owner;
    std::unique_ptr<frmRecordiaQueries> window;
};

// "Reds" takes any value with "re" in it, so it also finds the grey Snail next to Ant and Robin.
// "Many legs" finds Ant and Bee, which makes Ant the one card both let through.
const std::vector<tbQuery> kTwoQueries = {Query("Reds", "[Field2] LIKE '*re*'"),
                                          Query("Many legs", "[Field3] > 4")};

}  // namespace

// The row is a notice and not a query, so the list is disabled and nothing can be deleted or
// renamed. Add still works and is passed to the owner, which counts it.
TEST_F(QueriesWindow, WithoutQueriesShowsOneDisabledRow) {
    Show({});
    EXPECT_EQ(Rows(), (QStringList{"No Queries"}));
    EXPECT_FALSE(List()->isEnabled());
    EXPECT_FALSE(CanDeleteOrRename());
    EXPECT_TRUE(window->cmdButton[0]->isEnabled());
    EXPECT_EQ(window->cmdButton[0]->text(), QStringLiteral("&Add"));
    QTest::mouseClick(window->cmdButton[0], Qt::LeftButton);
    EXPECT_EQ(owner->dialogsOpened, 1);
}

TEST_F(QueriesWindow, TicksApplyAndReleaseQueries) {
    Show(kTwoQueries);
    EXPECT_EQ(Rows(), (QStringList{"Reds", "Many legs"}));
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, false}));
    EXPECT_EQ(owner->CardNames().size(), 6);
    Tick(0);
    EXPECT_EQ(owner->CardNames(), (QStringList{"Ant", "Robin", "Snail"}));
    // The keyboard ticks the selected row as well.
    ClickRow(1);
    EXPECT_TRUE(CanDeleteOrRename());
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(Ticks(), (std::vector<bool>{true, true}));
    // Applied queries narrow the cards together: of Ant, Robin and Snail only Ant is also in Ant
    // and Bee.
    EXPECT_EQ(owner->CardNames(), (QStringList{"Ant"}));
    Tick(0);
    EXPECT_EQ(owner->CardNames(), (QStringList{"Ant", "Bee"}));
    EXPECT_FALSE(owner->Queries()[0].Applied());
    EXPECT_TRUE(owner->Queries()[1].Applied());
    // Refilling the list sets the ticks and applies nothing.
    const int reopened = owner->reopened;
    // Setting a tick from code could look like a user's click and read the cards again; the
    // unchanged count shows that it does not. The refill also drops the selection, which disables
    // Delete and Rename.
    window->RefreshQueryList();
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, true}));
    EXPECT_EQ(owner->reopened, reopened);
    EXPECT_FALSE(CanDeleteOrRename());
}

TEST_F(QueriesWindow, DeleteReadsTheCardsAgainOnlyForAnAppliedQuery) {
    Show({Query("Reds", "[Field2] LIKE '*re*'"), Query("Many legs", "[Field3] > 4"),
          Query("Four legs", "[Field3] = 4")});
    Tick(1);
    // Taken after the tick, so that only what the deletions add is counted.
    int reopened = owner->reopened;
    ClickRow(0);
    QTest::mouseClick(window->cmdButton[1], Qt::LeftButton);
    EXPECT_EQ(Rows(), (QStringList{"Many legs", "Four legs"}));
    EXPECT_EQ(owner->reopened, reopened);
    EXPECT_FALSE(CanDeleteOrRename());
    // Nothing is selected after a deletion, so a second press cannot remove the next query unseen;
    // each deletion needs its own click on a row.
    EXPECT_EQ(List()->selectedItems().size(), 0);
    // "Many legs" has moved up to row 0 and is still applied. Deleting it lifts its condition, so
    // the cards are read once more and all six are back.
    ClickRow(0);
    QTest::mouseClick(window->cmdButton[1], Qt::LeftButton);
    EXPECT_EQ(Rows(), (QStringList{"Four legs"}));
    EXPECT_EQ(owner->reopened, reopened + 1);
    EXPECT_EQ(owner->CardNames().size(), 6);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(QueriesWindow, RenameKeepsNamesApartWithoutRegardToCase) {
    Show(kTwoQueries);
    struct Row {
        const char* typed;
        bool cancel;
        QStringList rows;
        const char* message;  // empty for none
    };
    // The rows run in order on one window, so each starts from the names the one before left.
    // "REDS" is accepted because a query does not clash with itself, while "many LEGS" clashes
    // with the other one. Blanks around a name are cut off.
    const Row rows[] = {
        {"REDS", false, {"REDS", "Many legs"}, ""},
        {"many LEGS",
         false,
         {"REDS", "Many legs"},
         "You cannot use that name for the query as it already exists."},
        {"", false, {"REDS", "Many legs"}, ""},
        {"Something", true, {"REDS", "Many legs"}, ""},
        {"Dr. Who", false, {"REDS", "Many legs"}, "cannot hold the characters"},
        {"  Red ones  ", false, {"Red ones", "Many legs"}, ""},
    };
    // The name the input box must propose next; it follows the list after each row, so a refused
    // name must not turn up in it.
    QString name = QStringLiteral("Reds");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        const size_t shown = boxes.Boxes().size();
        EXPECT_EQ(Rename(0, QString::fromUtf8(row.typed), row.cancel), name);
        EXPECT_EQ(Rows(), row.rows);
        name = Rows()[0];
        if (*row.message == '\0') {
            EXPECT_EQ(boxes.Boxes().size(), shown);
        } else {
            ASSERT_EQ(boxes.Boxes().size(), shown + 1);
            EXPECT_TRUE(boxes.Boxes().back().text.contains(QString::fromUtf8(row.message)));
            EXPECT_EQ(boxes.Boxes().back().style, MessageBox::kExclamation);
        }
    }
    EXPECT_FALSE(CanDeleteOrRename());
}

// Leaves one query with a new name and its old condition, so the file shows whether both the
// renaming and the deletion were stored.
TEST_F(QueriesWindow, CtrlSSavesTheListIntoTheCardFile) {
    Show(kTwoQueries);
    Rename(1, QStringLiteral("Walkers"));
    ClickRow(0);
    QTest::mouseClick(window->cmdButton[1], Qt::LeftButton);
    QTest::keyClick(List(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Your queries have been successfully saved."));
    EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kInformation);
    // Reads through a second CardFile, so the result comes from the file and not from the owner's
    // list in memory.
    auto reader = CardFile::OpenDatabase(file.path, false, true);
    const std::vector<tbQuery> stored = reader->ReadStoredQueries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].QueryName(), QStringLiteral("Walkers"));
    EXPECT_EQ(stored[0].SQLQuery(), QStringLiteral("[Field3] > 4"));
}

TEST_F(QueriesWindow, CtrlSOnAReadOnlyFileSavesNothing) {
    Show(kTwoQueries, true);
    ClickRow(0);
    // The list may still be changed in memory. It now differs from the file, so a save that went
    // through would alter the bytes compared below.
    QTest::mouseClick(window->cmdButton[1], Qt::LeftButton);
    const QByteArray before = TestSupport::ReadFile(file.path);
    // Sent to the window itself, where the test before sends it to the list; the shortcut has to
    // work from both.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Your queries could not be saved."));
    EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kExclamation);
    // Closed before the comparison, so that anything written on closing counts as well.
    owner->CloseFile();
    EXPECT_EQ(TestSupport::ReadFile(file.path), before);
}

TEST_F(QueriesWindow, ClosingHidesTheWindowWhichFollowsTheListWhileHidden) {
    Show(kTwoQueries);
    // Closing only hides the window; the object lives on, tells the owner once and can be shown
    // again.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(owner->windowClosings, 1);
    // Changed behind the window's back; Announce is what lets the hidden window know.
    owner->EditableQueries().push_back(Query("Third", "[Field3] = 2"));
    owner->Announce();
    window->show();
    EXPECT_EQ(Rows(), (QStringList{"Reds", "Many legs", "Third"}));
}

TEST_F(QueriesWindow, ASmallWindowKeepsTheListAndButtonsInPlace) {
    Show({});
    window->resize(10, 10);
    // However small the window gets, the list keeps a size of at least 3 by 3 and the buttons stay
    // below it.
    EXPECT_GE(List()->width(), 3);
    EXPECT_GE(List()->height(), 3);
    // Left margin 8, first button 81 wide and a gap of 8 put the second button at 97.
    EXPECT_EQ(window->cmdButton[1]->x(), 8 + 81 + 8);
    // QRect's bottom is the last row inside the rectangle, hence the 1 before the gap of 8.
    EXPECT_EQ(window->cmdButton[0]->y(), List()->geometry().bottom() + 1 + 8);
    window->resize(400, 300);
    // 8 pixels on each side leave 384 of 400 across; the button row takes a further 32 of the
    // height and leaves 252 of 300.
    EXPECT_EQ(List()->geometry(), QRect(8, 8, 400 - 16, 300 - 16 - 32));
}

// Query definitions another program stored in the card file are listed as they stand; one
// whose condition is no condition is refused when ticked, leaves the cards as they were and
// changes nothing in the file.
TEST_F(QueriesWindow, HostileStoredQueriesAreRefusedAndTheFileStaysAsItWas) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (program.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
    // Doubled quotes stand for one quote inside an SQL string. 'No condition' has no WHERE part
    // and is left out of the list, so five of the six rows show.
    const QString sql = QString::fromUtf8(
        "INSERT INTO tb_QueryDefs(Name, SQLText) VALUES"
        "('Drop', 'SELECT * FROM Tabulon_Card WHERE 1=1; DROP TABLE Tabulon_Card'),"
        "('<b>Sub</b>', 'SELECT * FROM Tabulon_Card WHERE [Field2] IN (SELECT KeyText FROM "
        "KeyWords)'),"
        "('Comment', 'select * from Tabulon_Card where [Field2] = ''x'' -- '),"
        "('Literal', 'SELECT * FROM Tabulon_Card WHERE [Field2] LIKE ''*''''; DELETE FROM "
        "Tabulon_Card; --*'''),"
        "('No condition', 'SELECT * FROM Tabulon_Card'),"
        "('Grey', 'SELECT * FROM Tabulon_Card WHERE [Field2] = ''grey''');");
    QProcess sqlite;
    sqlite.start(program, {file.path, sql});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    // Taken after the insert, so the comparison at the end covers only what the window and its
    // owner do.
    const QByteArray before = TestSupport::ReadFile(file.path);

    // Built by hand because Show would first store a list of its own through SaveQueries.
    owner = std::make_unique<FakeQueryOwner>(file.path, 4);
    window = std::make_unique<frmRecordiaQueries>();
    window->SetFormOwner(owner.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(Rows(), (QStringList{"Drop", "<b>Sub</b>", "Comment", "Literal", "Grey"}));
    // Rows 0 to 2 hold a second statement, a nested SELECT and a comment. Each brings one message,
    // loses its tick again and leaves all six cards.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const size_t shown = boxes.Boxes().size();
        Tick(row);
        EXPECT_EQ(boxes.Boxes().size(), shown + 1);
        EXPECT_FALSE(Ticks()[static_cast<size_t>(row)]);
        EXPECT_FALSE(owner->Queries()[static_cast<size_t>(row)].Applied());
        EXPECT_EQ(owner->CardNames().size(), 6);
    }
    // Here the semicolon and the DELETE lie inside the quoted pattern, as the doubled quote does
    // not end it. The condition is valid and simply matches no card.
    Tick(3);
    EXPECT_TRUE(owner->CardNames().isEmpty());
    // Released before the next one is ticked, since the two together would leave no card.
    Tick(3);
    Tick(4);
    EXPECT_EQ(owner->CardNames(), (QStringList{"Snail"}));
    owner->CloseFile();
    EXPECT_EQ(TestSupport::ReadFile(file.path), before);
}
