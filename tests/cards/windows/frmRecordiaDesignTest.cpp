/*
 * Drives the field layout mode of a card window with simulated mouse and key events, then checks
 * what was stored and what the window shows. A typical test writes a small card file, starts
 * design mode through the fixture, drags from or types into the shared palette, and reads the
 * field properties back. While the mode lasts the file is held exclusively, so reads go through
 * the window's own table definition; reads by path come before it starts or after the palette has
 * closed. Events are given in pixels, but positions are stored in twips on a 120-twip grid, so
 * expected places are computed with that rounding.
 */
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "cards/model/CardIcons.h"
#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/frmEditFields.h"
#include "cards/windows/frmTableView.h"
#include "common/StockSqlite.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// Twips to a pixel: a twip is 1/1440 inch, which makes 15 of them at 96 dots per inch. Grid steps
// of 120 twips are therefore 8 pixels.
constexpr int kTwips = 15;

// Reads one property from the file on disk. The handle is local and goes away on return, so a test
// can start design mode straight afterwards. A property that was not stored comes back as an
// invalid QVariant, which the tests use to tell "absent" from "empty".
QVariant StoredProperty(const QString& path, const QString& field, const char* name) {
    auto file = CardFile::OpenDatabase(path, false, true);
    return CardFile::GetProperty(file->MainTableDef().FieldByName(field).FieldProperties(),
                                 QLatin1String(name));
}

// Lists the columns in table order, so back() is the newest field and comparing two lists checks
// both names and positions.
QStringList ColumnNames(const QString& path) {
    auto file = CardFile::OpenDatabase(path, false, true);
    QStringList names;
    for (const jet::FieldSpec& spec : file->MainTableDef().FieldSpecs()) names << spec.Name;
    return names;
}

// The same read through the window, whose file no one else may open in design mode.
QVariant StoredProperty(frmRecordia* window, const QString& field, const char* name) {
    return CardFile::GetProperty(window->MainTableDef().FieldByName(field).FieldProperties(),
                                 QLatin1String(name));
}

QStringList ColumnNames(frmRecordia* window) {
    QStringList names;
    for (const jet::FieldSpec& spec : window->MainTableDef().FieldSpecs()) names << spec.Name;
    return names;
}

// A user's drag: the button goes down on source at grab, the pointer moves past the drag
// distance and on to point in target, where the button comes up.
void Drag(QWidget* source, const QPoint& grab, QWidget* target, const QPoint& point) {
    QTest::mousePress(source, Qt::LeftButton, {}, grab);
    QTest::mouseMove(source, grab + QPoint(QApplication::startDragDistance() + 3, 2));
    QTest::mouseMove(target, point);
    QTest::mouseRelease(target, Qt::LeftButton, {}, point);
    // Lets work queued by the drop run before the caller looks at the result.
    QApplication::processEvents();
}

// A click on a control in design mode: it is selected, and nothing moves.
void Pick(QWidget* control) {
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
}

// Integer division, exact for grid positions: 2880 by 3960 twips gives pixel (192, 264).
QPoint Pixels(int xTwips, int yTwips) {
    return {xTwips / kTwips, yTwips / kTwips};
}

// Fixture that holds the palette of the window being designed. Tests that call Design() get it set
// for them; a test that must prepare the window first calls ChooseEditFields() and sets palette
// itself before using it or ChooseType().
class DesignMode : public CardWindowTest {
  protected:
    // Opens a file in the find view and starts design mode; the palette stands aside, off
    // the card window.
    frmRecordia* Design(const QString& path) {
        frmRecordia* window = Open(path, kCardFindView);
        // EXPECT with an explicit return, because the ASSERT macros return without a value and
        // cannot stand in a function that returns a pointer. Callers get nullptr when the file did
        // not open.
        EXPECT_TRUE(window != nullptr);
        if (window == nullptr) return nullptr;
        ChooseEditFields(window);
        palette = window->EditFieldsForm();
        EXPECT_TRUE(palette != nullptr);
        if (palette != nullptr) palette->move(820, 0);
        return window;
    }

    // The text field of this name's control (a text box in design mode).
    static LimitedLineEdit* BoxOf(frmRecordia* window, const QString& name) {
        for (qsizetype i = 1; i < window->txtField.size(); ++i) {
            const int ordinal = General::Tag(window->txtField[i]).toInt() - 1;
            if (window->MainField(ordinal).Name() == name) return window->txtField[i];
        }
        return nullptr;
    }

    // Edit > Edit Fields, chosen by its keys as a user at the keyboard does.
    void ChooseEditFields(frmRecordia* window) {
        // The card window is activated before the keys are sent, because the menu command acts on
        // the active one; with two windows open the other could enter design mode instead.
        frame->MdiArea()->setActiveSubWindow(SubWindowOf(window));
        QApplication::setActiveWindow(frame);
        QTest::keyClick(frame, Qt::Key_E, Qt::AltModifier);
        // The menu opens and closes through the event loop, so both states are waited for. A
        // second key sent too early would have no popup to go to.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    }

    // Two card windows on files of their own, both in design mode; the second one last.
    std::pair<frmRecordia*, frmRecordia*> TwoWindowsDesigning() {
        const QString first = CardFileWith(QStringLiteral("first.tbr"), {"Cube"}, kCardFindView);
        const QString second = CardFileWith(QStringLiteral("second.tbr"), {"Ball"}, kCardFindView);
        frmRecordia* one = Design(first);
        frmRecordia* two = Open(second, kCardFindView);
        ChooseEditFields(two);
        EXPECT_TRUE(two->DesignMode());
        return {one, two};
    }

    // Chooses a kind in the palette's type list, as a user picking its row does.
    void ChooseType(int32_t kind) {
        const int row = palette->cmbFieldType->findData(kind);
        palette->cmbFieldType->setCurrentIndex(row);
        emit palette->cmbFieldType->activated(row);
    }

    frmEditFields* palette = nullptr;
};

}  // namespace

// Fields dropped from the palette are stored with default places, labels and types. Text and
// on/off fields share the Field numbers while web addresses count separately as URL, so three
// drops on a file with six fields give Field7, Field8 and URL1.
TEST_F(DesignMode, DroppedPaletteItemsBecomeFieldsNumberedByFamily) {
    const QString path = CardFileWith(QStringLiteral("shapes.tbr"), {"Cube"}, kCardFindView);
    frmRecordia* window = Design(path);
    ASSERT_TRUE(window->DesignMode());
    // The text-field source grabbed a pixel inside its corner and dropped at (2895, 3990)
    // twips, over Field1: the drop counts at the window point.
    Drag(palette->lblNewField, QPoint(1, 1), window, QPoint(193, 266));
    ASSERT_EQ(ColumnNames(window).back(), QStringLiteral("Field7"));
    // The drop at (2895, 3990) less the grab of one pixel gives (2880, 3975). Rounding to the grid
    // is (v + 60) / 120 * 120, which keeps 2880 and turns 3975 into 3960. The label stands 2760
    // twips left of the field and 60 below its top: 120 and 4020.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, double>>{{"FieldLeft", 2880},
                                                               {"FieldTop", 3960},
                                                               {"LabelLeft", 120},
                                                               {"LabelTop", 4020},
                                                               {"LabelWidth", 2655},
                                                               {"LabelHeight", 255},
                                                               {"FieldWidth", 4935},
                                                               {"FieldHeight", 375}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(StoredProperty(window, "Field7", name).toDouble(), value);
    }
    EXPECT_EQ(StoredProperty(window, "Field7", "FieldLabel"), General::LoadResText(862));
    EXPECT_EQ(StoredProperty(window, "Field7", "FieldType").toInt(), FieldKind::kText);
    // Fetched after the drop, because adding a field rebuilds the controls.
    LimitedLineEdit* box = BoxOf(window, QStringLiteral("Field7"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pos(), Pixels(2880, 3960));
    EXPECT_EQ(window->SelectedControl(), nullptr) << "the rebuild clears the selection";

    Drag(palette->chkNewField, QPoint(5, 5), window, QPoint(30, 35));
    Drag(palette->cmdNewURL, QPoint(5, 5), window, QPoint(400, 35));
    EXPECT_EQ(ColumnNames(window).mid(ColumnNames(window).size() - 2),
              (QStringList{"Field8", "URL1"}));
    EXPECT_EQ(StoredProperty(window, "Field8", "FieldType").toInt(), FieldKind::kOnOff);
    EXPECT_EQ(StoredProperty(window, "Field8", "FieldLabel"), General::LoadResText(862));
    // An on/off field shows its label as its own caption, so it has label text but no label
    // position. The web address below has no label text either.
    EXPECT_FALSE(StoredProperty(window, "Field8", "LabelLeft").isValid()) << "no label control";
    EXPECT_EQ(StoredProperty(window, "URL1", "FieldType").toInt(), FieldKind::kWebAddress);
    EXPECT_FALSE(StoredProperty(window, "URL1", "FieldLabel").isValid());
    EXPECT_FALSE(palette->chkNewField->isChecked()) << "the on/off source never stays ticked";

    // Field8 deleted (it was the highest), the next on/off field is Field8 again.
    ASSERT_EQ(window->chkField.size(), 2);
    Pick(window->chkField[1]);
    EXPECT_EQ(window->SelectedControl(), window->chkField[1]);
    {
        // The responder answers boxes and records them while it is in scope. The block ends its
        // effect, so a box raised later is not answered by it.
        MessageBox::ScopedResponder boxes(
            [](const MessageBox::Shown&) { return MessageBox::kYes; });
        QTest::keyClick(window->chkField[1], Qt::Key_Delete);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Delete Field"));
        EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kYesNo | MessageBox::kQuestion);
        EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Are you sure you want to delete this "
                                                        "field,\r\nThis operation cannot be "
                                                        "undone?"));
    }
    EXPECT_FALSE(ColumnNames(window).contains(QStringLiteral("Field8")));
    EXPECT_EQ(window->chkField.size(), 1);
    // The number comes from the highest one still in use: with Field7 left, the next is 8 again.
    Drag(palette->chkNewField, QPoint(5, 5), window, QPoint(30, 35));
    EXPECT_EQ(ColumnNames(window).back(), QStringLiteral("Field8"));
}

TEST_F(DesignMode, FieldsMoveOnTheGridWithTheirLabelsAndAreDeletedOnlyOnYes) {
    const QString path = CardFileWith(QStringLiteral("moves.tbr"), {"Cube"}, kCardFindView);
    frmRecordia* window = Design(path);
    LimitedLineEdit* box = BoxOf(window, QStringLiteral("Field2"));
    ASSERT_NE(box, nullptr);
    // A box and its label share an index in their arrays. The box pointer stays good through the
    // drags below, since moving a field changes the existing control instead of rebuilding the
    // set.
    const qsizetype index = window->txtField.indexOf(box);
    // Grabbed 100 twips right of its left edge (rounded to a pixel) and let go over the
    // window's background below the toolbar.
    Drag(box, QPoint(7, 4), window, QPoint(100, 35));
    // Worked through: 93 pixels are 1395 twips, plus 60 is 1455, which rounds down to 1440; 31
    // pixels are 465 twips, and 525 rounds down to 480. The corner is (1440, 480).
    const QPoint corner(((100 - 7) * kTwips + 60) / 120 * 120,
                        ((35 - 4) * kTwips + 60) / 120 * 120);
    EXPECT_EQ(StoredProperty(window, "Field2", "FieldLeft").toInt(), corner.x());
    EXPECT_EQ(StoredProperty(window, "Field2", "FieldTop").toInt(), corner.y());
    // The label follows at its fixed offset even when that takes it out of sight: 1440 - 2760 is
    // -1320. Its place is not clamped to the window.
    EXPECT_EQ(StoredProperty(window, "Field2", "LabelLeft").toInt(), corner.x() - 2760);
    EXPECT_EQ(StoredProperty(window, "Field2", "LabelTop").toInt(), corner.y() + 60);
    // A move changes the position alone; the width stays at its default.
    EXPECT_EQ(StoredProperty(window, "Field2", "FieldWidth").toInt(), 4935);
    EXPECT_EQ(box->pos(), Pixels(corner.x(), corner.y()));
    EXPECT_EQ(window->lblFieldLabel[index]->pos(), Pixels(corner.x() - 2760, corner.y() + 60));
    EXPECT_EQ(window->SelectedControl(), box);

    // A drop on the card's own controls (the free text) changes nothing.
    Drag(box, QPoint(7, 4), window->txtFreeText, QPoint(20, 20));
    EXPECT_EQ(StoredProperty(window, "Field2", "FieldLeft").toInt(), corner.x());

    // Delete asks; No keeps the field.
    {
        MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kNo; });
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    EXPECT_TRUE(ColumnNames(window).contains(QStringLiteral("Field2")));
    // Nothing can be typed in design mode.
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Backspace);
    // Design mode shows a blank card, so an empty text proves that none of the letters got in.
    EXPECT_EQ(box->text(), QString());
}

// The outline runs one pixel outside the control on all four sides: 15 twips are taken from the
// left and top, and 30 are added to the width and height. It is drawn on the window, so the test
// reads pixels from a grab of it.
TEST_F(DesignMode, TheSelectedControlIsOutlinedInBlueJustOutsideIt) {
    const QString path = CardFileWith(QStringLiteral("box.tbr"), {"Cube"}, kCardFindView);
    frmRecordia* window = Design(path);
    LimitedLineEdit* box = BoxOf(window, QStringLiteral("Field1"));
    Pick(box);
    ASSERT_EQ(window->SelectedControl(), box);
    // Field1 stands at (2880, 3720), 4935 x 375: the box from (2865, 3705), 4965 x 405.
    const QImage image = window->grab().toImage();
    const QColor blue(0, 0, 255);
    // The far corners subtract 15 twips because the last pixel of a box lies one pixel before left
    // + width: 2865 + 4965 - 15 is 7815 twips, pixel 521.
    for (const QPoint& corner :
         {QPoint(2865, 3705), QPoint(2865 + 4965 - 15, 3705), QPoint(2865, 3705 + 405 - 15),
          QPoint(2865 + 4965 - 15, 3705 + 405 - 15)}) {
        SCOPED_TRACE(testing::Message() << corner.x() << ", " << corner.y());
        EXPECT_EQ(image.pixelColor(corner / kTwips), blue);
    }
    // One pixel further out must not be blue, which fixes the outline's outer edge and rules out a
    // wider line.
    EXPECT_NE(image.pixelColor(QPoint(2865, 3705) / kTwips - QPoint(1, 1)), blue);
    // A click on the background clears the selection and the box.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 35));
    EXPECT_EQ(window->SelectedControl(), nullptr);
    EXPECT_NE(window->grab().toImage().pixelColor(QPoint(2865, 3705) / kTwips), blue);
}

// Changing a field's kind keeps its name, column position, label and place, and converts the
// stored values. Values that cannot be read as the new kind become Null.
TEST_F(DesignMode, ATextFieldRetypedToANumberKeepsItsPlaceLabelAndConvertedValues) {
    const QString path = CardFileWith(QStringLiteral("retype.tbr"), {"A", "B", "C"}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
        const QString values[] = {QStringLiteral("12"), QStringLiteral("apples"), QString()};
        // The record set starts on its first card and follows the order the cards were written in,
        // so A gets 12, B gets apples and C gets an empty string.
        for (const QString& value : values) {
            rs->Edit();
            rs->SetValue(QStringLiteral("Field3"), value);
            rs->Update();
            rs->MoveNext();
        }
        CardFile::SetProperty(file->MainTableDef().FieldByName("Field3").FieldProperties(),
                              QStringLiteral("FieldLabel"), QStringLiteral("Legs"));
    }
    // Read by path before design mode starts, while the file can still be opened from outside.
    const QStringList before = ColumnNames(path);
    frmRecordia* window = Design(path);
    LimitedLineEdit* box = BoxOf(window, QStringLiteral("Field3"));
    Pick(box);
    ASSERT_EQ(palette->cmbFieldType->currentText(), QStringLiteral("Text"));
    // No: nothing changes, the format included.
    {
        MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kNo; });
        // The refused choice is a kind that would bring a format with it, so a format left behind
        // by a half-done change would show up below.
        ChooseType(FieldKind::kCurrency);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  General::LoadResText(991) + '\r' + General::LoadResText(992));
    }
    EXPECT_EQ(StoredProperty(window, "Field3", "FieldType").toInt(), FieldKind::kText);
    EXPECT_FALSE(StoredProperty(window, "Field3", "FieldFormat").isValid());
    // The type list must go back to the stored kind after No; otherwise it would show a type the
    // field does not have.
    EXPECT_EQ(palette->cmbFieldType->currentText(), QStringLiteral("Text"));
    // The kind it has already: no question.
    {
        MessageBox::ScopedResponder boxes;
        ChooseType(FieldKind::kText);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    {
        MessageBox::ScopedResponder boxes(
            [](const MessageBox::Shown&) { return MessageBox::kYes; });
        ChooseType(FieldKind::kWholeNumber);
    }
    // The retyped field gets a new control, so box must not be used from here on, and the
    // selection that pointed to the old control is gone.
    EXPECT_EQ(window->SelectedControl(), nullptr);
    EXPECT_FALSE(palette->Frame[1]->isEnabled()) << "the palette then shows no field";
    EXPECT_EQ(ColumnNames(window), before) << "name and position stay";
    // Closing the palette ends design mode and releases the file; the reads by path that follow
    // depend on it.
    palette->close();
    ASSERT_FALSE(window->DesignMode());
    EXPECT_EQ(StoredProperty(path, "Field3", "FieldType").toInt(), FieldKind::kWholeNumber);
    // The new kind brings a default format, whereas the text field had none.
    EXPECT_EQ(StoredProperty(path, "Field3", "FieldFormat"), QStringLiteral("General Number"));
    EXPECT_EQ(StoredProperty(path, "Field3", "FieldLabel"), QStringLiteral("Legs"));
    // The fields of a new file stand 480 twips apart from 3720 down, so the third is at 4680.
    EXPECT_EQ(StoredProperty(path, "Field3", "FieldTop").toInt(), 3720 + 2 * 480);
    // "12" converts to the number; "apples" and the empty text both end as Null, not as 0.
    EXPECT_EQ(StoredValue(path, "A", "Field3"), QVariant::fromValue<qint32>(12));
    EXPECT_TRUE(StoredValue(path, "B", "Field3").isNull());
    EXPECT_TRUE(StoredValue(path, "C", "Field3").isNull());
    auto file = CardFile::OpenDatabase(path, false, true);
    EXPECT_EQ(file->MainTableDef().FieldByName("Field3").Type(), jet::JetType::Long);
}

// Design mode closes the card set and disables the toolbar and the Edit menu; closing the palette
// restores them and opens the set again at its first card.
TEST_F(DesignMode, ClosingThePaletteEndsDesignModeAndShowsTheFirstCard) {
    const QString path = CardFileWith(QStringLiteral("end.tbr"), {"Zebra", "Ant"}, kCardFindView);
    frmRecordia* window = Design(path);
    EXPECT_FALSE(window->dbToolbar->isEnabled());
    EXPECT_FALSE(window->EditMenu->menuAction()->isEnabled());
    EXPECT_EQ(window->MainTable(), nullptr) << "no card set is open in design mode";
    EXPECT_EQ(window->txtName->text(), QString()) << "a blank card";
    // The window made larger to place fields further out keeps its size afterwards.
    SubWindowOf(window)->resize(SubWindowOf(window)->size() + QSize(120, 90));
    const QSize enlarged = window->size();
    QTest::mouseClick(palette->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(window->DesignMode());
    EXPECT_EQ(window->size(), enlarged);
    EXPECT_TRUE(window->dbToolbar->isEnabled());
    EXPECT_TRUE(window->EditMenu->menuAction()->isEnabled());
    // Cards are shown in name order, so Ant comes first although Zebra was written first.
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Ant"));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("1"));
    // Once closed, the palette no longer belongs to the window. Design() below therefore fetches
    // it again for the second file.
    EXPECT_EQ(window->EditFieldsForm(), nullptr);
    // Another window may open the file again.
    EXPECT_NO_THROW(CardFile::OpenDatabase(path, false, false));

    // An empty file comes back with a blank new card.
    const QString empty = CardFileWith(QStringLiteral("empty.tbr"), {}, kCardFindView);
    frmRecordia* other = Design(empty);
    // Esc in the palette is a second way to end the mode, next to its close button.
    QTest::keyClick(palette, Qt::Key_Escape);
    EXPECT_FALSE(other->DesignMode());
    EXPECT_EQ(other->MainTable()->EditMode(), jet::Recordset::kEditAdd);
}

// While the fields are laid out the record box shows no card and the number of cards stands
// beside it, also after a field is added, deleted or given another kind.
TEST_F(DesignMode, TheNumberOfCardsStaysBesideTheRecordBox) {
    const QString path = CardFileWith(QStringLiteral("six.tbr"),
                                      {"Ant", "Bee", "Cat", "Dog", "Eel", "Fox"}, kCardFindView);
    frmRecordia* window = Design(path);
    ASSERT_TRUE(window->DesignMode());
    // Checks the same idle state after each kind of change. The count must be kept up without a
    // card set, because MainTable() stays null for the whole mode.
    auto expectCount = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/6"));
        EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("--"));
        EXPECT_EQ(window->txtName->text(), QString());
        EXPECT_EQ(window->MainTable(), nullptr) << "the card set stays closed";
    };
    expectCount("entering");
    Drag(palette->lblNewField, QPoint(1, 1), window, QPoint(193, 266));
    ASSERT_EQ(ColumnNames(window).back(), QStringLiteral("Field7"));
    expectCount("a field added");
    Pick(BoxOf(window, QStringLiteral("Field3")));
    {
        MessageBox::ScopedResponder boxes(
            [](const MessageBox::Shown&) { return MessageBox::kYes; });
        ChooseType(FieldKind::kWholeNumber);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
    }
    expectCount("a field retyped");
    // Looked up after the retype, because that replaced the controls.
    LimitedLineEdit* box = BoxOf(window, QStringLiteral("Field2"));
    Pick(box);
    {
        MessageBox::ScopedResponder boxes(
            [](const MessageBox::Shown&) { return MessageBox::kYes; });
        QTest::keyClick(box, Qt::Key_Delete);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
    }
    ASSERT_FALSE(ColumnNames(window).contains(QStringLiteral("Field2")));
    expectCount("a field deleted");
    QTest::mouseClick(palette->cmdClose, Qt::LeftButton);
    EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/6"));
    // The count is unchanged, and the dashes give way to the first card's number once the set is
    // open again.
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("1"));
}

// Design mode needs the file to itself. If another holder exists, the attempt ends with one
// message and the window carries on with its card, its open card set and a shared handle.
TEST_F(DesignMode, IsRefusedWhileAnotherWindowOrProgramHasTheFile) {
    const QString path = CardFileWith(QStringLiteral("shared.tbr"), {"Cube"}, kCardFindView);
    frmRecordia* window = Open(path, kCardFindView);
    auto expectRefused = [&](const char* holder, const QString& name) {
        SCOPED_TRACE(holder);
        MessageBox::ScopedResponder boxes;
        window->EditFields();
        // An ASSERT in a lambda leaves the lambda and not the test, so the steps after a failed
        // call still run.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kExclamation);
        EXPECT_FALSE(window->DesignMode());
        EXPECT_EQ(window->EditFieldsForm(), nullptr);
        EXPECT_TRUE(window->dbToolbar->isEnabled());
        ASSERT_NE(window->MainTable(), nullptr);
        EXPECT_EQ(window->txtName->text(), name);
        EXPECT_FALSE(window->DataBase()->IsExclusive());
    };
    {
        // QPointer turns null when the window is destroyed. The wait below matters because closing
        // may delete the window later, and until then it still holds the file.
        QPointer<frmRecordia> second = Open(path, kCardFindView);
        expectRefused("another card window", QStringLiteral("Cube"));
        SubWindowOf(second)->close();
        QTRY_VERIFY(second.isNull());
    }
    if (TestSupport::HasStockSqlite()) {
        TestSupport::StockSqliteReader reader(path, CardFile::kCardTable);
        ASSERT_TRUE(reader.Holding());
        // The card being typed stays pending: the refusal saved nothing.
        window->txtName->setFocus();
        window->txtName->end(false);
        QTest::keyClicks(window->txtName, QStringLiteral("s"));
        expectRefused("the stock sqlite3 in a transaction", QStringLiteral("Cubes"));
        // The edit is still open on the record, and the text box shows Cubes, which the file does
        // not yet hold.
        EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditInProgress);
        // The reader's transaction must end before the next attempt, which is expected to succeed.
        reader.Release();
    }
    window->EditFields();
    ASSERT_TRUE(window->DesignMode());
    if (TestSupport::HasStockSqlite()) {
        // Starts as true, so a false result can come only from the failed run.
        bool ok = true;
        TestSupport::RunStockSqlite(path, QStringLiteral("SELECT count(*) FROM Tabulon_Card;"),
                                    &ok);
        EXPECT_FALSE(ok) << "held for the whole of design mode";
    }
    window->EditFieldsForm()->close();
    if (TestSupport::HasStockSqlite()) {
        // The pending name was saved on the way into design mode, not by the refusal. It is read
        // after the palette has closed, when the file can be opened again.
        EXPECT_EQ(StoredValue(path, "Cubes", "CardName"), QVariant(QStringLiteral("Cubes")));
    }
}

// Both files have a Field1, so a drop matched by name alone would move this window's field. The
// test checks that neither Field1 moves and that no column is added.
TEST_F(DesignMode, AControlFromAnotherCardWindowIsNotPlaced) {
    const auto [mine, other] = TwoWindowsDesigning();
    SubWindowOf(other)->move(0, 0);
    SubWindowOf(mine)->raise();
    // A field of the other window dropped on this one.
    LimitedLineEdit* foreign = BoxOf(other, QStringLiteral("Field1"));
    const QStringList columns = ColumnNames(mine);
    const QVariant left = StoredProperty(other, "Field1", "FieldLeft");
    // Confirms that the drop point is really uncovered in the receiving window; if the other
    // window lay over it, the test would say nothing about foreign controls.
    QWidget* under = QApplication::widgetAt(mine->mapToGlobal(QPoint(100, 35)));
    ASSERT_TRUE(under == mine || mine->isAncestorOf(under)) << "the drop is over this window";
    Drag(foreign, QPoint(3, 3), mine, QPoint(100, 35));
    EXPECT_EQ(ColumnNames(mine), columns);
    EXPECT_EQ(StoredProperty(mine, "Field1", "FieldLeft"), QVariant::fromValue<qint16>(2880));
    EXPECT_EQ(StoredProperty(other, "Field1", "FieldLeft"), left);
}

// The palette enables what suits the selected field: a label for on/off fields, choices for a
// list, a format for a decimal number, and none of these for a web address. The fields are written
// in a block of their own, so the file is free when design mode starts.
TEST_F(DesignMode, ThePaletteEditsTheLabelChoicesAndFormatOfTheSelectedField) {
    const QString path = CardFileWith(QStringLiteral("palette.tbr"), {"Cube"}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field7"), FieldKind::kList, QStringLiteral("Colour"));
        CardFile::SetProperty(file->MainTableDef().FieldByName("Field7").FieldProperties(),
                              QStringLiteral("FieldChoices"), QStringLiteral("red, green,blue"));
        AddField(*file, QStringLiteral("Field8"), FieldKind::kOnOff, QStringLiteral("Done"));
        AddField(*file, QStringLiteral("Field9"), FieldKind::kDecimalNumber, "Weight", 7080);
        AddField(*file, QStringLiteral("URL1"), FieldKind::kWebAddress);
    }
    frmRecordia* window = Design(path);
    EXPECT_EQ(palette->cmdNewResource->icon().pixmap(32, 32).toImage(),
              CardIcons::Icon(141).pixmap(32, 32).toImage());
    // Two empty images would also compare equal, so the icon itself must exist for the comparison
    // above to mean anything.
    EXPECT_FALSE(CardIcons::Icon(141).isNull());
    // Nothing selected: nothing to edit.
    EXPECT_FALSE(palette->Frame[1]->isEnabled());
    EXPECT_FALSE(palette->txtFieldLabel->isEnabled());

    Pick(window->cmdURL[1]);
    EXPECT_FALSE(palette->txtFieldLabel->isEnabled());
    EXPECT_EQ(palette->txtFieldLabel->text(), QString());
    EXPECT_FALSE(palette->Frame[1]->isEnabled());

    // An on/off field: its caption follows the label as it is typed; Enter stores it.
    Pick(window->chkField[1]);
    ASSERT_TRUE(palette->txtFieldLabel->isEnabled());
    EXPECT_EQ(palette->txtFieldLabel->text(), QStringLiteral("Done"));
    palette->txtFieldLabel->setFocus();
    palette->txtFieldLabel->selectAll();
    QTest::keyClicks(palette->txtFieldLabel, QStringLiteral("Finished"));
    // The caption changes with each key but the property waits for Enter, so the two are checked
    // separately.
    EXPECT_EQ(window->chkField[1]->text(), QStringLiteral("Finished"));
    QTest::keyClick(palette->txtFieldLabel, Qt::Key_Return);
    EXPECT_EQ(StoredProperty(window, "Field8", "FieldLabel"), QStringLiteral("Finished"));
    // An ordinary check box would be ticked by this click; in design mode it counts as a
    // selection.
    QTest::mouseClick(window->chkField[1], Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(window->chkField[1]->isChecked()) << "an on/off field is never ticked here";

    // A list field: its choices; a new one trimmed and stored; a comma refused.
    LimitedLineEdit* list = BoxOf(window, QStringLiteral("Field7"));
    Pick(list);
    ASSERT_TRUE(palette->lstFieldChoices->isEnabled());
    ASSERT_EQ(palette->lstFieldChoices->count(), 3);
    EXPECT_EQ(palette->lstFieldChoices->item(2)->text(), QStringLiteral("blue"));
    // Choices and format exclude each other: a list field has no format box, and the decimal field
    // further down has no choice list.
    EXPECT_FALSE(palette->cmbFormatString->isEnabled());
    // Row 1 is green. Removing it and adding yellow at the end gives red,blue,yellow, stored
    // without the spaces the first text had.
    palette->lstFieldChoices->setCurrentRow(1);
    QTest::mouseClick(palette->cmdRemove, Qt::LeftButton);
    // With no choice selected after the removal there is nothing to remove, so the button is off.
    EXPECT_FALSE(palette->cmdRemove->isEnabled());
    QTest::keyClicks(palette->txtAddChoice, QStringLiteral("  yellow "));
    EXPECT_TRUE(palette->cmdAdd->isEnabled());
    QTest::mouseClick(palette->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(StoredProperty(window, "Field7", "FieldChoices"), QStringLiteral("red,blue,yellow"));
    EXPECT_EQ(palette->txtAddChoice->text(), QString());
    {
        MessageBox::ScopedResponder boxes;
        // Choices are stored as one text split at commas, so "dark, light" would come back as two
        // entries. It is refused with one message and the list keeps its three.
        QTest::keyClicks(palette->txtAddChoice, QStringLiteral("dark, light"));
        QTest::keyClick(palette->txtAddChoice, Qt::Key_Return);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    EXPECT_EQ(StoredProperty(window, "Field7", "FieldChoices"), QStringLiteral("red,blue,yellow"));
    EXPECT_EQ(palette->lstFieldChoices->count(), 3);

    // A decimal field's format is typed and stored when the box is left.
    Pick(BoxOf(window, QStringLiteral("Field9")));
    ASSERT_TRUE(palette->cmbFormatString->isEnabled());
    palette->cmbFormatString->setFocus();
    palette->cmbFormatString->lineEdit()->selectAll();
    QTest::keyClicks(palette->cmbFormatString->lineEdit(), QStringLiteral("0.000"));
    QTest::keyClick(palette->cmbFormatString->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(StoredProperty(window, "Field9", "FieldFormat"), QStringLiteral("0.000"));
    EXPECT_FALSE(palette->lstFieldChoices->isEnabled());
}

// Add a field from the palette, move it, label it, leave design mode, type a value, open
// the file again: all of it is there.
TEST_F(DesignMode, ANewFieldItsPlaceLabelAndValueOutliveTheWindow) {
    const QString path = CardFileWith(QStringLiteral("round.tbr"), {"Cube"}, kCardFindView);
    frmRecordia* window = Design(path);
    Drag(palette->lblNewField, QPoint(1, 1), window, QPoint(193, 266));
    LimitedLineEdit* box = BoxOf(window, QStringLiteral("Field7"));
    ASSERT_NE(box, nullptr);
    Drag(box, QPoint(1, 1), window, QPoint(320, 35));
    // 319 pixels are 4785 twips, and 4845 rounds down to 4800; 34 pixels are 510 twips, and 570
    // rounds down to 480. The label then belongs at (2040, 540), pixel (136, 36).
    const QPoint corner(((320 - 1) * kTwips + 60) / 120 * 120,
                        ((35 - 1) * kTwips + 60) / 120 * 120);
    Pick(box);
    palette->txtFieldLabel->setFocus();
    palette->txtFieldLabel->selectAll();
    QTest::keyClicks(palette->txtFieldLabel, QStringLiteral("Colour"));
    QTest::keyClick(palette->txtFieldLabel, Qt::Key_Return);
    QTest::mouseClick(palette->cmdClose, Qt::LeftButton);
    ASSERT_FALSE(window->DesignMode());

    // Found again, because the control used while designing may not be the one that shows the card
    // afterwards.
    box = BoxOf(window, QStringLiteral("Field7"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("red"));
    QTest::keyClick(box, Qt::Key_PageDown);
    SubWindowOf(window)->close();
    // The file is opened anew only when the first window is gone, so what the second window shows
    // was read from disk and not left in memory.
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());

    frmRecordia* again = Open(path, kCardFindView);
    box = BoxOf(again, QStringLiteral("Field7"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pos(), Pixels(corner.x(), corner.y()));
    EXPECT_EQ(box->text(), QStringLiteral("red"));
    // Field7 is the newest field, so its label is the last in the array.
    const qsizetype label = again->lblFieldLabel.size() - 1;
    EXPECT_EQ(again->lblFieldLabel[label]->text(), QStringLiteral("Colour"));
    EXPECT_EQ(again->lblFieldLabel[label]->pos(), Pixels(corner.x() - 2760, corner.y() + 60));
    EXPECT_EQ(StoredValue(path, "Cube", "Field7"), QVariant(QStringLiteral("red")));
}

// A field placed low in a maximised window, beyond the size stored for the view.
TEST_F(DesignMode, AFieldPlacedInAMaximisedWindowIsInSightAfterwardsAndWhenTheFileIsOpenedAgain) {
    const QString path = CardFileWith(QStringLiteral("tall.tbr"), {"Cube"}, kCardFindView);
    // Design() is not used here: the window has to be maximised before design mode begins.
    frmRecordia* window = Open(path, kCardFindView);
    QMdiSubWindow* sub = SubWindowOf(window);
    sub->showMaximized();
    QTRY_VERIFY(sub->isMaximized());
    const QSize filled = window->size();
    ChooseEditFields(window);
    palette = window->EditFieldsForm();
    ASSERT_NE(palette, nullptr);
    palette->move(820, 0);
    // Low, but within the room a window with its title bar has.
    const QPoint low(193, window->height() - 80);
    Drag(palette->lblNewField, QPoint(1, 1), window, low);
    QTest::mouseClick(palette->cmdClose, Qt::LeftButton);
    ASSERT_FALSE(window->DesignMode());
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(window->size(), filled) << "the window still fills the frame";
    LimitedLineEdit* box = BoxOf(window, QStringLiteral("Field7"));
    ASSERT_NE(box, nullptr);
    // The whole box must lie inside, not just its corner; a field cut off at the bottom fails.
    EXPECT_TRUE(window->rect().contains(box->geometry()));

    sub->close();
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    frmRecordia* again = Open(path, kCardFindView);
    box = BoxOf(again, QStringLiteral("Field7"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(again->rect().contains(box->geometry())) << "the view grows to its fields";
}

// One palette follows whichever designing card window is active. Closing it ends the mode for both
// windows, not just for the one it serves at that moment.
TEST_F(DesignMode, ThePaletteServesTheActiveCardWindowAndItsClosingEndsBoth) {
    const auto [one, two] = TwoWindowsDesigning();
    ASSERT_EQ(two->EditFieldsForm(), palette) << "one palette for the program";
    EXPECT_EQ(palette->CurrentDatabase(), two);
    frame->MdiArea()->setActiveSubWindow(SubWindowOf(one));
    EXPECT_EQ(palette->CurrentDatabase(), one);
    frame->MdiArea()->setActiveSubWindow(SubWindowOf(two));
    EXPECT_EQ(palette->CurrentDatabase(), two);
    palette->close();
    EXPECT_FALSE(one->DesignMode());
    EXPECT_FALSE(two->DesignMode());
    // The palette can still be asked after it was closed: closing hides it but does not delete it.
    EXPECT_EQ(palette->CurrentDatabase(), nullptr);
}

// A card window closed while it designs lets its file and the palette go; the palette then
// serves the window activated in its place, and its closing ends that one's design mode.
TEST_F(DesignMode, AWindowClosedWhileDesigningLetsTheFileAndThePaletteGo) {
    const auto [one, two] = TwoWindowsDesigning();
    // The plain pointer is dead once the window is destroyed, so the wait below looks at the
    // QPointer.
    QPointer<frmRecordia> closing = two;
    {
        MessageBox::ScopedResponder boxes;
        SubWindowOf(two)->close();
        QTRY_VERIFY(closing.isNull());
        EXPECT_TRUE(boxes.Boxes().empty()) << "no card is pending in design mode";
    }
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->CurrentDatabase(), one) << "the window activated in its place";
    EXPECT_NO_THROW(
        CardFile::OpenDatabase(folder.filePath(QStringLiteral("second.tbr")), false, false));
    // The second half: the window that stayed open gives up its own file when the palette closes.
    QTest::mouseClick(palette->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(one->DesignMode());
    EXPECT_NO_THROW(
        CardFile::OpenDatabase(folder.filePath(QStringLiteral("first.tbr")), false, false));
}

// Design mode closes the card set and opens it again, which must not lose a query kept in memory.
// The query survives unsaved but is no longer applied, so the count goes from 1 back to 2.
TEST_F(DesignMode, QueriesNotYetSavedOutliveDesignMode) {
    const QString path = CardFileWith(QStringLiteral("queries.tbr"), {"Ant", "Bee"}, kCardFindView);
    frmRecordia* window = Open(path, kCardFindView);
    window->CreateSubset(QStringLiteral("[CardName] = 'Bee'"), QStringLiteral("Bees"), 0);
    ASSERT_EQ(window->MainTable()->RecordCount(), 1);
    window->EditFields();
    ASSERT_TRUE(window->DesignMode());
    window->EditFieldsForm()->close();
    ASSERT_EQ(window->Queries().size(), 1u);
    EXPECT_EQ(window->Queries()[0].QueryName(), QStringLiteral("Bees"));
    EXPECT_TRUE(window->QueriesUnsaved());
    EXPECT_FALSE(window->Queries()[0].Applied()) << "design mode releases them";
    EXPECT_EQ(window->MainTable()->RecordCount(), 2);
}

// The file here carries indexes another program put in, whose expressions fail (an integer
// overflow) for the last property of a new field and for any new type of Field2. (Triggers would
// not do: a card file's own triggers never run in Tabulon.)
TEST_F(DesignMode, AFailedAdditionOrRetypeLeavesTheTableAndTheLayoutAsTheyWere) {
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    const QString path = CardFileWith(QStringLiteral("refuse.tbr"), {"Cube"}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        // A column with this name is put there beforehand, so the test also shows that a failed
        // retype does not remove a column it did not create.
        AddField(*file, QStringLiteral("AlterTempField"), FieldKind::kText);
    }
    bool ok = false;
    // SQLite evaluates an indexed expression on each write. abs() of the smallest 64-bit integer
    // overflows and raises an error; other rows give abs(0), which is harmless. The number is
    // written as -9223372036854775807 - 1 because 9223372036854775808 does not fit an integer
    // literal. Creating the indexes succeeds, as no existing row meets either condition.
    TestSupport::RunStockSqlite(
        path,
        QStringLiteral("CREATE INDEX refuse_visible ON tb_Properties(abs(iif(Name = "
                       "'FieldVisible' AND FieldName = 'Field7', -9223372036854775807 - 1, 0)));"
                       "CREATE INDEX refuse_columns ON tb_Columns(abs(iif(ColumnName = "
                       "'Field2' AND JetType <> 10, -9223372036854775807 - 1, 0)));"),
        &ok);
    ASSERT_TRUE(ok);
    frmRecordia* window = Design(path);
    const QStringList columns = ColumnNames(window);
    {
        MessageBox::ScopedResponder boxes;
        Drag(palette->lblNewField, QPoint(1, 1), window, QPoint(193, 266));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("Field7")));
    }
    EXPECT_EQ(ColumnNames(window), columns);
    // The failed addition does not use up its number: the highest is still 6, so the next field
    // would be Field7 again.
    EXPECT_EQ(window->HighestFieldNumber(), 6);
    EXPECT_EQ(BoxOf(window, QStringLiteral("Field7")), nullptr);

    Pick(BoxOf(window, QStringLiteral("Field2")));
    {
        // Yes goes to the question alone; the error message that follows is answered with OK.
        MessageBox::ScopedResponder boxes([](const MessageBox::Shown& shown) {
            return shown.style & MessageBox::kQuestion ? MessageBox::kYes : MessageBox::kOk;
        });
        ChooseType(FieldKind::kWholeNumber);
        EXPECT_EQ(boxes.Boxes().size(), 2u) << "the question, then what went wrong";
    }
    EXPECT_EQ(ColumnNames(window), columns) << "the left-over column is still there too";
    EXPECT_EQ(StoredProperty(window, "Field2", "FieldType").toInt(), FieldKind::kText);
    EXPECT_FALSE(StoredProperty(window, "Field2", "FieldFormat").isValid());
    EXPECT_EQ(window->MainTableDef().FieldByName(QStringLiteral("Field2")).Type(),
              jet::JetType::Text);
}

// Cards ordered by a field that design work deletes or retypes come back in card-name order:
// the window shows them and takes typing, and the table view lists them too, in the order the
// file keeps them.
TEST_F(DesignMode, DeletingOrRetypingTheSortFieldFallsBackToTheCardNameOrder) {
    // Each pass uses a file of its own, since the first one changes the table for good.
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "retyped");
        const QString path =
            CardFileWith(deleted ? QStringLiteral("deleted.tbr") : QStringLiteral("retyped.tbr"),
                         {"Bee", "Ant", "Cow"}, kCardFindView);
        {
            auto file = CardFile::OpenDatabase(path, false);
            CardFile::SetProperty(file->MainTableDef().FieldByName("Field3").FieldProperties(),
                                  QStringLiteral("FieldLabel"), QStringLiteral("Price"));
            auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
            // Bee gets 1, Ant 3 and Cow 2, in the order the cards were written. Descending that is
            // Ant, Cow, Bee, which differs from both the name order and the file order.
            for (const char* price : {"1", "3", "2"}) {
                rs->Edit();
                rs->SetValue(QStringLiteral("Field3"), QString::fromLatin1(price));
                rs->Update();
                rs->MoveNext();
            }
        }
        frmRecordia* window = Open(path, kCardFindView);
        // Field and direction take effect when the record set is opened again, and the card's data
        // is loaded after that.
        window->SetSortField(QStringLiteral("Field3"));
        window->SetSortOrder(1);
        window->OpenMainRecordSet();
        window->GetRecordData();
        ASSERT_EQ(window->txtName->text(), QStringLiteral("Ant")) << "Price descending";

        ChooseEditFields(window);
        palette = window->EditFieldsForm();
        ASSERT_NE(palette, nullptr);
        palette->move(820, 0);
        LimitedLineEdit* box = BoxOf(window, QStringLiteral("Field3"));
        Pick(box);
        {
            MessageBox::ScopedResponder boxes(
                [](const MessageBox::Shown&) { return MessageBox::kYes; });
            if (deleted) {
                QTest::keyClick(box, Qt::Key_Delete);
            } else {
                ChooseType(FieldKind::kCurrency);
            }
            EXPECT_EQ(boxes.Boxes().size(), 1u) << "the question only";
        }
        QTest::mouseClick(palette->cmdClose, Qt::LeftButton);
        ASSERT_FALSE(window->DesignMode());
        EXPECT_EQ(window->SortField(), QStringLiteral("CardName"));
        EXPECT_EQ(window->txtName->text(), QStringLiteral("Ant"));
        EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("1"));
        EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/3"));
        // Ant comes first in both orders, so the second card decides: Bee by name, where the old
        // sorting would have given Cow.
        QTest::keyClick(window->txtName, Qt::Key_PageDown);
        EXPECT_EQ(window->txtName->text(), QStringLiteral("Bee"));
        window->txtFreeText->setFocus();
        QTest::keyClicks(window->txtFreeText, QStringLiteral("buzz"));
        // By the time the key has been handled the typed text is in the file, which shows that the
        // reopened set can be written to as well as read.
        QTest::keyClick(window->txtName, Qt::Key_F5);
        EXPECT_TRUE(StoredValue(path, "Bee", "FreeText").toString().contains("buzz"));

        QMenu* menu = OpenMenu(frame, Qt::Key_V);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ChooseItem(menu, Qt::Key_T));
        auto* view = window->Satellites().Existing<frmTableView>(Satellite::TableView);
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel* rows = view->DBGrid->model();
        ASSERT_EQ(rows->rowCount(), 3);
        // Bee, Ant, Cow is the order the cards were written in, not the name order the card window
        // uses.
        EXPECT_EQ(rows->data(rows->index(0, 0)).toString(), QStringLiteral("Bee"));
        EXPECT_EQ(rows->data(rows->index(1, 0)).toString(), QStringLiteral("Ant"));
        EXPECT_EQ(rows->data(rows->index(2, 0)).toString(), QStringLiteral("Cow"));
        SubWindowOf(window)->close();
        // The next pass needs an empty frame, so the closed window must be gone first.
        QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    }
}

// A format chosen from the Field Format list is stored, however the palette is left after.
TEST_F(DesignMode, AFormatChosenFromTheListIsStored) {
    struct Row {
        const char* name;
        const char* format;
        Qt::Key then;  // Escape closes the palette, Tab leaves the box, 0 is the close box
    };
    const Row rows[] = {
        {"then the close box", "Fixed", Qt::Key(0)},
        {"then Esc", "Percent", Qt::Key_Escape},
        {"then Tab", "Fixed", Qt::Key_Tab},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path =
            CardFileWith(QStringLiteral("format%1.tbr").arg(++n), {"Cube"}, kCardFindView);
        {
            auto file = CardFile::OpenDatabase(path, false);
            AddField(*file, QStringLiteral("Field7"), FieldKind::kWholeNumber,
                     QStringLiteral("Legs"), 7080);
        }
        frmRecordia* window = Design(path);
        Pick(BoxOf(window, QStringLiteral("Field7")));
        QComboBox* formats = palette->cmbFormatString;
        ASSERT_TRUE(formats->isEnabled());
        palette->activateWindow();
        formats->setFocus();
        // F4 opens the list of a combo box. The choice is then made by a click on the item, so the
        // combo box emits its own signals and none has to be sent by hand.
        QTest::keyClick(formats, Qt::Key_F4);
        QTRY_VERIFY(formats->view()->isVisible());
        // A format that is not in the list gives an invalid index; the click then picks nothing
        // and the text check below fails.
        const QModelIndex item =
            formats->model()->index(formats->findText(QLatin1String(row.format)), 0);
        // Item views take mouse events on their viewport, so the click goes there, at the middle
        // of the item's row.
        QTest::mouseClick(formats->view()->viewport(), Qt::LeftButton, {},
                          formats->view()->visualRect(item).center());
        QTRY_VERIFY(!formats->view()->isVisible());
        ASSERT_EQ(formats->currentText(), QLatin1String(row.format));
        if (row.then == Qt::Key(0)) {
            palette->close();  // as the window manager's close box does
        } else {
            // The key goes to the widget that has the focus, as a real one would. Esc closes the
            // palette, but Tab merely leaves the format box, so that case closes the palette
            // itself to end design mode.
            QTest::keyClick(QApplication::focusWidget(), row.then);
            if (row.then == Qt::Key_Tab) palette->close();
        }
        ASSERT_FALSE(window->DesignMode());
        // Read by path, which works here because design mode has ended and released the file.
        EXPECT_EQ(StoredProperty(path, "Field7", "FieldFormat"), QLatin1String(row.format));
        SubWindowOf(window)->close();
        QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    }
}
