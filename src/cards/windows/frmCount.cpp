/*
 * Shows a CountTally as a list and turns the user's actions in it into calls on the CountOwner.
 * Values go into the tally without touching the list; RefreshList then rebuilds the rows from it,
 * so call it after a batch of changes. Row numbers belong to the list and entry numbers to the
 * tally, and EntryOf translates between them. A double-click sends an item text to FindField, and
 * ItemCondition reads the same text back into an entry.
 */
#include "cards/windows/frmCount.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <algorithm>
#include <cmath>
#include <utility>

#include "cards/model/CountListModel.h"
#include "cards/model/CountOwner.h"
#include "cards/windows/RecordiaSupport.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/WidgetFunctions.h"

using RecordiaSupport::Px;

namespace {

// Place of the list (twips); its left and top are kept as margins all round.
constexpr int kListLeft = 120;
constexpr int kListTop = 120;
constexpr int kListWidth = 3015;
constexpr int kListHeight = 3660;
// In twips like the others: 50 / 15 rounds to 3 pixels, the least width and height that
// Form_Resize gives the list.
constexpr int kSmallestList = 50;

}  // namespace

frmCount::frmCount(QWidget* parent, std::function<double(const QString&)> measure)
    : QWidget(parent), measure_(std::move(measure)) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);
    lstCount = new QListView(this);
    rows_ = new CountListModel([this](const QString& text) { return TextTwips(text); }, this);
    lstCount->setModel(rows_);
    // Every row is one line of the same height: the list lays out 100,000 rows without
    // asking each for its size.
    lstCount->setUniformItemSizes(true);
    lstCount->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstCount->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCount->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstCount->setGeometry(Px(QRect(kListLeft, kListTop, kListWidth, kListHeight)));
    lstCount->installEventFilter(this);
    // 3015 + 240 twips is 217 pixels across and 3660 + 240 is 260 down, which leaves the list 8
    // pixels of margin on each side.
    resize(Px(kListWidth + 2 * kListLeft), Px(kListHeight + 2 * kListTop));
    // Measured after the font is set and the list exists, because TextTwips reads the list's font.
    // The lower limit keeps the width positive for the dot leaders.
    dotWidth_ = std::max(1, static_cast<int32_t>(std::lround(TextTwips(QStringLiteral(".")))));
    connect(lstCount, &QListView::doubleClicked, this,
            [this] { RunGuarded(this, [this] { lstCount_DblClick(); }); });
}

// The child widgets are deleted by QWidget's destructor, after tally_ and the other members have
// gone, so this has to be called here.
frmCount::~frmCount() {
    General::DisconnectChildren(*this);
}

double frmCount::TextTwips(const QString& text) const {
    if (measure_) return measure_(text);
    const QFontMetricsF metrics(lstCount->font(), lstCount);
    return RecordiaSupport::Twips(1) * metrics.horizontalAdvance(text);
}

// Grouping settings reach the tally only here; changing one later has no effect on the groups
// until the next Clear. ShowZeroCounts is read by RefreshList instead.
void frmCount::Clear() {
    tally_.Clear(settings_);
    RefreshList();
}

void frmCount::ClearForKeywords() {
    tally_.ClearForKeywords();
    RefreshList();
}

void frmCount::RefreshList() {
    const double listTwips = std::round(RecordiaSupport::Twips(lstCount->width()));
    rows_->Rebuild(tally_, settings_.ShowZeroCounts, listTwips, dotWidth_);
}

int frmCount::EntryOf(int32_t row) const {
    return rows_->EntryOf(row);
}

int32_t frmCount::ListCount() const {
    return rows_->rowCount();
}

// The entry check comes first, so a row that is not shown counts as unselected and no index is
// made for it.
bool frmCount::Selected(int32_t row) const {
    return EntryOf(row) >= 0 && lstCount->selectionModel()->isSelected(rows_->index(row));
}

void frmCount::SetSelected(int32_t row, bool selected) {
    if (EntryOf(row) < 0) return;
    lstCount->selectionModel()->select(
        rows_->index(row), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QString frmCount::ItemText(int32_t row) const {
    const int entry = EntryOf(row);
    return entry < 0 ? QString() : tally_.Entry(entry).Text;
}

QString frmCount::ItemCount(int32_t row) const {
    const int entry = EntryOf(row);
    return entry < 0 ? QString() : QString::number(tally_.Entry(entry).Count);
}

// A row not shown arrives at the tally as entry -1, with no check here.
std::optional<CountGroup> frmCount::ItemBounds(int32_t row) const {
    return tally_.Group(EntryOf(row));
}

QString frmCount::ItemCondition(const QString& item, const CountedField& field) const {
    int entry = -1;
    if (tally_.Grouping() == GroupKind::Weekdays) {
        // The engine's weekday, Sunday 1, back to the row from Monday.
        const int day = item.toInt();
        // Sunday, 1, gives 6 % 7 = 6, the last entry; Monday, 2, gives 7 % 7 = 0. Text that is not
        // a number converts to 0, falls outside the range and yields an empty condition.
        if (day >= 1 && day <= 7) entry = (day + 5) % 7;
    } else if (tally_.Grouping() == GroupKind::Months) {
        const int month = item.toInt();
        if (month >= 1 && month <= 12) entry = month - 1;
    } else {
        entry = tally_.FindText(item);
    }
    return entry < 0 ? QString() : CountRowCondition(tally_, entry, field);
}

void frmCount::lstCount_DblClick() {
    const QModelIndex current = lstCount->currentIndex();
    const int entry = EntryOf(current.row());
    if (entry < 0) return;
    // Takes back the selection the double-click made, so that looking up a row does not leave it
    // chosen.
    lstCount->selectionModel()->select(current, QItemSelectionModel::Deselect);
    QString item;
    if (tally_.Grouping() == GroupKind::Weekdays) {
        // The remainder wraps Sunday: entry 6 gives 7 % 7 + 1 = 1. ItemCondition holds the
        // inverse, so change the two together.
        item = QString::number((entry + 1) % 7 + 1);  // Monday row 0 is the engine's 2
    } else if (tally_.Grouping() == GroupKind::Months) {
        item = QString::number(entry + 1);
    } else {
        item = tally_.Entry(entry).Text;
    }
    if (formOwner_ != nullptr) formOwner_->FindField(item);
}

// Calls hide() and not close(), so closeEvent does not run and the owner is not told of a close it
// asked for.
void frmCount::CloseList() {
    hide();
    rows_->Clear();
}

void frmCount::closeEvent(QCloseEvent* event) {
    // The user's close only hides the window: the count stays with its card window.
    event->ignore();
    hide();
    if (formOwner_ != nullptr) {
        // Copied to a local so that the callback does not read this window's members.
        CountOwner* owner = formOwner_;
        RunGuarded(this, [owner] { owner->CountWindowClosing(); });
    }
}

void frmCount::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The list must have its new size before RefreshList, which fits the dot leaders to the list's
// width. A window 217 pixels wide gives 217 - 16 = 201 for the list.
void frmCount::Form_Resize() {
    const int margin = Px(kListLeft);
    const int top = Px(kListTop);
    lstCount->setGeometry(margin, top, std::max(Px(kSmallestList), width() - 2 * margin),
                          std::max(Px(kSmallestList), height() - 2 * top));
    RefreshList();
}

bool frmCount::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstCount && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::SelectAll)) {
            lstCount->selectAll();
            // Returning true keeps the key from the list, which would otherwise handle it a second
            // time.
            return true;
        }
        // Typing a character starts a new choice: every row is deselected, then the key does
        // what it does in a list.
        const QString text = key->text();
        // Space is left out so that it can act on the current row without losing the others.
        // Enter, Escape and Ctrl with a letter give no printable text, so they keep the selection
        // too.
        if (!text.isEmpty() && text != QStringLiteral(" ") && text[0].isPrint()) {
            lstCount->clearSelection();
        }
    }
    return QWidget::eventFilter(watched, event);
}
