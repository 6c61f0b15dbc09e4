/*
 * Builds a reordering list from a toolbar's actions and turns the user's arrangement back into
 * comma-separated numbers. The toolbar is only read, when the dialog is built; later ticks and
 * moves live in the list alone, so cancelling needs no undo. Each row carries its action's number,
 * which travels with the row, and the caller asks for the result after the dialog is accepted.
 */
#include "platform/controls/ToolbarCustomizeDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

ToolbarCustomizeDialog::ToolbarCustomizeDialog(const QToolBar* toolbar, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Customize Toolbar"));
    list_ = new QListWidget(this);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    for (QAction* action : toolbar->actions()) {
        const QString name =
            action->isSeparator() ? QStringLiteral("Separator") : action->toolTip();
        auto* row = new QListWidgetItem(action->icon(), name, list_);
        row->setData(Qt::UserRole, action->data());
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // Hidden actions get a row too, unticked, so that the user can bring them back.
        row->setCheckState(action->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
    auto* up = new QPushButton(QStringLiteral("Move &Up"), this);
    auto* down = new QPushButton(QStringLiteral("Move &Down"), this);
    connect(up, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* moves = new QVBoxLayout;
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    auto* rows = new QHBoxLayout;
    rows->addWidget(list_);
    rows->addLayout(moves);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(buttons);
}

QString ToolbarCustomizeDialog::Layout() const {
    QStringList shown;
    for (int i = 0; i < list_->count(); ++i) {
        const QListWidgetItem* row = list_->item(i);
        if (row->checkState() == Qt::Checked) {
            shown.append(QString::number(row->data(Qt::UserRole).toInt()));
        }
    }
    return shown.join(QLatin1Char(','));
}

// With no current row, from is -1 and a move down would give to = 0, so from needs its own test.
// At either end the move does nothing: from 0 by -1 gives -1.
void ToolbarCustomizeDialog::MoveCurrent(int by) {
    const int from = list_->currentRow();
    const int to = from + by;
    if (from < 0 || to < 0 || to >= list_->count()) return;
    QListWidgetItem* row = list_->takeItem(from);
    list_->insertItem(to, row);
    // Taking the row out moved the current row elsewhere; setting it again lets repeated clicks
    // carry the same row on.
    list_->setCurrentRow(to);
}
