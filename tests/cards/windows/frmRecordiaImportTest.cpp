#include <QFile>
#include <QLabel>
#include <QTest>

#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/CardWindowSupport.h"
#include "common/TestSupport.h"
#include "common/WindowDriving.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"

namespace {

// Keeps the two halves of an import test together: a card file whose labels the headings can
// match, and the key press that starts the import with its dialog and messages already answered.
class CardImportTest : public CardWindowTest {
  protected:
    // A card file whose user fields Field1, Field2, ... carry these labels.
    QString CardFileLabelled(const QString& name, const QStringList& labels,
                             const QStringList& cards = {}) {
        const QString path = CardFileWith(name, cards, kCardFindView);
        // The file is opened a second time just to write the labels, and this handle goes out of
        // scope on return, before a test opens the card window on the path.
        auto file = CardFile::OpenDatabase(path, false);
        // Labels go by position, and an empty one is written like the others: {"Colour", "",
        // "Song", "Size"} labels Field1 Colour, Field2 with nothing, Field3 Song and Field4 Size.
        // With no labels the fields stay as CardFileWith made them.
        for (int i = 0; i < labels.size(); ++i) {
            CardFile::SetProperty(file->MainTableDef()
                                      .FieldByName(QStringLiteral("Field%1").arg(i + 1))
                                      .FieldProperties(),
                                  QStringLiteral("FieldLabel"), labels[i]);
        }
        return path;
    }

    // Takes bytes, not a QString, so each test settles its own line ends and encoding; some use a
    // bare line feed, others a carriage return and line feed.
    QString TextFile(const QString& name, const QByteArray& bytes) {
        return WriteTestFile(folder.filePath(name), bytes);
    }

    // Ctrl+Shift+I in the card's name box, the open dialog answered with file; the messages
    // shown.
    std::vector<MessageBox::Shown> Import(frmRecordia* window, const QString& file) {
        // The answer and the message responder must both be in place before the key press, because
        // the dialog and the messages come up while keyClick is still running.
        AnswerDialog({file});
        MessageBox::ScopedResponder boxes;
        window->txtName->setFocus();
        QTest::keyClick(window->txtName, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        // Returned by value, so the messages outlive the responder, which ends with this function.
        return boxes.Boxes();
    }
};

TEST_F(CardImportTest, EveryRowOfTheDistributionListBecomesACardWithItsFields) {
    const QString path =
        CardFileLabelled(QStringLiteral("releases.tbr"),
                         {"Codename", "Series", "Created", "Release", "EOL", "EOL-Server"});
    frmRecordia* window = Open(path, kCardFindView);
    const auto boxes = Import(window, TestSupport::DataPath(QStringLiteral("cards/ubuntu.csv")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("45 cards were imported."));
    EXPECT_EQ(boxes[0].style, MessageBox::kInformation);
    // Two separate checks: this one counts the cards stored in the file, the next reads the total
    // the window displays, which would lag behind if the window were not refreshed after the
    // import.
    EXPECT_EQ(CardCount(path), 45);
    EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/45")) << "shown at once";
    const struct {
        const char* card;
        const char* field;
        const char* value;
    } values[] = {
        {"4.10", "Field1", "Warty Warthog"},
        {"6.06 LTS", "Field2", "dapper"},
        {"6.06 LTS", "Field6", "2011-06-01"},
        {"6.10", "Field6", ""},  // a shorter row than the one before keeps nothing of it
        {"26.04 LTS", "Field3", "2025-10-09"},
        {"26.10", "Field5", "2027-07-15"},
    };
    for (const auto& value : values) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(value.card, value.field).toStdString());
        const QVariant stored = StoredValue(path, QLatin1String(value.card), value.field);
        EXPECT_EQ(stored.toString(), QLatin1String(value.value));
        // A null and an empty string both turn into "" above, so an expected "" needs this second
        // check to show that the field holds no value at all. A card that is not there fails as
        // well, since StoredValue gives "(no card)" for it.
        if (*value.value == '\0') {
            EXPECT_TRUE(stored.isNull());
        }
    }
}

TEST_F(CardImportTest, ColumnsGoToTheUserFieldsLabelledLikeThemAndNoWhereElse) {
    const QString path =
        CardFileLabelled(QStringLiteral("birds.tbr"), {"Colour", "", "Song", "Size"});
    frmRecordia* window = Open(path, kCardFindView);
    // The second heading is the first field's label in other letters, the third is empty, the
    // fourth carries blanks, the fifth is no field's label, the sixth a second Colour, which
    // no second field carries.
    const QString csv = TextFile(QStringLiteral("birds.csv"),
                                 "Name,COLOUR,, Song ,Shape,colour\r\n"
                                 " Wren ,brown,x,loud,round,pale\r\n"
                                 "Robin,,y,,plump,grey\r\n");
    const auto boxes = Import(window, csv);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("2 cards were imported."));
    // Wren's row has "brown" under COLOUR and "pale" under the later colour. Finding "brown" shows
    // that the first matching heading keeps the field and the second does not overwrite it.
    EXPECT_EQ(StoredValue(path, QStringLiteral("Wren"), "Field1").toString(), "brown")
        << "the name is trimmed, the label matched without regard to case";
    EXPECT_EQ(StoredValue(path, QStringLiteral("Wren"), "Field3").toString(), "loud");
    EXPECT_TRUE(StoredValue(path, QStringLiteral("Wren"), "Field2").isNull())
        << "an empty heading matches no field, not even one without a label";
    // Robin's row is empty under COLOUR but has "grey" under the second colour, so a null here
    // shows that the later column does not fill the gap either.
    EXPECT_TRUE(StoredValue(path, QStringLiteral("Robin"), "Field1").isNull())
        << "an empty column leaves the field empty, and the second Colour goes nowhere";
    // Field4 has a label, Size, that no heading names, and "plump" stands under Shape, which is no
    // label. A value in one of these fields would mean that an unmatched column had been placed by
    // position.
    for (const char* field : {"Field4", "Field5", "Field6", "FreeText"})
        EXPECT_TRUE(StoredValue(path, QStringLiteral("Robin"), field).isNull()) << field;
}

TEST_F(CardImportTest, ARowThatCannotBeACardIsLeftOutAndTheOthersStay) {
    const QString path =
        CardFileLabelled(QStringLiteral("trees.tbr"), {"Leaf"}, {QStringLiteral("Ash")});
    frmRecordia* window = Open(path, kCardFindView);
    const QString csv = TextFile(QStringLiteral("trees.csv"),
                                 "Name,Leaf\n"
                                 "Birch,small\n"
                                 "ash,compound\n"  // the name of a card there already
                                 ",none\n"         // no name
                                 "\n"              // a blank line is no card at all
                                 "Cedar,needle\n");
    const auto boxes = Import(window, csv);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, MessageBox::kExclamation);
    EXPECT_TRUE(boxes[0].text.startsWith(
        QStringLiteral("2 cards were imported.\n2 lines were left out, the first at line 3: ")))
        << boxes[0].text.toStdString();
    // Ash, which was there before, plus Birch and Cedar.
    EXPECT_EQ(CardCount(path), 3);
    EXPECT_EQ(StoredValue(path, QStringLiteral("Ash"), "Field1").toString(), QString())
        << "the card there already is as it was";
    EXPECT_EQ(StoredValue(path, QStringLiteral("Cedar"), "Field1").toString(), "needle");
}

// A text too long for its field leaves its line out, the field named as the card names it.
TEST_F(CardImportTest, ATextTooLongForItsFieldIsNamedByTheCardsNameForTheField) {
    // Each text is one character past its limit: 31 for a name that takes 30, and 51 for a field
    // that takes 50. The faulty row comes first and Robin after it, so the single card imported
    // proves that the import went on past the bad line.
    const struct {
        const char* name;
        QByteArray line;
        const char* reason;
    } rows[] = {
        {"card name", QByteArray(31, 'n') + ",red\n",
         "The field 'Name' takes at most 30 characters."},
        {"user field", "Wren," + QByteArray(51, 'c') + "\n",
         "The field 'Colour' takes at most 50 characters."},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The number rises here and is used again for the text file below, so each round has its
        // own pair, long1.tbr with long1.csv and then long2.tbr with long2.csv.
        const QString path = CardFileLabelled(QStringLiteral("long%1.tbr").arg(++n), {"Colour"});
        frmRecordia* window = Open(path, kCardFindView);
        const QString csv = TextFile(QStringLiteral("long%1.csv").arg(n),
                                     "Name,Colour\n" + row.line + "Robin,grey\n");
        const auto boxes = Import(window, csv);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].style, MessageBox::kExclamation);
        EXPECT_EQ(boxes[0].text.toStdString(),
                  std::string("1 card was imported.\n1 line was left out, the first at line 2: ") +
                      row.reason);
        EXPECT_EQ(CardCount(path), 1);
        // Closes this round's window before the next round opens its own file.
        SubWindowOf(window)->close();
    }
}

// Unlike a name already taken or a text too long, which cost one line, a value that cannot be
// converted ends the whole import. Swift, a good row after the bad one, is therefore not stored.
TEST_F(CardImportTest, TextThatWillNotConvertStopsTheImportAtItsLineAndKeepsTheCardsBefore) {
    const QString path = CardFileLabelled(QStringLiteral("sightings.tbr"), {"Place"});
    {
        // The inner block releases this handle before the window opens the file, by which time
        // Field7 is already among its fields.
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field7"), FieldKind::kDate, QStringLiteral("Seen"));
    }
    frmRecordia* window = Open(path, kCardFindView);
    const QString csv = TextFile(QStringLiteral("sightings.csv"),
                                 "Name,Place,Seen\r\n"
                                 "Wren,garden,2024-03-01\r\n"
                                 "Robin,\"by the\r\nwall\",2024-03-02\r\n"
                                 "Owl,barn,last Tuesday\r\n"
                                 "Swift,sky,2024-05-01\r\n");
    const auto boxes = Import(window, csv);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, MessageBox::kExclamation);
    EXPECT_TRUE(boxes[0].text.startsWith(
        QStringLiteral("The import from sightings.csv stopped at line 5. Error 3421: The field "
                       "'Seen' cannot hold 'last Tuesday'")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("\n2 cards were imported.")));
    EXPECT_EQ(CardCount(path), 2);
    EXPECT_EQ(StoredValue(path, QStringLiteral("Robin"), "Field1").toString(),
              QStringLiteral("by the\r\nwall"));
    EXPECT_EQ(StoredValue(path, QStringLiteral("Wren"), "Field7").toDateTime().date(),
              QDate(2024, 3, 1));
    // "(no card)" is what StoredValue answers for a name the file does not hold, so this shows
    // that Owl was not stored even in part.
    EXPECT_EQ(StoredValue(path, QStringLiteral("Owl"), "CardName").toString(), "(no card)");
}

TEST_F(CardImportTest, TheCardShownIsSavedBeforeTheImport) {
    const QString path = CardFileLabelled(QStringLiteral("pending.tbr"), {"Colour"});
    frmRecordia* window = Open(path, kCardFindView);
    // The file has no cards, so the window starts on a new one, and the name typed next exists
    // only in the window until something saves it.
    ASSERT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd) << "a blank new card";
    window->txtName->setFocus();
    QTest::keyClicks(window->txtName, QStringLiteral("Jay"));
    const auto boxes = Import(window, TextFile(QStringLiteral("one.csv"), "Name\nMagpie\n"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("1 card was imported."));
    // Jay and Magpie. The message counts just the imported card, while the file also gains the
    // pending one.
    EXPECT_EQ(CardCount(path), 2);
    EXPECT_EQ(StoredValue(path, QStringLiteral("Jay"), "CardName").toString(), "Jay");
}

TEST_F(CardImportTest, OnlyCtrlShiftIAsksForAFileInAnOpenDialogShowingAllFiles) {
    frmRecordia* window = Open(CardFileLabelled(QStringLiteral("keys.tbr"), {}, {"Ash"}));
    // The frame's dialog as a save left it.
    CommonDialog& shared = frame->CommonDialog;
    // Title, filter, filter index and file name are all set to something other than what the
    // responder expects, so each check fails if the import leaves that setting alone. InitDir is
    // the exception: it has to survive.
    shared.DialogTitle = QStringLiteral("Save As");
    shared.Filter = QStringLiteral("Text Files|*.txt|Rich Text Files|*.rtf");
    shared.FilterIndex = 2;
    shared.InitDir = folder.path();
    shared.FileName = folder.filePath(QStringLiteral("keys.tbr"));
    int asked = 0;
    CommonDialog::SetResponder([&](CommonDialog::Kind kind, CommonDialog& dialog) {
        EXPECT_EQ(kind, CommonDialog::Kind::Open);
        EXPECT_EQ(dialog.DialogTitle, QStringLiteral("Open"));
        EXPECT_EQ(dialog.QtNameFilters(), QStringList{QStringLiteral("All Files (*)")});
        EXPECT_EQ(dialog.FilterIndex, 1);
        EXPECT_EQ(dialog.InitDir, folder.path()) << "left as the save left it";
        EXPECT_TRUE(dialog.FileName.isEmpty()) << "the card file itself is not offered";
        ++asked;
        return false;
    });
    window->txtFreeText->setFocus();
    // The key with Alt goes first, while the count is still 0, so a dialog wrongly opened by it
    // cannot be mistaken for the one the second key opens.
    QTest::keyClick(window->txtFreeText, Qt::Key_I,
                    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked, 0) << "with Alt held it is not the import";
    const QString before = window->txtFreeText->Text();
    QTest::keyClick(window->txtFreeText, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->txtFreeText->Text(), before) << "the window took the key from the box";
}

// The frame's dialog keeps the default extension of its last use, here the new card file's
// save box: picking "classlist", a file whose name has no extension, in the real open box
// imports classlist itself, not a classlist.tbr that is not there.
TEST_F(CardImportTest, AFileNamedWithoutAnExtensionImportsAfterASaveBox) {
    const QString list = TextFile(QStringLiteral("classlist"), "Name\r\nAsha\r\nBen\r\n");
    // An empty responder takes away any scripted answer, so the real file dialogs appear and the
    // steps below type into them.
    CommonDialog::SetResponder({});
    // The steps run in the order the dialogs appear: the first names the new card file in the save
    // box, the second picks the list in the open box. They are set up before OpenDocumentWindow
    // because the save box comes up inside that call.
    WindowDriving::FileDialogSteps steps({[this](QFileDialog& shown) {
                                              WindowDriving::TypeFileName(
                                                  shown, folder.filePath(QStringLiteral("class")));
                                              WindowDriving::PressEnter(shown);
                                          },
                                          [&list](QFileDialog& shown) {
                                              WindowDriving::TypeFileName(shown, list);
                                              WindowDriving::PressEnter(shown);
                                          }});
    const int32_t slot = General::OpenDocumentWindow(kCardCardView, QString());
    auto* window = dynamic_cast<frmRecordia*>(General::Documents[static_cast<size_t>(slot)].Form);
    ASSERT_NE(window, nullptr);
    // Only "class" was typed, so the file's name shows that the save box added the extension tbr,
    // the setting that must not carry over to the open box.
    const QString path = folder.filePath(QStringLiteral("class.tbr"));
    ASSERT_TRUE(QFile::exists(path));
    MessageBox::ScopedResponder boxes;
    window->txtName->setFocus();
    QTest::keyClick(window->txtName, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    // Exactly two dialogs, the save box and the open box; a further one would mean that a name had
    // been turned down and asked for again.
    EXPECT_EQ(steps.Shown(), 2u);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("2 cards were imported."));
    EXPECT_EQ(CardCount(path), 2);
    EXPECT_EQ(StoredValue(path, QStringLiteral("Ben"), "CardName").toString(), "Ben");
}

// Chosen by mistake, the card file itself (or any file that is not text) brings in no cards.
TEST_F(CardImportTest, AFileThatIsNotTextIsRefusedWithNothingImported) {
    const QString path = CardFileLabelled(QStringLiteral("self.tbr"), {"Colour"}, {"Ash"});
    frmRecordia* window = Open(path, kCardFindView);
    const QString copy = folder.filePath(QStringLiteral("copy of self.tbr"));
    ASSERT_TRUE(QFile::copy(path, copy));
    const auto boxes = Import(window, copy);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("is not a text file")))
        << boxes[0].text.toStdString();
    // Ash alone, the card the file started with.
    EXPECT_EQ(CardCount(path), 1);
}

TEST_F(CardImportTest, AFileSavedByASpreadsheetComesInWithItsQuotesAndLineBreaks) {
    const QString path = CardFileLabelled(QStringLiteral("calc.tbr"), {"Colour", "Seen", "Notes"});
    frmRecordia* window = Open(path, kCardFindView);
    const auto boxes =
        Import(window, TestSupport::DataPath(QStringLiteral("cards/libreoffice-birds.csv")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("4 cards were imported."));
    // A comma inside quotes belongs to the value and does not start a new column; the checks after
    // it cover quotation marks within a value, a line break within a value and a name with a
    // letter beyond ASCII.
    EXPECT_EQ(StoredValue(path, QStringLiteral("Wren"), "Field3").toString(),
              QStringLiteral("Sings, loudly"));
    EXPECT_EQ(StoredValue(path, QStringLiteral("Robin"), "Field3").toString(),
              QStringLiteral("Says \"cheer up\""));
    EXPECT_EQ(StoredValue(path, QStringLiteral("Zoë's finch"), "Field3").toString(),
              QStringLiteral("First line\nSecond line"));
    EXPECT_TRUE(StoredValue(path, QStringLiteral("Owl"), "Field1").isNull());
}

}  // namespace
