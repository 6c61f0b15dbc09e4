/*
 * Shows an owner's queries as rows with check boxes and hands ticks, deletions, renames and saving
 * on to that owner. A row's number is also the query's index in the owner's list, so rows are
 * built in that list's order and checked against its size before use. Changes come back through a
 * callback that SetFormOwner registers and that rebuilds all rows in RefreshQueryList. While code
 * writes check states, loading_ is set, so that the list's change signal is not taken for a tick
 * by the user.
 */
#include "cards/windows/frmRecordiaQueries.h"

#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "cards/model/QueryNames.h"
#include "cards/model/QueryOwner.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

using RecordiaSupport::Px;
using RecordiaSupport::Twips;

namespace {

constexpr int32_t kNoQueries = 760;
constexpr int32_t kNameInUse = 940;
constexpr int32_t kSaved = 1114;
constexpr int32_t kNotSaved = 1115;
constexpr int32_t kRenamePrompt = 1116;
constexpr int32_t kRenameTitle = 1117;
// In the order of cmdButton: the position here is also the index that cmdButton_Click acts on, so
// the three must be reordered together.
constexpr int32_t kButtonTexts[3] = {1111, 1112, 1113};
// Layout in twips.
constexpr int kMargin = 120;
constexpr int kButtonRoom = 480;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
// Floor for the list's width and height, so that a very small window never gives it a zero or
// negative size.
constexpr int kSmallest = 50;

}  // namespace

frmRecordiaQueries::frmRecordiaQueries(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);
    lstQueries = new QListWidget(this);
    lstQueries->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < 3; ++i) {
        cmdButton[i] = General::Tagged(new QPushButton(this), kButtonTexts[i]);
        cmdButton[i]->resize(Px(kButtonWidth), Px(kButtonHeight));
    }
    General::ApplyTagCaptions(this);
    connectSignals();
    resize(Px(4080), Px(2625));
    RefreshQueryList();
}

// The child widgets are deleted later, by the QWidget destructor, when this class's part is
// already gone. Cutting their signals first keeps a late one from reaching its handlers.
frmRecordiaQueries::~frmRecordiaQueries() {
    General::DisconnectChildren(*this);
}

void frmRecordiaQueries::connectSignals() {
    connect(lstQueries, &QListWidget::itemSelectionChanged, this,
            &frmRecordiaQueries::lstQueries_Click);
    // Qt emits itemChanged for changes made in code as well as for the user's ticks, so the
    // handler has to tell them apart.
    connect(lstQueries, &QListWidget::itemChanged, this, &frmRecordiaQueries::lstQueries_ItemCheck);
    for (int i = 0; i < 3; ++i)
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    // The window sees the keys before its controls do.
    lstQueries->installEventFilter(this);
    for (QPushButton* button : cmdButton) button->installEventFilter(this);
}

// Returning true swallows the key before the list or button gets it. Keys that reach the window
// itself come through keyPressEvent instead, and both ways end in Form_KeyPress.
bool frmRecordiaQueries::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && Form_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmRecordiaQueries::keyPressEvent(QKeyEvent* event) {
    if (!Form_KeyPress(event)) QWidget::keyPressEvent(event);
}

// Ctrl+S saves the list; other keys go on to the control.
bool frmRecordiaQueries::Form_KeyPress(const QKeyEvent* event) {
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+S is not taken.
    if (event->key() != Qt::Key_S || event->modifiers() != Qt::ControlModifier) return false;
    SaveQueries();
    return true;
}

void frmRecordiaQueries::SetFormOwner(QueryOwner* owner) {
    // The callback is registered only when the owner differs, so handing over the same owner
    // before each showing does not register it again. The list is refilled either way.
    if (owner != owner_) {
        owner_ = owner;
        if (owner_ != nullptr) owner_->OnQueriesChanged(this, [this] { RefreshQueryList(); });
    }
    RefreshQueryList();
}

void frmRecordiaQueries::SetFormOwner(frmRecordia* window) {
    SetFormOwner(window != nullptr ? &window->QueryWindowsOwner() : nullptr);
}

void frmRecordiaQueries::RefreshQueryList() {
    loading_ = true;
    lstQueries->clear();
    if (owner_ != nullptr && !owner_->Queries().empty()) {
        lstQueries->setEnabled(true);
        for (const tbQuery& query : owner_->Queries()) {
            auto* row = new QListWidgetItem(query.QueryName(), lstQueries);
            // Without the editable flag a name cannot be changed in place, so renaming has to pass
            // the checks in RenameSelectedQuery.
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            row->setCheckState(query.Applied() ? Qt::Checked : Qt::Unchecked);
        }
    } else {
        // With no owner or no queries, one row says so. It has no check box and cannot be
        // selected, and the disabled list tells lstQueries_Click to switch Delete and Rename off.
        auto* row = new QListWidgetItem(General::LoadResText(kNoQueries), lstQueries);
        row->setFlags(Qt::ItemIsEnabled);
        lstQueries->setEnabled(false);
    }
    loading_ = false;
    lstQueries->setCurrentRow(-1);
    lstQueries->clearSelection();
    // Called directly because clearing an already empty selection emits no signal, and the buttons
    // would keep their former state.
    lstQueries_Click();
}

void frmRecordiaQueries::lstQueries_Click() {
    const bool selected = lstQueries->isEnabled() && !lstQueries->selectedItems().isEmpty();
    cmdButton[1]->setEnabled(selected);
    cmdButton[2]->setEnabled(selected);
}

void frmRecordiaQueries::lstQueries_ItemCheck(QListWidgetItem* item) {
    if (loading_ || owner_ == nullptr) return;
    const int row = lstQueries->row(item);
    if (row < 0 || static_cast<size_t>(row) >= owner_->Queries().size()) return;
    const bool applied = item->checkState() == Qt::Checked;
    // The signal also comes for changes other than the tick, so only a state that differs from the
    // owner's is passed on.
    if (owner_->Queries()[static_cast<size_t>(row)].Applied() == applied) return;
    bool done = false;
    RunGuarded(this, [&] { done = owner_->SetQueryApplied(static_cast<size_t>(row), applied); });
    // A refusal and an error caught by the guard both leave done false, and the box goes back: a
    // refused tick is cleared again. loading_ keeps this correction from being sent to the owner
    // as a new request.
    if (!done) {
        loading_ = true;
        item->setCheckState(applied ? Qt::Unchecked : Qt::Checked);
        loading_ = false;
    }
}

void frmRecordiaQueries::cmdButton_Click(int index) {
    if (owner_ == nullptr) return;
    const int row = lstQueries->currentRow();
    // Delete and Rename need a selected row that still matches a query; Add needs none. The rows
    // are not touched here, as they follow the owner's callback.
    const bool hasRow = !lstQueries->selectedItems().isEmpty() && row >= 0 &&
                        static_cast<size_t>(row) < owner_->Queries().size();
    RunGuarded(this, [&] {
        if (index == 0) {
            owner_->OpenCreateQueryDialog();
        } else if (index == 1 && hasRow) {
            owner_->RemoveQuery(static_cast<size_t>(row));
        } else if (index == 2 && hasRow) {
            RenameSelectedQuery(row);
        }
    });
}

// Asks for the new name. An empty answer or the same name changes nothing; a name another
// query has (letter case ignored), or one the card file cannot keep, is refused.
void frmRecordiaQueries::RenameSelectedQuery(int row) {
    const auto index = static_cast<size_t>(row);
    const QString current = owner_->Queries()[index].QueryName();
    bool answered = false;
    const QString answer = QInputDialog::getText(this, General::LoadResText(kRenameTitle),
                                                 General::LoadResText(kRenamePrompt),
                                                 QLineEdit::Normal, current, &answered)
                               .trimmed();
    // The comparison minds letter case, so "Work" to "work" counts as a change. It then passes the
    // check below too, because the loop skips the query's own index.
    if (!answered || answer.isEmpty() || answer == current) return;
    QString refusal = QueryNames::Problem(answer);
    const std::vector<tbQuery>& queries = owner_->Queries();
    for (size_t i = 0; refusal.isEmpty() && i < queries.size(); ++i) {
        if (i != index && queries[i].QueryName().compare(answer, Qt::CaseInsensitive) == 0)
            refusal = General::LoadResText(kNameInUse);
    }
    if (!refusal.isEmpty()) {
        MessageBox::Show(this, refusal, MessageBox::kExclamation);
        return;
    }
    owner_->RenameQuery(index, answer);
}

void frmRecordiaQueries::SaveQueries() {
    if (owner_ == nullptr) return;
    bool saved = false;
    QString reason;
    // Caught here and not by RunGuarded, so that the reason can stand on a second line of the "not
    // saved" message. A plain false from the owner gives that message without a reason.
    try {
        saved = owner_->SaveQueries();
    } catch (const AppError& error) {
        reason = QLatin1Char('\n') + error.Description();
    }
    if (saved) {
        MessageBox::Show(this, General::LoadResText(kSaved), MessageBox::kInformation);
    } else {
        MessageBox::Show(this, General::LoadResText(kNotSaved) + reason, MessageBox::kExclamation);
    }
}

// A close by the user only hides the window: the card window keeps it for its next showing.
void frmRecordiaQueries::closeEvent(QCloseEvent* event) {
    // Ignoring the event stops Qt from closing the window, so it has to be hidden by hand.
    event->ignore();
    hide();
    if (owner_ != nullptr) owner_->QueriesWindowClosing();
}

void frmRecordiaQueries::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmRecordiaQueries::Form_Resize() {
    // All sums are in twips and turned into pixels last. At a height of 2625 the list gets 2625 -
    // 240 - 480 = 1905, the buttons start at 120 + 1905 + 120 = 2145 and end at 2520, which leaves
    // 105 below them.
    const double listHeight = General::Max(Twips(height()) - 2 * kMargin - kButtonRoom, kSmallest);
    const double listWidth = General::Max(Twips(width()) - 2 * kMargin, kSmallest);
    lstQueries->setGeometry(Px(kMargin), Px(kMargin), Px(listWidth), Px(listHeight));
    for (int i = 0; i < 3; ++i) {
        cmdButton[i]->move(Px(kMargin + i * (kButtonWidth + kMargin)),
                           Px(kMargin + listHeight + kMargin));
    }
}
