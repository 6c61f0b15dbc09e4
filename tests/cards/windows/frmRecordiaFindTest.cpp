#include <QListView>
#include <QSet>
#include <QTest>

#include "QueryWindowFixture.h"
#include "cards/model/CountTestSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/frmCount.h"
#include "platform/controls/LimitedLineEdit.h"

namespace {

// FindField as the count window calls it, through a double-click on one of its rows.
class FindField : public CardWindowTest {
  protected:
    // The count window shown, with its rows counted afresh.
    static frmCount* ShowCounts(frmRecordia* window) {
        window->RebuildKeywordCount();
        window->ShowCountWindow();
        frmCount* count = window->CountForm();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(count));
        return count;
    }
    static int RowOf(frmCount* count, const QString& text) {
        for (int32_t row = 0; row < count->ListCount(); ++row) {
            if (count->ItemText(row) == text) return row;
        }
        ADD_FAILURE() << "no row " << text.toStdString();
        return -1;
    }
    // Double-clicks the row of that text: a press and release, then a press read as a
    // double-click. The card window then shows the card found.
    static void DoubleClickRow(frmCount* count, const QString& text) {
        const int row = RowOf(count, text);
        if (row < 0) return;
        QListView* list = count->lstCount;
        const QPoint centre = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }
    // The cards one double-click after another finds, until the search comes back to the
    // first card it found.
    static QStringList FoundInTurn(frmRecordia* window, frmCount* count, const QString& text) {
        QStringList found;
        for (int i = 0; i < 50; ++i) {
            DoubleClickRow(count, text);
            const QString name = window->txtName->text();
            if (!found.isEmpty() && name == found.front()) return found;
            found << name;
        }
        ADD_FAILURE() << "the search never came back";
        return found;
    }
    static QString Shown(frmRecordia* window) { return window->txtName->text(); }
    // The animals' file (stored in the find view) in one of the keyword views.
    frmRecordia* OpenAnimals(int32_t view) {
        frmRecordia* window = Open(animals.path);
        window->SetView(view);
        EXPECT_EQ(window->ViewType(), view);
        return window;
    }

    AnimalFile animals;
};

}  // namespace

// In the card view the count window counts keywords: a row's double-click moves to the next
// card that carries the keyword, and after the last such card to the first.
TEST_F(FindField, KeywordRowFindsTheNextCardAndWraps) {
    frmRecordia* window = OpenAnimals(kCardCardView);
    frmCount* count = ShowCounts(window);
    ASSERT_EQ(Shown(window), QStringLiteral("Ant"));
    QStringList found;
    for (int i = 0; i < 3; ++i) {
        DoubleClickRow(count, QStringLiteral("Cat"));
        found << Shown(window);
    }
    EXPECT_EQ(found, (QStringList{"Cat", "Robin", "Cat"}));
    // The only card with the keyword: the search comes back to it without a word.
    window->MoveRecord(3);
    ASSERT_EQ(Shown(window), QStringLiteral("Dog"));
    DoubleClickRow(count, QStringLiteral("Dog"));
    EXPECT_EQ(Shown(window), QStringLiteral("Dog"));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("4"));
}

// A keyword no card shown carries says so (the picture library passes keywords the cards
// shown may lack); a text that is no keyword ends the search without a word. Either way the
// card stays.
TEST_F(FindField, KeywordNoCardCarriesSaysSoAndNoKeywordIsSilent) {
    frmRecordia* window = OpenAnimals(kCardPictureView);
    window->MoveRecord(3);
    ASSERT_EQ(Shown(window), QStringLiteral("Bee"));
    {
        MessageBox::ScopedResponder boxes;
        window->FindField(QStringLiteral("k3"));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("This keyword could not be found."));
        EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kExclamation);
    }
    EXPECT_EQ(Shown(window), QStringLiteral("Bee"));
    window->FindField(QStringLiteral("no such keyword"));
    window->FindField(QStringLiteral("' OR 1=1 --"));
    EXPECT_EQ(Shown(window), QStringLiteral("Bee"));
}

// The card being edited is stored before the search moves on.
TEST_F(FindField, PendingCardIsStoredFirst) {
    frmRecordia* window = OpenAnimals(kCardCardView);
    frmCount* count = ShowCounts(window);
    QTest::keyClicks(window->txtName, QStringLiteral("s"));
    DoubleClickRow(count, QStringLiteral("Dog"));
    EXPECT_EQ(Shown(window), QStringLiteral("Dog"));
    window->MoveRecord(1);
    EXPECT_EQ(Shown(window), QStringLiteral("Ants"));
}

// In the find view a row stands for the values counted into it: its double-clicks visit
// exactly the cards counted there, by the group's kept bounds (9.99 is counted in "0 - 9" and
// found by it; 19.5 in "10 - 19"), never by numbers read back from the label, whatever date
// grouping the count window kept.
TEST_F(FindField, GroupedNumberRowsFindExactlyTheCardsCountedInThem) {
    const QString path = CardFileWith(QStringLiteral("lengths.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field7"), FieldKind::kDecimalNumber,
                 QStringLiteral("Length"));
        CardFile::SetProperty(file->MainTableDef().FieldByName("Field7").FieldProperties(),
                              QStringLiteral("FieldFormat"), QStringLiteral("General Number"));
        const struct {
            const char* name;
            double length;
        } cards[] = {{"a", 5},    {"b", 9.99}, {"c", 10},   {"d", 19},
                     {"e", 19.5}, {"f", 20},   {"g", 29.9}, {"h", 0}};
        for (const auto& card : cards)
            AddCard(file->DataBase(), card.name, {{"Field7", card.length}});
    }
    frmRecordia* window = Open(path, kCardFindView);
    const int field = window->MainTable()->FieldIndex(QStringLiteral("Field7"));
    QTest::mouseClick(window->txtField[7], Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->CountField() == field; }, 20000));
    frmCount* count = window->CountForm();
    count->SetGroup(true);
    // Years, left from counting a date field before: a number field's rows ignore it.
    count->SetDateGroup(2);
    count->SetBottomOfRange(0);
    count->SetSizeOfInterval(10);
    count->SetNumberOfGroups(3);
    count->SetNumberOfDecimalPlaces(0);
    count->SetFormatString(QStringLiteral("General Number"));
    count->SetShowZeroCounts(true);
    count = ShowCounts(window);
    ASSERT_EQ(count->ListCount(), 3);
    const struct {
        const char* row;
        QStringList cards;
    } rows[] = {{"0 - 9", {"a", "b", "h"}}, {"10 - 19", {"c", "d", "e"}}, {"20 - 29", {"f", "g"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(count->ItemCount(RowOf(count, QString::fromUtf8(row.row))),
                  QString::number(row.cards.size()));
        QStringList found = FoundInTurn(window, count, QString::fromUtf8(row.row));
        found.sort();
        EXPECT_EQ(found, row.cards);
    }
}

// An ungrouped text row finds the cards whose field holds it, letter case ignored beyond ASCII.
TEST_F(FindField, TextRowFindsItsValueWhateverTheLetterCase) {
    const QString path = CardFileWith(QStringLiteral("seasons.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        const struct {
            const char* name;
            const char* season;
            const char* colour;
        } cards[] = {{"a", "été", "red"},
                     {"b", "hiver", "bored"},
                     {"c", "ÉTÉ", "Red"},
                     {"d", "Été indien", "red"}};
        for (const auto& card : cards) {
            AddCard(file->DataBase(), card.name,
                    {{"Field1", QString::fromUtf8(card.season)}, {"Field2", card.colour}});
        }
        CardFile::SetProperty(file->MainTableDef().FieldByName("Field2").FieldProperties(),
                              QStringLiteral("FieldType"),
                              QVariant::fromValue<qint32>(FieldKind::kList));
    }
    frmRecordia* window = Open(path, kCardFindView);
    QTest::mouseClick(window->txtField[1], Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    const int field = window->MainTable()->FieldIndex(QStringLiteral("Field1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->CountField() == field; }, 20000));
    frmCount* count = ShowCounts(window);
    const QString row = count->ItemText(0);
    ASSERT_EQ(row.toLower(), QString::fromUtf8("été"));
    EXPECT_EQ(count->ItemCount(0), QStringLiteral("2"));
    QStringList found = FoundInTurn(window, count, row);
    found.sort();
    // The text field's row looks for values containing it.
    EXPECT_EQ(found, (QStringList{"a", "c", "d"}));

    // A drop-down list's row finds its value only, not the values containing it.
    window->SetCountField(window->MainTable()->FieldIndex(QStringLiteral("Field2")),
                          Qt::ControlModifier);
    count = ShowCounts(window);
    found = FoundInTurn(window, count, count->ItemText(RowOf(count, QStringLiteral("red"))));
    found.sort();
    EXPECT_EQ(found, (QStringList{"a", "c", "d"}));
}

// Dates counted by month find the cards of that month in any year; dates and times counted by
// whole years find the whole of each year's last day.
TEST_F(FindField, DateRowsByMonthAndByYear) {
    const QString path = CardFileWith(QStringLiteral("dates.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field7"), FieldKind::kDateTime, QStringLiteral("Seen"));
        CardFile::SetProperty(file->MainTableDef().FieldByName("Field7").FieldProperties(),
                              QStringLiteral("FieldFormat"), QStringLiteral("dd MMM yyyy HH:mm"));
        const struct {
            const char* name;
            QDateTime seen;
        } cards[] = {
            {"a", QDateTime(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC)},
            {"b", QDateTime(QDate(1995, 5, 20), QTime(9, 30), Qt::UTC)},
            {"c", QDateTime(QDate(1999, 12, 31), QTime(23, 59), Qt::UTC)},
            {"d", QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)},
            {"e", QDateTime(QDate(2008, 5, 1), QTime(12, 0), Qt::UTC)},
        };
        for (const auto& card : cards)
            AddCard(file->DataBase(), card.name, {{"Field7", card.seen}});
    }
    frmRecordia* window = Open(path, kCardFindView);
    const int field = window->MainTable()->FieldIndex(QStringLiteral("Field7"));
    window->SetCountField(field, Qt::ControlModifier);
    ASSERT_EQ(window->CountField(), field);
    frmCount* count = window->CountForm();
    count->SetGroup(true);
    count->SetDateGroup(1);
    count = ShowCounts(window);
    QStringList found = FoundInTurn(window, count, QStringLiteral("May"));
    found.sort();
    EXPECT_EQ(found, (QStringList{"b", "e"}));

    count->SetDateGroup(2);
    count->SetBottomOfRange(1990);
    count->SetSizeOfInterval(10);
    count->SetNumberOfGroups(2);
    count->SetNumberOfDecimalPlaces(0);
    count = ShowCounts(window);
    ASSERT_EQ(count->ListCount(), 2);
    const struct {
        int row;
        QStringList cards;
    } rows[] = {{0, {"a", "b", "c"}}, {1, {"d", "e"}}};
    for (const auto& row : rows) {
        const QString label = count->ItemText(row.row);
        SCOPED_TRACE(label.toStdString());
        found = FoundInTurn(window, count, label);
        found.sort();
        EXPECT_EQ(found, row.cards);
    }
}
