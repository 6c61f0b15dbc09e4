// Card files that other programs wrote: what they carry never acts when the card window reads
// or writes them.
#include <QFile>
#include <QTest>

#include "cards/model/CardTestFiles.h"
#include "cards/windows/CardWindowSupport.h"
#include "common/StockSqlite.h"
#include "common/TestSupport.h"
#include "platform/controls/LimitedLineEdit.h"

namespace {

// What another program put into a file: triggers on the card table.
struct HostileTriggers {
    const char* what;
    const char* sql;
};

const HostileTriggers kHostileTriggers[] = {
    {"deletes every card on an update",
     "CREATE TRIGGER wipe AFTER UPDATE ON Tabulon_Card BEGIN DELETE FROM Tabulon_Card; END;"},
    {"rewrites the other cards past their field's size",
     "CREATE TRIGGER spread AFTER UPDATE ON Tabulon_Card BEGIN UPDATE Tabulon_Card SET Field2 = "
     "printf('%.300c', 'x') WHERE rowid <> NEW.rowid; END;"},
    {"writes the catalogue",
     "CREATE TRIGGER wreck AFTER UPDATE ON Tabulon_Card BEGIN DELETE FROM tb_Columns WHERE "
     "ColumnName = 'Field3'; UPDATE tb_Properties SET Value = 99 WHERE Name = 'FieldType'; END;"},
    {"ignores the update",
     "CREATE TRIGGER ignore BEFORE UPDATE ON Tabulon_Card BEGIN SELECT RAISE(IGNORE); END;"},
    {"aborts the update with words of its own",
     "CREATE TRIGGER refuse BEFORE UPDATE ON Tabulon_Card BEGIN SELECT RAISE(ABORT, 'Card "
     "locked by the administrator: call 555-0100'); END;"},
};

void PrintTo(const HostileTriggers& triggers, std::ostream* out) {
    *out << "a file that " << triggers.what;
}

class HostileFile : public CardWindowTest, public ::testing::WithParamInterface<HostileTriggers> {
  protected:
    // Every card, every column and property of the catalogue, as the stock sqlite3 reads them.
    static QString Contents(const QString& path) {
        bool ok = false;
        const QString contents = TestSupport::RunStockSqlite(
            path,
            QStringLiteral("SELECT * FROM Tabulon_Card ORDER BY rowid;"
                           "SELECT * FROM tb_Columns ORDER BY TableName, ColumnName;"
                           "SELECT * FROM tb_Indexes ORDER BY TableName, IndexName;"
                           "SELECT * FROM tb_Properties ORDER BY 1, 2, 3, 4;"),
            &ok);
        EXPECT_TRUE(ok) << contents.toStdString();
        return contents;
    }

    // The cards' own fields, a line per card (the line breaks of rich text written out).
    static QStringList Cards(const QString& path) {
        return TestSupport::RunStockSqlite(
                   path,
                   QStringLiteral("SELECT rowid, CardName, Field1, Field2, Field3, Field4, "
                                  "Field5, Field6, replace(replace(FreeText, char(13), '\\r'), "
                                  "char(10), '\\n') FROM Tabulon_Card ORDER BY rowid"))
            .split(QLatin1Char('\n'));
    }

    // The second card's Field1 typed over in the card window and the card saved by moving on.
    void EditSecondCard(const QString& path) {
        frmRecordia* window = Open(path, kCardFindView);
        ASSERT_NE(window, nullptr);
        QTest::keyClick(window->txtName, Qt::Key_PageDown);
        ASSERT_EQ(window->txtName->text(), QStringLiteral("Card 02"));
        TypeInto(window->txtField[1], QStringLiteral("edited"));
        QTest::keyClick(window->txtField[1], Qt::Key_PageDown);
        EXPECT_EQ(window->txtName->text(), QStringLiteral("Card 03"));
        delete SubWindowOf(window);
    }
};

}  // namespace

// The same edit made in a file that carries the triggers and in one that does not leaves both
// with the same cards and catalogue: exactly the edited card changed, with no message.
TEST_P(HostileFile, EditingACardChangesThatCardAlone) {
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("Card %1").arg(i, 2, 10, QLatin1Char('0'));
    const QString plain = CardFileWith(QStringLiteral("plain.tbr"), names, kCardFindView);
    const QString hostile = folder.filePath(QStringLiteral("hostile.tbr"));
    ASSERT_TRUE(QFile::copy(plain, hostile));
    bool ok = false;
    TestSupport::RunStockSqlite(hostile, QString::fromUtf8(GetParam().sql), &ok);
    ASSERT_TRUE(ok);
    const QString before = Contents(plain);
    const QStringList was = Cards(plain);
    ASSERT_EQ(Contents(hostile), before);

    EditSecondCard(plain);
    EditSecondCard(hostile);

    const QString edited = Contents(plain);
    EXPECT_EQ(Contents(hostile), edited);
    EXPECT_EQ(StoredValue(hostile, "Card 02", "Field1"), QVariant(QStringLiteral("edited")));
    EXPECT_EQ(CardCount(hostile), 20);
    ASSERT_EQ(was.size(), 20);
    const QStringList now = Cards(hostile);
    ASSERT_EQ(now.size(), 20);
    int changedCards = 0;
    for (qsizetype i = 0; i < was.size(); ++i) changedCards += was[i] != now[i] ? 1 : 0;
    EXPECT_EQ(changedCards, 1) << "the edited card alone";
}

INSTANTIATE_TEST_SUITE_P(Triggers, HostileFile, ::testing::ValuesIn(kHostileTriggers));

// A value that another program stored beyond its field's size (10 MB in a text field of 50) is
// named by its field's label, and the card's other fields can still be edited and saved.
TEST_F(CardWindowTest, AValueLongerThanItsFieldIsNamedAndTheOtherFieldsStayEditable) {
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    const QString path =
        CardFileWith(QStringLiteral("long.tbr"), {"Card 01", "Card 02", "Card 03"}, kCardFindView);
    bool ok = false;
    TestSupport::RunStockSqlite(path,
                                QStringLiteral("UPDATE Tabulon_Card SET Field1 = printf('%.*c', "
                                               "10000000, 'x') WHERE CardName = 'Card 02'"),
                                &ok);
    ASSERT_TRUE(ok);
    frmRecordia* window = Open(path, kCardFindView);
    ASSERT_NE(window, nullptr);
    const QString label =
        window->FieldLabel(window->MainTableDef().FieldByName(QStringLiteral("Field1")));
    ASSERT_FALSE(label.isEmpty());
    {
        MessageBox::ScopedResponder boxes;
        QTest::keyClick(window->txtName, Qt::Key_PageDown);
        ASSERT_EQ(window->txtName->text(), QStringLiteral("Card 02"));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  QStringLiteral("The field '%1' holds 10000000 characters, more than the 50 it "
                                 "takes.\r\nSuch a text is kept as it is stored unless you change "
                                 "it.")
                      .arg(label));
    }
    TypeInto(window->txtField[2], QStringLiteral("edited"));
    QTest::keyClick(window->txtField[2], Qt::Key_PageDown);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Card 03")) << "saved and moved on";
    EXPECT_EQ(StoredValue(path, "Card 02", "Field2"), QVariant(QStringLiteral("edited")));
    EXPECT_EQ(StoredValue(path, "Card 02", "Field1").toString().size(), 10000000);
    // The over-long text itself is mended by typing over it.
    QTest::keyClick(window->txtName, Qt::Key_PageUp);
    ASSERT_EQ(window->txtName->text(), QStringLiteral("Card 02"));
    {
        // Shortened, but still too long for the field.
        MessageBox::ScopedResponder boxes;
        window->txtField[1]->setFocus();
        QTest::keyClick(window->txtField[1], Qt::Key_End);
        QTest::keyClick(window->txtField[1], Qt::Key_Backspace);
        QTest::keyClick(window->txtField[1], Qt::Key_PageDown);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(
            boxes.Boxes()[0].text,
            QStringLiteral("Error 3163: The field '%1' takes at most 50 characters.").arg(label));
        EXPECT_EQ(window->txtName->text(), QStringLiteral("Card 02"));
    }
    TypeInto(window->txtField[1], QStringLiteral("short"));
    QTest::keyClick(window->txtField[1], Qt::Key_PageDown);
    EXPECT_EQ(StoredValue(path, "Card 02", "Field1"), QVariant(QStringLiteral("short")));
}

// A card name that another program stored longer than the name takes is named as the card
// shows it, by the caption beside its box.
TEST_F(CardWindowTest, ACardNameLongerThanItsFieldIsNamedAsTheCardShowsIt) {
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    const QString path = CardFileWith(QStringLiteral("name.tbr"), {"Card 01", "Card 02"});
    bool ok = false;
    TestSupport::RunStockSqlite(path,
                                QStringLiteral("UPDATE Tabulon_Card SET CardName = printf('%.*c', "
                                               "5000, 'x') WHERE CardName = 'Card 02'"),
                                &ok);
    ASSERT_TRUE(ok);
    frmRecordia* window = Open(path);
    ASSERT_NE(window, nullptr);
    MessageBox::ScopedResponder boxes;
    QTest::keyClick(window->txtName, Qt::Key_PageDown);
    ASSERT_EQ(window->txtName->text().size(), 5000);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.toStdString(),
              "The field 'Name' holds 5000 characters, more than the 30 it takes.\r\nSuch a "
              "text is kept as it is stored unless you change it.");
    // Shortened, but still too long.
    window->txtName->setFocus();
    QTest::keyClick(window->txtName, Qt::Key_End);
    QTest::keyClick(window->txtName, Qt::Key_Backspace);
    QTest::keyClick(window->txtName, Qt::Key_PageUp);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text.toStdString(),
              "Error 3163: The field 'Name' takes at most 30 characters.");
    EXPECT_EQ(window->txtName->text().size(), 4999) << "the user stays on the card";
}

// A file whose tables hold what would act on Tabulon's own writes opens read-only, with a
// message naming what it holds, and stays as it was.
TEST_F(CardWindowTest, AFileHoldingWhatWouldActOnWritesOpensReadOnlyAndSaysWhy) {
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    struct Row {
        const char* sql;
        const char* holds;
    };
    const Row rows[] = {
        {"ALTER TABLE Tabulon_Card ADD COLUMN Total AS (length(CardName) * 2)",
         "a computed column in the table 'Tabulon_Card'"},
        {"ALTER TABLE tb_Properties ADD COLUMN Guard INTEGER CHECK (Guard IS NULL)",
         "a check of its own on the table 'tb_Properties'"},
        {"CREATE TABLE Held(a TEXT NOT NULL ON CONFLICT REPLACE DEFAULT 'x'); INSERT INTO "
         "tb_Tables VALUES('Held')",
         "a rule that replaces or ignores rows of the table 'Held'"},
        {"DROP TABLE KeyWords; CREATE VIEW KeyWords AS SELECT 1 AS KeyID, 'x' AS KeyText",
         "the view 'KeyWords' in place of a table"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.holds);
        const QString path =
            CardFileWith(QStringLiteral("held%1.tbr").arg(++n), {"Card 01"}, kCardFindView);
        bool ok = false;
        const QString said = TestSupport::RunStockSqlite(path, QString::fromUtf8(row.sql), &ok);
        ASSERT_TRUE(ok) << said.toStdString();
        const QByteArray before = TestSupport::ReadFile(path);
        MessageBox::ScopedResponder boxes;
        frmRecordia* window = Open(path, kCardFindView);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  QStringLiteral("The card file '%1' holds %2, which Tabulon cannot work with "
                                 "safely, so it is opened read-only.")
                      .arg(path, QString::fromUtf8(row.holds)));
        EXPECT_TRUE(window->IsReadOnly());
        EXPECT_EQ(window->txtName->text(), QStringLiteral("Card 01"));
        delete SubWindowOf(window);
        EXPECT_EQ(TestSupport::ReadFile(path), before);
    }
}
