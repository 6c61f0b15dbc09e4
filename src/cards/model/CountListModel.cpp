/*
 * Lists a tally's entries as rows padded with dots, doing the costly work only for rows that are
 * asked for. Rebuild fixes which entry each row stands for and empties the width caches; data then
 * goes through EntryOf and RowText, which fill those caches from const methods. Searching by the
 * start of a row compares entry texts first, so that few rows have to be built.
 */
#include "cards/model/CountListModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cards/model/CountTally.h"

CountListModel::CountListModel(Measure measure, QObject* parent)
    : QAbstractListModel(parent), measure_(std::move(measure)) {}

void CountListModel::Rebuild(const CountTally& tally, bool showZeroCounts, double listTwips,
                             int32_t dotWidth) {
    beginResetModel();
    // Only the address is kept, so the tally must outlive its use here, until the next Rebuild or
    // Clear.
    tally_ = &tally;
    entries_.clear();
    for (int i = 0; i < tally.EntryCount(); ++i) {
        // Entries left out make row numbers and entry indexes differ, so a row must go through
        // EntryOf to reach the tally.
        if (tally.Entry(i).Count != 0 || showZeroCounts) entries_.push_back(i);
    }
    listTwips_ = listTwips;
    // RowText divides by this width, so it may not be 0.
    dotWidth_ = std::max<int32_t>(1, dotWidth);
    // One slot for each row, which TextTwips indexes without a check of its own.
    textTwips_.assign(entries_.size(), -1);
    countTwips_.clear();
    endResetModel();
}

void CountListModel::Clear() {
    beginResetModel();
    // A null tally is harmless while there are no rows: EntryOf turns down every row before it
    // reads the pointer.
    tally_ = nullptr;
    entries_.clear();
    textTwips_.clear();
    countTwips_.clear();
    endResetModel();
}

int CountListModel::EntryOf(int row) const {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return -1;
    const int entry = entries_[static_cast<size_t>(row)];
    // A tally emptied since the rebuild shows nothing rather than reading past its end.
    return entry < tally_->EntryCount() ? entry : -1;
}

double CountListModel::TextTwips(int row, const QString& text) const {
    // A reference into the cache, so the measured width is stored by the assignment below. The row
    // must already have passed EntryOf.
    double& twips = textTwips_[static_cast<size_t>(row)];
    if (twips < 0) twips = measure_(text);
    return twips;
}

// Widths are kept by count, not by row, so rows with the same count share one measurement.
double CountListModel::CountTwips(int32_t count) const {
    const auto kept = countTwips_.constFind(count);
    if (kept != countTwips_.constEnd()) return *kept;
    const double twips = measure_(QString::number(count));
    countTwips_.insert(count, twips);
    return twips;
}

QString CountListModel::RowText(int row) const {
    const int entry = EntryOf(row);
    if (entry < 0) return {};
    const TallyEntry& shown = tally_->Entry(entry);
    const double room = std::round(listTwips_ - TextTwips(row, shown.Text) -
                                   CountTwips(shown.Count) - kScrollBarTwips);
    // With a list of 4000 twips, a text of 900, a count of 240 and dots of 60, the room is 4000 -
    // 900 - 240 - 360 = 2500, giving 41 dots. A text too wide for the list gets no dots and is not
    // cut.
    const int dots = std::max(0, static_cast<int>(room) / dotWidth_);
    return shown.Text + QString(dots, u'.') + QString::number(shown.Count);
}

int CountListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant CountListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return RowText(index.row());
        case kEntryRole:
            return EntryOf(index.row());
        default:
            return {};
    }
}

bool CountListModel::RowStartsWith(int row, const QString& start) const {
    const int entry = EntryOf(row);
    if (entry < 0) return false;
    const QString& text = tally_->Entry(entry).Text;
    if (start.size() <= text.size()) return text.startsWith(start, Qt::CaseInsensitive);
    // The row begins with the entry's text, so a search text that does not begin with it cannot
    // match. For "Berlin", the search "Berlin.." passes this test and only then is the row built.
    return start.startsWith(text, Qt::CaseInsensitive) &&
           RowText(row).startsWith(start, Qt::CaseInsensitive);
}

QModelIndexList CountListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                      int hits, Qt::MatchFlags flags) const {
    const Qt::MatchFlags searched = flags & ~Qt::MatchWrap;
    // Other kinds of search, case-sensitive ones included, go to the base class. An invalid start
    // has no model and goes there too, so start.row() below is not negative.
    if (role != Qt::DisplayRole || searched != Qt::MatchStartsWith ||
        value.typeId() != QMetaType::QString || start.model() != this || start.parent().isValid()) {
        return QAbstractListModel::match(start, role, value, hits, flags);
    }
    const QString text = value.toString();
    const int rows = rowCount();
    const int first = start.row();
    // Wrapping visits each row once: from row 3 of 5 the order is 3, 4, 0, 1, 2. With no rows the
    // loop does not run, so the remainder by rows is not taken.
    const int last = flags.testFlag(Qt::MatchWrap) ? first + rows : rows;
    QModelIndexList found;
    for (int r = first; r < last && (hits < 0 || found.size() < hits); ++r) {
        const int row = r % rows;
        if (RowStartsWith(row, text)) found << index(row);
    }
    return found;
}
