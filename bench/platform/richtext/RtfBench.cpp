/*
 * Times four uses of one sample document of notes: reading it from RTF, writing it as RTF, taking
 * its plain text and setting it in a shown text box. The document is built once, by whichever
 * benchmark first asks for it, and shared by the rest, so they must not change it. Each benchmark
 * creates the application before touching the document, and prepares its input outside the timed
 * loop.
 */
#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>

#include "platform/controls/RichTextBox.h"
#include "platform/richtext/Rtf.h"

#include "../BenchApplication.h"

namespace {

// A lower bound, compared with the length of the RTF string: 102,400 characters.
constexpr qsizetype kDocumentBytes = 100 * 1024;

// Card notes as people write them: paragraphs of a few sentences with bold and italic words,
// a coloured phrase, a second font, tab-separated figures and accented and Greek words.
void FillNotes(QTextDocument& document) {
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    QTextCharFormat red;
    red.setForeground(QColor(192, 0, 0));
    QTextCharFormat serif;
    serif.setFontFamilies({QStringLiteral("Liberation Serif")});
    serif.setFontPointSize(12);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat indented;
    indented.setLeftMargin(48);
    indented.setTabPositions({QTextOption::Tab(160, QTextOption::RightTab)});
    // The whole document is written out before each batch of 20 paragraphs, so the size tested is
    // that of real RTF. The last batch may carry it past the bound.
    for (int i = 0; Rtf::Write(document).size() < kDocumentBytes; ++i) {
        for (int j = 0; j < 20; ++j) {
            // A new document already holds one empty block, so three batches give 61 blocks, not
            // 60. In each batch, paragraphs 0, 5, 10 and 15 are centred and have no tab stop.
            cursor.insertBlock(j % 5 == 0 ? centred : indented);
            cursor.insertText(QStringLiteral("Specimen %1.%2 ").arg(i).arg(j), bold);
            cursor.insertText(QStringLiteral("found near the old oak, "), plain);
            cursor.insertText(QStringLiteral("Quercus robur"), italic);
            cursor.insertText(QStringLiteral(", in leaf litter; "), plain);
            cursor.insertText(QStringLiteral("handle with care"), red);
            cursor.insertText(
                QStringLiteral(". Noted by Zoë and Łukasz: δρῦς, été.\t%1 g").arg(j * 7), serif);
        }
    }
}

const QTextDocument& Notes() {
    // Never deleted, so no document is torn down during static destruction, when the application
    // may be gone.
    static QTextDocument* document = [] {
        auto* made = new QTextDocument;
        FillNotes(*made);
        return made;
    }();
    return *document;
}

void ReadRtf100KB(benchmark::State& state) {
    BenchApplication();
    const QString rtf = Rtf::Write(Notes());
    // Reused by every pass: from the second on, Read is handed a document holding the previous
    // result.
    QTextDocument document;
    for (auto _ : state) {
        Rtf::Read(rtf, document);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.counters["bytes"] = static_cast<double>(rtf.size());
    state.counters["paragraphs"] = document.blockCount();
}
BENCHMARK(ReadRtf100KB)->Unit(benchmark::kMillisecond);

void WriteRtf100KB(benchmark::State& state) {
    BenchApplication();
    const QTextDocument& document = Notes();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString rtf = Rtf::Write(document);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WriteRtf100KB)->Unit(benchmark::kMillisecond);

// The plain text of the same document, as searching and counting cards takes it.
void PlainTextOfRtf100KB(benchmark::State& state) {
    BenchApplication();
    const QString rtf = Rtf::Write(Notes());
    for (auto _ : state) benchmark::DoNotOptimize(Rtf::PlainText(rtf).size());
}
BENCHMARK(PlainTextOfRtf100KB)->Unit(benchmark::kMillisecond);

// Setting the text of a shown box: reading plus the box's own layout of what shows.
void SetTextRtfOfAShownBox100KB(benchmark::State& state) {
    BenchApplication();
    const QString rtf = Rtf::Write(Notes());
    RichTextBox box;
    box.resize(345, 137);
    box.show();
    for (auto _ : state) {
        box.SetTextRTF(rtf);
        // Handles the events the new text has queued within the timed pass, so their cost counts
        // here.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(SetTextRtfOfAShownBox100KB)->Unit(benchmark::kMillisecond);

}  // namespace
