/*
 * Checks how CardFile::OpenDatabase deals with a file in the older layout: it converts and reopens
 * it, or refuses it with an AppError. The tests write a file into a temporary folder, open it, and
 * then look at the outcome through the returned CardFile, a second connection or the raw bytes.
 * The refusal tests take their snapshot of the bytes before the call and compare after it, so a
 * partial write would show. Handles used to prepare a file are closed by an inner block before the
 * file is opened for the upgrade, except where a second connection is the point of the test.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "cards/model/CardTestFiles.h"
#include "common/TestSupport.h"
#include "platform/jet/JetError.h"

using jet::JetType;
namespace Error = jet::Error;

namespace {

// Reads a property of a field rather than of the table. A missing property comes back as a null
// QVariant, so callers can tell it from one that exists but is empty.
QVariant Property(CardFile& file, const QString& field, const QString& name) {
    return CardFile::GetProperty(file.MainTableDef().FieldByName(field).FieldProperties(), name);
}

}  // namespace

// Follows one successful upgrade from the file on disk to an editable record. Passing true as the
// second argument does not leave the result exclusive, which is what the first expectation pins
// down.
TEST(CardUpgrade, OlderLayoutIsConvertedCompactedAndOpenedShared) {
    QTemporaryDir folder;
    const QString path = folder.filePath("old.tbr");
    WriteOlderLayoutFile(path);
    auto file = CardFile::OpenDatabase(path, true);
    EXPECT_FALSE(file->DataBase().IsExclusive()) << "after the upgrade the file opens shared";
    EXPECT_EQ(CardFile::Version(file->DataBase()), 350);
    EXPECT_EQ(file->TableProperty("FormWidth"), QVariant::fromValue<qint16>(8190));
    EXPECT_EQ(file->TableProperty("FormHeight"), QVariant::fromValue<qint16>(6600));
    // The older layout keeps labels as numbered table properties. The upgrade moves them to the
    // fields, so table property FieldLabel1 with "Colour" must be gone here and turn up below as
    // FieldLabel of Field1.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(file->TableProperty(QStringLiteral("FieldLabel%1").arg(n)).isNull()) << n;
    }
    struct Row {
        const char* field;
        int32_t kind;
        const char* label;  // nullptr: none
    };
    const Row rows[] = {
        {"CardName", 0, nullptr},   {"FreeText", 1, nullptr},  {"Picture", 2, nullptr},
        {"Keyword1", 14, nullptr},  {"Keyword6", 14, nullptr}, {"Field1", 3, "Colour"},
        {"Field2", 3, "Size"},      {"Field3", 6, "Price"},    {"Field4", 4, "Count"},
        {"Field5", 5, "Weight"},    {"Field6", 3, ""},         {"URL", 12, nullptr},
        {"Resource1", 13, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(Property(*file, row.field, "FieldType").toInt(), row.kind);
        const QVariant label = Property(*file, row.field, "FieldLabel");
        // Null and "" are different outcomes: CardName must have no label property, while Field6
        // must have one holding an empty string. Comparing just the text would treat both alike.
        if (row.label == nullptr) {
            EXPECT_TRUE(label.isNull());
        } else {
            EXPECT_EQ(label, QVariant(QString::fromLatin1(row.label)))
                << "a field without an old label gets an empty one";
        }
    }
    EXPECT_EQ(Property(*file, "Field3", "FieldFormat"), QVariant(QStringLiteral("Currency")));
    // The label starts 60 units below the top of its field, 4740 against 4680, so the two
    // positions have to be converted separately.
    EXPECT_EQ(Property(*file, "Field3", "LabelTop").toInt(), 4740);
    EXPECT_EQ(Property(*file, "Field3", "FieldTop").toInt(), 4680);
    EXPECT_TRUE(Property(*file, "Field1", "FieldFormat").isNull());
    struct Place {
        const char* field;
        int left;
    };
    // Both squares share the same top and size. URL ends at 6480 + 570 = 7050 and Resource1 starts
    // at 7200, so they stand side by side with 150 between them.
    for (const Place& place : {Place{"URL", 6480}, Place{"Resource1", 7200}}) {
        SCOPED_TRACE(place.field);
        EXPECT_EQ(Property(*file, place.field, "FieldLeft").toInt(), place.left);
        EXPECT_EQ(Property(*file, place.field, "FieldTop").toInt(), 720);
        EXPECT_EQ(Property(*file, place.field, "FieldWidth").toInt(), 570);
        EXPECT_EQ(Property(*file, place.field, "FieldHeight").toInt(), 570);
        EXPECT_EQ(Property(*file, place.field, "FieldVisible"), QVariant(true));
    }
    auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable);
    ASSERT_EQ(cards->RecordCount(), 1);
    EXPECT_EQ(cards->Value("Field3").toDouble(), 12.5);
    EXPECT_EQ(cards->Value("URL").toString(), QStringLiteral("http://example.org"));
    // Every user text, web address and linked file can be emptied after the upgrade.
    cards->Edit();
    // Jet can refuse a zero-length string in a text field that does not permit it, so writing ""
    // tests the definitions of the converted fields as well as their data.
    for (const char* field : {"Field1", "Field2", "Field6", "URL", "Resource1"})
        cards->SetValue(QLatin1String(field), QString(""));
    cards->Update();
    // The value must return as an empty string, not as null.
    EXPECT_EQ(cards->Value("URL"), QVariant(QString("")));
    // Hidden files are listed too, so a leftover with a hidden name would fail the test. The lock
    // file belongs in the list because the card file is still open here, and entryList sorts by
    // name, which fixes the order.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"old.tbr", "old.tbr-lock"}))
        << "no scratch file is left behind";
}

TEST(CardUpgrade, FileWithoutTheOlderLayoutIsRefusedUnchanged) {
    QTemporaryDir folder;
    const QString path = folder.filePath("other.tbr");
    {
        // The table has the right name but none of the expected fields, so a check of the table
        // name alone would take this file for an older card file.
        auto db = jet::Database::Create(path);
        jet::TableSpec spec;
        spec.Name = "Tabulon_Card";
        spec.Fields = {{"Something", JetType::Text, 10}};
        db->CreateTableDef(spec);
    }
    // The snapshot is taken after the block has closed the database, so it holds what the file
    // contains at rest.
    const QByteArray before = TestSupport::ReadFile(path);
    try {
        CardFile::OpenDatabase(path, false);
        // ADD_FAILURE records the failure and carries on, unlike FAIL, so the comparison of the
        // bytes still runs when the open wrongly succeeds.
        ADD_FAILURE() << "opened";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Number(), Error::kNotCardFile);
    }
    EXPECT_EQ(TestSupport::ReadFile(path), before);
}

TEST(CardUpgrade, OlderFileThatCannotBeWrittenIsRefusedUnchanged) {
    QTemporaryDir folder;
    const QString path = folder.filePath("old.tbr");
    WriteOlderLayoutFile(path);
    const QByteArray before = TestSupport::ReadFile(path);
    try {
        // The third argument is what rules out writing here; the file itself is an ordinary one
        // that the first test converts without trouble.
        CardFile::OpenDatabase(path, false, true);
        ADD_FAILURE() << "opened";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.Description().contains("older layout"))
            << error.Description().toStdString();
    }
    EXPECT_EQ(TestSupport::ReadFile(path), before);
}

// Breaks the conversion on purpose and then looks for traces of it, both things added and things
// removed.
TEST(CardUpgrade, UpgradeRunsInOneTransaction) {
    QTemporaryDir folder;
    const QString path = folder.filePath("old.tbr");
    WriteOlderLayoutFile(path);
    {
        auto db = jet::Database::Open(path, jet::Database::Mode::Shared, false);
        // A field property that already exists with a type the layout value cannot fit makes
        // the conversion fail half way.
        db->TableDefByName("Tabulon_Card")
            .FieldByName("Field5")
            .FieldProperties()
            .Append("LabelTop", JetType::Byte, 1);
    }
    // A Byte holds 0 to 255, while positions in this layout run into the thousands, such as 4740
    // for the label of Field3. Writing the position of Field5 therefore overflows.
    EXPECT_EQ(ErrorNumberOf([&] { CardFile::OpenDatabase(path, false); }), Error::kNumericOverflow);
    auto db = jet::Database::Open(path, jet::Database::Mode::Shared, false);
    // The file must still read as version 0 and be recognised as older, so that a later open can
    // try the upgrade again.
    EXPECT_EQ(CardFile::Version(*db), 0);
    EXPECT_TRUE(CardFile::HasOlderLayout(*db));
    EXPECT_FALSE(db->TableDefByName("Tabulon_Card")
                     .FieldByName("Field1")
                     .FieldProperties()
                     .Exists("FieldType"))
        << "nothing of the failed upgrade stays";
    // A successful upgrade removes this table property, so finding it with its text shows that
    // deletions are rolled back along with additions.
    EXPECT_EQ(db->TableDefByName("Tabulon_Card").TableProperties().Value("FieldLabel1").toString(),
              QStringLiteral("Colour"));
}

TEST(CardUpgrade, FileHeldByAnotherConnectionIsUpgradedWithoutCompaction) {
    QTemporaryDir folder;
    const QString path = folder.filePath("old.tbr");
    WriteOlderLayoutFile(path);
    // This connection has to stay open across the upgrade. Compaction needs the file to itself, so
    // the conversion must succeed without it.
    auto other = jet::Database::Open(path, jet::Database::Mode::Shared, false);
    auto file = CardFile::OpenDatabase(path, false);
    EXPECT_EQ(CardFile::Version(file->DataBase()), 350);
    EXPECT_EQ(CardFile::Version(*other), 350) << "the other connection sees the new layout";
}

TEST(CardUpgrade, FileThatStillReadsAsOldIsRefusedAfterOneUpgrade) {
    QTemporaryDir folder;
    const QString path = folder.filePath("odd.tbr");
    WriteOlderLayoutFile(path);
    {
        // A version property that can never hold 350: writing 350 into it stores True.
        auto db = jet::Database::Open(path, jet::Database::Mode::Shared, false);
        // After the conversion the version still does not read as 350. An upgrade repeated until
        // the version fits would not end, so the open must give up after one round.
        db->DatabaseProperties().Append("TBVersion", JetType::Boolean, false);
    }
    try {
        CardFile::OpenDatabase(path, false);
        ADD_FAILURE() << "opened";
    } catch (const AppError& error) {
        // The number is the same as for a file that was no card file at all; the description is
        // what tells the two cases apart.
        EXPECT_EQ(error.Number(), Error::kNotCardFile);
        EXPECT_TRUE(error.Description().contains("could not be converted"))
            << error.Description().toStdString();
    }
}
