/*
 * Tests sorting a card window's cards through its Sort dialog, from the Data menu to the order in
 * which the cards then appear. The fixture writes a file of six trees with a numeric height before
 * any window opens it. A test opens that file, hands WithDialog the steps to perform while the
 * modal dialog is up, then reads the window's sort field and order and walks the cards with
 * CardsFromHere. Sort order 0 is ascending and 1 is descending.
 */
#include "cards/windows/frmRecordiaSort.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ModalDialogSupport.h"
#include "QueryWindowFixture.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/TableDef.h"

namespace {

class SortDialog : public CardWindowTest {
  protected:
    // Works in two stages, as the design has to be changed before cards are added: the inner block
    // lets go of the first opening of the file before the second one begins.
    void SetUp() override {
        CardWindowTest::SetUp();
        path = CardFileWith(QStringLiteral("trees.tbr"), {}, kCardFindView);
        {
            auto design = CardFile::OpenDatabase(path, true);
            jet::TableDef table = design->MainTableDef();
            // As a number field, heights compare by value, so 9 comes below 12.5. Compared as
            // text, "9" would come above "40.25" and the descending order expected below would be
            // wrong.
            table.ChangeFieldType(QStringLiteral("Field1"), jet::JetType::Double, 0);
            const auto properties = table.FieldByName(QStringLiteral("Field1")).FieldProperties();
            // The label is what the dialog lists, while the window's SortField() holds the field's
            // own name: the user picks "Height" and the window gets "Field1".
            CardFile::SetProperty(properties, QStringLiteral("FieldLabel"),
                                  QStringLiteral("Height"));
            CardFile::SetProperty(properties, QStringLiteral("FieldType"),
                                  QVariant::fromValue<qint32>(FieldKind::kDecimalNumber));
        }
        auto file = CardFile::OpenDatabase(path, false);
        // Heights do not rise or fall with the names, so the order of the cards shows which field
        // was used. Érable is there for the accent: by plain character codes it would come after
        // Fir, not between Elm and Fir.
        const struct {
            const char* name;
            double height;
        } trees[] = {{"Ash", 12.5},  {"Birch", 30}, {"Cedar", 8},
                     {"Elm", 40.25}, {"Érable", 9}, {"Fir", 2}};
        for (const auto& tree : trees)
            AddCard(file->DataBase(), QString::fromUtf8(tree.name),
                    {{QStringLiteral("Field1"), tree.height}});
    }

    // Opens the Sort dialog with Data, Sort Records and runs the user's steps in it; the steps
    // end by closing it.
    void WithDialog(const std::function<void(frmRecordiaSort*)>& steps) {
        EXPECT_TRUE(WithModalDialog<frmRecordiaSort>(
            [&] {
                // A failed assertion leaves only this inner function. The dialog then does not
                // come up, which the check around the call reports.
                QMenu* data = OpenMenu(frame, Qt::Key_D);
                ASSERT_NE(data, nullptr);
                ASSERT_TRUE(ChooseItem(data, Qt::Key_S));
            },
            steps))
            << "no Sort dialog came up";
    }
    // Chooses Descending by its access key, Alt+D, and waits for the radio button to be checked,
    // so that a following Return or click does not confirm the old order.
    static void Descending(frmRecordiaSort* dialog) {
        QTest::keyClick(dialog, Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->optOrder[1]->isChecked(); }, 20000));
    }
    static QStringList Entries(const QComboBox* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        return entries;
    }
    // The cards from the one shown to the last, as Next shows them.
    static QStringList CardsFromHere(frmRecordia* window) {
        // Moves on until the window stands on the new, blank card after the last one, where the
        // recordset is in add mode, and then leaves that card again. It gives all cards only when
        // started on the first, and the window does not return to the card it started from.
        QStringList names;
        while (window->MainTable()->EditMode() != jet::Recordset::kEditAdd) {
            names << window->txtName->text();
            window->MoveRecord(3);
        }
        window->MoveRecord(1);
        return names;
    }

    QString path;
};

}  // namespace

// Height, Descending: the window shows the tallest tree first and the rest in that order.
TEST_F(SortDialog, DescendingByANumberField) {
    frmRecordia* window = Open(path);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Ash"));
    WithDialog([&](frmRecordiaSort* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sort Records"));
        EXPECT_EQ(dialog->lblFieldToSort->text(), QStringLiteral("Field to Sort:"));
        EXPECT_EQ(dialog->size(), QSize(253, 118));
        EXPECT_EQ(Entries(dialog->cmbFieldList).mid(0, 3),
                  (QStringList{"Card Name", "Height", "Field Label"}));
        // Card Name plus the file's six user fields, Field1 to Field6. Only Field1 has been given
        // a label of its own here.
        EXPECT_EQ(dialog->cmbFieldList->count(), 7);
        ChooseEntry(dialog->cmbFieldList, QStringLiteral("Height"));
        Descending(dialog);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(window->SortField(), QStringLiteral("Field1"));
    EXPECT_EQ(window->SortOrder(), 1);
    // The window starts again at the first card of the new order, so the walk below covers all
    // six: 40.25, 30, 12.5, 9, 8, 2.
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("1"));
    EXPECT_EQ(CardsFromHere(window),
              (QStringList{"Elm", "Birch", "Ash", QString::fromUtf8("Érable"), "Cedar", "Fir"}));
}

// Whatever order the window has, the dialog opens on Card Name, Ascending, and OK with them
// gives back the order of a freshly opened file (accented names among their letters).
TEST_F(SortDialog, AlwaysOpensOnCardNameAscending) {
    frmRecordia* window = Open(path);
    // Setting the field and the order does not by itself change what is shown. The cards have to
    // be read again and the current one displayed, in this sequence, before Elm appears.
    window->SetSortField(QStringLiteral("Field1"));
    window->SetSortOrder(1);
    window->OpenMainRecordSet();
    window->GetRecordData();
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Elm"));
    WithDialog([&](frmRecordiaSort* dialog) {
        EXPECT_EQ(dialog->cmbFieldList->currentText(), QStringLiteral("Card Name"));
        EXPECT_TRUE(dialog->optOrder[0]->isChecked());
        EXPECT_FALSE(dialog->optOrder[1]->isChecked());
        // Return goes to the focused widget here, so this also shows that OK can be confirmed
        // without choosing anything first.
        EXPECT_EQ(QApplication::focusWidget(), dialog->cmdOK);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(window->SortField(), QStringLiteral("CardName"));
    EXPECT_EQ(window->SortOrder(), 0);
    EXPECT_EQ(CardsFromHere(window),
              (QStringList{"Ash", "Birch", "Cedar", "Elm", QString::fromUtf8("Érable"), "Fir"}));
}

// Cancel (Esc) leaves the order and the card shown as they were.
TEST_F(SortDialog, CancelChangesNothing) {
    frmRecordia* window = Open(path);
    // Two steps lead from Ash over Birch to Cedar, card 3. By descending height Cedar would be
    // card 5, so an order applied in spite of Esc would show in the checks at the end.
    window->MoveRecord(3);
    window->MoveRecord(3);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Cedar"));
    WithDialog([&](frmRecordiaSort* dialog) {
        ChooseEntry(dialog->cmbFieldList, QStringLiteral("Height"));
        Descending(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(window->SortField(), QStringLiteral("CardName"));
    EXPECT_EQ(window->SortOrder(), 0);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Cedar"));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("3"));
}

// A change to the card shown is stored before the cards are read again, and takes its place in
// the new order; a card that cannot be stored keeps the user on it and the order as it was.
TEST_F(SortDialog, PendingCardIsStoredFirst) {
    frmRecordia* window = Open(path);
    LimitedLineEdit* height = window->txtField[1];
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Ash"));
    // With the old text selected, typing replaces 12.5 instead of adding to it. The change is
    // still pending when the dialog opens, and 99 is above Elm's 40.25, so Ash must come first
    // once it has been stored.
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("99"));
    WithDialog([&](frmRecordiaSort* dialog) {
        ChooseEntry(dialog->cmbFieldList, QStringLiteral("Height"));
        Descending(dialog);
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ash"));
    EXPECT_EQ(height->text(), QStringLiteral("99"));

    // By descending height Elm now follows Ash as card 2. It is given the name of an existing
    // card, which the file refuses.
    window->MoveRecord(3);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Elm"));
    window->txtName->selectAll();
    QTest::keyClicks(window->txtName, QStringLiteral("Fir"));
    MessageBox::ScopedResponder boxes;
    // The dialog opens on Card Name, Ascending, so OK asks for a new order. Storing Elm as Fir
    // fails first, and the window must keep Field1, order 1 and card 2 with the refused name still
    // in its box.
    WithDialog([&](frmRecordiaSort* dialog) { QTest::mouseClick(dialog->cmdOK, Qt::LeftButton); });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("There is already a record")));
    EXPECT_EQ(window->SortField(), QStringLiteral("Field1"));
    EXPECT_EQ(window->SortOrder(), 1);
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("2"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Fir"));
    // The refused name is still pending, so closing the window asks about it. Each box is answered
    // with No, which gives up the change.
    MessageBox::ScopedResponder dropTheChange(
        [](const MessageBox::Shown&) { return MessageBox::kNo; });
    SubWindowOf(window)->close();
}

// Web addresses, linked files, keywords, the free text and the picture are not offered.
TEST_F(SortDialog, OnlyCardNameWithoutUserFields) {
    {
        auto design = CardFile::OpenDatabase(path, true);
        jet::TableDef table = design->MainTableDef();
        // With the six user fields gone, the file has only a web address and a linked file besides
        // its fixed fields, and the list must shrink to Card Name alone.
        for (int i = 1; i <= 6; ++i) table.DeleteField(QStringLiteral("Field%1").arg(i));
        AddField(*design, QStringLiteral("URL1"), FieldKind::kWebAddress, QStringLiteral("Site"));
        AddField(*design, QStringLiteral("Resource1"), FieldKind::kLinkedFile,
                 QStringLiteral("Document"), 7200);
    }
    ASSERT_NE(Open(path), nullptr);
    WithDialog([&](frmRecordiaSort* dialog) {
        EXPECT_EQ(Entries(dialog->cmbFieldList), (QStringList{"Card Name"}));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}
