// Closing the card window with a card being typed, its questions answered with keys in real
// message boxes: nothing the user typed goes unless the close goes ahead.
#include <QPointer>
#include <QTest>

#include "cards/model/CardTestFiles.h"
#include "cards/windows/CardWindowSupport.h"
#include "common/WindowDriving.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

using WindowDriving::KeyedAnswers;

namespace {

class CardClosing : public CardWindowTest {
  protected:
    // A file of two cards, Ash and Elm, in the find view, Ash shown; with `changedQueries` its
    // queries have changed since the file last kept them. Then "grey bark" is typed into Ash's
    // first field and not yet stored.
    frmRecordia* OpenWithATypedCard(const QString& name, bool changedQueries = false) {
        const QString path =
            CardFileWith(name, {QStringLiteral("Ash"), QStringLiteral("Elm")}, kCardFindView);
        frmRecordia* window = Open(path, kCardFindView);
        if (changedQueries) ChangeQueries(window);
        TypeInto(window->txtField[1], QStringLiteral("grey bark"));
        EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditInProgress);
        return window;
    }

    static void ChangeQueries(frmRecordia* window) {
        window->CreateSubset(QStringLiteral("[CardName] LIKE '*'"), QStringLiteral("All"), 0);
    }

    static QString Path(frmRecordia* window) { return window->CardFilePath(); }
};

const QString kQueriesQuestion = QStringLiteral(
    "The queries of %1 have changed since they were last saved.\nDo you want to save them?");

}  // namespace

// Esc does not answer "Do you wish to save this record?": the box stays until Yes or No.
TEST_F(CardClosing, EscAtTheSaveQuestionNeitherClosesTheWindowNorDropsTheCard) {
    frmRecordia* window = OpenWithATypedCard(QStringLiteral("esc.tbr"));
    const QString path = Path(window);
    QPointer<frmRecordia> alive = window;
    KeyedAnswers answers({{Qt::Key_Escape, Qt::Key_Y}});
    SubWindowOf(window)->close();
    QTRY_VERIFY(alive.isNull());
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, General::LoadResText(854));
    EXPECT_TRUE(answers.Boxes()[0].upForLastKey) << "Esc closed the box";
    EXPECT_EQ(StoredValue(path, "Ash", "Field1"), QVariant(QStringLiteral("grey bark")));
}

// No to the card, then Cancel to the queries: the window stays with the card in its edit, and
// moving on stores it.
TEST_F(CardClosing, ACancelLaterInTheCloseLeavesTheCardInItsEdit) {
    frmRecordia* window = OpenWithATypedCard(QStringLiteral("queries.tbr"), true);
    const QString path = Path(window);
    const int32_t slot = window->Tag().toInt();
    {
        KeyedAnswers answers({{Qt::Key_N}, {Qt::Key_Escape}});
        SubWindowOf(window)->close();
        QApplication::processEvents();
        ASSERT_EQ(answers.Boxes().size(), 2u);
        EXPECT_EQ(answers.Boxes()[0].text, General::LoadResText(854));
        EXPECT_EQ(answers.Boxes()[1].text, kQueriesQuestion.arg(QStringLiteral("queries")));
    }
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1) << "the window stays open";
    EXPECT_FALSE(General::Documents[static_cast<size_t>(slot)].Free);
    EXPECT_EQ(window->txtField[1]->text(), QStringLiteral("grey bark"));
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditInProgress);
    EXPECT_TRUE(StoredValue(path, "Ash", "Field1").toString().isEmpty()) << "nothing stored yet";

    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Elm"));
    QTest::keyClick(window->txtName, Qt::Key_PageUp);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ash"));
    EXPECT_EQ(window->txtField[1]->text(), QStringLiteral("grey bark"));
    EXPECT_EQ(StoredValue(path, "Ash", "Field1"), QVariant(QStringLiteral("grey bark")));
}

// The frame's close asks every window first; a Cancel in a later one leaves an earlier one as it
// was: its card still in its edit, its slot taken, its file unchanged.
TEST_F(CardClosing, ACancelInAnotherWindowLeavesTheCardAndTheFileAsTheyWere) {
    frmRecordia* first = OpenWithATypedCard(QStringLiteral("first.tbr"));
    QMdiSubWindow* sub = SubWindowOf(first);
    sub->resize(sub->size() - first->size() + QSize(600, 466));
    const QString path = Path(first);
    frmRecordia* second =
        Open(CardFileWith(QStringLiteral("second.tbr"), {QStringLiteral("Oak")}), kCardCardView);
    ChangeQueries(second);
    {
        KeyedAnswers answers({{Qt::Key_N}, {Qt::Key_Escape}});
        EXPECT_FALSE(frame->close());
        QApplication::processEvents();
        ASSERT_EQ(answers.Boxes().size(), 2u);
        EXPECT_EQ(answers.Boxes()[0].text, General::LoadResText(854));
        EXPECT_EQ(answers.Boxes()[1].text, kQueriesQuestion.arg(QStringLiteral("second")));
    }
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 2);
    EXPECT_FALSE(General::Documents[static_cast<size_t>(first->Tag().toInt())].Free);
    EXPECT_EQ(first->txtField[1]->text(), QStringLiteral("grey bark"));
    EXPECT_EQ(first->MainTable()->EditMode(), jet::Recordset::kEditInProgress);
    auto file = CardFile::OpenDatabase(path, false, true);
    EXPECT_EQ(file->TableProperty(QStringLiteral("FormWidth")), QVariant::fromValue<qint16>(8190));
}
