/*
 * Drives the count options dialog with real clicks and key presses against a small card file built
 * in memory, and checks what it proposes, accepts and refuses. The fixture adds four fields and
 * three cards, lists the fields in the dialog's combo box under their ordinals and shows the
 * dialog; the tests then pick a field by ordinal and work the controls. Results are read from the
 * controls, from the dialog's getters and from the owner's count of reads, which tells whether a
 * count was really asked for. Paired controls are indexed by kind: 0 for numbers, 1 for dates.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "cards/model/CountTestSupport.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmCountOptions.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"

namespace {

// Midnight in UTC, so the machine's time zone cannot move a date such as 31 December 2003 into
// another year.
QVariant Day(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}

class CountOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        decimals = file.AddField(QStringLiteral("Field7"), FieldKind::kDecimalNumber,
                                 QStringLiteral("General Number"), QStringLiteral("Length"));
        fixed = file.AddField(QStringLiteral("Field8"), FieldKind::kDecimalNumber,
                              QStringLiteral("Fixed"), QStringLiteral("Weight"));
        dates = file.AddField(QStringLiteral("Field9"), FieldKind::kDate,
                              QStringLiteral("dd MMM yyyy"), QStringLiteral("Seen"));
        // No card below fills this field: it is numeric by kind but has nothing to take a start or
        // size from.
        empty = file.AddField(QStringLiteral("Field10"), FieldKind::kWholeNumber,
                              QStringLiteral("General Number"), QStringLiteral("Eggs"));
        const double lengths[] = {3.7, 8, 20};
        const double weights[] = {1.25, 2, 3.75};
        const QVariant seen[] = {Day(1990, 5, 1), Day(1996, 1, 2), Day(2003, 12, 31)};
        for (int i = 0; i < 3; ++i) {
            file.AddCard(QStringLiteral("card %1").arg(i), {{"Field7", lengths[i]},
                                                            {"Field8", weights[i]},
                                                            {"Field9", seen[i]},
                                                            {"Field1", QStringLiteral("red")}});
        }
        dialog.SetFormOwner(&owner);
        dialog.cmbFieldList->addItem(QStringLiteral("Field Label"), 9);  // Field1, a text
        for (const int ordinal : {decimals, fixed, dates, empty}) {
            dialog.cmbFieldList->addItem(QStringLiteral("field %1").arg(ordinal), ordinal);
        }
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Selects by the ordinal kept as item data, not by position. Choosing the field already
    // selected changes no index, so the combo box signals nothing.
    void Choose(int ordinal) {
        dialog.cmbFieldList->setCurrentIndex(dialog.cmbFieldList->findData(ordinal));
    }

    // Clicks near the left edge, where a check box or radio button has its indicator; the middle
    // of a wide one can lie beyond its label, where Qt ignores the click.
    static void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
    }

    // Types over the selected text key by key, so input filtering and the edit handlers run as for
    // a user. They also see the values in between: "100" passes through "1" and "10".
    static void Retype(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The order matters: the owner is built from the file, and the dialog, declared last, is
    // destroyed before the owner it was given.
    CountCardFile file;
    FakeCountOwner owner{file.File()};
    frmCountOptions dialog;
    int decimals = 0;
    int fixed = 0;
    int dates = 0;
    int empty = 0;
};

}  // namespace

TEST_F(CountOptionsTest, GroupingProposesAStartSizeAndDecimalsFromTheData) {
    Choose(decimals);
    EXPECT_TRUE(dialog.chkGroupItems->isEnabled());
    EXPECT_EQ(dialog.height(), RecordiaSupport::Px(1680))
        << "unticked: only the field list, the box and the buttons";
    Click(dialog.chkGroupItems);
    ASSERT_TRUE(dialog.chkGroupItems->isChecked());
    EXPECT_EQ(dialog.height(), RecordiaSupport::Px(2055 + 1920));
    EXPECT_TRUE(dialog.fmeNumbers->isVisible());
    EXPECT_FALSE(dialog.fmeDates->isVisible());
    EXPECT_EQ(dialog.txtMinValue[0]->text(), QStringLiteral("3"));
    // The lengths run from 3.7 to 20. From a start of 3, five groups need (20 - 3) / 5 = 3.4 each,
    // proposed as the whole number 4.
    EXPECT_EQ(dialog.txtSizeOfIntervals[0]->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.NumberOfDecimalPlaces(), 0);
    EXPECT_EQ(dialog.MinValue(), 3);

    // One group more and back: the same proposal as before, whatever ran in between.
    dialog.UpDown[0]->setFocus();
    QTest::keyClick(dialog.UpDown[0], Qt::Key_Up);
    EXPECT_EQ(dialog.lblNoOfGroups[0]->text(), QStringLiteral("6"));
    // Six groups need 17 / 6, about 2.83, so 3.
    EXPECT_EQ(dialog.txtSizeOfIntervals[0]->text(), QStringLiteral("3"));
    QTest::keyClick(dialog.UpDown[0], Qt::Key_Down);
    EXPECT_EQ(dialog.txtMinValue[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.txtSizeOfIntervals[0]->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.NumberOfDecimalPlaces(), 0);

    Choose(fixed);
    EXPECT_EQ(dialog.txtMinValue[0]->text(), QStringLiteral("1.25"));
    // Here (3.75 - 1.25) / 5 is exactly 0.5, but then the fifth group would end right at 3.75, the
    // largest weight. At 0.51 it ends at 3.80 and the weight falls inside.
    EXPECT_EQ(dialog.txtSizeOfIntervals[0]->text(), QStringLiteral("0.51"));
    EXPECT_EQ(dialog.NumberOfDecimalPlaces(), 2);

    // Back to the first field, its grouping off and on, typed bounds on and off: the handlers
    // run again in another order and the proposal stays.
    Choose(decimals);
    Click(dialog.chkGroupItems);
    Click(dialog.chkGroupItems);
    Click(dialog.chkSetValues[0]);
    Click(dialog.chkSetValues[0]);
    ASSERT_TRUE(dialog.chkGroupItems->isChecked());
    ASSERT_FALSE(dialog.chkSetValues[0]->isChecked());
    EXPECT_EQ(dialog.txtMinValue[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.txtSizeOfIntervals[0]->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.lblNoOfGroups[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog.NumberOfDecimalPlaces(), 0);
    EXPECT_EQ(dialog.MinValue(), 3);
}

TEST_F(CountOptionsTest, TypedBoundsGiveTheGroupCountAndASizeOfZeroIsRefused) {
    Choose(decimals);
    Click(dialog.chkGroupItems);
    Click(dialog.chkSetValues[0]);
    EXPECT_TRUE(dialog.txtMinValue[0]->isEnabled());
    EXPECT_FALSE(dialog.UpDown[0]->isEnabled());
    Retype(dialog.txtMinValue[0], QStringLiteral("0.5x"));  // the letter is dropped
    EXPECT_EQ(dialog.txtMinValue[0]->text(), QStringLiteral("0.5"));
    Retype(dialog.txtSizeOfIntervals[0], QStringLiteral("1"));
    // From 0.5 to 20 is 19.5, which takes 20 groups of size 1.
    EXPECT_EQ(dialog.lblNoOfGroups[0]->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.NumberOfDecimalPlaces(), 1);
    EXPECT_EQ(dialog.MinValue(), 0.5);
    Retype(dialog.txtSizeOfIntervals[0], QStringLiteral("100"));
    // One group of 100 would hold every length, yet the count shown is 2.
    EXPECT_EQ(dialog.lblNoOfGroups[0]->text(), QStringLiteral("2"));

    MessageBox::ScopedResponder boxes;
    Retype(dialog.txtSizeOfIntervals[0], QStringLiteral("0"));
    Click(dialog.cmdApply);
    Click(dialog.cmdOK);
    // Apply and OK each show one message and neither reaches the owner; the dialog stays open for
    // a correction.
    EXPECT_EQ(owner.reads, 0);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].style & 0x70, MessageBox::kExclamation);
    EXPECT_TRUE(dialog.isVisible());
    Retype(dialog.txtSizeOfIntervals[0], QStringLiteral("-2"));
    Click(dialog.cmdOK);
    // The minus sign is not silently lost: a size of 2 would have been accepted and read.
    EXPECT_EQ(owner.reads, 0);
}

TEST_F(CountOptionsTest, ApplyKeepsTheDialogOpenOkAndCancelCloseIt) {
    Choose(decimals);
    Click(dialog.cmdApply);
    EXPECT_EQ(owner.reads, 1);
    EXPECT_TRUE(dialog.isVisible());
    Click(dialog.cmdOK);
    EXPECT_EQ(owner.reads, 2);
    EXPECT_FALSE(dialog.isVisible());
    // Closing only hides the dialog, a member of the fixture, so it can be shown again for Escape,
    // which must add no read.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(owner.reads, 2);
}

TEST_F(CountOptionsTest, FieldsWithoutNumbersOrValuesCannotBeGrouped) {
    Choose(decimals);
    Click(dialog.chkGroupItems);
    Choose(9);  // a text field
    // Moving to a text field takes away the tick set for the number field before it.
    EXPECT_FALSE(dialog.chkGroupItems->isChecked());
    EXPECT_FALSE(dialog.chkGroupItems->isEnabled());
    Choose(empty);
    // The field's kind alone enables the box; the missing values come to light only when it is
    // ticked, and it then unticks and disables itself.
    ASSERT_TRUE(dialog.chkGroupItems->isEnabled());
    Click(dialog.chkGroupItems);
    EXPECT_FALSE(dialog.chkGroupItems->isChecked()) << "no card holds a value";
    EXPECT_FALSE(dialog.chkGroupItems->isEnabled());
    Click(dialog.cmdApply);
    // An ungrouped count of the same field still goes through.
    EXPECT_EQ(owner.reads, 1);
}

TEST_F(CountOptionsTest, DatesGroupByYearWithTheirOwnGroupCount) {
    Choose(dates);
    Click(dialog.chkGroupItems);
    EXPECT_TRUE(dialog.fmeDates->isVisible());
    EXPECT_FALSE(dialog.fmeNumbers->isVisible());
    EXPECT_EQ(dialog.FrameInUse(), 1);
    EXPECT_EQ(dialog.DateGroup(), 0);
    EXPECT_FALSE(dialog.UpDown[1]->isEnabled()) << "a week always has seven days";
    Click(dialog.optGroupDate[2]);
    EXPECT_EQ(dialog.DateGroup(), 2);
    EXPECT_TRUE(dialog.UpDown[1]->isEnabled());
    EXPECT_TRUE(dialog.chkSetValues[1]->isEnabled());
    EXPECT_EQ(dialog.txtMinValue[1]->text(), QStringLiteral("1990"));
    // The years 1990 to 2003 span 13; 13 / 5 = 2.6 becomes 3.
    EXPECT_EQ(dialog.txtSizeOfIntervals[1]->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.NumberOfDecimalPlaces(), 0);
    EXPECT_EQ(dialog.lblNoOfGroups[0]->text(), QStringLiteral("5"));
    dialog.UpDown[1]->setFocus();
    QTest::keyClick(dialog.UpDown[1], Qt::Key_Up);
    EXPECT_EQ(dialog.lblNoOfGroups[1]->text(), QStringLiteral("6"));
    // The number frame keeps its own group count while the date frame's changes.
    EXPECT_EQ(dialog.lblNoOfGroups[0]->text(), QStringLiteral("5"));

    Click(dialog.chkSetValues[1]);
    ASSERT_TRUE(dialog.chkSetValues[1]->isChecked());
    // Leaving years for months while typed bounds are on must also switch them off.
    Click(dialog.optGroupDate[1]);
    EXPECT_FALSE(dialog.chkSetValues[1]->isChecked()) << "months are never typed";
    EXPECT_FALSE(dialog.chkSetValues[1]->isEnabled());
    EXPECT_FALSE(dialog.txtMinValue[1]->isEnabled());
}
