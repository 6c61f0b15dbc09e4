#include "cards/windows/frmCount.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QListWidget>
#include <algorithm>
#include <cmath>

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
// Room at the right of each row for the list's scroll bar.
constexpr double kScrollBarTwips = 360;
constexpr int kSmallestList = 50;

}  // namespace

frmCount::frmCount(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);
    lstCount = new QListWidget(this);
    lstCount->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCount->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstCount->setGeometry(Px(QRect(kListLeft, kListTop, kListWidth, kListHeight)));
    lstCount->installEventFilter(this);
    resize(Px(kListWidth + 2 * kListLeft), Px(kListHeight + 2 * kListTop));
    dotWidth_ = std::max(1, static_cast<int32_t>(std::lround(TextTwips(QStringLiteral(".")))));
    connect(lstCount, &QListWidget::itemDoubleClicked, this,
            [this] { RunGuarded(this, [this] { lstCount_DblClick(); }); });
}

frmCount::~frmCount() {
    General::DisconnectChildren(*this);
}

double frmCount::TextTwips(const QString& text) const {
    const QFontMetricsF metrics(lstCount->font(), lstCount);
    return RecordiaSupport::Twips(1) * metrics.horizontalAdvance(text);
}

void frmCount::Clear() {
    tally_.Clear(settings_);
    RefreshList();
}

void frmCount::ClearForKeywords() {
    tally_.ClearForKeywords();
    RefreshList();
}

QString frmCount::RowLine(const TallyEntry& entry, double listTwips) const {
    const QString count = QString::number(entry.Count);
    const double room =
        std::round(listTwips - TextTwips(entry.Text) - TextTwips(count) - kScrollBarTwips);
    const int dots = std::max(0, static_cast<int>(room) / dotWidth_);
    return entry.Text + QString(dots, u'.') + count;
}

void frmCount::RefreshList() {
    lstCount->clear();
    const double listTwips = std::round(RecordiaSupport::Twips(lstCount->width()));
    for (int i = 0; i < tally_.EntryCount(); ++i) {
        const TallyEntry& entry = tally_.Entry(i);
        if (entry.Count == 0 && !settings_.ShowZeroCounts) continue;
        auto* row = new QListWidgetItem(RowLine(entry, listTwips), lstCount);
        row->setData(Qt::UserRole, i);
    }
}

int frmCount::EntryOf(int32_t row) const {
    const QListWidgetItem* item = lstCount->item(row);
    return item != nullptr ? item->data(Qt::UserRole).toInt() : -1;
}

int32_t frmCount::ListCount() const {
    return lstCount->count();
}

bool frmCount::Selected(int32_t row) const {
    const QListWidgetItem* item = lstCount->item(row);
    return item != nullptr && item->isSelected();
}

void frmCount::SetSelected(int32_t row, bool selected) {
    if (QListWidgetItem* item = lstCount->item(row)) item->setSelected(selected);
}

QString frmCount::ItemText(int32_t row) const {
    const int entry = EntryOf(row);
    return entry < 0 ? QString() : tally_.Entry(entry).Text;
}

QString frmCount::ItemCount(int32_t row) const {
    const int entry = EntryOf(row);
    return entry < 0 ? QString() : QString::number(tally_.Entry(entry).Count);
}

std::optional<CountGroup> frmCount::ItemBounds(int32_t row) const {
    return tally_.Group(EntryOf(row));
}

QString frmCount::ItemCondition(const QString& item, const CountedField& field) const {
    int entry = -1;
    if (tally_.Grouping() == GroupKind::Weekdays) {
        // The engine's weekday, Sunday 1, back to the row from Monday.
        const int day = item.toInt();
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
    QListWidgetItem* current = lstCount->currentItem();
    if (current == nullptr) return;
    current->setSelected(false);
    const int entry = current->data(Qt::UserRole).toInt();
    QString item;
    if (tally_.Grouping() == GroupKind::Weekdays) {
        item = QString::number((entry + 1) % 7 + 1);  // Monday row 0 is the engine's 2
    } else if (tally_.Grouping() == GroupKind::Months) {
        item = QString::number(entry + 1);
    } else {
        item = tally_.Entry(entry).Text;
    }
    if (formOwner_ != nullptr) formOwner_->FindField(item);
}

void frmCount::CloseList() {
    hide();
    lstCount->clear();
}

void frmCount::closeEvent(QCloseEvent* event) {
    // The user's close only hides the window: the count stays with its card window.
    event->ignore();
    hide();
    if (formOwner_ != nullptr) {
        CountOwner* owner = formOwner_;
        RunGuarded(this, [owner] { owner->CountWindowClosing(); });
    }
}

void frmCount::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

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
            return true;
        }
        // Typing a character starts a new choice: every row is deselected, then the key does
        // what it does in a list.
        const QString text = key->text();
        if (!text.isEmpty() && text != QStringLiteral(" ") && text[0].isPrint()) {
            lstCount->clearSelection();
        }
    }
    return QWidget::eventFilter(watched, event);
}
