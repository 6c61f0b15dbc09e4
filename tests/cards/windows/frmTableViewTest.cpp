#include "cards/windows/frmTableView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include "QueryWindowFixture.h"
#include "cards/model/CardTableModel.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "common/StockSqlite.h"
#include "common/TestSupport.h"
#include "platform/controls/LimitedLineEdit.h"

namespace {

class TableView : public CardWindowTest {
  protected:
    static tbQuery Stored(const char* name, const char* condition) {
        tbQuery query;
        query.SetQueryName(QString::fromUtf8(name));
        query.SetSQLQuery(QString::fromUtf8(condition));
        return query;
    }
    void StoreQueries() {
        auto file = CardFile::OpenDatabase(animals.path, false);
        ASSERT_TRUE(file->SaveQueries({Stored("Reds", "[Field2] LIKE '*re*'"),
                                       Stored("Many legs", "[Field3] > 4"),
                                       Stored("Giants", "[Field3] > 100")}));
    }
    // The animals' file in a card window, with its table view shown through View, Table.
    frmTableView* ShowView(frmRecordia*& window) {
        window = Open(animals.path, kCardFindView);
        ChooseViewTable();
        auto* view = window->Satellites().Existing<frmTableView>(Satellite::TableView);
        EXPECT_NE(view, nullptr);
        if (view == nullptr) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        view->activateWindow();
        return view;
    }
    void ChooseViewTable() {
        QMenu* menu = OpenMenu(frame, Qt::Key_V);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ChooseItem(menu, Qt::Key_T));
    }
    // The card names of the grid's rows, top to bottom.
    static QStringList Names(const frmTableView* view) {
        QStringList names;
        const QAbstractItemModel* model = view->DBGrid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->data(model->index(row, 0)).toString();
        return names;
    }
    static QStringList Entries(const QComboBox* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        return entries;
    }

    AnimalFile animals;
};

}  // namespace

TEST_F(TableView, ShowsEveryCardUnderTheFieldLabels) {
    StoreQueries();
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("animals")) << "the card file's title";
    EXPECT_EQ(view->lblFilters->text(), QStringLiteral("Filters:"));
    EXPECT_EQ(view->parentWidget(), frame);
    EXPECT_TRUE(view->font().bold());
    QStringList captions;
    for (int column = 0; column < view->Cards()->columnCount(); ++column)
        captions << view->Cards()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Card Name", "Name of owner", "Colour", "Legs", "Born",
                                     "Price", "Field Label"}));
    EXPECT_EQ(Names(view), (QStringList{"Ant", "Bee", "Cat", "Dog", "Robin", "Snail"}));
    EXPECT_EQ(view->Cards()->data(view->Cards()->index(5, 1)).toString(), QStringLiteral("O'Neil"));
    for (const QComboBox* list : view->cmbFilter) {
        EXPECT_EQ(Entries(list), (QStringList{"No Filter", "Reds", "Many legs", "Giants"}));
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_TRUE(list->isEnabled());
    }
    EXPECT_TRUE(view->optBoolean[0]->isChecked());
    EXPECT_TRUE(view->optBoolean[1]->isEnabled());
    EXPECT_EQ(view->GridStatement(), QStringLiteral("SELECT * FROM Tabulon_Card"));
}

// The grid's statement and rows for no filter, one filter in either list, two joined by AND or
// OR, and the same query in both lists.
TEST_F(TableView, FiltersChosenInTheListsJoinedByTheOption) {
    StoreQueries();
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    struct Row {
        const char* name;
        const char* first;   // entry of the first list; nullptr leaves it
        const char* second;  // entry of the second list
        int option;          // 0 AND, 1 OR; -1 leaves it
        const char* where;
        QStringList names;
    };
    const Row rows[] = {
        {"first list only",
         "Reds",
         nullptr,
         -1,
         " WHERE ([Field2] LIKE '*re*')",
         {"Ant", "Robin", "Snail"}},
        {"first list back to no filter",
         "No Filter",
         nullptr,
         -1,
         "",
         {"Ant", "Bee", "Cat", "Dog", "Robin", "Snail"}},
        {"second list only", nullptr, "Many legs", -1, " WHERE ([Field3] > 4)", {"Ant", "Bee"}},
        {"OR with only one list changes nothing",
         nullptr,
         nullptr,
         1,
         " WHERE ([Field3] > 4)",
         {"Ant", "Bee"}},
        {"both, OR",
         "Reds",
         nullptr,
         -1,
         " WHERE ([Field2] LIKE '*re*') OR ([Field3] > 4)",
         {"Ant", "Bee", "Robin", "Snail"}},
        {"both, AND",
         nullptr,
         nullptr,
         0,
         " WHERE ([Field2] LIKE '*re*') AND ([Field3] > 4)",
         {"Ant"}},
        {"the same query twice, AND",
         "Many legs",
         nullptr,
         -1,
         " WHERE ([Field3] > 4) AND ([Field3] > 4)",
         {"Ant", "Bee"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.first != nullptr) ChooseEntry(view->cmbFilter[0], QString::fromUtf8(row.first));
        if (row.second != nullptr) ChooseEntry(view->cmbFilter[1], QString::fromUtf8(row.second));
        if (row.option >= 0) QTest::mouseClick(view->optBoolean[row.option], Qt::LeftButton);
        EXPECT_EQ(view->GridStatement(),
                  QStringLiteral("SELECT * FROM Tabulon_Card") + QString::fromUtf8(row.where));
        EXPECT_EQ(Names(view), row.names);
    }
}

// Filters that leave no card say so, and the grid shows no row.
TEST_F(TableView, FiltersWithoutCardsSaySo) {
    StoreQueries();
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    MessageBox::ScopedResponder boxes;
    ChooseEntry(view->cmbFilter[1], QStringLiteral("Giants"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("There were no cards that matched this search."));
    EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kInformation);
    EXPECT_EQ(view->Cards()->rowCount(), 0);
}

// A stored query another program wrote that is no condition: the view says so, shows no row
// and stays usable; the file is not touched.
TEST_F(TableView, StoredQueryTheFileCannotApply) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (program.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
    QProcess sqlite;
    sqlite.start(program, {animals.path,
                           "INSERT INTO tb_QueryDefs(Name, SQLText) VALUES"
                           "('Drop', 'SELECT * FROM Tabulon_Card WHERE 1=1; DROP TABLE "
                           "Tabulon_Card'), ('Legs', 'SELECT * FROM Tabulon_Card WHERE [Field3] "
                           "= 4');"});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    const QByteArray before = TestSupport::ReadFile(animals.path);
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    {
        MessageBox::ScopedResponder boxes;
        ChooseEntry(view->cmbFilter[0], QStringLiteral("Drop"));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].style, MessageBox::kExclamation);
        EXPECT_EQ(view->Cards()->rowCount(), 0);
    }
    ChooseEntry(view->cmbFilter[0], QStringLiteral("Legs"));
    EXPECT_EQ(Names(view), (QStringList{"Cat", "Dog"}));
    QPointer<frmRecordia> alive = window;
    SubWindowOf(window)->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
    EXPECT_EQ(TestSupport::ReadFile(animals.path), before);
}

// Filters whose queries no longer fit the card file say why, with the fields named as the card
// shows them.
TEST_F(TableView, FiltersThatNoLongerFitNameFieldsAsTheCardDoes) {
    {
        auto file = CardFile::OpenDatabase(animals.path, true);
        ASSERT_TRUE(file->SaveQueries(
            {Stored("Owners", "[Field1] = 'Sam'"), Stored("Many", "[Field3] = 'many'")}));
        file->MainTableDef().DeleteField(QStringLiteral("Field1"));
    }
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    MessageBox::ScopedResponder boxes;
    ChooseEntry(view->cmbFilter[0], QStringLiteral("Owners"));
    ChooseEntry(view->cmbFilter[0], QStringLiteral("Many"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text.toStdString(),
              "The filters cannot be applied.\nThe condition cannot be read: it names a "
              "field the cards no longer have.");
    EXPECT_EQ(boxes.Boxes()[1].text.toStdString(),
              "The filters cannot be applied.\nThe condition cannot be read: the value 'many' "
              "does not suit the field 'Legs'.");
    EXPECT_EQ(view->Cards()->rowCount(), 0);
}

TEST_F(TableView, WithoutQueriesTheFiltersAreOff) {
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    for (const QComboBox* list : view->cmbFilter) {
        EXPECT_EQ(Entries(list), (QStringList{"No Filter"}));
        EXPECT_FALSE(list->isEnabled());
    }
    EXPECT_FALSE(view->optBoolean[0]->isEnabled());
    EXPECT_FALSE(view->optBoolean[1]->isEnabled());
    EXPECT_EQ(view->Cards()->rowCount(), 6);
}

// A query made in the card window joins both lists at once; they lose their selection and the
// grid keeps the rows it had until a filter is chosen.
TEST_F(TableView, NewQueryJoinsBothListsAndTheRowsStay) {
    StoreQueries();
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    ChooseEntry(view->cmbFilter[0], QStringLiteral("Many legs"));
    window->CreateSubset(QStringLiteral("[Field3] = 4"), QStringLiteral("Four legs"), 0);
    for (const QComboBox* list : view->cmbFilter) {
        EXPECT_EQ(Entries(list),
                  (QStringList{"No Filter", "Reds", "Many legs", "Giants", "Four legs"}));
        EXPECT_EQ(list->currentIndex(), -1);
    }
    EXPECT_EQ(Names(view), (QStringList{"Ant", "Bee"}));
    ChooseEntry(view->cmbFilter[1], QStringLiteral("Four legs"));
    EXPECT_EQ(Names(view), (QStringList{"Cat", "Dog"}));
}

// The grid keeps the order the file keeps its cards in, whatever order the card window shows
// them in, and is read afresh when the window opens its file again, never from the file that
// closed.
TEST_F(TableView, KeepsTheFilesOrderAndFollowsReopening) {
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    // A card added in the card window comes first there, by its name, and last in the grid.
    window->AddRecord();
    TypeInto(window->txtName, QStringLiteral("Aardvark"));
    QTest::keyClick(window->txtName, Qt::Key_F5);
    ASSERT_EQ(CardCount(animals.path), 7);
    const QStringList stored = {"Ant", "Bee", "Cat", "Dog", "Robin", "Snail", "Aardvark"};
    for (const auto& [field, order] :
         std::initializer_list<std::pair<const char*, int32_t>>{{"CardName", 0}, {"Field3", 1}}) {
        SCOPED_TRACE(field);
        window->SetSortField(QLatin1String(field));
        window->SetSortOrder(order);
        window->OpenMainRecordSet();
        window->GetRecordData();
        EXPECT_EQ(window->txtName->text(), QLatin1String(order == 0 ? "Aardvark" : "Ant"))
            << "the card window's first card";
        EXPECT_EQ(view->GridStatement(), QStringLiteral("SELECT * FROM Tabulon_Card"));
        EXPECT_EQ(Names(view), stored);
    }
    ASSERT_TRUE(window->ReopenDatabase(false));
    EXPECT_TRUE(view->Cards()->HoldsRows());
    EXPECT_EQ(Names(view), stored);
    EXPECT_EQ(view->Cards()->data(view->Cards()->index(3, 3)).toString(), QStringLiteral("4"));
}

// The close box hides the view and lets its rows go; shown again it reads them afresh, with
// the filters as they stood.
TEST_F(TableView, CloseBoxHidesTheView) {
    StoreQueries();
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    ChooseEntry(view->cmbFilter[0], QStringLiteral("Many legs"));
    view->close();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->Cards()->HoldsRows());
    ChooseViewTable();
    EXPECT_EQ(window->Satellites().Existing(Satellite::TableView), view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_EQ(Names(view), (QStringList{"Ant", "Bee"}));
}

// A caption wider than its column widens it to the caption and 20 twips; a narrower one leaves
// the width as it was. The grid fills the window below the filters.
TEST_F(TableView, ColumnsFitTheirCaptionsAndTheGridFillsTheWindow) {
    {
        auto file = CardFile::OpenDatabase(animals.path, false);
        CardFile::SetProperty(file->MainTableDef().FieldByName("Field6").FieldProperties(),
                              "FieldLabel", QStringLiteral("The longest label a field could have"));
    }
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    const QHeaderView* header = view->DBGrid->horizontalHeader();
    const QFontMetrics metrics(view->font());
    EXPECT_EQ(
        header->sectionSize(6),
        metrics.horizontalAdvance(QStringLiteral("The longest label a field could have")) + 1);
    EXPECT_EQ(header->sectionSize(3), header->defaultSectionSize());
    view->resize(500, 400);
    EXPECT_EQ(view->fraGrid->geometry(), QRect(0, 80, 500, 320));
    view->resize(500, 50);
    EXPECT_EQ(view->fraGrid->height(), 1);
}

// The grid takes no edits from the keyboard or the mouse.
TEST_F(TableView, GridIsReadOnly) {
    frmRecordia* window = nullptr;
    frmTableView* view = ShowView(window);
    const QByteArray before = TestSupport::ReadFile(animals.path);
    QTableView* grid = view->DBGrid;
    const QRect cell = grid->visualRect(grid->model()->index(1, 2));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("green"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 2)).toString(), QStringLiteral("yellow"));
    EXPECT_FALSE(grid->indexWidget(grid->model()->index(1, 2)));
    EXPECT_EQ(TestSupport::ReadFile(animals.path), before);
}

// A file of more than 99,999 cards, written by the stock sqlite3: the row header is wide enough
// for the whole number of the last row, in the header's bold font beside its margins.
TEST_F(TableView, TheRowHeaderShowsTheWholeNumberOfEveryRowOfALargeFile) {
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    const QString path = StockCardFile(QStringLiteral("large.tbr"), 100003, kCardFindView);
    ASSERT_FALSE(path.isEmpty());
    frmRecordia* window = Open(path, kCardFindView);
    ChooseViewTable();
    auto* view = window->Satellites().Existing<frmTableView>(Satellite::TableView);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ASSERT_EQ(view->Cards()->rowCount(), 100003);
    QTableView* grid = view->DBGrid;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const int top = grid->rowViewportPosition(100002);
        return top >= 0 && top < grid->viewport()->height();
    }));
    const QHeaderView* header = grid->verticalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (const char* number : {"100000", "100003"}) {
        SCOPED_TRACE(number);
        EXPECT_GE(header->width(),
                  QFontMetrics(bold).horizontalAdvance(QLatin1String(number)) + 2 * margin);
    }
    EXPECT_EQ(view->Cards()->headerData(100002, Qt::Vertical).toString(), QStringLiteral("100003"));
}
