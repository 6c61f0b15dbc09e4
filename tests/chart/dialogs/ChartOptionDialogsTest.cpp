/*
 * Tests for the chart option dialogs, the graph tools window and the colour list and option group
 * helpers they use. The tests build a dialog on the stack, set its controls directly and call its
 * click handlers by hand, then read the outcome from the controls, from a QSignalSpy on the
 * dialog's signals and from the message boxes a ScopedResponder recorded. Spies and responders
 * have to exist before the handler runs, since they see only what happens during their lifetime.
 * Being widget tests, they need a running QApplication. General::ColourTable is global state, so
 * the test that changes it restores it afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "chart/dialogs/ColourList.h"
#include "chart/dialogs/frmBarChartOptions.h"
#include "chart/dialogs/frmGraphTools.h"
#include "chart/dialogs/frmLineGraphOptions.h"
#include "chart/dialogs/frmPieChartOptions.h"
#include "common/TestSupport.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/Colours.h"

namespace {

// A colour table with compound names, restored after the test.
class ScopedColourTable {
  public:
    // The names are in capitals and out of alphabetical order, so a list that shows them in proper
    // case and sorted must have changed both.
    ScopedColourTable() : saved_(General::ColourTable) {
        General::ColourTable = {{"RED", 0xFF}, {"LIGHT BLUE", 0xFFC080}, {"BLUE", 0xFF0000}};
    }
    // Restoring in the destructor puts the global table back even when an ASSERT leaves the test
    // early.
    ~ScopedColourTable() { General::ColourTable = saved_; }

  private:
    // A full copy of the table, taken before the constructor body overwrites the global one.
    std::vector<ColourEntry> saved_;
};

// Expected for an equal pair in both the bar chart and the line graph dialog.
constexpr const char* kEqualLimits = "You cannot set the minimum and maximum to the same value.";

}  // namespace

// The state checked here is the one right after construction: automatic scaling is on, so the
// limit box and its label start disabled.
TEST(BarChartOptions, LoadsCaptionsAndDesignState) {
    frmBarChartOptions dialog;
    EXPECT_EQ("Options", dialog.windowTitle());
    EXPECT_EQ("Auto &Scale", dialog.chkAutoScale->text());
    EXPECT_EQ("&Histogram", dialog.optBarType[2]->text());
    EXPECT_EQ("&Apply", dialog.command_Apply->text());
    EXPECT_TRUE(dialog.chkAutoScale->isChecked());
    EXPECT_FALSE(dialog.txtMinValue->isEnabled());
    EXPECT_FALSE(dialog.Label2->isEnabled());
    EXPECT_TRUE(dialog.optBarType[0]->isChecked());
}

TEST(BarChartOptions, UntickingAutoScaleEnablesTheLimits) {
    frmBarChartOptions dialog;
    dialog.chkAutoScale->setChecked(false);
    EXPECT_TRUE(dialog.txtMinValue->isEnabled());
    EXPECT_TRUE(dialog.txtMaxValue->isEnabled());
    EXPECT_TRUE(dialog.Label1->isEnabled());
    dialog.chkAutoScale->setChecked(true);
    EXPECT_FALSE(dialog.txtMinValue->isEnabled());
}

// Equal limits raise one exclamation box, and OK then neither emits the read signal nor hides the
// dialog, so the user can correct the values.
TEST(BarChartOptions, EqualLimitsAreRefusedAndTheDialogStays) {
    frmBarChartOptions dialog;
    QSignalSpy read(&dialog, &frmBarChartOptions::ReadBarChartOptions);
    dialog.chkAutoScale->setChecked(false);
    dialog.txtMinValue->setText("5");
    dialog.txtMaxValue->setText("5");
    dialog.show();
    MessageBox::ScopedResponder boxes;
    dialog.command_OK_Click();
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(kEqualLimits, boxes.Boxes()[0].text);
    EXPECT_EQ(MessageBox::kExclamation, boxes.Boxes()[0].style);
    EXPECT_EQ(0, read.count());
    EXPECT_TRUE(dialog.isVisible());
    // Apply refuses the same pair, which the unchanged signal count shows.
    dialog.command_Apply_Click();
    EXPECT_EQ(0, read.count());
}

// The limits must be compared as numbers: 10 is greater than 2, so they swap, whereas as text "10"
// sorts before "2" and would be left alone. The swapped values are written back to the boxes.
TEST(BarChartOptions, ReversedLimitsSwapWithoutAMessage) {
    frmBarChartOptions dialog;
    QSignalSpy read(&dialog, &frmBarChartOptions::ReadBarChartOptions);
    dialog.chkAutoScale->setChecked(false);
    dialog.txtMinValue->setText("10");
    dialog.txtMaxValue->setText("2");
    dialog.show();
    MessageBox::ScopedResponder boxes;
    dialog.command_OK_Click();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ("2", dialog.txtMinValue->text());
    EXPECT_EQ("10", dialog.txtMaxValue->text());
    EXPECT_EQ(1, read.count());
    EXPECT_FALSE(dialog.isVisible());
}

// Auto scale is left ticked, as the dialog starts, so the equal pair 5 and 5 passes and the
// options are read.
TEST(BarChartOptions, WithAutoScaleTheLimitsAreNotTested) {
    frmBarChartOptions dialog;
    QSignalSpy read(&dialog, &frmBarChartOptions::ReadBarChartOptions);
    dialog.txtMinValue->setText("5");
    dialog.txtMaxValue->setText("5");
    MessageBox::ScopedResponder boxes;
    dialog.command_Apply_Click();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(1, read.count());
}

TEST(BarChartOptions, CancelRaisesNothing) {
    frmBarChartOptions dialog;
    QSignalSpy read(&dialog, &frmBarChartOptions::ReadBarChartOptions);
    dialog.show();
    dialog.command_Cancel_Click();
    EXPECT_EQ(0, read.count());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(BarChartOptions, ColourListsHoldTheTableInProperCaseSortedWithValues) {
    // The table must be replaced before the dialog is built, because the dialog's lists are
    // already filled when its constructor returns.
    ScopedColourTable table;
    frmBarChartOptions dialog;
    ASSERT_EQ(3, dialog.cbo3DBack->count());
    EXPECT_EQ("Blue", dialog.cbo3DBack->itemText(0));
    EXPECT_EQ("Light Blue", dialog.cbo3DBack->itemText(1));
    EXPECT_EQ("Red", dialog.cbo3DBack->itemText(2));
    // Selection goes by colour value and not by row. The second argument of SelectedValue is what
    // comes back when nothing is selected; -1 could not be mistaken for a table value here.
    ColourList::Select(dialog.cbo3DBack, 0xFFC080);
    EXPECT_EQ("Light Blue", dialog.cbo3DBack->currentText());
    EXPECT_EQ(0xFFC080, ColourList::SelectedValue(dialog.cbo3DBack, -1));
    // A value the table has no name for selects nothing, and reading back keeps the old value.
    ColourList::Select(dialog.cboHistColour, 0x123456);
    EXPECT_EQ(-1, dialog.cboHistColour->currentIndex());
    EXPECT_EQ(0x123456, ColourList::SelectedValue(dialog.cboHistColour, 0x123456));
}

TEST(ColourList, ProperCase) {
    EXPECT_EQ("Light Blue", ColourList::ProperCase("LIGHT BLUE"));
    EXPECT_EQ("Red", ColourList::ProperCase("red"));
    EXPECT_EQ("", ColourList::ProperCase(""));
}

// Button 0 is checked in a new dialog, so selecting 7 has to clear it; Selected then reports -1
// for no button.
TEST(OptionGroup, AValueNoButtonStandsForSelectsNothing) {
    frmBarChartOptions dialog;
    OptionGroup::Select(dialog.optBarTypeGroup, 7);
    EXPECT_EQ(-1, OptionGroup::Selected(dialog.optBarTypeGroup));
    OptionGroup::Select(dialog.optBarTypeGroup, 2);
    EXPECT_EQ(2, OptionGroup::Selected(dialog.optBarTypeGroup));
}

// QLineEdit's own maximum length would also cut text passed to setText, so the typing limit of 10
// has to be kept apart from it: all 15 characters stay.
TEST(LimitBoxes, TheTypingLimitDoesNotCutTextSetByTheProgram) {
    frmBarChartOptions dialog;
    dialog.txtMinValue->setText("123456789012345");
    EXPECT_EQ("123456789012345", dialog.txtMinValue->text());
    EXPECT_EQ(10, dialog.txtMinValue->TypingLimit());
}

// The X pair, 0 and 10, is in order, so the single box can only come from the Y pair, 7 and 7.
// Once Y is 9 and 1, the pair swaps silently and the options are read.
TEST(LineGraphOptions, ChecksTheXPairThenTheYPair) {
    frmLineGraphOptions dialog;
    QSignalSpy read(&dialog, &frmLineGraphOptions::ReadLineGraphOptions);
    dialog.chkAutoScale->setChecked(false);
    dialog.txtMinXValue->setText("0");
    dialog.txtMaxXValue->setText("10");
    dialog.txtMinYValue->setText("7");
    dialog.txtMaxYValue->setText("7");
    {
        MessageBox::ScopedResponder boxes;
        dialog.command_Apply_Click();
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ(kEqualLimits, boxes.Boxes()[0].text);
        EXPECT_EQ(0, read.count());
    }
    dialog.txtMinYValue->setText("9");
    dialog.txtMaxYValue->setText("1");
    // A fresh responder starts with no boxes, so the earlier refusal is not counted again. The spy
    // does span both Apply calls, going from 0 to 1.
    MessageBox::ScopedResponder boxes;
    dialog.command_Apply_Click();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ("1", dialog.txtMinYValue->text());
    EXPECT_EQ("9", dialog.txtMaxYValue->text());
    EXPECT_EQ(1, read.count());
}

// Index order and screen order differ: from left to right the buttons are 3, 0, 1, 2, and 3 is the
// default.
TEST(LineGraphOptions, DotButtonsStandLeftToRightForNoneCrossPointCircle) {
    frmLineGraphOptions dialog;
    EXPECT_TRUE(dialog.optDotType[3]->isChecked());
    // Positions mean something only once the layout has run, hence the sizing and showing before
    // x() is compared.
    dialog.adjustSize();
    dialog.show();
    EXPECT_LT(dialog.optDotType[3]->x(), dialog.optDotType[0]->x());
    EXPECT_LT(dialog.optDotType[0]->x(), dialog.optDotType[1]->x());
    EXPECT_LT(dialog.optDotType[1]->x(), dialog.optDotType[2]->x());
    EXPECT_FALSE(frmLineGraphOptions::PointTypePicture(0).isNull());
    dialog.hide();
}

// The index counts quarter turns anticlockwise from three o'clock, so the default, 1, is twelve
// o'clock.
TEST(PieChartOptions, StartingPositionsStandForQuarterTurnsFromThreeOClock) {
    frmPieChartOptions dialog;
    EXPECT_EQ("Three O' Clock", dialog.optPos[0]->text());
    EXPECT_EQ("Twelve O' Clock", dialog.optPos[1]->text());
    EXPECT_EQ("Nine O' Clock", dialog.optPos[2]->text());
    EXPECT_EQ("Six O' Clock", dialog.optPos[3]->text());
    EXPECT_TRUE(dialog.optPos[1]->isChecked());
    QSignalSpy read(&dialog, &frmPieChartOptions::ReadPieChartOptions);
    dialog.command_OK_Click();
    EXPECT_EQ(1, read.count());
}

TEST(GraphTools, ButtonsRaiseTheirEvents) {
    frmGraphTools window;
    EXPECT_EQ("Graph Tools", window.windowTitle());
    EXPECT_EQ("Graph Title:", window.lblGraphTitle->text());
    EXPECT_EQ("Bar Chart", window.Buttons[1]->toolTip());
    EXPECT_EQ("Make 3D", window.Buttons[5]->toolTip());
    EXPECT_EQ("Options", window.Buttons[7]->toolTip());
    EXPECT_TRUE(window.Buttons[6]->isSeparator());

    QSignalSpy type(&window, &frmGraphTools::GraphTypeChanged);
    QSignalSpy make3D(&window, &frmGraphTools::Make3D);
    QSignalSpy options(&window, &frmGraphTools::ShowOptions);
    window.Buttons[3]->trigger();
    // ASSERT guards the indexing below, where type[0][0] is the first argument of the first
    // emission. Button 3 reports type 2, so button index and type number are not the same.
    ASSERT_EQ(1, type.count());
    EXPECT_EQ(2, type[0][0].toInt());
    EXPECT_TRUE(window.Buttons[3]->isChecked());
    EXPECT_FALSE(window.Buttons[1]->isChecked());
    window.Buttons[5]->trigger();
    ASSERT_EQ(1, make3D.count());
    // The signal carries the new state, true after the first press.
    EXPECT_TRUE(make3D[0][0].toBool());
    window.Buttons[7]->trigger();
    EXPECT_EQ(1, options.count());
}

TEST(GraphTools, EnterReportsTheTitleAndKeepsTheWindow) {
    frmGraphTools window;
    window.show();
    QSignalSpy title(&window, &frmGraphTools::GraphTitleChanged);
    window.txtGraphTitle->setText("Rainfall");
    // Emitting the signal directly stands in for the Enter key, so the window needs no keyboard
    // focus.
    emit window.txtGraphTitle->returnPressed();
    ASSERT_EQ(1, title.count());
    EXPECT_EQ("Rainfall", title[0][0].toString());
    EXPECT_TRUE(window.isVisible());
    window.hide();
}

TEST(GraphTools, TitleBarCloseHidesAndReportsTheTitle) {
    frmGraphTools window;
    window.show();
    QSignalSpy title(&window, &frmGraphTools::GraphTitleChanged);
    bool cancel = false;
    // The second argument tells a close from the title bar from any other. For the title bar the
    // handler sets cancel, hides the window and reports the title, so the window object lives on.
    window.Form_QueryUnload(cancel, true);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(1, title.count());

    // Any other closing goes ahead silently.
    bool cancelOther = false;
    window.Form_QueryUnload(cancelOther, false);
    EXPECT_FALSE(cancelOther);
    // The spy's count is cumulative, so a total still at 1 means the second call reported nothing.
    EXPECT_EQ(1, title.count());
}

namespace {

// Labels whose text marks an access key ("&B") but that have no control to give it to: such a
// label shows the "&" itself.
QStringList LabelsWithoutBuddy(const QWidget& window) {
    QStringList stray;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Doubled ampersands are removed first, since they stand for a literal "&": "A && B" has
        // no access key, while "A && &B" still keeps one "&". The copy leaves the label's text
        // untouched.
        const QString text = QString(label->text()).remove(QStringLiteral("&&"));
        if (text.contains(QLatin1Char('&')) && label->buddy() == nullptr) stray << label->text();
    }
    return stray;
}

}  // namespace

TEST(OptionDialogs, AccessKeysOfLabelsReachTheirControls) {
    frmBarChartOptions bar;
    frmLineGraphOptions line;
    frmPieChartOptions pie;
    frmGraphTools tools;
    for (const QWidget* window : std::initializer_list<const QWidget*>{&bar, &line, &pie, &tools}) {
        SCOPED_TRACE(window->metaObject()->className());
        // Comparing with an empty list makes a failure print the offending label texts.
        EXPECT_EQ(QStringList(), LabelsWithoutBuddy(*window));
    }
    // Alt+B, as the user presses it, moves to the background colour list.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&bar, &line}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        dialog->activateWindow();
        // Focus and shortcuts work only in the active window, so the key press has to wait for
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QComboBox* background = dialog == &bar ? bar.cbo3DBack : line.cbo3DBack;
        QTest::keyClick(dialog, Qt::Key_B, Qt::AltModifier);
        EXPECT_EQ(background, QApplication::focusWidget());
        dialog->hide();
    }
}
