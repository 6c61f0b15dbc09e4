// Importing 10,000 rows of delimited text into a new card file, with names in ASCII and with
// names beyond it, beside the stock sqlite3 program's .import of the same file into a table
// with an index on the name.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cards/model/CardFile.h"
#include "cards/model/CardImport.h"
#include "cards/model/DelimitedFile.h"
#include "platform/jet/Recordset.h"

namespace {

// Times 10,000 rows of comma-separated text being imported into card files, being read without
// storing, and being imported by the sqlite3 program. WriteCsvFile produces the text; CsvFile and
// CsvFileBeyondAscii each have it written once, on first use, into the folder they share.
// ImportIntoNewCardFiles is the body of both card import benchmarks and differs between them only
// in the text it is given. It stops the clock while it prepares and removes the card files.
constexpr int kRows = 10000;
// These are the header's column names after Name, in the same order. ImportIntoNewCardFiles gives
// them to Field1 to Field5 as labels, so a change here needs the same change in the header that
// WriteCsvFile writes.
const QStringList kLabels = {"Colour", "Size", "Seen", "Place", "Notes"};

// A file as a spreadsheet writes it: names that start with stem, in a scrambled order, some
// texts quoted.
QString WriteCsvFile(const QString& path, const QString& stem) {
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write("Name,Colour,Size,Seen,Place,Notes\r\n");
    for (int i = 0; i < kRows; ++i) {
        // Row 1 with the stem "Card" is: Card 07919,colour 1,1,2024-02-02,"garden, 1",notes 1. The
        // place is quoted because it has a comma inside it, and the day stays within 1 to 28 so
        // that the date exists in every month.
        out.write(QStringLiteral("%1 %2,colour %3,%4,2024-%5-%6,\"garden, %7\",notes %8\r\n")
                      .arg(stem)
                      .arg((i * 7919) % kRows, 5, 10, QLatin1Char('0'))
                      .arg(i % 17)
                      .arg(i % 100)
                      .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                      .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                      .arg(i % 9)
                      .arg(i)
                      .toUtf8());
    }
    // The QFile goes out of scope on return, which flushes and closes it, so the caller gets the
    // path of a complete file.
    return path;
}

QTemporaryDir& CsvFolder() {
    // Being static, the folder and the texts in it last until the program ends, and every
    // benchmark that asks for a text again finds it there.
    static QTemporaryDir folder;
    return folder;
}

const QString& CsvFile() {
    static const QString path =
        WriteCsvFile(CsvFolder().filePath(QStringLiteral("import.csv")), QStringLiteral("Card"));
    return path;
}

// Names such as "Zoë 00001": each must be checked for a card of the same name letter case
// aside, which the engine's own index does not see beyond ASCII.
const QString& CsvFileBeyondAscii() {
    static const QString path = WriteCsvFile(
        CsvFolder().filePath(QStringLiteral("import-beyond.csv")), QStringLiteral("Zo\u00eb"));
    return path;
}

// Each iteration imports into an empty card file of its own, numbered by made, so no row meets a
// card left by an earlier iteration.
void ImportIntoNewCardFiles(benchmark::State& state, const QString& csv) {
    QTemporaryDir folder;
    int made = 0;
    for (auto _ : state) {
        // Creating the file, labelling its fields and opening the card set happen with the clock
        // stopped; it runs from opening the text to the end of the import.
        state.PauseTiming();
        const QString path = folder.filePath(QStringLiteral("cards%1.tbr").arg(++made));
        CardFile::CreateNewDataBase(path, 4);
        {
            auto file = CardFile::OpenDatabase(path, false);
            for (int n = 0; n < kLabels.size(); ++n) {
                CardFile::SetProperty(file->MainTableDef()
                                          .FieldByName(QStringLiteral("Field%1").arg(n + 1))
                                          .FieldProperties(),
                                      QStringLiteral("FieldLabel"), kLabels[n]);
            }
            auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable);
            state.ResumeTiming();
            DelimitedFile rows;
            rows.OpenFile(csv);
            // The header is taken as labels and not as a row, which the comparison with kRows
            // below depends on.
            rows.SetFirstRowIsLabels(true);
            const CardImport::Outcome outcome =
                CardImport::Import(file->DataBase(), *cards, file->MainTableDef(), rows);
            if (outcome.Imported != kRows) state.SkipWithError("not every row became a card");
            // The clock stops before the scope ends, so closing the card set and the file is not
            // timed. The scope must end before the file is removed below.
            state.PauseTiming();
        }
        QFile::remove(path);
        // The clock has to be running again when the iteration ends, since the library stops it
        // itself after the last one and PauseTiming at the top expects it running.
        state.ResumeTiming();
    }
}

void BM_ImportIntoNewCardFile(benchmark::State& state) {
    ImportIntoNewCardFiles(state, CsvFile());
    state.SetLabel("10,000 rows, read and stored; target within 2x of the stock program below");
}
BENCHMARK(BM_ImportIntoNewCardFile)->Unit(benchmark::kMillisecond);

void BM_ImportNamesBeyondAscii(benchmark::State& state) {
    ImportIntoNewCardFiles(state, CsvFileBeyondAscii());
    state.SetLabel("10,000 rows named \"Zo\u00eb 00001\" and so on; target near the ASCII names");
}
BENCHMARK(BM_ImportNamesBeyondAscii)->Unit(benchmark::kMillisecond);

// The reading alone: the file opened, counted and read record by record.
void BM_ReadDelimitedFile(benchmark::State& state) {
    const QString& csv = CsvFile();
    for (auto _ : state) {
        DelimitedFile rows;
        rows.OpenFile(csv);
        rows.SetFirstRowIsLabels(true);
        QStringList fields;
        int read = 0;
        while (rows.GetRecords(fields)) ++read;
        if (read != kRows) state.SkipWithError("not every row was read");
    }
    state.SetLabel("the 10,000 rows read, the part of the import that is not storing");
}
BENCHMARK(BM_ReadDelimitedFile)->Unit(benchmark::kMillisecond);

void BM_StockSqliteImport(benchmark::State& state) {
    // The program is looked up on the search path, and without it the benchmark reports an error
    // before any text is written.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (program.isEmpty()) {
        state.SkipWithError("sqlite3 is not installed");
        return;
    }
    const QString& csv = CsvFile();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stock.db"));
    // The table exists before .import, so the program would take the header for data; --skip 1
    // leaves it out. The index is created first too, so it is kept up to date row by row. NOCASE
    // folds only the ASCII letters.
    const QByteArray script =
        "CREATE TABLE cards(Name TEXT NOT NULL COLLATE NOCASE, Colour TEXT, Size TEXT, "
        "Seen TEXT, Place TEXT, Notes TEXT);\n"
        "CREATE UNIQUE INDEX cards_name ON cards(Name);\n"
        ".import --csv --skip 1 " +
        csv.toUtf8() + " cards\n";
    for (auto _ : state) {
        state.PauseTiming();
        // The last iteration's database has to go, or CREATE TABLE would fail on the table already
        // in it.
        QFile::remove(path);
        state.ResumeTiming();
        QProcess sqlite;
        sqlite.start(program, {path});
        sqlite.write(script);
        // Closing the channel gives sqlite3 the end of its input, on which it exits; otherwise it
        // would wait for more commands until the time limit.
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(60000);
        if (sqlite.exitCode() != 0) state.SkipWithError(sqlite.readAllStandardError().constData());
    }
    state.SetLabel("the same file into a table with a unique index on the name, process included");
}
BENCHMARK(BM_StockSqliteImport)->Unit(benchmark::kMillisecond);

}  // namespace
