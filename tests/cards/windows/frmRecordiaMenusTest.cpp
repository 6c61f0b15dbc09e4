/*
 * Checks the command surface of a card window: the wording, order and shortcuts of its menus, its
 * toolbar buttons, and when commands are enabled. The window tests make a card file, open it in a
 * window and compare the window's own actions with literal tables. Actions are reached by their
 * position in the Sub...Menu lists, separators included, so the text table in the first test is
 * the key to the indexes used further down. The rules behind enabling are first tested alone,
 * without a window, and then through menus opened by keyboard in different views and on a
 * read-only file.
 */
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "cards/model/CardCommandRules.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

using Rules = CardCommandRules;

TEST_F(CardWindowTest, MenusCarryTheirTextsSeparatorsAndShortcuts) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("menus.tbr"), {}));
    QStringList titles;
    for (QAction* title : frame->menuBar()->actions()) titles << title->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Record", "&Data", "&Help"}));

    // One row per menu, in display order. Moving an item or a separator shifts the indexes used
    // below and in the later tests: in the File menu, item 6 is Export Data and item 8 is Print,
    // because the separators at 3 and 7 count.
    const struct {
        const char* name;
        QList<QAction*> items;
        QStringList texts;  // "-" for a separator
    } menus[] = {
        {"File",
         window->SubFileMenu,
         {"&New...", "&Open...", "&Close", "-", "&Load Picture...", "&Export Picture...",
          "Export Data", "-", "&Print...", "-", "E&xit"}},
        {"Export Data", window->SubExportMenu, {"Create &Report...", "Export CSV..."}},
        {"Edit",
         window->SubEditMenu,
         {"Cu&t", "&Copy", "&Paste", "-", "&Find Card...", "Create &Query...", "&Show Queries...",
          "-", "&Edit Fields..."}},
        {"View",
         window->SubViewMenu,
         {"&Optora", "&Recordia", "&Seekora", "&Table", "-", "&Picture Library"}},
        {"Record",
         window->SubRecordMenu,
         {"&First Record", "&Previous Record", "&Next Record", "&Last Record", "-", "&Add Record",
          "&Delete Record", "-", "&Remove"}},
        {"Remove", window->SubRemoveMenu, {"&Picture"}},
        {"Data",
         window->SubDataMenu,
         {"&Count Window", "Count &Options...", "-", "Make &Graph", "-", "&Sort Records..."}},
        {"Help", window->SubHelpMenu, {"&About..."}},
    };
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.name);
        QStringList texts;
        // A separator is recorded as "-" whatever text it carries, so a single list comparison
        // catches missing, added and moved items as well as wrong wording.
        for (const QAction* item : menu.items) texts << (item->isSeparator() ? "-" : item->text());
        EXPECT_EQ(texts, menu.texts);
    }
    // The text alone would also match an item that opens nothing, so the two items with submenus
    // are tied to the menus they must open.
    EXPECT_EQ(window->SubFileMenu[6]->menu(), window->ExportMenu);
    EXPECT_EQ(window->SubRecordMenu[8]->menu(), window->RemoveMenu);

    // An empty QKeySequence means that the item must have no shortcut; the last two rows use it
    // for Close and Delete Record.
    const struct {
        QAction* item;
        QKeySequence keys;
    } shortcuts[] = {
        {window->SubFileMenu[0], QKeySequence(Qt::CTRL | Qt::Key_N)},
        {window->SubFileMenu[1], QKeySequence(Qt::CTRL | Qt::Key_O)},
        {window->SubFileMenu[8], QKeySequence(Qt::CTRL | Qt::Key_P)},
        {window->SubEditMenu[0], QKeySequence(Qt::CTRL | Qt::Key_X)},
        {window->SubEditMenu[1], QKeySequence(Qt::CTRL | Qt::Key_C)},
        {window->SubEditMenu[2], QKeySequence(Qt::CTRL | Qt::Key_V)},
        {window->SubEditMenu[4], QKeySequence(Qt::CTRL | Qt::Key_F)},
        {window->SubEditMenu[5], QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {window->SubFileMenu[2], QKeySequence()},
        {window->SubRecordMenu[6], QKeySequence()},
    };
    for (const auto& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.item->text().toStdString());
        EXPECT_EQ(shortcut.item->shortcut(), shortcut.keys);
    }
}

TEST_F(CardWindowTest, ToolbarHasSeventeenButtonsWithTheirTipsAndThreeThatStayDown) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("toolbar.tbr"), {}));
    const QList<QAction*> buttons = window->dbToolbar->actions();
    // Stops the test on a wrong count, since the loop below indexes the list up to 16 without
    // checking.
    ASSERT_EQ(buttons.size(), 17);
    // An empty tip marks a separator. Counted from one, these are positions 3, 8, 11 and 15.
    const char* const tips[] = {"Open",
                                "Print",
                                "",
                                "First Record",
                                "Previous Record",
                                "Next Record",
                                "Last Record",
                                "",
                                "Find Card",
                                "Create Query",
                                "",
                                "Count Window",
                                "Queries Window",
                                "Picture Library",
                                "",
                                "Make Graph",
                                "Refresh Database"};
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i + 1);
        // Buttons counts from one and the toolbar's list from zero, so list entry 0 is Buttons[1].
        EXPECT_EQ(buttons[i], window->Buttons[i + 1]);
        EXPECT_EQ(buttons[i]->isSeparator(), *tips[i] == '\0');
        EXPECT_EQ(buttons[i]->toolTip(), QLatin1String(tips[i]));
        // Numbers 12 to 14 are Count Window, Queries Window and Picture Library; every other
        // position must not be checkable.
        EXPECT_EQ(buttons[i]->isCheckable(), i + 1 >= 12 && i + 1 <= 14);
        if (!buttons[i]->isSeparator()) {
            EXPECT_FALSE(buttons[i]->icon().isNull());
        }
    }
}

// Feeds each state straight to Rules::For. As the row names show, a state holds the view (2
// picture, 3 card, 4 find), read-only, whether there is a card set, whether the card has a
// picture, and whether a file is open. Some results are easy to break: the table view and sorting
// stay on in the find view even with no file, and on a read-only card with a picture RemovePicture
// is on although Remove, the item that leads to it, is off.
TEST(CardCommandRules, FollowTheViewTheFileAndTheCardShown) {
    const struct {
        const char* name;
        Rules::State state;
        bool loadPicture, exportPicture, editFields, tableView, pictureLibrary, addRecord,
            deleteRecord, remove, removePicture, countOptions, sortRecords;
    } rows[] = {
        {"card view", {3, false, true, false, true}, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0},
        {"card view, a picture", {3, false, true, true, true}, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0},
        {"picture view", {2, false, true, false, true}, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0},
        {"find view", {4, false, true, false, true}, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1},
        {"find view, read-only", {4, true, true, true, true}, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1},
        {"picture view, read-only", {2, true, true, false, true}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"no card set", {3, false, false, false, true}, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"find view, no file", {4, false, false, false, false}, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Rules rules = Rules::For(row.state);
        EXPECT_EQ(rules.LoadPicture, row.loadPicture);
        EXPECT_EQ(rules.ExportPicture, row.exportPicture);
        EXPECT_EQ(rules.EditFields, row.editFields);
        EXPECT_EQ(rules.TableView, row.tableView);
        EXPECT_EQ(rules.PictureLibrary, row.pictureLibrary);
        EXPECT_EQ(rules.AddRecord, row.addRecord);
        EXPECT_EQ(rules.DeleteRecord, row.deleteRecord);
        EXPECT_EQ(rules.Remove, row.remove);
        EXPECT_EQ(rules.RemovePicture, row.removePicture);
        EXPECT_EQ(rules.CountOptions, row.countOptions);
        EXPECT_EQ(rules.SortRecords, row.sortRecords);
    }
}

TEST_F(CardWindowTest, SortingIsOfferedInTheFindViewOnly) {
    // Kept in a named local so that the registration outlasts the window work below; a temporary
    // would be gone before the window opened.
    const TestSatellites::Scoped sort =
        TestSatellites::Scoped::Register<Satellite::Sort, TestSatellites::Dialog>();
    frmRecordia* window = Open(CardFileWith(QStringLiteral("sort.tbr"), {QStringLiteral("Ash")}));
    // The keys are the mnemonics of the View menu: R for Recordia, S for Seekora, O for Optora.
    // The view that offers sorting comes second, so the item must be seen to turn on and then off
    // again.
    const struct {
        Qt::Key viewKey;
        bool offered;
    } views[] = {{Qt::Key_R, false}, {Qt::Key_S, true}, {Qt::Key_O, false}};
    for (const auto& view : views) {
        QMenu* menu = OpenMenu(frame, Qt::Key_V);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ChooseItem(menu, view.viewKey));
        menu = OpenMenu(frame, Qt::Key_D);
        ASSERT_NE(menu, nullptr);
        // Read while the Data menu is open, after the view has changed. Item 5 is Sort Records, as
        // the separators at 2 and 4 count.
        EXPECT_EQ(window->SubDataMenu[5]->isEnabled(), view.offered) << window->ViewType();
        CloseMenus();
    }
}

TEST_F(CardWindowTest, AReadOnlyFileOffersNoCommandThatChangesCards) {
    const QString path =
        CardFileWith(QStringLiteral("shelf.tbr"), {QStringLiteral("Robin")}, kCardFindView);
    // The lock beside the file cannot be made, as on read-only media.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent-tabulon-folder/lock"), path + "-lock"));
    // The link must exist before the file is opened, because the window is expected to be
    // read-only as soon as it is open.
    frmRecordia* window = Open(path, kCardFindView);
    ASSERT_TRUE(window->IsReadOnly());
    QMenu* record = OpenMenu(frame, Qt::Key_R);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(window->SubRecordMenu[5]->isEnabled()) << "Add Record";
    EXPECT_FALSE(window->SubRecordMenu[6]->isEnabled()) << "Delete Record";
    EXPECT_FALSE(window->SubRecordMenu[8]->isEnabled()) << "Remove";
    // Shows that the items above are off because they change cards, not because the whole menu is
    // disabled.
    EXPECT_TRUE(window->SubRecordMenu[2]->isEnabled()) << "moving is still offered";
    CloseMenus();
    QMenu* file = OpenMenu(frame, Qt::Key_F);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(window->SubFileMenu[4]->isEnabled()) << "Load Picture";
    CloseMenus();
    QMenu* edit = OpenMenu(frame, Qt::Key_E);
    ASSERT_NE(edit, nullptr);
    // This is why the test uses the find view: in the card view Edit Fields is off even for a
    // writable file, and the check would prove nothing.
    EXPECT_FALSE(window->SubEditMenu[8]->isEnabled()) << "Edit Fields";
    CloseMenus();
    SubWindowOf(window)->close();
    // Waits until the window has really gone before the link is taken away, so the file is not
    // still open without it. The removal deletes the link itself, whose target never existed.
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    QFile::remove(path + "-lock");
}

}  // namespace
