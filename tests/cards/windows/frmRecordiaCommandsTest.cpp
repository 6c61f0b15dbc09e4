/*
 * Drives the card window the way a user does, by menu keys, mouse clicks and typing, and then
 * checks the boxes, the clipboard, the saved settings and the card file itself. The tests build
 * their own small card files with CardFileWith and open them through the fixture, whose helpers
 * choose items from the Record and Edit menus. A message box is answered and recorded only while a
 * ScopedResponder is alive, so the scope of each responder is part of what a test checks.
 * CardCount reads the number of cards by path, so the result of a delete is checked apart from the
 * window.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "cards/model/CardTestFiles.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/ToolbarCustomizeDialog.h"
#include "platform/controls/ToolbarLayout.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// An ASSERT that fails inside one of these helpers marks the test as failed but returns only from
// the helper; the calling test goes on with its next line.
class CardCommands : public CardWindowTest {
  protected:
    // Record > Delete Record, by its access key.
    void ChooseDeleteRecord() {
        QMenu* record = OpenMenu(frame, Qt::Key_R);
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(ChooseItem(record, Qt::Key_D));
    }

    // Edit > item, by its access key, with the keyboard where it was.
    void ChooseFromEditMenu(Qt::Key key) {
        // Read before the menu opens, since opening it by key can take the focus from the box. It
        // is null when no widget has the focus, and then nothing is put back.
        QWidget* focus = QApplication::focusWidget();
        QMenu* edit = OpenMenu(frame, Qt::Key_E);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(ChooseItem(edit, key));
        if (focus != nullptr) focus->setFocus();
    }

    // Edit > item with the mouse, which leaves the box's selection as it is.
    void ClickEditItem(QAction* item) {
        QMenuBar* bar = frame->menuBar();
        QAction* title = nullptr;
        // The title is matched by its exact text, ampersand included, so a renamed Edit menu ends
        // at the ASSERT below rather than in a click on another menu.
        for (QAction* action : bar->actions()) {
            if (action->text() == QStringLiteral("&Edit")) title = action;
        }
        ASSERT_NE(title, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QMenu* edit = nullptr;
        // The menu comes up through the event loop. The cast gives null for a popup that is not a
        // QMenu, so the wait goes on until a real menu is there or the time runs out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            edit = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return edit != nullptr;
        }));
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(item).center());
        // An open popup would take the next click or key of the test, so the helper returns only
        // when it is gone.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }

    static void SetClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }
};

TEST_F(CardCommands, DeletingACardShowsTheOneInItsPlace) {
    // Positions count from 0, the shown number from 1. Deleting position 1 of Ash, Birch, Cedar
    // leaves Ash, Cedar: Cedar moves into the gap and is number 2 of "/2". Deleting position 2
    // leaves no card there, so the one before it, Birch, is shown, also as number 2.
    const struct {
        const char* name;
        QStringList cards;
        int deleted;  // position in the card order
        QString shown;
        QString number;
        QString count;
    } rows[] = {
        {"the only card", {"Ash"}, 0, "", "--", "/0"},
        {"the first of three", {"Ash", "Birch", "Cedar"}, 0, "Birch", "1", "/2"},
        {"the middle one", {"Ash", "Birch", "Cedar"}, 1, "Cedar", "2", "/2"},
        {"the last of three", {"Ash", "Birch", "Cedar"}, 2, "Birch", "2", "/2"},
    };
    int file = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new name for each row (trees1.tbr, trees2.tbr and on) keeps the rows from sharing a
        // file.
        const QString path = CardFileWith(QStringLiteral("trees%1.tbr").arg(++file), row.cards);
        frmRecordia* window = Open(path);
        // The move is made on the recordset, and GetRecordData then fills the boxes from it. The
        // name check proves that the card about to be deleted is the one on view.
        window->MainTable()->SetAbsolutePosition(row.deleted);
        window->GetRecordData();
        ASSERT_EQ(window->txtName->text(), row.cards[row.deleted]);
        MessageBox::ScopedResponder boxes;  // answers Yes
        ChooseDeleteRecord();
        // ASSERT and not EXPECT, since the next lines read the first box.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, General::LoadResText(835));
        EXPECT_EQ(boxes.Boxes()[0].style,
                  MessageBox::kYesNo | MessageBox::kQuestion | MessageBox::kDefaultButton2)
            << "No is the default";
        EXPECT_EQ(window->txtName->text(), row.shown);
        EXPECT_EQ(window->txtRecordNo->text(), row.number);
        EXPECT_EQ(window->lblNoOfRecords->text(), row.count);
        EXPECT_EQ(CardCount(path), row.cards.size() - 1);
        if (row.cards.size() == 1) {
            EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd)
                << "a blank new card";
        }
        SubWindowOf(window)->close();
        // The window goes through the event loop. Waiting until none is left makes the next row's
        // menu choice act on that row's window alone.
        QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    }
}

TEST_F(CardCommands, DeleteRecordAsksFirstAndLeavesABlankNewCardAlone) {
    const QString path = CardFileWith(QStringLiteral("ask.tbr"), {"Ash", "Birch"});
    frmRecordia* window = Open(path);
    {
        // The responder ends with this block. The delete of the blank card further down must run
        // without one, because there any message has to fail the test.
        MessageBox::ScopedResponder no([](const MessageBox::Shown&) { return MessageBox::kNo; });
        ChooseDeleteRecord();
        EXPECT_EQ(no.Boxes().size(), 1u);
    }
    EXPECT_EQ(CardCount(path), 2) << "No keeps the card";
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ash"));

    // The new card is not stored yet, so the file still holds two cards before and after the
    // delete.
    window->AddRecord();
    ASSERT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd);
    ChooseDeleteRecord();  // the fixture fails the test on any message
    EXPECT_EQ(CardCount(path), 2);
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd)
        << "the new card is still there to be typed";
}

TEST_F(CardCommands, DeleteRecordSettlesTheChangedCardFirstAndStopsWhenItCannotBeSaved) {
    const QString path = CardFileWith(QStringLiteral("settle.tbr"), {"Ash", "Birch"});
    frmRecordia* window = Open(path);
    window->txtName->setFocus();
    QTest::keyClick(window->txtName, Qt::Key_A, Qt::ControlModifier);
    // "birch" differs from the stored Birch only in case, and that is enough for the save to be
    // refused. The delete must then stop before its own question, leaving both cards.
    QTest::keyClicks(window->txtName, QStringLiteral("birch"));
    {
        MessageBox::ScopedResponder boxes;
        ChooseDeleteRecord();
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "only the save's message, no question";
        EXPECT_EQ(boxes.Boxes()[0].text,
                  General::LoadResText(841) + QStringLiteral("\r\n") + General::LoadResText(842));
    }
    EXPECT_EQ(CardCount(path), 2);

    QTest::keyClick(window->txtName, Qt::Key_A, Qt::ControlModifier);
    // A free name lets the save pass without a message, so the one box counted is the delete
    // question. The card removed is the renamed one, and Birch moves into its place.
    QTest::keyClicks(window->txtName, QStringLiteral("Alder"));
    MessageBox::ScopedResponder yes;
    ChooseDeleteRecord();
    EXPECT_EQ(yes.Boxes().size(), 1u);
    EXPECT_EQ(CardCount(path), 1);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Birch"));
}

TEST_F(CardCommands, PasteReplacesTheWholeTextOfTheBoxWithTheFocus) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("paste.tbr"), {"Wren"}));
    window->txtName->setFocus();
    // With the cursor inside "Wren", a paste that inserted at the cursor would leave parts of the
    // old name around the new text.
    window->txtName->setCursorPosition(2);
    SetClipboardText(QStringLiteral("Robin\nRedbreast"));
    ChooseFromEditMenu(Qt::Key_P);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Robin")) << "its first line, not inserted";
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditInProgress);

    SetClipboardText(QString(40, u'x'));
    ChooseFromEditMenu(Qt::Key_P);
    EXPECT_EQ(window->txtName->text(), QString(30, u'x')) << "as much as the box holds";

    // The free text box takes several lines, so here the line break must survive, while the name
    // box above kept only the first line.
    window->txtFreeText->setFocus();
    window->txtFreeText->SetText(QStringLiteral("Shy"));
    SetClipboardText(QStringLiteral("Sings\nat dawn"));
    ChooseFromEditMenu(Qt::Key_P);
    EXPECT_EQ(window->txtFreeText->Text(), QStringLiteral("Sings\nat dawn"));

    // A picture on the clipboard pastes nothing.
    auto* picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(picture);
    window->txtName->setFocus();
    ChooseFromEditMenu(Qt::Key_P);
    EXPECT_EQ(window->txtName->text(), QString(30, u'x'));
}

TEST_F(CardCommands, CutAndCopyActOnTheSelectionOfTheBoxWithTheFocus) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("cut.tbr"), {"Blackbird"}));
    window->txtName->setFocus();
    // Characters 0 to 4 of "Blackbird" are "Black", and copying leaves the name whole. The later
    // selection of 4 characters from position 5 is "bird", and cutting it leaves "Black".
    window->txtName->setSelection(0, 5);
    ClickEditItem(window->SubEditMenu[1]);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Black"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Blackbird"));
    window->txtName->setSelection(5, 4);
    ClickEditItem(window->SubEditMenu[0]);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bird"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Black"));
}

TEST_F(CardCommands, F5ReadsTheFileAgainWhateverTheShiftKeysAndWhereverTheFocus) {
    const QString path = CardFileWith(QStringLiteral("f5.tbr"), {"Ash"});
    frmRecordia* window = Open(path);
    const struct {
        QWidget* focus;
        Qt::KeyboardModifiers modifiers;
    } presses[] = {{window->txtName, Qt::NoModifier},
                   {window->txtFreeText, Qt::ShiftModifier},
                   {window->txtRecordNo, Qt::ControlModifier | Qt::AltModifier}};
    // Counts the cards in the file, Ash being the first. Each pass adds one before the key press,
    // so the label must read "/2", "/3" and "/4" in turn.
    int cards = 1;
    for (const auto& press : presses) {
        {
            // The card is added through a second opening of the file, behind the window's back.
            // Both handles leave their scope before F5 is pressed.
            auto other = CardFile::OpenDatabase(path, false);
            auto rs = other->DataBase().OpenDynaset(CardFile::kCardTable);
            rs->AddNew();
            rs->SetValue(QStringLiteral("CardName"), QStringLiteral("Elm%1").arg(++cards));
            rs->Update();
        }
        press.focus->setFocus();
        QTest::keyClick(press.focus, Qt::Key_F5, press.modifiers);
        EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/%1").arg(cards));
    }
}

TEST_F(CardCommands, ToolbarLayoutChosenByTheUserIsSavedAndComesBackWithTheNextWindow) {
    QSettings settings(QStringLiteral("Morvane Soft"), QStringLiteral("Tabulon"));
    const QString key = frmRecordia::ToolbarLayoutKey();
    // The test writes to real settings, so the earlier value is kept for putting back at the end.
    // It is invalid when the key did not exist.
    const QVariant before = settings.value(key);
    frmRecordia* first = Open(CardFileWith(QStringLiteral("bar1.tbr"), {"Ash"}));
    EXPECT_EQ(key, QStringLiteral("Tabulon/dbToolbar"));
    // The customising dialog: the Open button is unticked, and OK.
    QTimer::singleShot(0, frame, [] {
        auto* dialog = qobject_cast<ToolbarCustomizeDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Buttons()->item(0)->setCheckState(Qt::Unchecked);
        dialog->accept();
    });
    QTest::mouseDClick(first->dbToolbar, Qt::LeftButton, {},
                       QPoint(first->dbToolbar->width() - 4, first->dbToolbar->height() / 2));
    EXPECT_FALSE(first->Buttons[1]->isVisible());
    const QString saved = settings.value(key).toString();
    // The saved layout is split at its commas and compared by whole entries; a plain text search
    // for "1" would also find it inside "17".
    EXPECT_FALSE(saved.split(',').contains(QStringLiteral("1")));
    EXPECT_TRUE(saved.split(',').contains(QStringLiteral("17")));

    // The second window opens while the first is still there, and must describe its toolbar with
    // the same text that was saved.
    frmRecordia* second = Open(CardFileWith(QStringLiteral("bar2.tbr"), {"Ash"}));
    EXPECT_FALSE(second->Buttons[1]->isVisible());
    EXPECT_EQ(ToolbarLayout::Describe(second->dbToolbar), saved);
    // An invalid value means there was no key, so the key is removed rather than left behind with
    // an empty value.
    if (before.isValid()) {
        settings.setValue(key, before);
    } else {
        settings.remove(key);
    }
}

}  // namespace
