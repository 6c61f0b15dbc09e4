#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CountTally;

// The rows of the count window, one per tally entry shown (in the tally's order, an entry
// whose count is 0 only when zero counts are shown). A row's text is the entry's text, dot
// leaders and its count, the leaders filling the list's width less a margin for the scroll
// bar. A row's text is made only when a view or a caller asks for it, and each text is
// measured at most once between two rebuilds, so that a tally of 100,000 values is listed
// without a line being made for every value.
//
// The model reads the tally it was rebuilt from: the tally must not change until the next
// Rebuild or Clear.
class CountListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    // The width of a text in the list's font, in twips.
    using Measure = std::function<double(const QString&)>;
    // Room kept at the right of each row for the list's scroll bar, in twips.
    static constexpr double kScrollBarTwips = 360;
    // The role that gives a row's entry index in the tally.
    static constexpr int kEntryRole = Qt::UserRole;

    CountListModel(Measure measure, QObject* parent = nullptr);

    // The rows of tally's entries afresh, for a list listTwips wide (rounded to whole twips)
    // whose "." is dotWidth twips wide; the views lose their selection and current row.
    void Rebuild(const CountTally& tally, bool showZeroCounts, double listTwips, int32_t dotWidth);
    // No rows.
    void Clear();

    // The tally entry a row shows; -1 for a row that is not there.
    int EntryOf(int row) const;
    // The row's text: the entry's text, the dots and the count.
    QString RowText(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A search of the row texts by their beginning (a list's search as the user types) reads
    // the entries' texts, and makes a row's text only when the entry's text is shorter than
    // what is looked for and begins it.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;

  private:
    double TextTwips(int row, const QString& text) const;
    double CountTwips(int32_t count) const;
    bool RowStartsWith(int row, const QString& start) const;

    Measure measure_;
    const CountTally* tally_ = nullptr;
    std::vector<int> entries_;  // by row
    double listTwips_ = 0;
    int32_t dotWidth_ = 1;
    // Widths measured since the last rebuild: of the entries' texts by row (negative while not
    // measured), and of the counts.
    mutable std::vector<double> textTwips_;
    mutable QHash<int32_t, double> countTwips_;
};
