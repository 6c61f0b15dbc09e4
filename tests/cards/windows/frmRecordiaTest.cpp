/*
 * Opens, creates, switches and closes card windows inside the main frame, and checks what they
 * show against what the card file holds. Tests usually make a file with the fixture, sometimes
 * change it directly, open it in one of the views, and afterwards read the stored properties back
 * through a separate opening. Windows close through the event loop, so the tests wait for the
 * frame's list of windows to empty before they open the file again or read what closing wrote.
 * Each window occupies a slot in General::Documents, which must be free again afterwards.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "cards/model/FieldKind.h"
#include "cards/windows/CardWindowSupport.h"
#include "common/TestSupport.h"
#include "common/WindowDriving.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// Reads from a new opening of the file, so the answer is what was stored and not what a window
// holds in memory. The file is let go on return.
QVariant StoredTableProperty(const QString& path, const char* name) {
    auto file = CardFile::OpenDatabase(path, false, true);
    return file->TableProperty(QLatin1String(name));
}

// Chooses View > item by its accelerator key, as a user at the keyboard does.
void ChooseFromViewMenu(frmMDI* frame, char key) {
    // Qt delivers a menu's Alt key only in the active window, so the frame is made active first.
    // The waits are needed because the popup opens and closes through the event loop; a key sent
    // too early would have no menu to go to.
    QApplication::setActiveWindow(frame);
    QTest::keyClick(frame, Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), key);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

// Takes the bottom left pixel as background and reports whether any sampled pixel differs from it.
// Only every third row and column is looked at, so a lone thin line can be missed; this tells a
// drawn window from a blank one, nothing finer. The image must have at least one pixel.
bool HasInk(const QImage& image) {
    const QRgb background = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != background) return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(CardWindowTest, NewCardFileRefusesAnExistingNameThenOpensBlankInTheChosenView) {
    const QString taken = CardFileWith(QStringLiteral("taken.tbr"), {QStringLiteral("Wren")});
    const QString fresh = folder.filePath(QStringLiteral("Birds.tbr"));
    MessageBox::ScopedResponder boxes;
    // The answers are used in order: the taken name is refused with a box, the file dialog comes
    // back, and the second answer is accepted.
    AnswerDialog({taken, fresh});
    const int32_t slot = General::OpenDocumentWindow(kCardFindView, QString());
    // The caller gets a slot number, not a window; the window is found through that slot.
    auto* window = dynamic_cast<frmRecordia*>(General::Documents[static_cast<size_t>(slot)].Form);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              General::LoadResText(844) + QStringLiteral("\r\n") + General::LoadResText(845));
    // The style also carries the buttons. The mask keeps just the bits for the icon.
    EXPECT_EQ(boxes.Boxes()[0].style & 0x70, MessageBox::kExclamation);
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_EQ(StoredTableProperty(fresh, "ViewType").toInt(), kCardFindView);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Seekora - Birds"));
    EXPECT_TRUE(SubWindowOf(window)->isVisible());
    // The blank card is being added and is not stored yet, so it has no number and the count stays
    // at zero.
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("--"));
    EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/0"));
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd) << "a blank card";
}

// In the real save box, a new card file is refused for the name the file would have, with the
// extension the box adds, and no question about replacing comes first: "taken" and "taken.tbr"
// are refused alike, the box comes back, and a free name is taken.
TEST_F(CardWindowTest, NewCardFileRefusesTheNameItWouldHaveWithoutAskingToReplace) {
    const QString taken = CardFileWith(QStringLiteral("taken.tbr"), {QStringLiteral("Wren")});
    // Removes the prepared answers, so the real file dialog opens and is worked by the steps
    // below.
    CommonDialog::SetResponder({});
    WindowDriving::KeyedAnswers answers({{Qt::Key_Return}, {Qt::Key_Return}});
    // Makes one step for the dialog. The name is captured by value because the step runs later,
    // when the dialog is shown, after the argument passed here is gone.
    const auto typeAndSave = [](const QString& name) {
        return [name](QFileDialog& shown) {
            WindowDriving::TypeFileName(shown, name);
            WindowDriving::PressEnter(shown);
        };
    };
    WindowDriving::FileDialogSteps steps({typeAndSave(folder.filePath(QStringLiteral("taken"))),
                                          typeAndSave(taken),
                                          typeAndSave(folder.filePath(QStringLiteral("Birds")))});
    const int32_t slot = General::OpenDocumentWindow(kCardCardView, QString());
    auto* window = dynamic_cast<frmRecordia*>(General::Documents[static_cast<size_t>(slot)].Form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(steps.Shown(), 3u);
    const QString refusal =
        General::LoadResText(844) + QStringLiteral("\r\n") + General::LoadResText(845);
    // One refusal for each of the first two names. A question about replacing the file would have
    // been a third box.
    ASSERT_EQ(answers.Boxes().size(), 2u);
    EXPECT_EQ(answers.Boxes()[0].text, refusal);
    EXPECT_EQ(answers.Boxes()[1].text, refusal);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Birds.tbr"))));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Recordia - Birds"));
    EXPECT_EQ(StoredTableProperty(taken, "ViewType").toInt(), kCardCardView) << "taken is kept";
}

TEST_F(CardWindowTest, CancellingTheNewFileDialogClosesTheWindowAndFreesTheSlot) {
    // With no answer prepared, the file dialog is cancelled.
    AnswerDialog({});
    const int32_t slot = General::OpenDocumentWindow(kCardCardView, QString());
    // The slot number still comes back after a cancel, so callers have to look at Free before
    // using the slot's form. The slot is free at once, while the window itself goes a little
    // later.
    EXPECT_TRUE(General::Documents[static_cast<size_t>(slot)].Free);
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "no file was made";
}

TEST_F(CardWindowTest, ClosingTheFindViewStoresItsSizeOnlyWhenNeitherMaximisedNorReadOnly) {
    const QString path = CardFileWith(QStringLiteral("sizes.tbr"), {}, kCardFindView);
    frmRecordia* window = Open(path, kCardFindView);
    QMdiSubWindow* sub = SubWindowOf(window);
    // The size wanted is that of the card window, but it is the surrounding subwindow that is
    // resized. The difference between the two is its frame, which is added to 600 by 466.
    sub->resize(sub->size() - window->size() + QSize(600, 466));
    ASSERT_EQ(window->size(), QSize(600, 466));
    sub->close();
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    // The file keeps the size in twips, 15 to a pixel: 600 * 15 = 9000 and 466 * 15 = 6990. Both
    // fit the signed 16-bit property, which ends at 32767.
    EXPECT_EQ(StoredTableProperty(path, "FormWidth"), QVariant::fromValue<qint16>(9000));
    EXPECT_EQ(StoredTableProperty(path, "FormHeight"), QVariant::fromValue<qint16>(6990));

    window = Open(path, kCardFindView);
    EXPECT_EQ(window->size(), QSize(600, 466)) << "the stored size comes back";
    SubWindowOf(window)->showMaximized();
    SubWindowOf(window)->close();
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    // The maximised window was much larger, but closing it left the earlier width in place, so the
    // next opening returns to the normal size.
    EXPECT_EQ(StoredTableProperty(path, "FormWidth"), QVariant::fromValue<qint16>(9000));
    EXPECT_TRUE(General::Documents[0].Free);
}

TEST_F(CardWindowTest, FileThatCannotBeWrittenOpensReadOnlyAndTakesNoTyping) {
    const QString path =
        CardFileWith(QStringLiteral("shelf.tbr"), {QStringLiteral("Robin")}, kCardFindView);
    // The lock beside the file cannot be made (as on read-only media), which even an
    // administrator's open cannot get past: the file opens read-only.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent-tabulon-folder/lock"), path + "-lock"));
    frmRecordia* window = Open(path, kCardFindView);
    EXPECT_TRUE(window->IsReadOnly());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Seekora - shelf [Read Only]"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Robin"));
    window->txtName->setFocus();
    QTest::keyClicks(window->txtName, QStringLiteral("x"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Robin"));
    // The count starts at 1 because element 0 belongs to no field.
    for (qsizetype i = 1; i < window->txtField.size(); ++i)
        EXPECT_TRUE(window->txtField[i]->isReadOnly());
    EXPECT_TRUE(window->txtFreeText->isReadOnly());
    EXPECT_FALSE(window->SubViewMenu[5]->isEnabled()) << "no picture library";
    // Taken before closing, since the window can no longer be asked afterwards.
    const int32_t slot = window->Tag().toInt();
    SubWindowOf(window)->close();
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(General::Documents[static_cast<size_t>(slot)].Free);
    // The lock has to go before the file is read below. The width found is 8190, which is 546 *
    // 15, the find view's starting width.
    QFile::remove(path + "-lock");
    EXPECT_EQ(StoredTableProperty(path, "FormWidth"), QVariant::fromValue<qint16>(8190));
}

TEST_F(CardWindowTest, ViewsShowTheirControlsAtTheirSizes) {
    const QString path = CardFileWith(QStringLiteral("views.tbr"), {QStringLiteral("Owl")});
    frmRecordia* window = Open(path);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Recordia - views"));
    EXPECT_EQ(window->size(), QSize(546, 312));
    EXPECT_TRUE(window->txtKeyWord[0]->isVisible() && window->txtKeyWord[5]->isVisible());
    // The key words fill a row of three before starting the next, so index 4 is the middle one of
    // the second row.
    EXPECT_EQ(window->txtKeyWord[4]->pos(), QPoint(256, 280)) << "two rows of three";
    EXPECT_FALSE(window->txtField[1]->isVisible());
    EXPECT_TRUE(window->SubViewMenu[1]->isChecked());
    // Remembered to show that changing the view only hides and shows controls. Building them again
    // would add to this number.
    const int controls = window->DataControls.size();

    ChooseFromViewMenu(frame, 'S');
    EXPECT_EQ(window->ViewType(), kCardFindView);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Seekora - views"));
    EXPECT_EQ(window->size(), QSize(546, 440));
    EXPECT_FALSE(window->txtKeyWord[0]->isVisible());
    EXPECT_TRUE(window->txtField[1]->isVisible() && window->lblFieldLabel[6]->isVisible());
    EXPECT_EQ(window->lblFieldLabel[1]->text(), QStringLiteral("Field Label"));
    EXPECT_EQ(window->DataControls.size(), controls) << "a view change builds nothing";
    EXPECT_TRUE(window->SubViewMenu[2]->isChecked() && !window->SubViewMenu[1]->isChecked());
    // The document slot follows the view as well, so code that looks only at the slot sees the
    // current one.
    EXPECT_EQ(General::Documents[static_cast<size_t>(window->Tag().toInt())].DocType,
              kCardFindView);

    ChooseFromViewMenu(frame, 'O');
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Optora - views"));
    EXPECT_EQ(window->size(), QSize(546, 407));
    EXPECT_TRUE(window->lblKeyPicture[0]->isVisible() && window->lblKeyPictures->isVisible());
    EXPECT_FALSE(window->txtKeyWord[0]->isVisible() || window->txtField[1]->isVisible());
    EXPECT_EQ(StoredTableProperty(path, "ViewType").toInt(), kCardCardView)
        << "the file keeps the view it was made in";

    // The fixed views spring back after a resize; the find view keeps what it is given.
    QMdiSubWindow* sub = SubWindowOf(window);
    sub->resize(sub->size() + QSize(50, 40));
    // The size is put back by a later event, so it is waited for. In the find view below the new
    // size simply stays, and can be checked at once.
    QTRY_COMPARE(window->size(), QSize(546, 407));
    ChooseFromViewMenu(frame, 'S');
    sub->resize(sub->size() + QSize(50, 40));
    // Returning to the find view starts from 546 by 440, so the resize gives 546 + 50 = 596 and
    // 440 + 40 = 480.
    EXPECT_EQ(window->size(), QSize(596, 480));
}

TEST_F(CardWindowTest, KeyPicturesStandInTwoRowsOfThree) {
    frmRecordia* window = Open(CardFileWith(QStringLiteral("slots.tbr"), {}));
    // Columns are 2280 apart and rows 1200. Index 4 is column 1 of row 1: 2228 + 2280 = 4508 and
    // 4028 + 1200 = 5228. Index 5 is one column further on, at 6788.
    EXPECT_EQ(window->KeyPictureCentres(0), QPoint(2228, 4028));
    EXPECT_EQ(window->KeyPictureCentres(4), QPoint(4508, 5228));
    EXPECT_EQ(window->KeyPictureCentres(5), QPoint(6788, 5228));
}

TEST_F(CardWindowTest, FieldControlsFollowTheColumnsOfTheCardTable) {
    const QString path =
        CardFileWith(QStringLiteral("fields.tbr"), {QStringLiteral("Ivy")}, kCardFindView);
    {
        // The columns are added to the file before any window opens it, because the controls are
        // built from the columns found on opening.
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field12"), FieldKind::kText, QStringLiteral("Notes"));
        AddField(*file, QStringLiteral("URL2"), FieldKind::kWebAddress);
        AddField(*file, QStringLiteral("Field13"), FieldKind::kList, QStringLiteral("Colour"));
        CardFile::SetProperty(
            file->MainTableDef().FieldByName(QStringLiteral("Field13")).FieldProperties(),
            QStringLiteral("FieldChoices"), QStringLiteral("red, green,blue"));
        AddField(*file, QStringLiteral("Field14"), FieldKind::kDate, QStringLiteral("Seen"));
        AddField(*file, QStringLiteral("Field15"), FieldKind::kOnOff, QStringLiteral("Tame"));
        // A user column without a kind, one claiming to be a card name, one left over.
        file->MainTableDef().AppendField({QStringLiteral("Field16"), jet::JetType::Text, 50});
        AddField(*file, QStringLiteral("Field17"), FieldKind::kText);
        CardFile::SetProperty(
            file->MainTableDef().FieldByName(QStringLiteral("Field17")).FieldProperties(),
            QStringLiteral("FieldType"), QVariant::fromValue<qint32>(FieldKind::kCardName));
        file->MainTableDef().AppendField(
            {QStringLiteral("AlterTempField"), jet::JetType::Text, 50});
    }
    frmRecordia* window = Open(path, kCardFindView);
    // The highest number is taken from the names, not from a count: Field7 to Field11 do not
    // exist, and URL2 gives 2 although it is the only web address.
    EXPECT_EQ(window->HighestFieldNumber(), 17);
    EXPECT_EQ(window->HighestURLNumber(), 2);
    EXPECT_EQ(window->HighestResourceNumber(), 0);
    // Name, free text, picture, six keywords, Field1-6, Field12, URL2, Field13-17.
    ASSERT_EQ(window->DataControls.size(), 22);
    EXPECT_EQ(window->DataControls[0], window->txtName);
    EXPECT_EQ(General::Tag(window->DataControls[0]), QStringLiteral("1"));
    EXPECT_EQ(window->DataControls[3], window->txtKeyWord[0]);
    EXPECT_EQ(General::Tag(window->DataControls[21]), QStringLiteral("22"))
        << "Field17 keeps its ordinal position; AlterTempField gets no control";
    // Field16 has no kind and Field17 claims one that does not suit a user field. Both fall back
    // to a text box, so a column with an odd kind still appears on the card.
    EXPECT_EQ(window->txtField.size(), 1 + 6 + 3) << "Field1-6, Field12, Field16, Field17";
    ASSERT_EQ(window->cmbField.size(), 2);
    QStringList choices;
    for (int i = 0; i < window->cmbField[1]->count(); ++i)
        choices << window->cmbField[1]->itemText(i);
    // The spaces around the commas in the stored choices are dropped: "red, green,blue" gives
    // three clean entries.
    EXPECT_EQ(choices, (QStringList{"red", "green", "blue"}));
    ASSERT_EQ(window->DTPicker.size(), 2) << "a date field is a picker outside design mode";
    EXPECT_TRUE(window->DTPicker[1]->isVisible());
    ASSERT_EQ(window->chkField.size(), 2);
    EXPECT_EQ(window->chkField[1]->text(), QStringLiteral("Tame")) << "its label is its caption";
    EXPECT_EQ(window->cmdURL.size(), 2);
    EXPECT_EQ(window->lblFieldLabel.size(), 1 + 6 + 5) << "no label for on/off and web address";
    // Controls are numbered in the order they are made, not by field name. After Field1 to Field6,
    // index 7 is Field12.
    EXPECT_EQ(window->txtField[7]->geometry(), QRect(192, 440, 133, 25));
    EXPECT_EQ(window->FieldType(window->MainTableDef().FieldByName(QStringLiteral("Field16"))), 0)
        << "the kind still reads as stored";
    // Labels are compared without regard to case. A label that no field has gives an empty result,
    // which callers must check before using it.
    EXPECT_EQ(window->FieldWithLabel(QStringLiteral("COLOUR"))->Name(), QStringLiteral("Field13"));
    EXPECT_FALSE(window->FieldWithLabel(QStringLiteral("nobody")).has_value());
    EXPECT_EQ(window->GetFirstField()->Name(), QStringLiteral("Field1"));
    QComboBox list;
    window->BuildFieldList(&list);
    // Field1 to Field6 and Field12 to Field17 make twelve; URL2 is left out. Each entry carries
    // the field's position counted from 0: three fixed controls, six key words and six fields come
    // before Field12, which gives it 15.
    ASSERT_EQ(list.count(), 12) << "only the fields named Field";
    EXPECT_EQ(list.itemText(6), QStringLiteral("Notes"));
    EXPECT_EQ(list.itemData(6).toInt(), 15);
}

TEST_F(CardWindowTest, AnyViewCodeButTheThreeOpensInTheCardView) {
    // The file itself is stored with the view code 9, which is none of the three views.
    const QString path = CardFileWith(QStringLiteral("odd.tbr"), {}, 9);
    frmRecordia* window = Open(path);
    EXPECT_EQ(window->ViewType(), kCardCardView);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Recordia - odd"));
}

TEST_F(CardWindowTest, MissingOrZeroFindViewSizeFallsBackAndAHugeOneIsHeldToTheRoom) {
    const QString path = CardFileWith(QStringLiteral("room.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        // A zero width and a missing height are set up together. Each falls back by itself to its
        // part of the find view's usual 546 by 440.
        file->SetTableProperty(QStringLiteral("FormWidth"), QVariant::fromValue<qint16>(0));
        file->MainTableDef().TableProperties().Delete(QStringLiteral("FormHeight"));
    }
    frmRecordia* window = Open(path, kCardFindView);
    EXPECT_EQ(window->size(), QSize(546, 440));
    SubWindowOf(window)->close();
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    {
        auto file = CardFile::OpenDatabase(path, false);
        // 32000 twips is about 2133 pixels and still fits 16 bits, so the value is valid in the
        // file; it is the room inside the frame that limits it.
        file->SetTableProperty(QStringLiteral("FormWidth"), QVariant::fromValue<qint16>(32000));
    }
    window = Open(path, kCardFindView);
    // The whole subwindow is measured, with its frame, since that is what has to fit.
    EXPECT_LE(SubWindowOf(window)->width(), frame->MdiArea()->viewport()->width());
}

TEST_F(CardWindowTest, TheCardIsShownAlsoInAFileWithoutUserFields) {
    const QString path = CardFileWith(QStringLiteral("plain.tbr"), {"Wren", "Finch"});
    {
        auto file = CardFile::OpenDatabase(path, false);
        // Removes the six user fields a new card file starts with, leaving only the fixed parts of
        // the card.
        for (int n = 1; n <= 6; ++n)
            file->MainTableDef().DeleteField(QStringLiteral("Field%1").arg(n));
    }
    frmRecordia* window = Open(path);
    // -1 stands for no user field at all, so code that counts up to this value must allow for it.
    EXPECT_EQ(window->CountField(), -1);
    // Finch was given second but is shown as card 1: the cards come in order of name, not in the
    // order they were added.
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Finch"));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("1"));
    EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/2"));
}

TEST_F(CardWindowTest, AFileThatIsNoCardFileIsNamedAndLeavesNoWindow) {
    const QString path = folder.filePath(QStringLiteral("broken.tbr"));
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a card file at all");
    // Closed first, so that the text is on disk when the card window tries to open the file.
    broken.close();
    AnswerDialog({path});
    MessageBox::ScopedResponder boxes;
    frame->FileOpen(3);
    QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("broken.tbr")));
    // A slot left taken here would keep a place for a window that no longer exists.
    for (const DocumentSlot& slot : General::Documents) EXPECT_TRUE(slot.Free);
}

TEST_F(CardWindowTest, NewFileInEachViewIsDrawn) {
    const struct {
        int32_t view;
        const char* artefact;
    } views[] = {{kCardPictureView, "card-picture-view.png"},
                 {kCardCardView, "card-card-view.png"},
                 {kCardFindView, "card-find-view.png"}};
    for (const auto& view : views) {
        SCOPED_TRACE(view.artefact);
        // Each view gets its own file name, because a new card file is refused when the name is
        // already in use.
        frmRecordia* window =
            New(folder.filePath(QStringLiteral("drawn%1.tbr").arg(view.view)), view.view);
        ASSERT_NE(window, nullptr);
        const QImage image = SubWindowOf(window)->grab().toImage();
        EXPECT_TRUE(HasInk(image));
        EXPECT_TRUE(image.save(TestSupport::ArtefactPath(QLatin1String(view.artefact))));
        // Closed before the next round, so each view is opened and drawn in a frame without other
        // windows.
        SubWindowOf(window)->close();
        QTRY_VERIFY(frame->MdiArea()->subWindowList().isEmpty());
    }
}

TEST_F(CardWindowTest, StoredQueriesComeBackUnappliedAndTransactionsRollBack) {
    const QString path = CardFileWith(QStringLiteral("queries.tbr"), {QStringLiteral("Lark")});
    {
        auto file = CardFile::OpenDatabase(path, false);
        std::vector<tbQuery> stored(3);
        const char* names[] = {"Red", "Big", "Old"};
        for (int i = 0; i < 3; ++i) {
            stored[i].SetQueryName(QLatin1String(names[i]));
            // All three share one condition, so only the names tell them apart in the order check
            // below.
            stored[i].SetSQLQuery(QStringLiteral("[Field1] = 'red'"));
        }
        file->SaveQueries(stored);
    }
    frmRecordia* window = Open(path);
    ASSERT_EQ(window->Queries().size(), 3u);
    EXPECT_EQ(window->Queries()[2].QueryName(), QStringLiteral("Old"));
    EXPECT_EQ(window->Queries()[0].SQLQuery(), QStringLiteral("[Field1] = 'red'"));
    EXPECT_FALSE(window->Queries()[0].Applied());
    // Names are compared without regard to case, so "big" counts as taken when "Big" is stored.
    EXPECT_TRUE(window->QueryNameExists(QStringLiteral("big")));
    EXPECT_FALSE(window->QueryNameExists(QStringLiteral("small")));

    // This only sets the mark on the query. The cards change when the record set is opened again,
    // which reads the marks.
    window->Queries()[0].SetApplied(true);
    MessageBox::ScopedResponder boxes;
    window->OpenMainRecordSet();
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "no card has a red Field1";
    EXPECT_EQ(boxes.Boxes()[0].text, General::LoadResText(851));
    EXPECT_EQ(window->MainTable()->RecordCount(), 0);

    // The filter is taken off before the rollback is tried. Left on, it would hide the added card
    // as well as Lark, and the count could not show whether the card had gone.
    window->Queries()[0].SetApplied(false);
    window->OpenMainRecordSet();
    window->BeginTransaction();
    window->MainTable()->AddNew();
    window->MainTable()->SetValue(QStringLiteral("CardName"), QStringLiteral("Gone"));
    // Update stores the new card inside the open transaction, so it is the rollback, not an
    // abandoned edit, that removes it.
    window->MainTable()->Update();
    window->RollbackTransaction();
    // The window's count is brought up to date by reading again. Lark is the one card left.
    window->RefreshDatabase();
    EXPECT_EQ(window->MainTable()->RecordCount(), 1);
    EXPECT_EQ(window->lblNoOfRecords->text(), QStringLiteral("/1"));
}
