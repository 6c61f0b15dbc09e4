#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "cards/model/CardIcons.h"
#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/CardWindowSupport.h"
#include "platform/base/DesktopLinks.h"
#include "platform/controls/InputBox.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"

namespace {

// QIcon has no equality operator, so icons are rendered at one fixed size and compared as images.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

// A drag of data over a control and, when drop is true, its drop there; the effect the
// control gave.
Qt::DropAction DragOnto(QWidget* target, const QMimeData& data, bool drop) {
    const QPoint centre = target->rect().center();
    // Both copy and move are offered, so the effect returned is the control's own choice and not
    // the only one available.
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    // sendEvent delivers before it returns, so the caller's data need only live as long as this
    // call.
    QApplication::sendEvent(target, &enter);
    // A control that refuses the drag gets no drop at all, as in a real drag; the caller sees
    // IgnoreAction for either refusal.
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    if (!drop) return enter.dropAction();
    QDropEvent dropped(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
}

// Fixture that records outgoing requests instead of carrying them out. Its two handlers capture
// this, so they must be removed before the fixture is destroyed.
class FieldEditing : public CardWindowTest {
  protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        // Returning true reports the link as opened, while no browser or other program is started.
        DesktopLinks::SetOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // Answers are handed out first in, first out. Once the list is empty the reply is an empty
        // string, not the default answer, so a test that queues nothing plays a user who enters
        // nothing.
        InputBox::SetResponder([this](const InputBox::Asked& asked) {
            asks.push_back(asked);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }

    void TearDown() override {
        // Empty handlers replace the capturing ones first, then the base class tears down, in the
        // reverse of the order used in SetUp.
        DesktopLinks::SetOpener({});
        InputBox::SetResponder({});
        CardWindowTest::TearDown();
    }

    // The six text fields of a new file, then whole number Field7, decimal Field8, currency
    // Field9, web address URL1 and linked file Resource1; one card, "Map".
    QString FileWithEveryTypedKind() {
        const QString path = CardFileWith(QStringLiteral("kinds.tbr"), {"Map"}, kCardFindView);
        // This handle goes out of scope on return, before the caller opens the same path in a
        // window.
        auto file = CardFile::OpenDatabase(path, false);
        // The number fields continue the text boxes' numbering, so Field7 to Field9 appear as
        // txtField[7] to txtField[9]. The address and file fields have arrays of their own and
        // appear as cmdURL[1] and cmdResource[1].
        AddField(*file, QStringLiteral("Field7"), FieldKind::kWholeNumber, "Count", 6600);
        AddField(*file, QStringLiteral("Field8"), FieldKind::kDecimalNumber, "Weight", 7080);
        AddField(*file, QStringLiteral("Field9"), FieldKind::kCurrency, "Price", 7560);
        AddField(*file, QStringLiteral("URL1"), FieldKind::kWebAddress);
        AddField(*file, QStringLiteral("Resource1"), FieldKind::kLinkedFile);
        return path;
    }

    // Writes a small real file into the test's folder and returns its path, so a link to it has an
    // existing target. The contents don't matter; the QFile closes itself on return.
    QString Document(const char* name) {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("words\n");
        return path;
    }

    // Links passed to the opener, in order; a test that checks several clicks in turn must clear
    // it between them.
    QList<QUrl> opened;
    std::vector<InputBox::Asked> asks;
    // Replies still to be given, taken from the front.
    QStringList answers;
};

}  // namespace

// Every way a user puts text into a field's box goes through its kind's key filter.
TEST_F(FieldEditing, NumberBoxesTakeDigitsSignsAndPointsHoweverTheTextComes) {
    frmRecordia* window = Open(FileWithEveryTypedKind(), kCardFindView);
    struct Row {
        const char* field;
        LimitedLineEdit* box;
        const char* fromMixed;  // "12a-3.4"
        const char* fromSpelt;  // "1,5e3"
    };
    // The filter judges single characters, not whether the result is a number. From "12a-3.4" the
    // whole number box drops the letter and the point but keeps the minus sign in the middle,
    // giving "12-34"; the decimal box keeps the point too, giving "12-3.4". From "1,5e3" both drop
    // the comma and the "e", leaving "153". Plain text and the card name pass unchanged.
    const Row rows[] = {
        {"text", window->txtField[1], "12a-3.4", "1,5e3"},
        {"whole number", window->txtField[7], "12-34", "153"},
        {"decimal", window->txtField[8], "12-3.4", "153"},
        {"currency", window->txtField[9], "12-3.4", "153"},
        {"card name", window->txtName, "12a-3.4", "1,5e3"},
    };
    enum class Route { Typed, Pasted, Dropped };
    for (const Route route : {Route::Typed, Route::Pasted, Route::Dropped}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.field) + " route " + std::to_string(int(route)));
            for (const char* text : {"12a-3.4", "1,5e3"}) {
                // Each text must start from an empty box, or what the previous route or text left
                // there would show up in the result.
                row.box->clear();
                row.box->setFocus();
                const QString typed = QLatin1String(text);
                if (route == Route::Typed) {
                    QTest::keyClicks(row.box, typed);
                } else if (route == Route::Pasted) {
                    QApplication::clipboard()->setText(typed);
                    // Pastes through the keyboard shortcut, so the text passes through the box's
                    // own paste handling rather than being set directly.
                    QTest::keyClick(row.box, Qt::Key_V, Qt::ControlModifier);
                } else {
                    QMimeData data;
                    data.setText(typed);
                    DragOnto(row.box, data, true);
                }
                // Wrapping the literal in QLatin1String makes this a comparison of characters; two
                // bare char pointers would be compared by address.
                EXPECT_EQ(row.box->text(),
                          QLatin1String(text == QLatin1String("12a-3.4") ? row.fromMixed
                                                                         : row.fromSpelt));
            }
        }
    }
}

TEST_F(FieldEditing, AFieldBoxHoldsFiftyCharactersTypedOrPasted) {
    frmRecordia* window = Open(FileWithEveryTypedKind(), kCardFindView);
    for (LimitedLineEdit* box : {window->txtField[1], window->txtField[7]}) {
        box->setFocus();
        // The digit 7 is accepted by both the text box and the whole number box, so only the
        // length limit can stop a key here.
        QTest::keyClicks(box, QString(50, QLatin1Char('7')));
        ASSERT_EQ(box->text().size(), 50);
        QTest::keyClick(box, Qt::Key_8);
        EXPECT_EQ(box->text(), QString(50, QLatin1Char('7'))) << "the 51st is refused";
        QApplication::clipboard()->setText(QStringLiteral("9"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QString(50, QLatin1Char('7'))) << "also when pasted";
        box->clear();
        // A paste that is too long is cut, not refused whole: of 60 characters, 50 remain.
        QApplication::clipboard()->setText(QString(60, QLatin1Char('5')));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QString(50, QLatin1Char('5')));
    }
}

TEST_F(FieldEditing, ShowingACardStartsNoEditAndEachControlsFirstChangeDoes) {
    const QString path = FileWithEveryTypedKind();
    {
        // Adds an on/off field on top of the usual ones. It is named Field10 in the file but
        // appears as chkField[1], since check boxes have an array of their own. The block ends the
        // handle's scope before the window opens.
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field10"), FieldKind::kOnOff, "Done", 8040);
    }
    frmRecordia* window = Open(path, kCardFindView);
    jet::Recordset* cards = window->MainTable();
    // Filling the controls from the record also changes them, and that must not count as an edit
    // by the user.
    ASSERT_EQ(cards->EditMode(), jet::Recordset::kEditNone);
    // Without a position the click would land in the middle of the control, which may lie beyond
    // the box and its caption; 6 pixels from the left edge hits the box itself.
    QTest::mouseClick(window->chkField[1], Qt::LeftButton, {},
                      QPoint(6, window->chkField[1]->height() / 2));
    EXPECT_TRUE(window->chkField[1]->isChecked());
    EXPECT_EQ(cards->EditMode(), jet::Recordset::kEditInProgress);
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(StoredValue(path, "Map", "Field10"), QVariant(true));
    // A refused key changes nothing, so it starts nothing either.
    window->MoveRecord(1);
    window->txtField[7]->setFocus();
    QTest::keyClick(window->txtField[7], Qt::Key_X);
    EXPECT_EQ(cards->EditMode(), jet::Recordset::kEditNone);
    // A digit passes the whole number filter, so this key does change the text and begins the
    // edit.
    QTest::keyClick(window->txtField[7], Qt::Key_4);
    EXPECT_EQ(cards->EditMode(), jet::Recordset::kEditInProgress);
}

TEST_F(FieldEditing, EnterAndTabMoveOnThroughTheFieldsInTheirOrder) {
    frmRecordia* window = Open(FileWithEveryTypedKind(), kCardFindView);
    // A widget reports focus only while its window is active, so without this the hasFocus checks
    // would fail. They use QTRY_VERIFY because focus may arrive only after further events are
    // processed.
    QApplication::setActiveWindow(frame);
    window->txtField[1]->setFocus();
    QTRY_VERIFY(window->txtField[1]->hasFocus());
    QTest::keyClick(window->txtField[1], Qt::Key_Tab);
    QTRY_VERIFY(window->txtField[2]->hasFocus());
    QTest::keyClick(window->txtField[2], Qt::Key_Return);
    QTRY_VERIFY(window->txtField[3]->hasFocus());
    // Qt has separate codes for the main Return key and the keypad's Enter key, so both are tried.
    QTest::keyClick(window->txtField[3], Qt::Key_Enter);
    QTRY_VERIFY(window->txtField[4]->hasFocus());
    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
    QTest::keyClick(window->txtField[4], Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(window->txtField[3]->hasFocus());
    // Enter puts nothing into the box and starts no edit.
    EXPECT_EQ(window->txtField[2]->text(), QString());
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditNone);
    // Delete in a field deletes a character, never the field.
    QTest::keyClicks(window->txtField[3], QStringLiteral("abc"));
    // Home puts the cursor before "abc", so Delete has a character to its right to remove.
    QTest::keyClick(window->txtField[3], Qt::Key_Home);
    QTest::keyClick(window->txtField[3], Qt::Key_Delete);
    EXPECT_EQ(window->txtField[3]->text(), QStringLiteral("bc"));
    // The nine boxes use indexes 1 to 9, and the size is one more than that; a deleted field would
    // lower it.
    EXPECT_EQ(window->txtField.size(), 10);
}

TEST_F(FieldEditing, AWebAddressIsAskedForShownAndOpened) {
    const QString path = FileWithEveryTypedKind();
    frmRecordia* window = Open(path, kCardFindView);
    QToolButton* button = window->cmdURL[1];
    // Picture 134 marks a button without an address, and 133 one that has an address.
    EXPECT_EQ(Picture(button->icon()), Picture(CardIcons::Icon(134)));
    // The reply must be queued before the click, because the responder is called while the click
    // is being handled.
    answers << QStringLiteral("https://example.org/map");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].title, QStringLiteral("Enter URL"));
    EXPECT_EQ(asks[0].prompt,
              QStringLiteral("Enter the web address that you wish this record to reference."));
    EXPECT_EQ(asks[0].defaultAnswer, QString());
    // The input box is asked to open with its top left corner on the button's, in screen
    // coordinates.
    EXPECT_EQ(asks[0].topLeft, button->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(asks[0].maxLength, 255);
    EXPECT_EQ(button->toolTip(), QStringLiteral("https://example.org/map"));
    EXPECT_EQ(Picture(button->icon()), Picture(CardIcons::Icon(133)));
    EXPECT_TRUE(opened.isEmpty()) << "asking opens nothing";

    // The same left click that asked for an address now opens it, because the button holds one.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/map"))});
    // A right click offers the address for editing; an empty answer keeps it.
    QTest::mouseClick(button, Qt::RightButton);
    // No reply was queued for this second question, so the responder returned an empty string.
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[1].defaultAnswer, QStringLiteral("https://example.org/map"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("https://example.org/map"));
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(StoredValue(path, "Map", "URL1"),
              QVariant(QStringLiteral("https://example.org/map")));
}

TEST_F(FieldEditing, AddressesThatAreNoWebOrMailAddressAreRefused) {
    frmRecordia* window = Open(FileWithEveryTypedKind(), kCardFindView);
    QToolButton* button = window->cmdURL[1];
    struct Row {
        const char* typed;
        const char* opens;  // "" for a refusal with a message
    };
    const Row rows[] = {
        {"file:///etc/passwd", ""},
        {"javascript:alert(document.cookie)", ""},
        {"mailto:teacher@example.org", "mailto:teacher@example.org"},
        {"www.example.org", "http://www.example.org"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        opened.clear();
        answers << QString::fromUtf8(row.typed);
        // A right click asks even when the button already holds an address, so each row can
        // replace the one before; a left click would open the old address instead.
        QTest::mouseClick(button, Qt::RightButton);
        ASSERT_EQ(button->toolTip(), QString::fromUtf8(row.typed)) << "taken as typed";
        // Created after the address is entered, so the boxes counted belong to this row's left
        // click alone.
        MessageBox::ScopedResponder boxes;
        QTest::mouseClick(button, Qt::LeftButton);
        if (*row.opens == '\0') {
            EXPECT_TRUE(opened.isEmpty());
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_TRUE(boxes.Boxes()[0].text.contains(QString::fromUtf8(row.typed)));
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromUtf8(row.opens))});
        }
    }
}

TEST_F(FieldEditing, OneDroppedFileIsLinkedAndOpenedWithItsProgram) {
    const QString path = FileWithEveryTypedKind();
    const QString notes = Document("notes.txt");
    const QString other = Document("other.txt");
    frmRecordia* window = Open(path, kCardFindView);
    QToolButton* button = window->cmdResource[1];
    EXPECT_EQ(Picture(button->icon()), Picture(CardIcons::Icon(135)));
    // Two files, or something other than files, are refused and change nothing.
    EXPECT_EQ(DragOnto(button, *FileUrls({notes, other}), true), Qt::IgnoreAction);
    // A path given as plain text is not a file drop, even though the file it names exists.
    QMimeData text;
    text.setText(notes);
    EXPECT_EQ(DragOnto(button, text, true), Qt::IgnoreAction);
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditNone);
    // One file: a drag over it offers a copy, the drop links it.
    EXPECT_EQ(DragOnto(button, *FileUrls({notes}), false), Qt::CopyAction);
    // Dragging over the button without dropping must not link anything yet.
    EXPECT_EQ(button->toolTip(), QString());
    EXPECT_EQ(DragOnto(button, *FileUrls({notes}), true), Qt::CopyAction);
    EXPECT_EQ(button->toolTip(), notes);
    EXPECT_NE(Picture(button->icon()), Picture(CardIcons::Icon(135)));
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(StoredValue(path, "Map", "Resource1"), QVariant(notes));

    window->MoveRecord(1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(notes)});
    // A folder shows its own picture.
    ASSERT_TRUE(window->BeginEdit());
    DragOnto(button, *FileUrls({folder.path()}), true);
    EXPECT_EQ(Picture(button->icon()), Picture(CardIcons::Icon(136)));
}

TEST_F(FieldEditing, ALinkedFileThatIsGoneOrIsAProgramIsNamedAndNotOpened) {
    const QString path = FileWithEveryTypedKind();
    const QString notes = Document("notes.txt");
    // The script is given no execute permission, so the refusal can't depend on that.
    const QString script = folder.filePath(QStringLiteral("tidy.sh"));
    {
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\necho hello\n");
    }
    frmRecordia* window = Open(path, kCardFindView);
    QToolButton* button = window->cmdResource[1];
    for (const QString& target : {notes, script}) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(window->BeginEdit());
        DragOnto(button, *FileUrls({target}), true);
        // The file is removed only after the drop, so the link is made to an existing file and
        // goes stale before the click.
        if (target == notes) QFile::remove(notes);
        MessageBox::ScopedResponder boxes;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(target));
    }
    // The gone file's button shows so when the card is shown again.
    window->SetResource(button, notes);
    // A missing target gets the same picture as an empty button, but the tooltip keeps the path so
    // the user can still see what was linked.
    EXPECT_EQ(Picture(button->icon()), Picture(CardIcons::Icon(135)));
    EXPECT_EQ(button->toolTip(), notes);
}

TEST_F(FieldEditing, ARightClickChoosesAFileAndBackspaceClearsTheLink) {
    const QString path = FileWithEveryTypedKind();
    const QString notes = Document("notes.txt");
    frmRecordia* window = Open(path, kCardFindView);
    QToolButton* button = window->cmdResource[1];
    // Plays the user in the file dialog: it checks how the dialog was set up, puts the chosen path
    // in FileName and returns true to confirm it.
    CommonDialog::SetResponder([&](CommonDialog::Kind kind, CommonDialog& dialog) {
        EXPECT_EQ(kind, CommonDialog::Kind::Open);
        EXPECT_EQ(dialog.DialogTitle, QStringLiteral("Link Resource"));
        EXPECT_EQ(dialog.Filter, QStringLiteral("All Files|*.*"));
        EXPECT_EQ(dialog.Flags, 0x281806);
        dialog.FileName = notes;
        return true;
    });
    QTest::mouseClick(button, Qt::RightButton);
    EXPECT_EQ(button->toolTip(), notes);
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    ASSERT_EQ(StoredValue(path, "Map", "Resource1"), QVariant(notes));

    window->MoveRecord(1);
    button->setFocus();
    // Backspace acts on the focused button and empties its link; the button itself stays, as the
    // array size below shows.
    QTest::keyClick(button, Qt::Key_Backspace);
    EXPECT_EQ(button->toolTip(), QString());
    EXPECT_EQ(Picture(button->icon()), Picture(CardIcons::Icon(135)));
    EXPECT_EQ(window->cmdResource.size(), 2) << "outside design mode no field goes";
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(StoredValue(path, "Map", "Resource1"), QVariant(QString()));
    // A cancelled dialog changes nothing.
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog&) { return false; });
    window->MoveRecord(1);
    // A left click on a button without a link; refusing the dialog must leave it without one.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->toolTip(), QString());
}

TEST_F(FieldEditing, AReadOnlyFilesButtonsOpenTheirLinksButTakeNoNewOnes) {
    const QString path = FileWithEveryTypedKind();
    const QString notes = Document("notes.txt");
    {
        // The links are stored through the recordset beforehand, because the window under test
        // will refuse to set them. Edit must come before the values and Update after them, and the
        // block drops both handles before the window opens.
        auto file = CardFile::OpenDatabase(path, false);
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
        rs->Edit();
        rs->SetValue(QStringLiteral("URL1"), QStringLiteral("https://example.org"));
        rs->SetValue(QStringLiteral("Resource1"), notes);
        rs->Update();
    }
    // A lock beside the file that cannot be made, as on read-only media: it opens read-only.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent-tabulon-folder/lock"), path + "-lock"));
    frmRecordia* window = Open(path, kCardFindView);
    ASSERT_TRUE(window->IsReadOnly());
    // Following a link changes nothing in the record, so both buttons still work, and the opened
    // list shows them in click order.
    QTest::mouseClick(window->cmdURL[1], Qt::LeftButton);
    QTest::mouseClick(window->cmdResource[1], Qt::LeftButton);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org")),
                                   QUrl::fromLocalFile(notes)}));
    QTest::mouseClick(window->cmdURL[1], Qt::RightButton);
    // The right click doesn't even bring up the question, since its answer could not be kept.
    EXPECT_TRUE(asks.empty());
    window->cmdURL[1]->setFocus();
    QTest::keyClick(window->cmdURL[1], Qt::Key_Delete);
    EXPECT_EQ(window->cmdURL[1]->toolTip(), QStringLiteral("https://example.org"));
    // The drop's result is not checked, only that the old link is still in place afterwards.
    DragOnto(window->cmdResource[1], *FileUrls({folder.path()}), true);
    EXPECT_EQ(window->cmdResource[1]->toolTip(), notes);
    // QFile::remove deletes the link itself; it does not follow it to its target.
    QFile::remove(path + "-lock");
}
