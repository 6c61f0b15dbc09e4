/*
 * Checks how the windows that accompany a card window are made, shown, hidden and unloaded, by
 * driving the frame with clicks, shortcuts and menu keys. Some tests use the count and queries
 * windows as the program registers them; others register a test window for one kind, which writes
 * its events to the shared Log(). A test then reads the number and the order of those events from
 * the log, so the log has to be empty when its body starts. Companions are looked up through the
 * card window's Satellites(), where Existing() gives null for one that has not been made.
 */
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/frmCount.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

using TestSatellites::Companion;
using TestSatellites::Log;
using TestSatellites::Scoped;

namespace {

class CardSatellites : public CardWindowTest {
  protected:
    // The log is emptied after the base class has set up the frame, so anything written during
    // that work is dropped too and exact counts start from zero.
    void SetUp() override {
        CardWindowTest::SetUp();
        Log().clear();
    }

    // Matches whole entries, not parts of them: "owner TableView" would not count "owner TableView
    // Birds". The cast gives an unsigned number, to be compared with 1u without mixing signs.
    static size_t Count(const QString& entry) {
        return static_cast<size_t>(std::count(Log().begin(), Log().end(), entry));
    }
};

using LibraryCompanion = Companion<Satellite::PictureLibrary>;

TEST_F(CardSatellites, CountWindowHidesOnItsCloseAndComesBackAsItWas) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("Birds.tbr"), {QStringLiteral("Owl")}));
    // The count made at opening made the window, hidden.
    const QPointer<frmCount> counts = window->Satellites().Existing<frmCount>(Satellite::Count);
    ASSERT_NE(counts, nullptr);
    EXPECT_FALSE(counts->isVisible());
    EXPECT_EQ(counts->parentWidget(), frame) << "owned by the frame";
    ASSERT_TRUE(window->Buttons[12]->isEnabled());

    QTest::mouseClick(ButtonWidget(window, 12), Qt::LeftButton);
    QTRY_VERIFY(counts->isVisible());
    EXPECT_EQ(counts->windowTitle(), QStringLiteral("Count - Birds"));
    EXPECT_TRUE(window->Buttons[12]->isChecked());

    // Its close box hides it and releases the button; the window stays loaded.
    counts->close();
    EXPECT_FALSE(counts->isVisible());
    EXPECT_FALSE(window->Buttons[12]->isChecked());
    // The same pointer as before the close shows that the window was hidden and kept, not
    // destroyed and made again.
    EXPECT_EQ(window->Satellites().Existing(Satellite::Count), counts);

    // The second way to the same command, by keys: the Data menu, then its item C. The button must
    // follow here as well, though nobody clicked it.
    QMenu* data = OpenMenu(frame, Qt::Key_D);
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(ChooseItem(data, Qt::Key_C));
    QTRY_VERIFY(counts->isVisible());
    EXPECT_TRUE(window->Buttons[12]->isChecked());
    EXPECT_EQ(window->Satellites().Existing(Satellite::Count), counts) << "shown again";

    // Releasing the button hides it, with no closing call.
    QTest::mouseClick(ButtonWidget(window, 12), Qt::LeftButton);
    EXPECT_FALSE(counts->isVisible());
    EXPECT_FALSE(window->Buttons[12]->isChecked());

    // The area may drop the closed sub-window only when events are next handled, so the list is
    // polled before the companion is looked at.
    SubWindowOf(window)->close();
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    // A QPointer turns null when its widget is destroyed. A plain pointer would dangle here and
    // could not be tested.
    EXPECT_TRUE(counts.isNull()) << "a hidden companion goes too";
}

// Left to the window manager, the count window would cover the frame's menu bar.
TEST_F(CardSatellites, CountWindowOpensBesideItsCardWindowAndKeepsWhereTheUserPutsIt) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("Birds.tbr"), {QStringLiteral("Owl")}));
    const QPointer<frmCount> counts = window->Satellites().Existing<frmCount>(Satellite::Count);
    ASSERT_NE(counts, nullptr);

    QTest::mouseClick(ButtonWidget(window, 12), Qt::LeftButton);
    QTRY_VERIFY(counts->isVisible());
    const QWidget* card = SubWindowOf(window);
    // A sub-window's own geometry is relative to the MDI area, while the count window, a top-level
    // one, reports screen coordinates. The card window's corner is mapped to the screen so that
    // the two can be compared.
    const QRect cardOnScreen(card->mapToGlobal(QPoint(0, 0)), card->size());
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(counts->geometry())) << "inside the screen";
    EXPECT_GE(counts->y(), cardOnScreen.top()) << "below the frame's menus";
    // Standing beside the card window is demanded only where there is room for it and a gap of 8
    // pixels. With the card's right edge at 899 and a count window 200 wide, 899 + 8 + 200 = 1107:
    // on a screen whose right edge is 1919 the check applies, on one ending at 1023 it is skipped.
    if (cardOnScreen.right() + 8 + counts->width() <= screen.right()) {
        EXPECT_GT(counts->x(), cardOnScreen.right()) << "beside the card window";
    }

    // Moved by the user, hidden and shown again: it comes back where the user put it.
    const QPoint chosen(screen.left() + 20, cardOnScreen.top() + 30);
    counts->move(chosen);
    // The first click hides and the second shows. The assertion between them matters: had the
    // window never been hidden, the position check below would pass without proving anything.
    QTest::mouseClick(ButtonWidget(window, 12), Qt::LeftButton);
    ASSERT_FALSE(counts->isVisible());
    QTest::mouseClick(ButtonWidget(window, 12), Qt::LeftButton);
    QTRY_VERIFY(counts->isVisible());
    EXPECT_EQ(counts->pos(), chosen);
}

TEST_F(CardSatellites, ACompanionIsMadeOnFirstUseAndLearnsItsOwnerAtEachShowing) {
    const Scoped table = Scoped::Register<Satellite::TableView, TestSatellites::TableView>();
    frmRecordia* window =
        Open(CardFileWith(QStringLiteral("Birds.tbr"), {QStringLiteral("Owl")}, kCardFindView),
             kCardFindView);
    // Unlike the count window, which exists as soon as the card window has opened, the table view
    // is not there until its command is first used.
    EXPECT_EQ(window->Satellites().Existing(Satellite::TableView), nullptr);
    // Two rounds tell making from showing: the log must end with one "made TableView" but two
    // "owner TableView Birds", as the second round finds the window of the first and gives it its
    // owner again.
    for (int showing = 1; showing <= 2; ++showing) {
        QMenu* view = OpenMenu(frame, Qt::Key_V);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ChooseItem(view, Qt::Key_T));
        auto* shown =
            window->Satellites().Existing<TestSatellites::TableView>(Satellite::TableView);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->Owner(), window);
        EXPECT_EQ(shown->GridCaption, QStringLiteral("Birds"));
        shown->close();
        EXPECT_FALSE(shown->isVisible());
    }
    EXPECT_EQ(Count(QStringLiteral("made TableView")), 1u);
    EXPECT_EQ(Count(QStringLiteral("owner TableView Birds")), 2u);
    // Both closes in the loop only hid the table view. It is unloaded once, when its card window
    // goes.
    SubWindowOf(window)->close();
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("unloaded TableView")), 1u);
}

TEST_F(CardSatellites, TwoCardWindowsHaveTheirOwnCompanionsAndShareTheDialogs) {
    const Scoped table = Scoped::Register<Satellite::TableView, TestSatellites::TableView>();
    const Scoped find = Scoped::Register<Satellite::FindCard, TestSatellites::Dialog>();
    frmRecordia* birds =
        Open(CardFileWith(QStringLiteral("Birds.tbr"), {QStringLiteral("Owl")}, kCardFindView),
             kCardFindView);
    frmRecordia* trees =
        Open(CardFileWith(QStringLiteral("Trees.tbr"), {QStringLiteral("Oak")}, kCardFindView),
             kCardFindView);

    for (frmRecordia* window : {birds, trees}) {
        // The frame's menus act on the active card window, so each window is activated before its
        // commands are used. Otherwise View, Table would go to whichever window was active before.
        frame->MdiArea()->setActiveSubWindow(SubWindowOf(window));
        QTest::mouseClick(ButtonWidget(window, 12), Qt::LeftButton);
        QTest::mouseClick(ButtonWidget(window, 13), Qt::LeftButton);
        QMenu* view = OpenMenu(frame, Qt::Key_V);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ChooseItem(view, Qt::Key_T));
    }
    SatelliteWindows& ofBirds = birds->Satellites();
    SatelliteWindows& ofTrees = trees->Satellites();
    ASSERT_NE(ofBirds.Existing(Satellite::Count), nullptr);
    EXPECT_NE(ofBirds.Existing(Satellite::Count), ofTrees.Existing(Satellite::Count));
    EXPECT_EQ(ofBirds.Existing(Satellite::Count)->windowTitle(), QStringLiteral("Count - Birds"));
    EXPECT_EQ(ofTrees.Existing(Satellite::Count)->windowTitle(), QStringLiteral("Count - Trees"));
    EXPECT_EQ(ofTrees.Existing(Satellite::Queries)->windowTitle(),
              QStringLiteral("Queries - Trees"));
    EXPECT_TRUE(ofTrees.IsShown(Satellite::TableView));
    EXPECT_EQ(ofBirds.Existing<TestSatellites::TableView>(Satellite::TableView)->GridCaption,
              QStringLiteral("Birds"));

    // The find dialog serves the window that opened it last.
    for (frmRecordia* window : {birds, trees, birds}) {
        frame->MdiArea()->setActiveSubWindow(SubWindowOf(window));
        QTest::mouseClick(ButtonWidget(window, 9), Qt::LeftButton);
    }
    // Traced through the loop: birds, trees, birds gives one dialog made, two showings for Birds
    // and one for Trees. A dialog for each card window would have logged "made dialog" twice.
    EXPECT_EQ(Count(QStringLiteral("made dialog")), 1u);
    EXPECT_EQ(Count(QStringLiteral("shown dialog Birds modal 1 owned by the frame 1")), 2u);
    EXPECT_EQ(Count(QStringLiteral("shown dialog Trees modal 1 owned by the frame 1")), 1u);

    // The table view's close hides it; View, Table shows it again.
    QWidget* tableOfTrees = ofTrees.Existing(Satellite::TableView);
    tableOfTrees->close();
    EXPECT_FALSE(tableOfTrees->isVisible());
    frame->MdiArea()->setActiveSubWindow(SubWindowOf(trees));
    QMenu* view = OpenMenu(frame, Qt::Key_V);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChooseItem(view, Qt::Key_T));
    EXPECT_TRUE(tableOfTrees->isVisible());
    EXPECT_EQ(ofTrees.Existing(Satellite::TableView), tableOfTrees);

    // Closing one card window takes its own companions, shown or hidden, and no others.
    const QPointer<QWidget> countOfBirds = ofBirds.Existing(Satellite::Count);
    const QPointer<QWidget> queriesOfBirds = ofBirds.Existing(Satellite::Queries);
    queriesOfBirds->close();
    SubWindowOf(birds)->close();
    QTRY_COMPARE(frame->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(countOfBirds.isNull() && queriesOfBirds.isNull());
    // The one table view unloaded is that of birds; the one of trees was shown again above and
    // stays.
    EXPECT_EQ(Count(QStringLiteral("unloaded TableView")), 1u);
    EXPECT_TRUE(ofTrees.IsShown(Satellite::Count) && ofTrees.IsShown(Satellite::Queries));
    EXPECT_EQ(Count(QStringLiteral("unloaded dialog")), 0u) << "the dialog is the program's";
}

TEST_F(CardSatellites, PrintingWithoutCardsSaysSoAndShowsNoDialog) {
    const Scoped print = Scoped::Register<Satellite::Print, TestSatellites::Dialog>();
    frmRecordia* window = Open(CardFileWith(QStringLiteral("Empty.tbr"), {}));
    // An empty file does not disable the Print button. The refusal comes as a message when the
    // command is used, before a dialog is made.
    ASSERT_TRUE(window->Buttons[2]->isEnabled());
    {
        MessageBox::ScopedResponder boxes;
        QTest::mouseClick(ButtonWidget(window, 2), Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("There are no records to print"));
        EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kExclamation);
    }
    EXPECT_EQ(Count(QStringLiteral("made dialog")), 0u);

    // The typed card counts as a record only after the window has moved off it and stored it,
    // hence the move and the count of 1 before printing is tried again, this time with Ctrl+P.
    window->txtName->setFocus();
    QTest::keyClicks(window->txtName, QStringLiteral("Wren"));
    window->MoveRecord(1);
    ASSERT_EQ(window->MainTable()->RecordCount(), 1);
    QTest::keyClick(window->txtName, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(Count(QStringLiteral("shown dialog Empty modal 1 owned by the frame 1")), 1u);
}

TEST_F(CardSatellites, TheExportDialogLearnsItsOwnerThenWhatToMakeBeforeItShows) {
    const Scoped report = Scoped::Register<Satellite::Report, TestSatellites::Dialog>();
    Open(CardFileWith(QStringLiteral("Moths.tbr"), {QStringLiteral("Luna")}));
    // The keys start from the submenu's first item: Return alone takes it and must give type 0,
    // while Down and then Return take the second and must give type 1.
    const struct {
        std::vector<Qt::Key> keys;
        int type;
    } items[] = {{{Qt::Key_Return}, 0}, {{Qt::Key_Down, Qt::Key_Return}, 1}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.type);
        // Emptied for each item, because the whole log is compared below and entries of the first
        // export would fail the second.
        Log().clear();
        QMenu* file = OpenMenu(frame, Qt::Key_F);
        ASSERT_NE(file, nullptr);
        // "Export Data" has no access key: the submenu is reached with the arrow keys.
        file->setActiveAction(file->actions()[6]);
        QTest::keyClick(file, Qt::Key_Right);
        QMenu* exports = nullptr;
        // The submenu can open with a delay. Until then the active popup is still the File menu,
        // which is why a popup other than that one is waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            exports = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return exports != nullptr && exports != file;
        }));
        for (const Qt::Key key : item.keys) QTest::keyClick(exports, key);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        const std::vector<QString> expected = {
            QStringLiteral("owner dialog Moths"), QStringLiteral("type %1").arg(item.type),
            QStringLiteral("shown dialog Moths modal 1 owned by the frame 1")};
        // Comparing the full sequence proves the order, owner, type, then showing, and that
        // nothing else was logged. "made dialog" is taken out because the dialog is made once and
        // then kept, so the two rounds would otherwise differ.
        std::vector<QString> seen(Log().begin(), Log().end());
        seen.erase(std::remove(seen.begin(), seen.end(), QStringLiteral("made dialog")),
                   seen.end());
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(CardSatellites, ThePictureLibraryKnowsItsOwnerFromTheStartAndGoesAtEachViewLayout) {
    const Scoped library = Scoped::Register<Satellite::PictureLibrary, LibraryCompanion>();
    frmRecordia* window =
        Open(CardFileWith(QStringLiteral("Keys.tbr"), {}, kCardPictureView), kCardPictureView);
    // Opening already takes the library through one life: it is made while the window loads and
    // unloaded when the picture view is laid out. The click below therefore makes a second one,
    // which explains the two owner entries expected further down.
    EXPECT_EQ(Log().front(), QStringLiteral("made PictureLibrary")) << "made as the window loads";
    EXPECT_EQ(Count(QStringLiteral("unloaded PictureLibrary")), 1u) << "the view was laid out";
    ASSERT_TRUE(window->Buttons[14]->isEnabled());

    QTest::mouseClick(ButtonWidget(window, 14), Qt::LeftButton);
    auto* shown = window->Satellites().Existing<LibraryCompanion>(Satellite::PictureLibrary);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->Owner(), window);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Picture Library - Keys"));
    EXPECT_TRUE(window->Buttons[14]->isChecked());
    EXPECT_EQ(std::count_if(Log().begin(), Log().end(),
                            [](const QString& entry) {
                                return entry.startsWith(QStringLiteral("owner PictureLibrary"));
                            }),
              2)
        << "once each time it is made";

    shown->close();
    EXPECT_FALSE(window->Buttons[14]->isChecked()) << "its close releases its button";
    // The pointer from before the close may still be used: closing only hid the library, and the
    // button shows the same window again.
    QTest::mouseClick(ButtonWidget(window, 14), Qt::LeftButton);
    EXPECT_TRUE(shown->isVisible());

    // Choosing R lays the window out as the card view, which unloads the library. From here on the
    // old pointer is dead, so only Existing() is asked.
    QMenu* view = OpenMenu(frame, Qt::Key_V);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChooseItem(view, Qt::Key_R));
    EXPECT_EQ(window->Satellites().Existing(Satellite::PictureLibrary), nullptr);
    EXPECT_FALSE(window->Buttons[14]->isChecked());
    EXPECT_FALSE(window->Buttons[14]->isEnabled()) << "the card view has no library";
    EXPECT_FALSE(window->SubViewMenu[5]->isEnabled());
}

TEST_F(CardSatellites, WindowsNotRegisteredLeaveTheirCommandsDisabled) {
    // The results are kept in a vector that lasts to the end of the test, so that no kind's
    // registration is put back early. The loop casts each number from 0 to kSatelliteKinds - 1 and
    // so relies on the kinds being numbered without gaps.
    std::vector<Scoped> none;
    for (int kind = 0; kind < kSatelliteKinds; ++kind)
        none.push_back(Scoped::Unregister(static_cast<Satellite>(kind)));
    frmRecordia* window =
        Open(CardFileWith(QStringLiteral("Bare.tbr"), {QStringLiteral("Elm")}, kCardFindView),
             kCardFindView);
    // Pairs each command with a name that SCOPED_TRACE prints, so a failure in the loop tells
    // which menu item or button was enabled.
    const struct {
        const char* name;
        QAction* command;
    } commands[] = {
        {"File, Print", window->SubFileMenu[8]},
        {"File, Export Data", window->SubFileMenu[6]},
        {"Edit, Find Card", window->SubEditMenu[4]},
        {"Edit, Create Query", window->SubEditMenu[5]},
        {"Edit, Show Queries", window->SubEditMenu[6]},
        {"View, Table", window->SubViewMenu[3]},
        {"Data, Count Window", window->SubDataMenu[0]},
        {"Data, Sort Records", window->SubDataMenu[5]},
        {"button 2, Print", window->Buttons[2]},
        {"button 9, Find Card", window->Buttons[9]},
        {"button 10, Create Query", window->Buttons[10]},
        {"button 12, Count Window", window->Buttons[12]},
        {"button 13, Queries Window", window->Buttons[13]},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        EXPECT_FALSE(command.command->isEnabled());
    }
    // Registered, the window's command is offered the next time its menu opens.
    const Scoped sort = Scoped::Register<Satellite::Sort, TestSatellites::Dialog>();
    // Opening the menu is what brings its items up to date, so it has to come before the checks.
    // Sort is now offered, while Count Window, still not registered, stays disabled.
    QMenu* data = OpenMenu(frame, Qt::Key_D);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(window->SubDataMenu[5]->isEnabled());
    EXPECT_FALSE(window->SubDataMenu[0]->isEnabled());
    ASSERT_TRUE(ChooseItem(data, Qt::Key_S));
    EXPECT_EQ(Count(QStringLiteral("shown dialog Bare modal 1 owned by the frame 1")), 1u);
}

}  // namespace
