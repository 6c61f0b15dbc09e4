/*
 * Builds the dialog that picks two sheet columns, or one column and a number of groups, and hands
 * the choice to the owner sheet's MakeGraph. The constructor creates the controls, connects their
 * signals and then calls Form_Load, which fills in captions and start values. Each spin box is
 * mirrored in a bordered label, and the group count is later read from its label, not from the
 * spin box. The owner has to be set before OK is pressed; without one, OK just closes the dialog.
 */
#include "sheet/windows/frmGridoraGraph.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/controls/HandlerGuard.h"
#include "platform/resources/InterfaceTexts.h"
#include "sheet/windows/SheetGraphs.h"
#include "sheet/windows/frmGridora.h"

namespace {

QLabel* BorderedLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(32);
    return label;
}

// Letters start at character code 65, so column 1 gives 64 + 1, an A, and column 26 gives 90, a Z.
// Beyond 26 the result is no longer a letter, so the range of the choosers must stay within 1 to
// 26.
QString ColumnLetter(int column) {
    return QString(QChar(static_cast<char16_t>(64 + column)));
}

}  // namespace

frmGridoraGraph::frmGridoraGraph(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* columns = new QGridLayout;
    // These are numbers of interface texts, stored as tags; the real captions appear when
    // Form_Load applies the tags. Index 0 is the label column and index 1 the value column
    // throughout.
    const char* const captions[] = {"1501", "1502"};
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<size_t>(i);
        lblDataColumn[k] = new QLabel(this);
        General::SetTag(lblDataColumn[k], QString::fromLatin1(captions[i]));
        lblColumn[k] = BorderedLabel(this);
        QFont bold = lblColumn[k]->font();
        bold.setBold(true);
        lblColumn[k]->setFont(bold);
        UpDown[k] = new QSpinBox(this);
        UpDown[k]->setRange(1, 26);
        columns->addWidget(lblDataColumn[k], i, 0);
        columns->addWidget(lblColumn[k], i, 1);
        columns->addWidget(UpDown[k], i, 2);
    }
    chkLabels = new QCheckBox(this);
    General::SetTag(chkLabels, QStringLiteral("1503"));

    Counting = new QGroupBox(this);
    General::SetTag(Counting, QStringLiteral("1504"));
    // Gets no tag, because its caption contains the chosen column's letter and is put together in
    // UpDown_Change.
    chkCount = new QCheckBox(Counting);
    lblGroups = new QLabel(Counting);
    General::SetTag(lblGroups, QStringLiteral("1505"));
    lblNoOfGroups = BorderedLabel(Counting);
    UpDownGroups = new QSpinBox(Counting);
    // No group count of 0: the class width divides by it.
    UpDownGroups->setRange(1, SheetGraphs::kMaxDialogGroups);
    auto* groups = new QHBoxLayout;
    groups->addWidget(lblGroups);
    groups->addWidget(lblNoOfGroups);
    groups->addWidget(UpDownGroups);
    auto* counting = new QVBoxLayout(Counting);
    counting->addWidget(chkCount);
    counting->addLayout(groups);

    cmdOK = new QPushButton(this);
    General::SetTag(cmdOK, QStringLiteral("1000"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    General::SetTag(cmdCancel, QStringLiteral("1001"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(chkLabels);
    layout->addWidget(Counting);
    layout->addLayout(buttons);
    // Ties the dialog's size to its contents, so it follows the length of the loaded captions.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Connected before Form_Load, so start values that change a control already pass through the
    // handlers.
    connectSignals();
    Form_Load();
}

void frmGridoraGraph::connectSignals() {
    for (int i = 0; i < 2; ++i) {
        connect(UpDown[static_cast<size_t>(i)], &QSpinBox::valueChanged, this,
                [this, i] { RunGuarded(this, [&] { UpDown_Change(i); }); });
    }
    // Keeps the label equal to the spin box; cmdOK_Click depends on this.
    connect(UpDownGroups, &QSpinBox::valueChanged, this,
            [this](int value) { lblNoOfGroups->setText(QString::number(value)); });
    connect(chkCount, &QCheckBox::toggled, this,
            [this] { RunGuarded(this, [&] { chkCount_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdCancel_Click(); }); });
}

void frmGridoraGraph::Form_Load() {
    setWindowTitle(General::LoadResText(1261));
    General::ApplyTagCaptions(this);
    chkLabels->setChecked(true);
    UpDownGroups->setValue(5);
    lblNoOfGroups->setText(QStringLiteral("5"));
    chkCount->setChecked(false);
    // The spin boxes already stand at 1, so no change signal has filled in the letters; the direct
    // calls do. For the same reason the counting controls are updated by hand: unticking a box
    // that is already clear sends no signal.
    for (int i = 0; i < 2; ++i) UpDown_Change(i);
    UpdateCountingControls();
}

// The choosers' ranges and start values come from the owner's selection.
void frmGridoraGraph::SetFormOwner(frmGridora* owner) {
    // Held in a QPointer, which turns null if the sheet is destroyed first; cmdOK_Click tests for
    // that.
    owner_ = owner;
}

void frmGridoraGraph::UpDown_Change(int index) {
    const auto k = static_cast<size_t>(index);
    lblColumn[k]->setText(ColumnLetter(UpDown[k]->value()));
    // Counting works on the label column, so the caption takes the letter of index 0 whichever
    // chooser changed. It reads the label, which must therefore be updated first.
    chkCount->setText(General::LoadResText(1506) + lblColumn[0]->text());
}

void frmGridoraGraph::chkCount_Click() {
    UpdateCountingControls();
}

// Counting needs a group count but no value column, so ticking the box enables the group controls
// and disables the three controls of index 1; clearing it does the reverse.
void frmGridoraGraph::UpdateCountingControls() {
    const bool counting = chkCount->isChecked();
    lblGroups->setEnabled(counting);
    lblNoOfGroups->setEnabled(counting);
    UpDownGroups->setEnabled(counting);
    lblDataColumn[1]->setEnabled(!counting);
    lblColumn[1]->setEnabled(!counting);
    UpDown[1]->setEnabled(!counting);
}

void frmGridoraGraph::cmdOK_Click() {
    // Takes the dialog off the screen before the graph is made, as MakeGraph may put up messages
    // of its own.
    hide();
    if (owner_ != nullptr) {
        // Copied into variables because MakeGraph takes both by reference and may change them;
        // such changes do not come back to the controls.
        bool countMode = chkCount->isChecked();
        auto groups = static_cast<int16_t>(lblNoOfGroups->text().toInt());
        owner_->MakeGraph(UpDown[0]->value(), UpDown[1]->value(), chkLabels->isChecked(), countMode,
                          groups);
    }
    accept();
}

void frmGridoraGraph::cmdCancel_Click() {
    reject();
}
