/*
 * Checks the table model that shows the cards in rows and columns, reading it through the ordinary
 * Qt model calls. The fixture builds a file with typed fields, first through a design handle and
 * then through an ordinary one, and Show hands the model a sorted recordset with the columns taken
 * from the table definition. Tests add their cards before calling Show. Two of them close the
 * file: one to see what the model still answers, the other to let the sqlite3 program add rows
 * before the file is opened again.
 */
#include "cards/model/CardTableModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cards/model/CardFile.h"
#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "common/TestSupport.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"

namespace {

// A card file with typed user fields: Field1 "Species" (text), Field2 "Legs" (whole number,
// "General Number"), Field3 "Price" (currency, "Currency"), Field4 "Born" (date, "dd MMM
// yyyy"), Field5 "Tame" (on/off), Field6 "Colour" (list); a web address and a linked file.
class TypedFile {
  public:
    TypedFile() {
        CardFile::CreateNewDataBase(path_, 4);
        {
            // The inner block ends the design handle, and the table taken from it, before the file
            // is opened again for ordinary use.
            auto design = CardFile::OpenDatabase(path_, true);
            jet::TableDef table = design->MainTableDef();
            const struct {
                const char* name;
                const char* label;
                int32_t kind;
                jet::JetType type;
                const char* format;
            } fields[] = {
                {"Field1", "Species", FieldKind::kText, jet::JetType::Text, ""},
                {"Field2", "Legs", FieldKind::kWholeNumber, jet::JetType::Long, "General Number"},
                {"Field3", "Price", FieldKind::kCurrency, jet::JetType::Currency, "Currency"},
                {"Field4", "Born", FieldKind::kDate, jet::JetType::Date, "dd MMM yyyy"},
                {"Field5", "Tame", FieldKind::kOnOff, jet::JetType::Boolean, ""},
                {"Field6", "Colour", FieldKind::kList, jet::JetType::Text, ""},
            };
            for (const auto& field : fields) {
                // A text field keeps the type it was created with; the others are converted while
                // the table still has no cards.
                if (field.type != jet::JetType::Text)
                    table.ChangeFieldType(QString::fromLatin1(field.name), field.type, 0);
                // Fetched after the type change, so that they come from the field as it now
                // stands.
                const auto properties =
                    table.FieldByName(QString::fromLatin1(field.name)).FieldProperties();
                CardFile::SetProperty(properties, "FieldLabel", QString::fromUtf8(field.label));
                CardFile::SetProperty(properties, "FieldType",
                                      QVariant::fromValue<qint32>(field.kind));
                // Fields with no format get no FieldFormat property at all, rather than an empty
                // one. Field5 is such a field, yet the model is expected to give it "Yes/No".
                if (*field.format != '\0')
                    CardFile::SetProperty(properties, "FieldFormat",
                                          QString::fromUtf8(field.format));
            }
            // These two columns are added to the table and marked with kinds that the model must
            // leave out, so they serve to test the choice of columns.
            for (const auto& [name, kind] : {std::pair{"URL1", FieldKind::kWebAddress},
                                             std::pair{"Resource1", FieldKind::kLinkedFile}}) {
                const jet::Field field =
                    table.AppendField(CardFile::ColumnSpecFor(QString::fromLatin1(name), kind));
                CardFile::SetProperty(field.FieldProperties(), "FieldType",
                                      QVariant::fromValue<qint32>(kind));
            }
        }
        file_ = CardFile::OpenDatabase(path_, false);
    }

    const QString& Path() const { return path_; }
    CardFile& File() { return *file_; }
    // After this, File and Show must not be called until Reopen, since both dereference file_.
    void Close() { file_.reset(); }
    void Reopen() { file_ = CardFile::OpenDatabase(path_, false); }
    // The model over every card in name order.
    void Show(CardTableModel& model) {
        // The model is given rows and columns separately: the rows depend on the open file, while
        // the columns are worked out here and outlast both Close and Release.
        model.SetRows(file_->DataBase().OpenRecordset(
                          QStringLiteral("SELECT * FROM Tabulon_Card ORDER BY [CardName]")),
                      CardTableModel::ColumnsOf(file_->MainTableDef()));
    }

  private:
    // file_ is declared last so that it is destroyed first and closes before folder_ removes the
    // directory.
    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("typed.tbr"));
    std::unique_ptr<CardFile> file_;
};

// Calls data with its default display role, so the texts are the formatted ones that a view would
// show, not the stored values.
QStringList Row(const CardTableModel& model, int row) {
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.data(model.index(row, column)).toString();
    return texts;
}

QStringList Captions(const CardTableModel& model) {
    QStringList captions;
    for (int column = 0; column < model.columnCount(); ++column)
        captions << model.headerData(column, Qt::Horizontal).toString();
    return captions;
}

}  // namespace

// The card name and the user fields, under their labels, each value as its format shows it;
// the free text, picture, keyword slots, web address and linked file are not shown.
TEST(CardTableModel, ShowsTheNameAndTheUserFieldsAsTheyAreFormatted) {
    TypedFile file;
    // Cat is added before Ant but expected after it, which shows that the rows follow the query's
    // order and not the order of entry.
    AddCard(file.File().DataBase(), QStringLiteral("Cat"),
            {{"Field1", "felis"},
             {"Field2", 4},
             {"Field3", 12.5},
             {"Field4", QDateTime(QDate(2001, 5, 1), QTime(0, 0), Qt::UTC)},
             {"Field5", true},
             {"Field6", "ginger"},
             {"Keyword1", 3},
             {"URL1", "http://example.org"}});
    // Only Field5 is set, so the row tells a stored false, shown as "No", from fields without a
    // value, shown blank.
    AddCard(file.File().DataBase(), QStringLiteral("Ant"), {{"Field5", false}});
    CardTableModel model;
    // Attached before Show, so that it also watches the model being filled. In Warning mode it
    // logs a broken model rule without failing the test by itself.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    file.Show(model);
    EXPECT_EQ(Captions(model),
              (QStringList{"Card Name", "Species", "Legs", "Price", "Born", "Tame", "Colour"}));
    EXPECT_EQ(model.ColumnAt(5).Format, QStringLiteral("Yes/No"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Row(model, 0), (QStringList{"Ant", "", "", "", "", "No", ""}));
    EXPECT_EQ(Row(model, 1), (QStringList{"Cat", "felis", "4", QString::fromUtf8("£12.50"),
                                          "01 May 2001", "Yes", "ginger"}));
}

// Nothing can be edited, and the model never writes to the file.
TEST(CardTableModel, IsReadOnly) {
    TypedFile file;
    AddCard(file.File().DataBase(), QStringLiteral("Cat"), {{"Field1", "felis"}});
    CardTableModel model;
    file.Show(model);
    // Column 0 is the card name, so column 1 is Species, which holds "felis".
    const QModelIndex cell = model.index(0, 1);
    EXPECT_FALSE(model.flags(cell) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(cell, QStringLiteral("canis")));
    // Read again after the refused edit, to show that the cell kept its value.
    EXPECT_EQ(model.data(cell).toString(), QStringLiteral("felis"));
}

// A model whose file has closed, or whose rows were let go, shows nothing and raises nothing.
TEST(CardTableModel, ClosedFileAndReleasedRowsShowNothing) {
    TypedFile file;
    for (const char* name : {"Ant", "Bee", "Cat"}) AddCard(file.File().DataBase(), name);
    CardTableModel model;
    file.Show(model);
    // Row 0 is read while the file is open and row 2 only after it has closed, so the later answer
    // cannot be a text this test already asked for.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Ant"));
    file.Close();
    // Closing the file leaves the row count at 3 and only empties the cells; Release below is what
    // brings the count to 0. The seven columns, the name and six user fields, remain.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QString());
    model.Release();
    EXPECT_FALSE(model.HoldsRows());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 7);
}

// Rows the stock sqlite3 program added (no sort key, a text where a number belongs, nothing
// at all in most fields) are shown in name order with the rest.
TEST(CardTableModel, ShowsRowsAnotherProgramWrote) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (program.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
    TypedFile file;
    // This card goes in through the engine, so the table mixes its row with those of the other
    // program.
    AddCard(file.File().DataBase(), QStringLiteral("Bee"), {{"Field2", 6}});
    // Closed so that the other program has the file to itself while it writes; Reopen follows once
    // it has ended.
    file.Close();
    QProcess sqlite;
    sqlite.start(program,
                 {file.Path(), QStringLiteral("INSERT INTO Tabulon_Card(CardName, Field2, Field5) "
                                              "VALUES('Ant', 'many', -1), ('Zebu', 4, 0), "
                                              "('\u00c9lan', NULL, NULL);")});
    // This also fails when the program could not be started, not just when it runs longer than ten
    // seconds.
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    file.Reopen();
    CardTableModel model;
    file.Show(model);
    ASSERT_EQ(model.rowCount(), 4);
    QStringList names;
    // The first three columns are name, species and legs, so Bee with 6 legs and no species reads
    // "Bee||6".
    for (int row = 0; row < 4; ++row) names << Row(model, row).mid(0, 3).join(QLatin1Char('|'));
    // The text "many" in the number field shows as blank. Élan sorts as if spelt with a plain E;
    // by raw UTF-8 bytes it would come after Zebu.
    EXPECT_EQ(names, (QStringList{"Ant||", "Bee||6", QString::fromUtf8("Élan||"), "Zebu||4"}));
    // Column 5 is Tame. The row was stored with -1, the engine's usual number for true.
    EXPECT_EQ(Row(model, 0)[5], QStringLiteral("Yes"));
}
