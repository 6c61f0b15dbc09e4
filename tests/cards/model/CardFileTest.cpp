/*
 * Pins down the card file format and its rules: the tables, indexes and properties of a new file,
 * unique card names, property types, keyword numbering, and the refusal of files that are not card
 * files. Most tests build a file through NewCardFile, open it with CardFile::OpenDatabase and work
 * on it through recordsets, where AddNew or Edit starts a change, SetValue fills it and Update
 * saves it or throws. ErrorNumberOf turns such a throw into a number, 0 meaning none. Two tests
 * run the sqlite3 program on the same file to check that both sides can share it, and are skipped
 * where it is not installed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cards/model/CardTestFiles.h"
#include "common/FileFaults.h"
#include "common/TestSupport.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"

using jet::JetType;
namespace Error = jet::Error;

namespace {

// A fresh card file in its own folder, created and closed again, so that each test opens it as it
// needs. The folder must be declared before the path, which is built from it during
// initialisation, and it removes the file when the fixture goes. A CardFile declared after the
// fixture is destroyed before it, so the file is closed by then.
struct NewCardFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("cards.tbr"));
    explicit NewCardFile(int16_t view = 3) { CardFile::CreateNewDataBase(path, view); }
};

// Reads one design property of a field in the card table; a property that does not exist comes
// back as a null QVariant, not as an error.
QVariant FieldProperty(CardFile& file, const QString& field, const QString& name) {
    return CardFile::GetProperty(file.MainTableDef().FieldByName(field).FieldProperties(), name);
}

}  // namespace

TEST(CardFile, NewFileHasTheCardLayout) {
    // View 4 differs from the fixture's default of 3, so the ViewType check at the end shows that
    // the argument is stored and not a fixed number.
    NewCardFile created(4);
    auto file = CardFile::OpenDatabase(created.path, false);
    EXPECT_FALSE(file->IsReadOnly());
    const auto fields = file->MainTableDef().FieldSpecs();
    struct Row {
        const char* name;
        JetType type;
        int size;
        int32_t kind;
    };
    // In the order the fields must have in the table, since the index is compared with
    // OrdinalPosition. The size is compared for Text fields only; the zeros of the other types are
    // fillers. The last column is the FieldType property.
    const Row expected[] = {
        {"CardName", JetType::Text, 30, 0},     {"FreeText", JetType::Memo, 0, 1},
        {"Picture", JetType::LongBinary, 0, 2}, {"Keyword1", JetType::Long, 0, 14},
        {"Keyword2", JetType::Long, 0, 14},     {"Keyword3", JetType::Long, 0, 14},
        {"Keyword4", JetType::Long, 0, 14},     {"Keyword5", JetType::Long, 0, 14},
        {"Keyword6", JetType::Long, 0, 14},     {"Field1", JetType::Text, 50, 3},
        {"Field2", JetType::Text, 50, 3},       {"Field3", JetType::Text, 50, 3},
        {"Field4", JetType::Text, 50, 3},       {"Field5", JetType::Text, 50, 3},
        {"Field6", JetType::Text, 50, 3},
    };
    // This has to stop the test on a mismatch, because the loop indexes both lists with the same
    // number.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields[i].Name, QLatin1String(expected[i].name));
        EXPECT_EQ(fields[i].OrdinalPosition, static_cast<int>(i));
        EXPECT_EQ(fields[i].Type, expected[i].type);
        if (expected[i].type == JetType::Text) {
            EXPECT_EQ(fields[i].Size, expected[i].size);
        }
        const QVariant kind = FieldProperty(*file, fields[i].Name, "FieldType");
        // The type is checked apart from the value, since toInt would convert a property of
        // another numeric type or a text of digits without complaint.
        EXPECT_EQ(kind.typeId(), QMetaType::Int) << "FieldType is a Long";
        EXPECT_EQ(kind.toInt(), expected[i].kind);
    }
    // By the order checked above, field 0 is CardName, which must be filled, and field 9 is
    // Field1, which may hold an empty text.
    EXPECT_TRUE(fields[0].Required);
    EXPECT_FALSE(fields[0].AllowZeroLength);
    EXPECT_TRUE(fields[9].AllowZeroLength);

    const auto cardIndexes = file->MainTableDef().Indexes();
    ASSERT_EQ(cardIndexes.size(), 1u);
    // The primary index is called CardID although it covers CardName; there is no separate number
    // column for cards.
    EXPECT_EQ(cardIndexes[0].Name, QStringLiteral("CardID"));
    EXPECT_EQ(cardIndexes[0].Fields, QStringList{"CardName"});
    EXPECT_TRUE(cardIndexes[0].Primary && cardIndexes[0].Unique && cardIndexes[0].Required);

    jet::TableDef keywords = file->DataBase().TableDefByName(CardFile::kKeywordTable);
    const auto keywordFields = keywords.FieldSpecs();
    ASSERT_EQ(keywordFields.size(), 3u);
    EXPECT_EQ(keywordFields[0].Name, QStringLiteral("KeyID"));
    EXPECT_TRUE(keywordFields[0].AutoIncrement);
    EXPECT_EQ(keywordFields[1].Name, QStringLiteral("KeyText"));
    EXPECT_EQ(keywordFields[1].Size, 20);
    EXPECT_EQ(keywordFields[2].Type, JetType::LongBinary);
    const auto keywordIndexes = keywords.Indexes();
    ASSERT_EQ(keywordIndexes.size(), 2u);
    EXPECT_EQ(keywordIndexes[0].Name, QStringLiteral("KeyID"));
    EXPECT_TRUE(keywordIndexes[0].Primary);
    EXPECT_EQ(keywordIndexes[1].Name, QStringLiteral("KeyText"));
    // Keywords have two unique keys: the number, which is the primary one, and the text, which the
    // keyword test below uses for Seek.
    EXPECT_TRUE(keywordIndexes[1].Unique && keywordIndexes[1].Required &&
                !keywordIndexes[1].Primary);

    EXPECT_EQ(CardFile::Version(file->DataBase()), 350);
    // The stored type is part of the format too, so it is checked beside the number 350.
    EXPECT_EQ(file->DataBase().DatabaseProperties().Type("TBVersion"), JetType::Integer);
    struct Property {
        const char* name;
        int value;
    };
    for (const Property& property :
         {Property{"FormWidth", 8190}, {"FormHeight", 6600}, {"ViewType", 4}}) {
        SCOPED_TRACE(property.name);
        EXPECT_EQ(file->TableProperty(property.name), QVariant::fromValue<qint16>(property.value));
    }
    EXPECT_TRUE(file->TableProperty("NoSuchProperty").isNull());
}

TEST(CardFile, UserFieldsStartInSixRowsWithDefaultLabels) {
    NewCardFile created;
    auto file = CardFile::OpenDatabase(created.path, false);
    for (int i = 0; i < 6; ++i) {
        const QString field = QStringLiteral("Field%1").arg(i + 1);
        SCOPED_TRACE(field.toStdString());
        EXPECT_EQ(FieldProperty(*file, field, "FieldLabel"),
                  QVariant(QStringLiteral("Field Label")));
        // Rows are 480 apart: Field1 starts at 3720 and Field6 at 3720 + 5 * 480 = 6120, ending at
        // 6120 + 375 = 6495, inside the form height of 6600. The label starts 60 lower than its
        // field and is 255 high, which leaves 60 below it as well and centres it in the 375.
        EXPECT_EQ(FieldProperty(*file, field, "LabelTop"),
                  QVariant::fromValue<qint32>(3780 + 480 * i));
        EXPECT_EQ(FieldProperty(*file, field, "FieldTop"),
                  QVariant::fromValue<qint32>(3720 + 480 * i));
        EXPECT_EQ(FieldProperty(*file, field, "LabelLeft"), QVariant::fromValue<qint16>(120));
        EXPECT_EQ(FieldProperty(*file, field, "LabelWidth"), QVariant::fromValue<qint16>(2655));
        EXPECT_EQ(FieldProperty(*file, field, "LabelHeight"), QVariant::fromValue<qint16>(255));
        // The label ends at 120 + 2655 = 2775, which leaves a gap of 105 before the field; the
        // field ends at 2880 + 4935 = 7815, within the form width of 8190.
        EXPECT_EQ(FieldProperty(*file, field, "FieldLeft"), QVariant::fromValue<qint16>(2880));
        EXPECT_EQ(FieldProperty(*file, field, "FieldWidth"), QVariant::fromValue<qint16>(4935));
        EXPECT_EQ(FieldProperty(*file, field, "FieldHeight"), QVariant::fromValue<qint16>(375));
        EXPECT_EQ(FieldProperty(*file, field, "FieldVisible"), QVariant(true));
        EXPECT_TRUE(FieldProperty(*file, field, "FieldFormat").isNull());
    }
    // Only the user fields get labels and positions at creation; CardName carries nothing but its
    // kind.
    EXPECT_EQ(file->MainTableDef().FieldByName("CardName").FieldProperties().Names(),
              QStringList{"FieldType"});
}

TEST(CardFile, CardNamesMustBePresentAndUnique) {
    NewCardFile created;
    auto file = CardFile::OpenDatabase(created.path, false);
    AddCard(file->DataBase(), QStringLiteral("Otter"));
    AddCard(file->DataBase(), QString::fromUtf8("Äsche"));
    struct Row {
        const char* name;
        QString cardName;
        int32_t error;
    };
    // An empty name fails on the zero-length rule before uniqueness matters. The last two rows
    // differ from a stored name in case only, once within ASCII and once with a letter outside it,
    // which SQLite's own NOCASE would let through.
    const Row rows[] = {
        {"empty", QString(""), Error::kZeroLength},
        {"same name", QStringLiteral("Otter"), Error::kDuplicateKey},
        {"other letter case", QStringLiteral("oTTER"), Error::kDuplicateKey},
        {"other case beyond ASCII", QString::fromUtf8("äSCHE"), Error::kDuplicateKey},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ErrorNumberOf([&] { AddCard(file->DataBase(), row.cardName); }), row.error);
    }
    // Renaming a card onto another's name is refused the same way.
    auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable, "[CardName] = 'otter'");
    // The condition finds Otter although it is written in lower case. The final count of 2 shows
    // that no refused name was added and that neither card was lost.
    cards->Edit();
    cards->SetValue("CardName", QString::fromUtf8("ÄSCHE"));
    EXPECT_EQ(ErrorNumberOf([&] { cards->Update(); }), Error::kDuplicateKey);
    EXPECT_EQ(file->DataBase().OpenDynaset(CardFile::kCardTable)->RecordCount(), 2);
}

TEST(CardFile, SetPropertyTypesANewPropertyByItsFirstValue) {
    NewCardFile created;
    auto file = CardFile::OpenDatabase(created.path, false);
    const jet::Properties properties = file->MainTableDef().FieldByName("Field2").FieldProperties();
    struct Row {
        const char* name;
        QVariant value;
        JetType type;  // None: nothing created
    };
    // The C++ type of the value decides the type of the property: 120 as a 16-bit number gives
    // Integer, 70000 as a 32-bit number gives Long. An empty text creates nothing, so reading it
    // back gives null, the same as for a name that was never set.
    const Row rows[] = {
        {"Small", QVariant::fromValue<qint16>(120), JetType::Integer},
        {"Large", QVariant::fromValue<qint32>(70000), JetType::Long},
        {"Flag", true, JetType::Boolean},
        {"Ratio", 0.25, JetType::Double},
        {"Single", QVariant::fromValue(1.5f), JetType::Single},
        {"Words", QStringLiteral("some text"), JetType::Text},
        {"Blank", QString(""), JetType::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CardFile::SetProperty(properties, row.name, row.value);
        if (row.type == JetType::None) {
            EXPECT_FALSE(properties.Exists(row.name));
            EXPECT_TRUE(CardFile::GetProperty(properties, row.name).isNull());
        } else {
            EXPECT_EQ(properties.Type(row.name), row.type);
            EXPECT_EQ(CardFile::GetProperty(properties, row.name), row.value);
        }
    }
    // A later write keeps the type: the Integer takes a 32-bit value converted.
    CardFile::SetProperty(properties, "Small", QVariant::fromValue<qint32>(9000));
    // The new value arrives as 32 bits but the property was created as Integer. 9000 fits into 16
    // bits, so it is converted and the type stays.
    EXPECT_EQ(CardFile::GetProperty(properties, "Small"), QVariant::fromValue<qint16>(9000));
    // Window sizes written as whole numbers stay Integer.
    file->SetTableProperty("FormWidth", 9000);
    file->SetTableProperty("FormHeight", 7000);
    EXPECT_EQ(file->TableProperty("FormWidth"), QVariant::fromValue<qint16>(9000));
    EXPECT_EQ(file->TableProperty("FormHeight"), QVariant::fromValue<qint16>(7000));
    // A property that cannot be created reports to its caller.
    EXPECT_EQ(ErrorNumberOf([&] {
                  // A date is a value type that SetProperty cannot create a property from. In the
                  // next check the value 1 would be acceptable, so it is the name that is refused.
                  CardFile::SetProperty(properties, "When", QDateTime::currentDateTimeUtc());
              }),
              Error::kInvalidDataType);
    EXPECT_EQ(ErrorNumberOf([&] { CardFile::SetProperty(properties, "Bad.Name", 1); }),
              Error::kInvalidName);
    EXPECT_TRUE(CardFile::GetProperty(properties, "Missing").isNull());
}

TEST(CardFile, KeywordNumbersAreNeverReused) {
    NewCardFile created;
    auto file = CardFile::OpenDatabase(created.path, false);
    auto keywords = file->OpenKeywordTable();
    // Adds a keyword and returns its number. After Update the table is searched for the text
    // through the KeyText index, so that KeyID is read from the saved record. The table is
    // captured by reference, so after the file has been reopened below the lambda works on the
    // newly assigned one.
    auto add = [&](const QString& text) {
        keywords->AddNew();
        keywords->SetValue("KeyText", text);
        keywords->Update();
        keywords->SetIndex("KeyText");
        keywords->Seek("=", text);
        return keywords->Value("KeyID").toInt();
    };
    const int red = add("red");
    const int blue = add("blue");
    EXPECT_EQ(blue, red + 1);
    // Seek ignores case here, so BLUE finds the record stored as blue, and Delete removes the one
    // it stands on.
    keywords->Seek("=", QStringLiteral("BLUE"));
    keywords->Delete();
    const int again = add("blue");
    // Taking the highest number plus one would hand out the number of the deleted keyword again,
    // and cards that still hold it in a keyword slot would then show the new keyword. Only growth
    // is asked for, since gaps in the numbering do no harm.
    EXPECT_GT(again, blue);
    EXPECT_EQ(ErrorNumberOf([&] { add("RED"); }), Error::kDuplicateKey);
    file.reset();
    jet::CompactDatabase(created.path, created.path);
    file = CardFile::OpenDatabase(created.path, false);
    keywords = file->OpenKeywordTable();
    // The counter has to survive in the compacted file as well; were it rebuilt from the rows, a
    // number freed by an earlier Delete could come back.
    EXPECT_GT(add("green"), again) << "compaction keeps the numbering";
}

TEST(CardFile, FailedCreationLeavesNoFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("blocked.tbr");
    // A folder where the journal would go makes the first write fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir("blocked.tbr-journal"));
    // Which error comes depends on how the write fails, so any number but 0 will do. What matters
    // is that neither the half-made card file nor its lock file is left.
    EXPECT_NE(ErrorNumberOf([&] { CardFile::CreateNewDataBase(path, 3); }), 0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + "-lock"));

    const QString existing = folder.filePath("existing.tbr");
    QFile out(existing);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("keep me");
    out.close();
    // An existing file is refused whatever it holds, even when it is no card file, and its content
    // stays untouched.
    EXPECT_EQ(ErrorNumberOf([&] { CardFile::CreateNewDataBase(existing, 3); }),
              Error::kDatabaseExists);
    EXPECT_EQ(TestSupport::ReadFile(existing), QByteArray("keep me"));
}

TEST(CardFile, NotACardFileIsRefusedWithAMessage) {
    QTemporaryDir folder;
    const QString path = folder.filePath("letter.tbr");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Dear reader,\r\n");
    out.close();
    // Written as try and catch because the message is checked along with the number; without the
    // failure after the call, a file that opened would pass unnoticed.
    try {
        CardFile::OpenDatabase(path, false);
        ADD_FAILURE() << "opened";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Number(), Error::kNotCardFile);
        EXPECT_TRUE(error.Description().contains("is not a card file"));
    }
}

TEST(CardFile, StockSqliteProgramReadsTheTables) {
    const QString program = QStandardPaths::findExecutable("sqlite3");
    if (program.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
    NewCardFile created;
    {
        auto file = CardFile::OpenDatabase(created.path, false);
        AddCard(file->DataBase(), QStringLiteral("Heron"), {{"Field1", QStringLiteral("grey")}});
    }
    QProcess sqlite;
    // Both statements print to the same output: the card as its two columns joined by a bar, then
    // the keyword count, which is 0 because a new file has no keywords.
    sqlite.start(program,
                 {"-readonly", created.path,
                  "SELECT CardName, Field1 FROM Tabulon_Card; SELECT count(*) FROM KeyWords;"});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()).remove('\r'),
              QStringLiteral("Heron|grey\n0\n"));
}

// SQLite's own NOCASE folds ASCII letters only, so another program can store "ZOË" beside
// "Zoë". Both cards open and take edits that leave their names as they are; only a name being
// changed or added is held unique without regard to case.
TEST(CardFile, NamesDifferingOnlyInCaseBeyondAsciiFromAnotherProgramStayEditable) {
    const QString program = QStandardPaths::findExecutable("sqlite3");
    if (program.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
    NewCardFile created;
    {
        auto file = CardFile::OpenDatabase(created.path, false);
        AddCard(file->DataBase(), QString::fromUtf8("Zoë"), {{"Field1", QStringLiteral("red")}});
        AddCard(file->DataBase(), QStringLiteral("Otter"));
    }
    QProcess sqlite;
    // The insert goes through because NOCASE sees Ë and ë as different letters; the same name
    // added through the card file is refused further down.
    sqlite.start(program, {created.path, QString::fromUtf8("INSERT INTO Tabulon_Card(CardName, "
                                                           "Field1) VALUES('ZOË', 'blue');")});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();

    auto file = CardFile::OpenDatabase(created.path, false);
    auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable, {}, {"CardName", false});
    ASSERT_EQ(cards->RecordCount(), 3);
    // The card of exactly that name (a condition would find either of the two).
    auto goTo = [&](const char* name) {
        // Leaves the set standing on the card it found, ready for Edit, or past the end when there
        // is none. The comparison is exact, case included.
        for (cards->MoveFirst(); !cards->IsEOF(); cards->MoveNext()) {
            if (cards->Value("CardName").toString() == QString::fromUtf8(name)) return true;
        }
        return false;
    };
    // Each of the two names already has a twin in the file, so a check made on every save, and not
    // just on a changed name, would refuse both edits.
    for (const char* name : {"ZOË", "Zoë"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(goTo(name));
        cards->Edit();
        // The card window writes the whole card back, its unchanged name included.
        cards->SetValue("CardName", QString::fromUtf8(name));
        cards->SetValue("Field1", QStringLiteral("green ") + QString::fromUtf8(name));
        EXPECT_EQ(ErrorNumberOf([&] { cards->Update(); }), 0);
    }
    struct Row {
        const char* name;
        const char* card;  // empty: a new card
        const char* newName;
    };
    // The second row changes nothing but the case of the card's own name, yet it is refused
    // because another card holds that spelling.
    const Row refused[] = {
        {"renamed onto another's name", "Otter", "zoë"},
        {"renamed onto the other of the two", "ZOË", "Zoë"},
        {"added", "", "ZOË"},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        if (*row.card == '\0') {
            cards->AddNew();
        } else {
            ASSERT_TRUE(goTo(row.card));
            cards->Edit();
        }
        cards->SetValue("CardName", QString::fromUtf8(row.newName));
        EXPECT_EQ(ErrorNumberOf([&] { cards->Update(); }), Error::kDuplicateKey);
        // A refused Update leaves the change pending; it is dropped here so that the next row
        // starts from a clean state.
        cards->CancelUpdate();
    }
    // Reads the cards afresh from the start, so the list shows what was saved and not what the set
    // still held.
    cards->Requery();
    QStringList saved;
    for (; !cards->IsEOF(); cards->MoveNext()) {
        saved << cards->Value("CardName").toString() + "=" + cards->Value("Field1").toString();
    }
    // Sorted by character code, in which a capital O comes before a small o, so ZOË stands before
    // Zoë. Otter has nothing after the sign because its Field1 was never filled.
    saved.sort();
    EXPECT_EQ(saved, (QStringList{"Otter=", QString::fromUtf8("ZOË=green ZOË"),
                                  QString::fromUtf8("Zoë=green Zoë")}));
}

TEST(CardFile, DamagedFileGivesAnErrorNotACrash) {
    NewCardFile created;
    {
        auto file = CardFile::OpenDatabase(created.path, false);
        // One transaction covers the 300 inserts, which spares a separate commit for each card;
        // the number makes the file long enough to have many pages to damage.
        jet::Transaction transaction(file->DataBase());
        for (int i = 0; i < 300; ++i)
            AddCard(file->DataBase(), QStringLiteral("Card %1").arg(i),
                    {{"Field1", QString(45, 'v')}});
        transaction.Commit();
    }
    const QByteArray good = TestSupport::ReadFile(created.path);
    struct Row {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    };
    // Half a file loses its later pages, and 100 bytes is just the header of an SQLite file. The
    // last row leaves the first 4096 bytes alone, so that the file is still recognised, then
    // changes one byte in every 997, about four per 4096 bytes; since 997 does not divide 4096,
    // the places shift from page to page. An exclusive or with a value other than 0 changes every
    // byte it meets.
    const Row rows[] = {
        {"cut in half", [](QByteArray bytes) { return bytes.left(bytes.size() / 2); }},
        {"header only", [](QByteArray bytes) { return bytes.left(100); }},
        {"pages overwritten",
         [](QByteArray bytes) {
             for (qsizetype i = 4096; i < bytes.size(); i += 997)
                 bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
             return bytes;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = created.folder.filePath(QStringLiteral("damaged.tbr"));
        QFile::remove(path);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(row.damage(good));
        out.close();
        // Either outcome passes: the damaged file may open and be read in part, or throw an
        // AppError that carries a message. A crash or an exception of another type fails the test.
        try {
            auto file = CardFile::OpenDatabase(path, false);
            // Each undamaged card matches, as Field1 is nothing but the letter v. Every value of
            // the matches is then fetched, and the stored queries after them, so that the reading
            // goes well beyond the first page.
            auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable, "[Field1] LIKE '*v*'",
                                                      {"CardName", false});
            for (; !cards->IsEOF(); cards->MoveNext()) {
                for (int i = 0; i < cards->FieldCount(); ++i) cards->Value(i);
            }
            file->ReadStoredQueries();
        } catch (const AppError& error) {
            EXPECT_FALSE(error.Description().isEmpty());
        }
    }
}

// A FIFO or a device would be taken for an empty card file, or hold the program waiting.
TEST(CardFile, NoRegularFileOpensAsACardFile) {
    QTemporaryDir folder;
    // Opening a FIFO for reading can wait for a writer that never comes, /dev/zero has no end, and
    // the sparse file claims 2 GiB while taking almost no disk space. The refusal must therefore
    // come before any attempt to read the content through.
    const std::vector<TestSupport::HostileFile> files = {
        {"FIFO", TestSupport::MakeFifo(folder, QStringLiteral("pipe.tbr"))},
        {"link to /dev/zero", TestSupport::MakeLinkToDevZero(folder, QStringLiteral("zero.tbr"))},
        {"2 GiB sparse file", TestSupport::MakeSparseFile(folder, QStringLiteral("big.tbr"))},
    };
    TestSupport::ExpectEachRefusedAtOnce(
        files, [](const QString& path) { CardFile::OpenDatabase(path, false); });
}
