/*
 * Checks how the card window counts the values of a field, or the keywords, and how the chosen
 * rows of the count window become a graph. The tests write a file first, open it, choose the count
 * field by a click or in the options dialog, and compare the tally as "text=count" lines. They
 * then save, delete or regroup cards through the window and expect the same frmCount to follow.
 * Make Graph passes the selected rows to a plotter window, whose Graph is read back item by item.
 * Dialogs block their caller, so the code that answers one has to be queued by WhenModal before
 * the call that opens it.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "cards/model/CardTestFiles.h"
#include "cards/model/CountTestSupport.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/frmCount.h"
#include "cards/windows/frmCountOptions.h"
#include "chart/engine/Graph.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/resources/InterfaceTexts.h"
#include "plotter/windows/PictureBox.h"
#include "plotter/windows/PlotterTool.h"
#include "plotter/windows/frmChartora.h"

namespace {

// Card windows in the find view over a file whose Field7 holds numbers.
class CardCounts : public CardWindowTest {
  protected:
    // The plotter tool is registered after the base fixture is ready and before any test body
    // runs, since Make Graph ends in a plotter window.
    void SetUp() override {
        CardWindowTest::SetUp();
        RegisterPlotterTool();
    }

    // A find-view file with a decimal Field7 (General Number) holding the values, one card
    // each, named "Card 01" and on.
    QString NumberFile(const std::vector<double>& values,
                       const QString& format = QStringLiteral("General Number")) {
        // The file starts without cards, so that the field and its format are in place before the
        // first value is stored.
        const QString path = CardFileWith(QStringLiteral("counted.tbr"), {}, kCardFindView);
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field7"), FieldKind::kDecimalNumber,
                 QStringLiteral("Length"));
        CardFile::SetProperty(file->MainTableDef().FieldByName("Field7").FieldProperties(),
                              QStringLiteral("FieldFormat"), format);
        for (size_t i = 0; i < values.size(); ++i) {
            // The number is padded to two digits, so name order is also the order of the values up
            // to 99 cards: "Card 02" comes before "Card 10".
            AddCard(file->DataBase(), QStringLiteral("Card %1").arg(i + 1, 2, 10, QLatin1Char('0')),
                    {{"Field7", values[i]}});
        }
        return path;
    }

    // CountField and the options dialog work with the position of a field in the card table, which
    // need not equal the index of its box, such as the 7 in txtField[7]. It is therefore looked up
    // by name.
    static int Ordinal(frmRecordia* window, const char* name) {
        return window->MainTable()->FieldIndex(QLatin1String(name));
    }

    // Ctrl-click on the field's box: it becomes the count field.
    static void CountByClicking(frmRecordia* window, QWidget* box, int ordinal) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        // Waits, as the new count field may be set only after the click has returned. When the
        // field is already the count field this passes at once and proves nothing about the click.
        QTRY_COMPARE(window->CountField(), ordinal);
    }

    static QStringList Rows(frmCount* count) {
        QStringList rows;
        // Rows are listed in the order the window gives them, so a comparison checks the sorting
        // as well as the counts. A value 1.5 found on six cards reads "1.5=6".
        for (int32_t row = 0; row < count->ListCount(); ++row)
            rows << count->ItemText(row) + QLatin1Char('=') + count->ItemCount(row);
        return rows;
    }

    static void SelectAllRows(frmCount* count) {
        // The click gives the list the keyboard and a current row, so that Ctrl+A reaches it. The
        // list has to be visible and hold at least one row, or there is no spot to click.
        QTest::mouseClick(
            count->lstCount->viewport(), Qt::LeftButton, Qt::NoModifier,
            count->lstCount->visualRect(count->lstCount->model()->index(0, 0)).center());
        QTest::keyClick(count->lstCount, Qt::Key_A, Qt::ControlModifier);
    }

    // The plotter window the last Make Graph opened.
    frmChartora* NewestPlotter() {
        // Searched from the end, so the last live plotter entry wins; entries marked Free are
        // passed over. The result is null when there is no plotter, which one test relies on to
        // show that no graph was made.
        for (auto it = General::Documents.rbegin(); it != General::Documents.rend(); ++it) {
            if (!it->Free && it->DocType == kGraphPlotter)
                return dynamic_cast<frmChartora*>(it->Form);
        }
        return nullptr;
    }

    static bool HasInk(const QImage& image) {
        // The pixel at (1, 1) stands for the background, so the image must be at least 2 by 2.
        // Looking at every second pixel both ways reads a quarter of them, and the first one that
        // differs ends the search.
        const QRgb background = image.pixel(1, 1);
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                if (image.pixel(x, y) != background) return true;
            }
        }
        return false;
    }

    // Runs body once the next modal dialog is up (looking without blocking, so that the
    // dialog's own loop runs meanwhile), then closes the dialog when body left it open.
    static void WhenModal(std::function<void(QWidget*)> body) {
        auto* timer = new QTimer;
        // The counter must outlive this function, which returns before the first tick, so the
        // lambda shares ownership of it. The body is copied too, but what it captures by reference
        // stays the caller's: the caller must not return before the dialog has been handled.
        auto ticks = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, ticks, body] {
            QWidget* modal = QApplication::activeModalWidget();
            // The first 999 ticks without a dialog just return. At 5 ms each that is about five
            // seconds; the next tick falls through, and the ASSERT reports that nothing came up.
            if (modal == nullptr && ++*ticks < 1000) return;
            // Stopped before body runs, since body may spin the event loop and a further tick
            // would then call it a second time. The timer is emitting its own signal here, hence
            // deleteLater and not delete.
            timer->stop();
            timer->deleteLater();
            ASSERT_NE(modal, nullptr) << "no dialog came up";
            body(modal);
            if (modal->isVisible()) modal->close();
        });
        timer->start(5);
    }
};

}  // namespace

// Opening a file counts nothing while the count window is hidden; showing it counts every
// card, a card stored meanwhile included.
TEST_F(CardCounts, AHiddenCountWindowCountsWhenItIsShown) {
    const QString path = CardFileWith(QStringLiteral("colours.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        const char* colours[] = {"red", "blue", "blue"};
        for (int i = 0; i < 3; ++i)
            AddCard(file->DataBase(), QStringLiteral("Card %1").arg(i), {{"Field1", colours[i]}});
    }
    frmRecordia* window = Open(path, kCardFindView);
    // The count window must already exist after opening, only hidden; its rows are still empty
    // because nothing has been counted.
    frmCount* count = window->Satellites().Existing<frmCount>(Satellite::Count);
    ASSERT_NE(count, nullptr);
    ASSERT_FALSE(count->isVisible());
    EXPECT_TRUE(Rows(count).isEmpty()) << "counted at opening";
    ASSERT_EQ(window->txtField[1]->text(), QStringLiteral("red"));
    QTest::keyClick(window->txtField[1], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->txtField[1], QStringLiteral("green"));
    // Page Down leaves the card and stores it. The fields are then green, blue, blue, so the first
    // count, made on showing, has no red row.
    QTest::keyClick(window->txtField[1], Qt::Key_PageDown);
    QTest::mouseClick(ButtonWidget(window, 12), Qt::LeftButton);
    QTRY_VERIFY(count->isVisible());
    EXPECT_EQ(Rows(count), (QStringList{"blue=2", "green=1"}));
}

TEST_F(CardCounts, CountingAFieldAndMakingAGraphOfEveryRow) {
    std::vector<double> values;
    // The remainder is taken before the multiplication: i = 7 gives 2 * 1.5 = 3. Thirty cards over
    // five values make six of each.
    for (int i = 0; i < 30; ++i) values.push_back(i % 5 * 1.5);  // 0, 1.5, 3, 4.5, 6
    frmRecordia* window = Open(NumberFile(values), kCardFindView);
    const int field7 = Ordinal(window, "Field7");
    CountByClicking(window, window->txtField[7], field7);
    window->ShowCountWindow();
    frmCount* count = window->CountForm();
    ASSERT_TRUE(count->isVisible());
    EXPECT_EQ(count->windowTitle(), General::LoadResText(839) + QStringLiteral("counted"));
    EXPECT_TRUE(window->Buttons[12]->isChecked());
    EXPECT_EQ(Rows(count), (QStringList{"0=6", "1.5=6", "3=6", "4.5=6", "6=6"}));

    SelectAllRows(count);
    window->MakeCountGraph();
    frmChartora* plotter = NewestPlotter();
    ASSERT_NE(plotter, nullptr);
    Graph* graph = plotter->GraphObject();
    // Column 0 of an item holds the row's text and column 1 its count. Item 4 has "6" in both, as
    // the value 6 occurs on six cards.
    EXPECT_EQ(graph->Data(0, 0), QStringLiteral("0"));
    EXPECT_EQ(graph->Data(4, 0), QStringLiteral("6"));
    EXPECT_EQ(graph->Data(4, 1), QStringLiteral("6"));
    // Item 5 would be a sixth row; its being empty shows that just the five rows were sent.
    EXPECT_EQ(graph->Data(5, 0), QString());
    EXPECT_FALSE(graph->GraphDataText().contains("BarType = Histogram")) << "an ungrouped count";
    EXPECT_FALSE(count->isVisible());
    EXPECT_FALSE(window->Buttons[12]->isChecked()) << "the button follows the window";
    QTRY_VERIFY(plotter->picGraph->isVisible());
    EXPECT_TRUE(HasInk(plotter->picGraph->grab().toImage()));

    // A card saved with a new value is counted at once.
    QTest::keyClick(window->txtField[7], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->txtField[7], QStringLiteral("7.25"));
    QTest::keyClick(window->txtField[7], Qt::Key_PageDown);
    window->ShowCountWindow();
    // The first card held 0 and now holds 7.25, so the row for 0 drops from 6 to 5 and a new row
    // with one card appears at the end.
    EXPECT_EQ(Rows(count), (QStringList{"0=5", "1.5=6", "3=6", "4.5=6", "6=6", "7.25=1"}));
}

TEST_F(CardCounts, CountOptionsGroupTheFieldIntoProposedRanges) {
    frmRecordia* window = Open(NumberFile({3.7, 5, 9.5, 12, 20}), kCardFindView);
    const int field7 = Ordinal(window, "Field7");
    // Queued first, because ShowCountOptions returns only when the dialog has closed. The
    // references to field7 and the other locals are still valid then.
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmCountOptions*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The list entries carry the field's table position as data and its caption as text. The
        // position identifies the field; findData gives -1 when it is missing.
        const int row = dialog->cmbFieldList->findData(field7);
        ASSERT_GE(row, 0);
        EXPECT_EQ(dialog->cmbFieldList->itemText(row), QStringLiteral("Length"));
        dialog->cmbFieldList->setFocus();
        // Steps down by key, as a user would. The loop ends because row is an index of this same
        // list; a list already at or below row gets no key.
        while (dialog->cmbFieldList->currentIndex() < row)
            QTest::keyClick(dialog->cmbFieldList, Qt::Key_Down);
        // Ticking the box makes the dialog propose a start and an interval for the chosen field,
        // so the field must be selected before this click.
        QTest::mouseClick(dialog->chkGroupItems, Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
        EXPECT_EQ(dialog->txtMinValue[0]->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog->txtSizeOfIntervals[0]->text(), QStringLiteral("4"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    window->ShowCountOptions();
    EXPECT_EQ(window->CountField(), field7);
    frmCount* count = window->CountForm();
    EXPECT_TRUE(count->Group());
    window->ShowCountWindow();
    // Ranges of 4 from 3: 3.7 and 5 fall in the first, 9.5 in the second, 12 in the third and 20
    // in the fifth. The empty fourth range keeps its row with 0.
    EXPECT_EQ(Rows(count),
              (QStringList{"3 - 6=2", "7 - 10=1", "11 - 14=1", "15 - 18=0", "19 - 22=1"}));
    // The label "7 - 10" stands for 7 up to but not including 11. A value such as 10.5 therefore
    // belongs to this range, and no gap is left before the one starting at 11.
    EXPECT_EQ(window->CountItemCondition(QStringLiteral("7 - 10")),
              QStringLiteral("[Field7] >= 7 AND [Field7] < 11"));

    // Grouped rows make a histogram; rows 2 and 5 become items 0 and 1.
    count->SetSelected(1, true);
    count->SetSelected(4, true);
    window->MakeCountGraph();
    Graph* graph = NewestPlotter()->GraphObject();
    EXPECT_TRUE(graph->GraphDataText().contains("BarType = Histogram"));
    EXPECT_EQ(graph->Data(0, 0), QStringLiteral("7 - 10"));
    EXPECT_EQ(graph->Data(1, 0), QStringLiteral("19 - 22"));
    EXPECT_EQ(graph->Data(1, 1), QStringLiteral("1"));
    EXPECT_EQ(graph->Data(2, 0), QString());

    // A Ctrl-click turns the grouping off for the newly counted field, and a Ctrl-click on
    // the count field changes nothing.
    CountByClicking(window, window->txtField[1], Ordinal(window, "Field1"));
    EXPECT_FALSE(count->Group());
    count->SetGroup(true);
    QTest::mouseClick(window->txtField[1], Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    // Nothing is expected to change, so there is no condition to wait for. Pending events are run
    // instead, to give a wrong reset of the grouping the chance to happen before the check.
    QApplication::processEvents();
    EXPECT_TRUE(count->Group());
}

TEST_F(CardCounts, AShiftClickOpensTheCountOptionsForTheField) {
    frmRecordia* window = Open(NumberFile({1, 2}), kCardFindView);
    const int field7 = Ordinal(window, "Field7");
    // Set by the queued body. Waiting for it below keeps the test, and the locals that body refers
    // to, alive until the dialog has been answered.
    bool shown = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmCountOptions*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->cmbFieldList->currentData().toInt(), field7);
        // The dialog is cancelled, and still the field ends up as the count field: the Shift-click
        // itself chooses it, not the OK button.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(window->txtField[7], Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    QTRY_VERIFY(shown);
    EXPECT_EQ(window->CountField(), field7);
}

TEST_F(CardCounts, MakeGraphAsksForRowsFirstAndSendsAtMost256) {
    frmRecordia* window = Open(NumberFile({1}), kCardFindView);
    MessageBox::ScopedResponder boxes;
    // No row is selected, so the only results are the message and the shown count window; no
    // plotter is opened.
    window->MakeCountGraph();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, General::LoadResText(848) + QStringLiteral("\r\n") +
                                         General::LoadResText(849) + QStringLiteral("\r\n") +
                                         General::LoadResText(850));
    // The mask keeps just the bits compared with kInformation, so the rest of the style has no say
    // in this check.
    EXPECT_EQ(boxes.Boxes()[0].style & 0x70, MessageBox::kInformation);
    frmCount* count = window->CountForm();
    EXPECT_TRUE(count->isVisible()) << "the count window is shown for the choice";
    EXPECT_TRUE(window->Buttons[12]->isChecked());
    EXPECT_EQ(NewestPlotter(), nullptr);

    count->ClearForKeywords();
    // The number is padded with blanks to three places, so that sorting as text keeps the numeric
    // order. Without the blanks "word 10" would come before "word 2", and item 255 would not be
    // "word 255".
    for (int i = 0; i < 300; ++i) count->AddItem(QStringLiteral("word %1").arg(i, 3), false);
    count->RefreshList();
    SelectAllRows(count);
    window->MakeCountGraph();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(boxes.Boxes()[1].text.contains(QStringLiteral("256")));
    Graph* graph = NewestPlotter()->GraphObject();
    // Counting from 0, item 255 is the 256th of the 300 selected rows and the last one within the
    // limit that the message names.
    EXPECT_EQ(graph->Data(255, 0), QStringLiteral("word 255"));
}

TEST_F(CardCounts, KeywordViewsCountKeywordsAsTextsWhateverTheFieldGrouping) {
    const QString path = CardFileWith(QStringLiteral("birds.tbr"), {"Heron", "Owl", "Wren"});
    frmRecordia* window = Open(path);
    // One list for each card, in the order Heron, Owl, Wren; Page Down stores the card and moves
    // on to the next. "brown" comes to 3 because Wren has it twice and both count. "grey" and
    // "Grey" make one row, shown in the spelling met first.
    const QStringList typed[] = {{"grey", "wader"}, {"brown", "Grey"}, {"brown", "brown"}};
    for (const QStringList& keywords : typed) {
        for (int k = 0; k < keywords.size(); ++k) {
            window->txtKeyWord[k]->setFocus();
            QTest::keyClicks(window->txtKeyWord[k], keywords[k]);
        }
        QTest::keyClick(window->txtKeyWord[0], Qt::Key_PageDown);
    }
    frmCount* count = window->CountForm();
    // These settings would group numbers into ranges. They are put in on purpose, to show that a
    // keyword count pays no heed to them: Grouped tells what is in effect, Group only what is set.
    count->SetDataType(CountDataType::kNumber);
    count->SetGroup(true);
    count->SetNumberOfGroups(5);
    count->SetSizeOfInterval(1);
    window->RebuildKeywordCount();
    EXPECT_EQ(Rows(count), (QStringList{"brown=3", "grey=2", "wader=1"}));
    EXPECT_FALSE(count->Grouped());
    EXPECT_TRUE(count->Group()) << "the find view's setting stays for the find view";

    // A keyword saved later is counted; in the find view a keyword is not, as the tally
    // holds the count field's values there.
    window->MoveRecord(1);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Heron"));
    window->txtKeyWord[2]->setFocus();
    QTest::keyClicks(window->txtKeyWord[2], QStringLiteral("small"));
    QTest::keyClick(window->txtKeyWord[2], Qt::Key_PageDown);
    EXPECT_EQ(Rows(count), (QStringList{"brown=3", "grey=2", "small=1", "wader=1"}));
}

TEST_F(CardCounts, TheFindViewCountsTheFieldAndNotTheKeywords) {
    frmRecordia* window = Open(NumberFile({1, 2}), kCardFindView);
    CountByClicking(window, window->txtField[7], Ordinal(window, "Field7"));
    frmCount* count = window->CountForm();
    window->txtKeyWord[0]->setFocus();
    QTest::keyClicks(window->txtKeyWord[0], QStringLiteral("tall"));
    QTest::keyClick(window->txtKeyWord[0], Qt::Key_PageDown);
    // The rows are there although the window was never shown: choosing the field by a click has
    // counted it. Saving "tall" adds no row of its own.
    EXPECT_EQ(Rows(count), (QStringList{"1=1", "2=1"}));
}

TEST_F(CardCounts, SavingMovesAValueBetweenRowsByItsNumber) {
    frmRecordia* window =
        Open(NumberFile({1234.5, 99.5, 7}, QStringLiteral("Standard")), kCardFindView);
    CountByClicking(window, window->txtField[7], Ordinal(window, "Field7"));
    frmCount* count = window->CountForm();
    window->ShowCountWindow();
    // Sorted by value and not by the formatted text, in which "1,234.50" would come first because
    // of its leading 1.
    EXPECT_EQ(Rows(count), (QStringList{"7.00=1", "99.50=1", "1,234.50=1"}));
    // The first card, 1,234.50, becomes 5.
    ASSERT_EQ(window->txtField[7]->text(), QStringLiteral("1,234.50"));
    QTest::keyClick(window->txtField[7], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->txtField[7], QStringLiteral("5"));
    QTest::keyClick(window->txtField[7], Qt::Key_PageDown);
    // After the save 1,234.50 is on no card any more. Rows with a count of 0 are switched off and
    // the list refreshed, so only values still in use remain; the typed "5" takes the field's
    // format and reads "5.00".
    count->SetShowZeroCounts(false);
    count->RefreshList();
    EXPECT_EQ(Rows(count), (QStringList{"5.00=1", "7.00=1", "99.50=1"}));
}

TEST_F(CardCounts, DeletingACardTakesItsValueOutOfTheCount) {
    frmRecordia* window = Open(NumberFile({1.5, 1.5, 3}), kCardFindView);
    CountByClicking(window, window->txtField[7], Ordinal(window, "Field7"));
    frmCount* count = window->CountForm();
    window->ShowCountWindow();
    ASSERT_EQ(Rows(count), (QStringList{"1.5=2", "3=1"}));
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Card 01"));
    MessageBox::ScopedResponder boxes;  // answers Yes
    QMenu* record = OpenMenu(frame, Qt::Key_R);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(ChooseItem(record, Qt::Key_D));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Card 02"));
    // Card 01 was one of the two cards with 1.5, so that row goes down to 1 and stays; the count
    // of 3 is untouched.
    EXPECT_EQ(Rows(count), (QStringList{"1.5=1", "3=1"}));
}

TEST_F(CardCounts, TheCountWindowHidesOnItsCloseBoxAndGoesWithItsCardWindow) {
    frmRecordia* window = Open(NumberFile({1, 2}), kCardFindView);
    window->ShowCountWindow();
    // A QPointer turns null when its object is destroyed, which is how the test tells hiding from
    // deleting.
    QPointer<frmCount> count = window->CountForm();
    count->close();
    EXPECT_FALSE(count->isVisible());
    EXPECT_FALSE(window->Buttons[12]->isChecked());
    window->ShowCountWindow();
    EXPECT_TRUE(window->Buttons[12]->isChecked());
    // The count window must have outlived its own closing, or the wait below would pass without
    // the card window having anything to do with it.
    ASSERT_TRUE(count);
    SubWindowOf(window)->close();
    QTRY_VERIFY(!count);
}

TEST_F(CardCounts, DatePickersAndOnOffBoxesChooseTheCountFieldAndKeepItCounted) {
    const QString path = CardFileWith(QStringLiteral("marks.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field7"), FieldKind::kDate, QStringLiteral("Seen"));
        AddField(*file, QStringLiteral("Field8"), FieldKind::kOnOff, QStringLiteral("Ringed"),
                 7200);
        for (const char* name : {"Ash", "Elm", "Oak"}) {
            AddCard(file->DataBase(), QLatin1String(name),
                    {{"Field7", QDateTime(QDate(2001, 5, 1), QTime(0, 0), Qt::UTC)},
                     {"Field8", false}});
        }
    }
    frmRecordia* window = Open(path, kCardFindView);
    // A press on a part of the picker counts for the picker.
    DateTimePicker* picker = window->DTPicker[1];
    // Takes the first child widget of the picker, or the picker itself when it has no children.
    QWidget* part = picker->findChildren<QWidget*>().value(0, picker);
    QTest::mouseClick(part, Qt::LeftButton, Qt::AltModifier, QPoint(3, 3));
    QTRY_COMPARE(window->CountField(), Ordinal(window, "Field7"));

    // The Ctrl-click also ticks the box, as any click does; the saved card is counted anew.
    CountByClicking(window, window->chkField[1], Ordinal(window, "Field8"));
    frmCount* count = window->CountForm();
    // The tick is only in the window so far. The count comes from the stored cards, all three of
    // which still say False.
    EXPECT_EQ(Rows(count), (QStringList{"False=3"}));
    ASSERT_TRUE(window->chkField[1]->isChecked());
    // Storing the first card moves it from the False row to the True row, giving 2 and 1.
    QTest::keyClick(window->chkField[1], Qt::Key_PageDown);
    EXPECT_EQ(Rows(count), (QStringList{"False=2", "True=1"}));
}

// Make Graph reads the rows chosen with the mouse in the order shown: sorted, and without the
// rows whose count fell to 0.
TEST_F(CardCounts, MakeGraphSendsTheRowsChosenAfterSortingWithZeroCountsHidden) {
    const QString path = CardFileWith(QStringLiteral("birds.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        const char* birds[] = {"wren", "Owl", "ant", "owl", "heron"};
        for (int i = 0; i < 5; ++i)
            AddCard(file->DataBase(), QStringLiteral("Card %1").arg(i), {{"Field1", birds[i]}});
    }
    frmRecordia* window = Open(path, kCardFindView);
    ASSERT_EQ(window->txtField[1]->text(), QStringLiteral("wren"));
    QTest::keyClick(window->txtField[1], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->txtField[1], QStringLiteral("ant"));
    QTest::keyClick(window->txtField[1], Qt::Key_PageDown);
    QTest::mouseClick(ButtonWidget(window, 12), Qt::LeftButton);
    frmCount* count = window->CountForm();
    QTRY_VERIFY(count->isVisible());
    // With the first card changed from wren to ant, the values are ant, Owl, ant, owl, heron.
    // "Owl" and "owl" share a row under the spelling met first, and case is ignored in sorting
    // too, or "Owl" would stand before "ant".
    ASSERT_EQ(Rows(count), (QStringList{"ant=2", "heron=1", "Owl=2"})) << "wren=0 is not shown";

    const auto clickRow = [count](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(
            count->lstCount->viewport(), Qt::LeftButton, modifiers,
            count->lstCount->visualRect(count->lstCount->model()->index(row, 0)).center());
    };
    clickRow(0, Qt::NoModifier);
    // The Ctrl-click adds row 2 and leaves heron unselected between the two. In the graph the
    // chosen rows close up: Owl becomes item 1, not item 2.
    clickRow(2, Qt::ControlModifier);
    QTest::mouseClick(ButtonWidget(window, 16), Qt::LeftButton);
    Graph* graph = NewestPlotter()->GraphObject();
    EXPECT_EQ(graph->Data(0, 0), QStringLiteral("ant"));
    EXPECT_EQ(graph->Data(0, 1), QStringLiteral("2"));
    EXPECT_EQ(graph->Data(1, 0), QStringLiteral("Owl"));
    EXPECT_EQ(graph->Data(1, 1), QStringLiteral("2"));
    EXPECT_EQ(graph->Data(2, 0), QString());
    EXPECT_FALSE(count->isVisible());

    QTest::mouseClick(ButtonWidget(window, 12), Qt::LeftButton);
    QTRY_VERIFY(count->isVisible());
    // The plain click starts a new selection at heron and the Shift-click extends it to Owl. If
    // ant were still selected from before, it would be item 0.
    clickRow(1, Qt::NoModifier);
    clickRow(2, Qt::ShiftModifier);
    QTest::mouseClick(ButtonWidget(window, 16), Qt::LeftButton);
    // Fetched again, because the old pointer belongs to the plotter of the first graph.
    graph = NewestPlotter()->GraphObject();
    EXPECT_EQ(graph->Data(0, 0), QStringLiteral("heron"));
    EXPECT_EQ(graph->Data(0, 1), QStringLiteral("1"));
    EXPECT_EQ(graph->Data(1, 0), QStringLiteral("Owl"));
    EXPECT_EQ(graph->Data(2, 0), QString());
}
