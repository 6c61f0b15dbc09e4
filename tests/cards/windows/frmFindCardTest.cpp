#include "cards/windows/frmFindCard.h"

#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ModalDialogSupport.h"
#include "QueryWindowFixture.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "common/TestSupport.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"

namespace {

class FindCardDialog : public CardWindowTest {
  protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        path = CardFileWith(QStringLiteral("pets.tbr"), {});
        auto file = CardFile::OpenDatabase(path, false);
        const struct {
            const char* name;
            const char* text;
        } cards[] = {{"Ant", "Ants carry leaves"},
                     {"Bee", "Bees make honey"},
                     {"Cat", "Cats chase mice"},
                     {"Dog", "Dogs chase cats"},
                     {"O'Neil", "The O'Neil family"},
                     {"50% *off*", "A sale"},
                     {"Été", "Un {\\b \\u233?t\\u233?} chaud"}};
        for (const auto& card : cards) {
            AddCard(file->DataBase(), QString::fromUtf8(card.name),
                    {{QStringLiteral("FreeText"),
                      QStringLiteral("{\\rtf1\\ansi %1\\par}").arg(QString::fromUtf8(card.text))}});
        }
    }

    // Opens the Find Card dialog with toolbar button 9 and runs the user's steps in it; then
    // closes it with Esc as the user does.
    void WithDialog(frmRecordia* window, const std::function<void(frmFindCard*)>& steps) {
        EXPECT_TRUE(WithModalDialog<frmFindCard>(
            [&] { QTest::mouseClick(ButtonWidget(window, 9), Qt::LeftButton); }, steps))
            << "no Find Card dialog came up";
    }
    // Types the text into the dialog's box (replacing what it holds) and presses Enter.
    static void FindNext(frmFindCard* dialog, const QString& text) {
        dialog->txtSearchString->selectAll();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, dialog->txtSearchString, Qt::Key_unknown, QString(c),
                                {});
        QTest::keyClick(dialog->txtSearchString, Qt::Key_Return);
    }
    // Chooses an option with its access key, as the user does; the option takes the click a
    // moment later.
    static void AccessKey(frmFindCard* dialog, Qt::Key key, QRadioButton* option) {
        QTest::keyClick(dialog, key, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return option->isChecked(); }, 20000));
    }
    static QString Shown(frmRecordia* window) { return window->txtName->text(); }
    QByteArray Digest() const {
        return QCryptographicHash::hash(TestSupport::ReadFile(path), QCryptographicHash::Sha256);
    }

    QString path;
};

}  // namespace

// Each Enter finds the next card whose name holds the text and selects the text in the name;
// after the last it starts again from the first. The dialog stays, keeping its text.
TEST_F(FindCardDialog, FindNextStepsThroughTheNamesAndWraps) {
    frmRecordia* window = Open(path);
    ASSERT_EQ(Shown(window), QStringLiteral("50% *off*"));
    WithDialog(window, [&](frmFindCard* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find Card"));
        EXPECT_EQ(dialog->Label1->text(), QStringLiteral("Text to find:"));
        EXPECT_EQ(dialog->Frame1->title(), QStringLiteral("Look in"));
        EXPECT_EQ(dialog->cmdFindNext->text(), QStringLiteral("Find Next"));
        EXPECT_EQ(dialog->size(), QSize(320, 135));
        EXPECT_TRUE(dialog->optCard->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), dialog->txtSearchString);
        QStringList found;
        FindNext(dialog, QStringLiteral("E"));
        for (int i = 0; i < 3; ++i) {
            found << Shown(window) + QLatin1Char('/') + window->txtName->selectedText();
            QTest::keyClick(dialog->txtSearchString, Qt::Key_Return);
        }
        EXPECT_EQ(found, (QStringList{"Bee/e", "O'Neil/e", "Bee/e"}));
        EXPECT_EQ(dialog->txtSearchString->text(), QStringLiteral("E"));
        EXPECT_TRUE(dialog->isVisible());
    });
}

// " or " finds either text, " and " both; the text found is the one selected.
TEST_F(FindCardDialog, TwoTextsJoinedByOrOrAnd) {
    frmRecordia* window = Open(path);
    WithDialog(window, [&](frmFindCard* dialog) {
        QStringList found;
        FindNext(dialog, QStringLiteral("cat or dog"));
        for (int i = 0; i < 3; ++i) {
            found << Shown(window) + QLatin1Char('/') + window->txtName->selectedText();
            QTest::mouseClick(dialog->cmdFindNext, Qt::LeftButton);
        }
        EXPECT_EQ(found, (QStringList{"Cat/Cat", "Dog/Dog", "Cat/Cat"}));
        // With Alt+T the free texts: the dogs' card is the one holding both words.
        AccessKey(dialog, Qt::Key_T, dialog->optFreeText);
        FindNext(dialog, QStringLiteral("CATS AND dogs"));
        EXPECT_EQ(Shown(window), QStringLiteral("Dog"));
        EXPECT_EQ(window->txtFreeText->SelText(), QStringLiteral("cats"));
    });
}

// The free text is searched as it shows, letter case ignored beyond ASCII, and the first
// occurrence is selected in it.
TEST_F(FindCardDialog, FreeTextAndLettersBeyondAscii) {
    frmRecordia* window = Open(path);
    WithDialog(window, [&](frmFindCard* dialog) {
        FindNext(dialog, QString::fromUtf8("été"));
        EXPECT_EQ(Shown(window), QString::fromUtf8("Été"));
        EXPECT_EQ(window->txtName->selectedText(), QString::fromUtf8("Été"));
        QTest::mouseClick(dialog->optFreeText, Qt::LeftButton);
        FindNext(dialog, QString::fromUtf8("ÉTÉ CHAUD"));
        EXPECT_EQ(Shown(window), QString::fromUtf8("Été"));
        EXPECT_EQ(window->txtFreeText->SelText(), QString::fromUtf8("été chaud"));
        MessageBox::ScopedResponder boxes;
        FindNext(dialog, QStringLiteral("rtf1"));
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    });
}

// A text no card holds says so and leaves the card shown; a blank text is ignored.
TEST_F(FindCardDialog, NoMatchKeepsTheCardAndSaysSo) {
    frmRecordia* window = Open(path);
    window->MoveRecord(3);
    ASSERT_EQ(Shown(window), QStringLiteral("Ant"));
    WithDialog(window, [&](frmFindCard* dialog) {
        MessageBox::ScopedResponder boxes;
        FindNext(dialog, QStringLiteral("zebra"));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("No cards were found."));
        EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kInformation);
        EXPECT_EQ(Shown(window), QStringLiteral("Ant"));
        EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("2"));
        FindNext(dialog, QStringLiteral("   "));
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(Shown(window), QStringLiteral("Ant"));
    });
}

// Closing the dialog forgets its text and choice: it opens afresh each time.
TEST_F(FindCardDialog, EveryShowingStartsAfresh) {
    frmRecordia* window = Open(path);
    WithDialog(window, [&](frmFindCard* dialog) {
        FindNext(dialog, QStringLiteral("bee"));
        AccessKey(dialog, Qt::Key_T, dialog->optFreeText);
    });
    WithDialog(window, [&](frmFindCard* dialog) {
        EXPECT_TRUE(dialog->txtSearchString->text().isEmpty());
        EXPECT_TRUE(dialog->optCard->isChecked());
    });
}

// The card being edited is stored before the search moves on; one that cannot be stored keeps
// the user on it.
TEST_F(FindCardDialog, PendingCardIsSettledFirst) {
    frmRecordia* window = Open(path);
    window->MoveRecord(3);
    QTest::keyClicks(window->txtName, QStringLiteral("s"));
    WithDialog(window, [&](frmFindCard* dialog) {
        FindNext(dialog, QStringLiteral("cat"));
        EXPECT_EQ(Shown(window), QStringLiteral("Cat"));
        FindNext(dialog, QStringLiteral("ants"));
        EXPECT_EQ(Shown(window), QStringLiteral("Ants"));
    });
    window->txtName->selectAll();
    QTest::keyClicks(window->txtName, QStringLiteral("Bee"));
    WithDialog(window, [&](frmFindCard* dialog) {
        MessageBox::ScopedResponder boxes;
        FindNext(dialog, QStringLiteral("cat"));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("There is already a record")));
        EXPECT_EQ(Shown(window), QStringLiteral("Bee"));
        EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("2"));
    });
    MessageBox::ScopedResponder dropTheChange(
        [](const MessageBox::Shown&) { return MessageBox::kNo; });
    SubWindowOf(window)->close();
}

// Texts that look like patterns, quotes or statements are looked for as they stand; the file
// is not written by any search.
TEST_F(FindCardDialog, HostileTextsAreFoundAsTextAndLeaveTheFileAlone) {
    frmRecordia* window = Open(path);
    window->MoveRecord(3);
    const QByteArray before = Digest();
    struct Row {
        const char* text;
        const char* found;  // nullptr: no card, the message
    };
    const Row rows[] = {
        {"*off*", "50% *off*"},  {"%", "50% *off*"},
        {"o'neil", "O'Neil"},    {"*", "50% *off*"},
        {"?", nullptr},          {"[", nullptr},
        {"_", nullptr},          {"'; DELETE FROM Tabulon_Card; --", nullptr},
        {"' OR ''='", "O'Neil"}, {"\\'e9", nullptr},
    };
    WithDialog(window, [&](frmFindCard* dialog) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.text);
            MessageBox::ScopedResponder boxes;
            window->MoveRecord(1);
            window->MoveRecord(3);
            FindNext(dialog, QString::fromUtf8(row.text));
            if (row.found == nullptr) {
                ASSERT_EQ(boxes.Boxes().size(), 1u);
                EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("No cards were found."));
                EXPECT_EQ(Shown(window), QStringLiteral("Ant"));
            } else {
                EXPECT_TRUE(boxes.Boxes().empty());
                EXPECT_EQ(Shown(window), QString::fromUtf8(row.found));
            }
        }
    });
    EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/7"));
    EXPECT_EQ(Digest(), before);
}
