#include <QClipboard>
#include <QCollator>
#include <QGuiApplication>
#include <QMimeData>
#include <optional>

#include "chart/engine/EmfWriter.h"
#include "chart/engine/Graph.h"
#include "chart/engine/MetaFileClipboard.h"
#include "chart/engine/MetaFilePicture.h"
#include "platform/base/AppError.h"
#include "platform/text/LocaleConversions.h"

namespace {

constexpr int32_t kCannotOpenClipboard = 521;

// A cell of the sort column: its text, and its number when the whole text is a number in the
// user's locale (thousands separators and the currency symbol allowed).
struct SortKey {
    QString Text;
    std::optional<double> Number;
};

// The whole text, blanks around it allowed, as a number of the user's locale, with or without
// its currency symbol. An amount beyond the currency range still counts as text.
std::optional<double> LocaleNumber(const QString& text) {
    if (std::optional<double> number = General::TextToNumber(text)) return number;
    try {
        return General::TextToCurrency(text);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

SortKey MakeSortKey(const QString& text) {
    return SortKey{text, LocaleNumber(text)};
}

// Whether the row holding a comes after the row holding b. Empty cells stay where they are.
bool ComesAfter(const SortKey& a, const SortKey& b, const QCollator& collator) {
    if (a.Text.isEmpty() || b.Text.isEmpty()) return false;
    if (a.Number && b.Number) return *a.Number > *b.Number;
    return collator.compare(a.Text, b.Text) > 0;
}

}  // namespace

// An exchange sort over all 256 rows: rows move whole, with their SortIndex, so -1 can put
// them back in the order they had when the table was last emptied.
void Graph::SortGraph(int32_t column) {
    if (column < -1 || column >= kColumns) return;
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::array<SortKey, kRows> keys;
    if (column >= 0) {
        for (int32_t row = 0; row < kRows; ++row) {
            keys[static_cast<size_t>(row)] =
                MakeSortKey(m_Data[static_cast<size_t>(row)][static_cast<size_t>(column)]);
        }
    }
    for (int32_t i = 0; i < kRows - 1; ++i) {
        for (int32_t j = i + 1; j < kRows; ++j) {
            const size_t a = static_cast<size_t>(i);
            const size_t b = static_cast<size_t>(j);
            const bool exchange = column < 0 ? m_SortIndex[a] > m_SortIndex[b]
                                             : ComesAfter(keys[a], keys[b], collator);
            if (!exchange) continue;
            ExchangeRows(i, j);
            std::swap(keys[a], keys[b]);
        }
    }
    m_Dirty = true;
}

void Graph::ExchangeRows(int32_t i, int32_t j) {
    std::swap(m_Data[static_cast<size_t>(i)], m_Data[static_cast<size_t>(j)]);
    std::swap(m_SortIndex[static_cast<size_t>(i)], m_SortIndex[static_cast<size_t>(j)]);
}

// The current picture (recorded again first when out of date), written straight from its display
// list: to a file, into memory, or onto the clipboard. The graph's own picture is untouched.
MetaFileHandle Graph::PictureToExport() {
    // Without data the graph holds only an earlier picture (or the empty one): nothing to give.
    if (!GraphHasData()) {
        throw AppError(GraphError::kNoDataToExport,
                       QStringLiteral("The graph has no data to export."));
    }
    return hMF();
}

QByteArray Graph::ExportGraphData() {
    return EmfWriter::ToBytes(*PictureToExport());
}

void Graph::ExportGraph(const QString& fileName) {
    const MetaFileHandle picture = PictureToExport();
    if (!fileName.isEmpty()) {
        EmfWriter::WriteFile(*picture, fileName);  // AppError when it cannot be written
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) throw AppError(kCannotOpenClipboard, "Can't open Clipboard");
    clipboard->setMimeData(MetaFileClipboard::MakeMimeData(*picture).release());
    const QMimeData* placed = clipboard->mimeData();
    if (placed == nullptr || !placed->hasFormat(MetaFileClipboard::kEmfMimeType)) {
        throw AppError(kCannotOpenClipboard, "Can't open Clipboard");
    }
}
