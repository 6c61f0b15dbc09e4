#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cards/model/CardFile.h"
#include "cards/model/CardImport.h"
#include "cards/model/CardTestFiles.h"
#include "cards/model/DelimitedFile.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Statement.h"

namespace {

constexpr int kFindView = 4;

// Delimited text of a labels line and rows cards named Card 1, Card 2, ...
QByteArray RowsOfCards(int rows) {
    QByteArray text = "Name,Field Label\r\n";
    for (int i = 1; i <= rows; ++i) text += "Card " + QByteArray::number(i) + ",text\r\n";
    return text;
}

// The engine's own limit on the file's pages stands for a disk that fills up: writes that
// need a further page fail as they would on a full disk, in the middle of a card's row.
void LimitGrowth(jet::Database& db, int pages) {
    jet::Statement count(db.Handle(), QStringLiteral("PRAGMA page_count"));
    ASSERT_TRUE(count.Step());
    jet::Statement(db.Handle(),
                   QStringLiteral("PRAGMA max_page_count = %1").arg(count.Int64(0) + pages))
        .Run();
}

// An import that meets a full disk leaves the file as it was, its cards whole and its pages
// sound, and tells the user why.
TEST(CardImportModelTest, AnImportOntoAFullDiskRaisesItAndLeavesTheFileAsItWas) {
    QTemporaryDir folder;
    const QString csv =
        WriteTestFile(folder.filePath(QStringLiteral("rows.csv")), RowsOfCards(3000));
    const QString path = folder.filePath(QStringLiteral("cards.tbr"));
    CardFile::CreateNewDataBase(path, kFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        AddCard(file->DataBase(), QStringLiteral("Ash"));
        auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable);
        DelimitedFile text;
        text.OpenFile(csv);
        text.SetFirstRowIsLabels(true);
        LimitGrowth(file->DataBase(), 20);
        try {
            CardImport::Import(file->DataBase(), *cards, file->MainTableDef(), text);
            ADD_FAILURE() << "the import did not raise";
        } catch (const AppError& error) {
            EXPECT_EQ(error.Number(), jet::Error::kDiskFull);
            EXPECT_EQ(error.Description(), QStringLiteral("Not enough space on disk."));
        }
    }
    auto file = CardFile::OpenDatabase(path, false, true);
    jet::Statement check(file->DataBase().Handle(), QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), QStringLiteral("ok"));
    EXPECT_EQ(file->DataBase().OpenDynaset(CardFile::kCardTable)->RecordCount(), 1);
}

}  // namespace
