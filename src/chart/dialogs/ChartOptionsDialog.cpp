/*
 * Builds the button row and the empty grid that the option dialogs share, and decides when typed
 * values are handed over. The base constructor makes the grid first, the derived constructor fills
 * it through Body(), and Form_Load() then puts captions on the controls that exist. OK and Apply
 * run ValidateOptions() and, on success, RaiseReadEvent(), whose listeners read the controls
 * directly.
 */
#include "chart/dialogs/ChartOptionsDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/resources/InterfaceTexts.h"

ChartOptionsDialog::ChartOptionsDialog() {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    body_ = new QGridLayout;
    layout->addLayout(body_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    command_OK = new QPushButton(this);
    General::SetTag(command_OK, QStringLiteral("1000"));
    command_OK->setDefault(true);
    command_Cancel = new QPushButton(this);
    General::SetTag(command_Cancel, QStringLiteral("1001"));
    command_Apply = new QPushButton(this);
    General::SetTag(command_Apply, QStringLiteral("1002"));
    buttons->addWidget(command_OK);
    buttons->addWidget(command_Cancel);
    buttons->addWidget(command_Apply);
    layout->addLayout(buttons);
    connect(command_OK, &QPushButton::clicked, this, [this] { command_OK_Click(); });
    connect(command_Cancel, &QPushButton::clicked, this, [this] { command_Cancel_Click(); });
    connect(command_Apply, &QPushButton::clicked, this, [this] { command_Apply_Click(); });
}

void ChartOptionsDialog::Form_Load() {
    setWindowTitle(General::LoadResText(10000));
    General::ApplyTagCaptions(this);
}

void ChartOptionsDialog::command_OK_Click() {
    // A refused check leaves the dialog open with its values, so that the user can correct them.
    if (!ValidateOptions()) return;
    RaiseReadEvent();
    hide();
    // done() sets the result that exec() returns; hide() alone would not report Accepted.
    if (isModal()) done(QDialog::Accepted);
}

void ChartOptionsDialog::command_Cancel_Click() {
    hide();
    if (isModal()) done(QDialog::Rejected);
}

void ChartOptionsDialog::command_Apply_Click() {
    if (ValidateOptions()) RaiseReadEvent();
}

void ChartOptionsDialog::closeEvent(QCloseEvent* event) {
    // Closing from the title bar returns without copying anything.
    event->accept();
    // For a visible dialog the base handler ends in reject(), so exec() returns Rejected.
    QDialog::closeEvent(event);
}

namespace OptionGroup {

void Select(QButtonGroup* group, int index) {
    // Selected() gives -1 for a group with nothing checked; -1 matches no button here, so that
    // state passes through both functions unchanged.
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    // No button stands for the value: show none checked, which an exclusive group refuses.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(false);
    // Exclusivity comes back so that the next click again leaves just one button checked.
    group->setExclusive(true);
}

int Selected(const QButtonGroup* group) {
    return group->checkedId();
}

}  // namespace OptionGroup
