// The card jobs a user runs on a large card file, each at 1,000, 10,000 and 100,000 cards and
// each beside the stock sqlite3 program doing the same SQL job on the same file in the same
// run (its figures include starting the program, as a user's would). Every benchmark prints
// its growth: the time at its size over the time at a tenth of it ("x10" counter; linear
// growth is 10).
//
// Jobs: the comma-separated export of every card (find view, every field) through the Create
// Report dialog; the table and label reports of every card shown, saved as rich text and laid
// out for printing; a find by a user field's value; an import of delimited text; a count of a
// grouped number field; a query applied; the card window opened and drawn; Next Record after
// an edit; the peak memory of the program with the file open.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../model/BenchCards.h"
#include "BenchApplication.h"

#include "cards/model/CardFile.h"
#include "cards/model/CardImport.h"
#include "cards/model/CardSearch.h"
#include "cards/model/CountGrouping.h"
#include "cards/model/CountTally.h"
#include "cards/model/DelimitedFile.h"
#include "cards/model/FieldKind.h"
#include "cards/model/KeywordDictionary.h"
#include "cards/model/tbQuery.h"
#include "cards/windows/CardTool.h"
#include "cards/windows/frmRecordia.h"
#include "cards/windows/frmRecordiaReport.h"
#include "cards/windows/frmReportDisplay.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"
#include "platform/printing/Printer.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/richtext/RtfParser.h"

namespace {

constexpr int kFindView = 4;
const QString kNumberField = QStringLiteral("Field7");

// The growth of each job: its seconds per iteration by size, and at each size the ratio to
// the size a tenth of it, as a counter.
void ReportGrowth(benchmark::State& state, const char* job, double secondsPerIteration) {
    static std::map<std::string, std::map<int64_t, double>> seen;
    const int64_t cards = state.range(0);
    seen[job][cards] = secondsPerIteration;
    if (const auto tenth = seen[job].find(cards / 10); tenth != seen[job].end())
        state.counters["x10"] = secondsPerIteration / tenth->second;
}

// Times the body of each iteration by the wall clock, as the user waits for it.
template <typename Body>
void TimeJob(benchmark::State& state, const char* job, Body body) {
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        body();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
    }
    if (runs > 0) ReportGrowth(state, job, total / static_cast<double>(runs));
}

QString StockSqlite() {
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

// The stock program run on the file with the arguments, its output read and dropped.
void RunStockSqlite(benchmark::State& state, const char* job, const QStringList& arguments,
                    const QByteArray& input = {}) {
    const QString program = StockSqlite();
    if (program.isEmpty()) {
        state.SkipWithError("sqlite3 is not installed");
        return;
    }
    TimeJob(state, job, [&] {
        QProcess sqlite;
        sqlite.setStandardOutputFile(QProcess::nullDevice());
        sqlite.start(program, arguments);
        if (!input.isEmpty()) sqlite.write(input);
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(120000);
        if (sqlite.exitCode() != 0) state.SkipWithError(sqlite.readAllStandardError().constData());
    });
}

// The application with the card tool's windows registered, as the program has them.
void CardToolApplication() {
    BenchApplication();
    static const bool registered = [] {
        RegisterCardTool();
        return true;
    }();
    benchmark::DoNotOptimize(registered);
}

// A card window over the file in the find view, shown and drawn.
struct OpenWindow {
    explicit OpenWindow(const QString& file) : window((CardToolApplication(), kFindView)) {
        window.SetTag(QStringLiteral("0"));
        window.SetFileName(file);
        window.show();
        window.repaint();
    }
    ~OpenWindow() { window.SettlePendingCard(); }
    frmRecordia window;
};

// The Create Report dialog of the window, run with every item ticked: an export (layout -1),
// the label layout (0) or the table layout (1).
void RunReportDialog(frmRecordia& window, int layout) {
    frmRecordiaReport dialog(&window);
    dialog.SetFormOwner(&window);
    dialog.SetExportType(layout < 0 ? 1 : 0);
    if (layout == 1) {
        dialog.optLayout[1]->setChecked(true);
        dialog.optLayout_Click();
    }
    dialog.cmdOK_Click();
    QApplication::processEvents();
}

// Export -------------------------------------------------------------------------------------

void BM_ExportAllCards(benchmark::State& state) {
    OpenWindow open(JobCardsFile(static_cast<int>(state.range(0))));
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("export.csv"));
    TimeJob(state, "BM_ExportAllCards", [&] {
        RunReportDialog(open.window, -1);
        frmReportDisplay& display = frmReportDisplay::Instance();
        display.SaveReport(saved, RichTextBox::FileFormat::PlainText);
        display.close();
    });
    delete frmReportDisplay::Existing();  // before the application object goes at the end
    state.SetLabel("find view, every field, shown and saved; target within 2x of sqlite3 -csv");
}
BENCHMARK(BM_ExportAllCards)->Apply(CardSizes);

void BM_StockSqliteExport(benchmark::State& state) {
    const QString& file = JobCardsFile(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    RunStockSqlite(
        state, "BM_StockSqliteExport",
        {QStringLiteral("-readonly"), QStringLiteral("-csv"), QStringLiteral("-header"),
         QStringLiteral("-cmd"),
         QStringLiteral(".output %1").arg(folder.filePath(QStringLiteral("s.csv"))), file,
         QStringLiteral("SELECT CardName, Field1, Field2, Field3, Field4, Field5, "
                        "Field6, Field7 FROM Tabulon_Card ORDER BY CardName;")});
    state.SetLabel("the same columns in the same order into a file");
}
BENCHMARK(BM_StockSqliteExport)->Apply(CardSizes);

// Reports ------------------------------------------------------------------------------------

// The cards' names in a saved report, read back by the RTF reader.
qsizetype CardsInSavedReport(const QString& rtf) {
    struct Names : RtfSink {
        qsizetype Count = 0;
        void StartParagraph() override {}
        void Text(const QString& text, const RtfCharacterFormat&) override {
            Count += text.count(QStringLiteral("Card "));
        }
        void EndParagraph(const RtfParagraphFormat&, const RtfCharacterFormat&) override {}
    } names;
    RtfParser(names).Parse(rtf);
    return names.Count;
}

// The report of every card (layout 0 label, 1 table) shown in the report display and saved as
// rich text; the saved file is read back and must hold every card.
void RunReport(benchmark::State& state, const char* job, int layout) {
    const int cards = static_cast<int>(state.range(0));
    OpenWindow open(JobCardsFile(cards));
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("report.rtf"));
    TimeJob(state, job, [&] {
        RunReportDialog(open.window, layout);
        frmReportDisplay& display = frmReportDisplay::Instance();
        display.repaint();
        display.SaveReport(saved, RichTextBox::FileFormat::Rtf);
    });
    frmReportDisplay& display = frmReportDisplay::Instance();
    const bool shown = display.txtRichText->Text().count(QStringLiteral("Card ")) >= cards;
    delete &display;  // before the application object goes at the end
    QFile file(saved);
    file.open(QIODevice::ReadOnly);
    if (!shown || CardsInSavedReport(QString::fromLatin1(file.readAll())) < cards)
        state.SkipWithError("the report does not hold every card");
}

void BM_LabelReportOfAllCards(benchmark::State& state) {
    RunReport(state, "BM_LabelReportOfAllCards", 0);
    state.SetLabel("find view, every item; shown and saved as rich text; target < 3 s");
}
BENCHMARK(BM_LabelReportOfAllCards)->Apply(CardSizes);

void BM_TableReportOfAllCards(benchmark::State& state) {
    RunReport(state, "BM_TableReportOfAllCards", 1);
    state.SetLabel("find view, every column; shown and saved as rich text; target < 3 s");
}
BENCHMARK(BM_TableReportOfAllCards)->Apply(CardSizes);

// The table report shown, printed through the display's Print button into a PDF file.
void BM_TableReportPrinted(benchmark::State& state) {
    OpenWindow open(JobCardsFile(static_cast<int>(state.range(0))));
    RunReportDialog(open.window, 1);
    frmReportDisplay& display = frmReportDisplay::Instance();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    Printers::SetSource({[] { return QStringList(); }, [] { return QString(); }, true});
    Printers::SetPdfOutputFile(pdf);
    TimeJob(state, "BM_TableReportPrinted", [&] { display.Toolbar_ButtonClick(2); });
    Printers::SetPdfOutputFile(QString());
    Printers::ResetSource();
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / 1e6;
    delete &display;
    state.SetLabel("the table report on A4 pages into a PDF file");
}
BENCHMARK(BM_TableReportPrinted)->Apply(CardSizes);

void BM_StockSqliteReport(benchmark::State& state) {
    QTemporaryDir folder;
    RunStockSqlite(state, "BM_StockSqliteReport",
                   {QStringLiteral("-readonly"), QStringLiteral("-cmd"),
                    QStringLiteral(".output %1").arg(folder.filePath(QStringLiteral("s.txt"))),
                    JobCardsFile(static_cast<int>(state.range(0))),
                    QStringLiteral("SELECT CardName, Field1, Field2, Field3, Field4, Field5, "
                                   "Field6, Field7 FROM Tabulon_Card ORDER BY CardName;")});
    state.SetLabel("the same columns as lines of text into a file");
}
BENCHMARK(BM_StockSqliteReport)->Apply(CardSizes);

// Find by a user field's value ---------------------------------------------------------------

void BM_FindByFieldValue(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    auto file = CardFile::OpenDatabase(JobCardsFile(cards), false);
    auto set = file->DataBase().OpenRecordset(
        QStringLiteral("SELECT * FROM Tabulon_Card ORDER BY [CardName]"));
    int i = 0;
    TimeJob(state, "BM_FindByFieldValue", [&] {
        const int wanted = (i++ * 104729) % cards;
        const bool found = CardSearch::FindNextWrapping(
            *set, QStringLiteral("[Field3] = 'value %1.3'").arg(wanted));
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(set->Value(0));
    });
    state.SetLabel("the next card, in name order, whose third field holds a value");
}
BENCHMARK(BM_FindByFieldValue)->Apply(CardSizes);

void BM_StockSqliteFindByFieldValue(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    RunStockSqlite(state, "BM_StockSqliteFindByFieldValue",
                   {QStringLiteral("-readonly"), JobCardsFile(cards),
                    QStringLiteral("SELECT * FROM Tabulon_Card WHERE Field3 = 'value "
                                   "%1.3' ORDER BY CardName LIMIT 1;")
                        .arg(cards / 2)});
    state.SetLabel("the same condition, the first card in name order");
}
BENCHMARK(BM_StockSqliteFindByFieldValue)->Apply(CardSizes);

// Import -------------------------------------------------------------------------------------

const QString& ImportText(int rows) {
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    if (const auto found = files.find(rows); found != files.end()) return found->second;
    const QString path = folder.filePath(QStringLiteral("import%1.csv").arg(rows));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write("Name,Field1,Field2,Field3,Field4,Field5,Field6\r\n");
    for (int i = 0; i < rows; ++i) {
        out.write(QStringLiteral("%1,colour %2,%3,2024-%4-01,\"garden, %5\",notes %6,x\r\n")
                      .arg(ScrambledCardName(i, rows))
                      .arg(i % 17)
                      .arg(i % 100)
                      .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                      .arg(i % 9)
                      .arg(i)
                      .toUtf8());
    }
    return files.emplace(rows, path).first->second;
}

// A new card file whose six user fields are labelled Field1 to Field6, as the delimited
// file's header names its columns, so that every column is imported.
const QString& LabelledNewFile() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString made = folder.filePath(QStringLiteral("labelled.tbr"));
        CardFile::CreateNewDataBase(made, kFindView);
        auto file = CardFile::OpenDatabase(made, false);
        const jet::TableDef table = file->MainTableDef();
        for (int n = 1; n <= 6; ++n) {
            CardFile::SetProperty(
                table.FieldByName(QStringLiteral("Field%1").arg(n)).FieldProperties(),
                QStringLiteral("FieldLabel"), QStringLiteral("Field%1").arg(n));
        }
        return made;
    }();
    return path;
}

void BM_ImportDelimitedFile(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const QString& csv = ImportText(rows);
    QTemporaryDir folder;
    int made = 0;
    TimeJob(state, "BM_ImportDelimitedFile", [&] {
        const QString path = folder.filePath(QStringLiteral("new%1.tbr").arg(++made));
        QFile::copy(LabelledNewFile(), path);
        auto file = CardFile::OpenDatabase(path, false);
        auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable);
        DelimitedFile text;
        text.OpenFile(csv);
        text.SetFirstRowIsLabels(true);
        const CardImport::Outcome outcome =
            CardImport::Import(file->DataBase(), *cards, file->MainTableDef(), text);
        if (outcome.Imported != rows) state.SkipWithError("not every row became a card");
    });
    // The last file made: its cards hold the columns in their fields.
    auto last =
        CardFile::OpenDatabase(folder.filePath(QStringLiteral("new%1.tbr").arg(made)), false);
    if (last->DataBase()
            .OpenDynaset(CardFile::kCardTable)
            ->Value(QStringLiteral("Field6"))
            .isNull())
        state.SkipWithError("the columns did not reach their fields");
    state.SetLabel("every column into a new card file; target within 2x of sqlite3 .import");
}
BENCHMARK(BM_ImportDelimitedFile)->Apply(CardSizes);

// The card table's own statement and indexes, as a new card file has them.
QByteArray CardTableSchema() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("schema.tbr"));
    CardFile::CreateNewDataBase(path, kFindView);
    QProcess sqlite;
    sqlite.start(StockSqlite(),
                 {path, QStringLiteral("SELECT sql || ';' FROM sqlite_master WHERE tbl_name = "
                                       "'Tabulon_Card' AND sql IS NOT NULL;")});
    sqlite.waitForFinished(10000);
    return sqlite.readAllStandardOutput();
}

void BM_StockSqliteImport(benchmark::State& state) {
    if (StockSqlite().isEmpty()) return state.SkipWithError("sqlite3 is not installed");
    const int rows = static_cast<int>(state.range(0));
    const QString& csv = ImportText(rows);
    QTemporaryDir folder;
    // A new file each run; the delimited columns go to a temporary table first, then into the
    // card table's columns, as .import into a table of more columns needs.
    const QByteArray script =
        ".open --new " + folder.filePath(QStringLiteral("stock.db")).toUtf8() + "\n" +
        CardTableSchema() +
        "CREATE TEMP TABLE t(Name, Field1, Field2, Field3, Field4, Field5, Field6);\n"
        ".import --csv --skip 1 " +
        csv.toUtf8() +
        " t\nINSERT INTO Tabulon_Card(CardName, Field1, Field2, Field3, Field4, Field5, "
        "Field6) SELECT * FROM t;\n";
    RunStockSqlite(state, "BM_StockSqliteImport", {}, script);
    state.SetLabel("the card table with its indexes, process included");
}
BENCHMARK(BM_StockSqliteImport)->Apply(CardSizes)->Iterations(3);

// Counts -------------------------------------------------------------------------------------

void BM_CountGroupedNumberField(benchmark::State& state) {
    auto file = CardFile::OpenDatabase(JobCardsFile(static_cast<int>(state.range(0))), false);
    const CountSettings settings = TenGroups();
    TimeJob(state, "BM_CountGroupedNumberField", [&] {
        auto cards = file->DataBase().OpenRecordset(
            QStringLiteral("SELECT * FROM Tabulon_Card ORDER BY [CardName]"));
        CountTally tally;
        tally.Clear(settings);
        for (const QVariant& value : cards->FieldValues(cards->FieldIndex(kNumberField)))
            tally.AddValue(value, QString());
        benchmark::DoNotOptimize(tally.Entry(0).Count);
    });
    state.SetLabel("a number field in ten groups over the card set; target within 2x of sqlite3");
}
BENCHMARK(BM_CountGroupedNumberField)->Apply(CardSizes);

void BM_StockSqliteCountGroups(benchmark::State& state) {
    RunStockSqlite(state, "BM_StockSqliteCountGroups",
                   {QStringLiteral("-readonly"), JobCardsFile(static_cast<int>(state.range(0))),
                    QStringLiteral("SELECT CAST(Field7 / 100 AS INTEGER) AS g, count(*) "
                                   "FROM Tabulon_Card GROUP BY g;")});
    state.SetLabel("the same groups by GROUP BY");
}
BENCHMARK(BM_StockSqliteCountGroups)->Apply(CardSizes);

// Applying a query ---------------------------------------------------------------------------

const QString kQueryCondition = QStringLiteral("[Field2] LIKE '*7.2*'");

void BM_ApplyQuery(benchmark::State& state) {
    auto file = CardFile::OpenDatabase(JobCardsFile(static_cast<int>(state.range(0))), false);
    tbQuery query;
    query.SetSQLQuery(kQueryCondition);
    query.SetApplied(true);
    const std::vector<tbQuery> queries{query};
    TimeJob(state, "BM_ApplyQuery", [&] {
        CardSet set;
        set.Open(file->DataBase(), queries, QStringLiteral("CardName"), 0);
        benchmark::DoNotOptimize(set.Cards()->RecordCount());
        for (int i = 0; i < set.Cards()->FieldCount(); ++i)
            benchmark::DoNotOptimize(set.Cards()->Value(i));
    });
    state.SetLabel("the cards it lets through counted and the first one read");
}
BENCHMARK(BM_ApplyQuery)->Apply(CardSizes);

void BM_StockSqliteApplyQuery(benchmark::State& state) {
    RunStockSqlite(state, "BM_StockSqliteApplyQuery",
                   {QStringLiteral("-readonly"), JobCardsFile(static_cast<int>(state.range(0))),
                    QStringLiteral("SELECT count(*) FROM Tabulon_Card WHERE Field2 LIKE "
                                   "'%7.2%'; SELECT * FROM Tabulon_Card WHERE Field2 "
                                   "LIKE '%7.2%' ORDER BY CardName LIMIT 1;")});
    state.SetLabel("the same count and first card");
}
BENCHMARK(BM_StockSqliteApplyQuery)->Apply(CardSizes);

// Opening, Next Record -----------------------------------------------------------------------

void BM_OpenCardWindow(benchmark::State& state) {
    const QString& file = JobCardsFile(static_cast<int>(state.range(0)));
    bool wholeCount = true;
    TimeJob(state, "BM_OpenCardWindow", [&] {
        OpenWindow open(file);
        const QLabel* label = open.window.lblNoOfRecords;
        wholeCount = wholeCount && label->text() == QStringLiteral("/%1").arg(state.range(0)) &&
                     label->width() >= label->sizeHint().width();
    });
    if (!wholeCount) state.SkipWithError("the record label does not show the whole count");
    state.SetLabel("to the first card drawn; target: 100,000 within 1.3x of 1,000");
}
BENCHMARK(BM_OpenCardWindow)->Apply(CardSizes);

// 300 cards in a row, each edited (its third field typed over) before Next Record; the worst
// and the median step as counters.
void BM_NextRecordAfterEdit(benchmark::State& state) {
    OpenWindow open(JobCardsFile(static_cast<int>(state.range(0))));
    frmRecordia& window = open.window;
    LimitedLineEdit* field = nullptr;
    for (QWidget* control : window.DataControls) {
        if (General::Tag(control).toInt() - 1 == window.MainTable()->FieldIndex("Field3"))
            field = qobject_cast<LimitedLineEdit*>(control);
    }
    if (field == nullptr) return state.SkipWithError("no control for the third field");
    std::vector<double> steps;
    int edited = 0;
    TimeJob(state, "BM_NextRecordAfterEdit", [&] {
        field->setText(QStringLiteral("edited %1").arg(++edited));
        window.BeginEdit();
        QElapsedTimer clock;
        clock.start();
        window.MoveRecord(3);
        QApplication::processEvents();
        steps.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    });
    std::sort(steps.begin(), steps.end());
    if (!steps.empty()) {
        state.counters["worst_ms"] = steps.back();
        state.counters["median_ms"] = steps[steps.size() / 2];
    }
    state.SetLabel("edit, then Next Record; target: the worst of 300 within 16 ms");
}
BENCHMARK(BM_NextRecordAfterEdit)->Apply(CardSizes)->Iterations(300);

// Memory ---------------------------------------------------------------------------------------

// The program started on the file (offscreen, with a socket and temporary folder of its own),
// its peak resident memory read once its card window has had two seconds to open and draw.
double PeakMebibytesWithFileOpen(const QString& file) {
    QTemporaryDir scratch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TABULON_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("TABULON_LINK_SOCKET"), scratch.filePath("link"));
    environment.insert(QStringLiteral("TEMP"), scratch.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TABULON_EXECUTABLE), {file});
    QByteArray output;
    while (!output.contains("TABULON_FRAME_SHOWN") && program.waitForReadyRead(10000))
        output += program.readAllStandardOutput();
    QThread::msleep(2000);
    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    double peak = -1;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
        }
    }
    program.kill();
    program.waitForFinished(5000);
    return peak;
}

void BM_PeakMemoryWithFileOpen(benchmark::State& state) {
    const QString& file = JobCardsFile(static_cast<int>(state.range(0)));
    double peak = 0;
    TimeJob(state, "BM_PeakMemoryWithFileOpen", [&] { peak = PeakMebibytesWithFileOpen(file); });
    if (peak < 0) return state.SkipWithError("the program's memory could not be read");
    state.counters["peak_MiB"] = peak;
    state.SetLabel("the program with the file open; target within 1.5x of 67 MiB at 100,000");
}
BENCHMARK(BM_PeakMemoryWithFileOpen)->Apply(CardSizes)->Iterations(1);

}  // namespace
