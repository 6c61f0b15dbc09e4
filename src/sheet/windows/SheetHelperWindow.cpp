/*
 * Runs the life cycle that the sheet's helper windows share: build, load, show and unload. A
 * derived constructor calls LayOut once its own controls exist; ShowWindow then loads on demand,
 * places a hidden window and hands over the keyboard. Cancel, Esc and the close box all end in
 * Form_Unload, which clears loaded_ so that the next showing runs Form_Load afresh.
 */
#include "sheet/windows/SheetHelperWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/controls/FlexGrid.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/resources/InterfaceTexts.h"
#include "sheet/windows/KeyboardHandOver.h"
#include "sheet/windows/frmGridora.h"

SheetHelperWindow::SheetHelperWindow(frmGridora* owner, int widthTwips, int heightTwips,
                                     int titleResId, int toolbarButton)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner),
      titleResId_(titleResId),
      toolbarButton_(toolbarButton) {
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(widthTwips / FlexGrid::kTwipsPerPixel, heightTwips / FlexGrid::kTwipsPerPixel);
    lblInstructions = new QLabel(this);
    lblInstructions->setFrameShape(QFrame::Box);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
}

void SheetHelperWindow::LayOut(std::initializer_list<QLayout*> rows) {
    cmdOK = new QPushButton(this);
    General::SetTag(cmdOK, QStringLiteral("1000"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    General::SetTag(cmdCancel, QStringLiteral("1001"));
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(cmdOK);
    closing->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstructions, 1);
    for (QLayout* row : rows) layout->addLayout(row);
    layout->addLayout(closing);

    connect(cmdOK, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdCancel_Click(); }); });
}

void SheetHelperWindow::ShowWindow(bool takeKeyboard) {
    if (!loaded_) Load();
    // A window already on screen keeps its place. OpeningPosition uses the owner without a check
    // of its own, so the check has to stand here.
    if (!isVisible() && owner_ != nullptr) move(OpeningPosition());
    show();
    raise();
    if (takeKeyboard) TakeKeyboard(KeyboardTarget());
}

// With the owner's centre at global (800, 500) and a window of 256 by 121 pixels, whose own centre
// is (127, 60), the result is (673, 440).
QPoint SheetHelperWindow::OpeningPosition() const {
    const QWidget* centre = owner_->window();
    return centre->mapToGlobal(centre->rect().center()) - rect().center();
}

void SheetHelperWindow::TakeKeyboard(QWidget* control) {
    // The hand-over object is tied to one control: the same target reuses it, another target needs
    // a new one.
    if (handOver_ == nullptr || handOver_->parent() != control) {
        delete handOver_;
        handOver_ = new KeyboardHandOver(control);
    }
    handOver_->Start();
}

void SheetHelperWindow::Unload() {
    if (!loaded_) return;
    hide();
    Form_Unload();
}

void SheetHelperWindow::cmdCancel_Click() {
    Unload();
}

// Qt hides the window itself once the event is accepted, so this does not go through Unload.
void SheetHelperWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

// Esc works as Cancel, Enter as the default button OK (when it is enabled), as in a dialog.
void SheetHelperWindow::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries KeypadModifier, which is masked out so that it counts as
    // plain; with Shift, Ctrl or Alt the key is not.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && key == Qt::Key_Escape) {
        event->accept();
        RunGuarded(this, [&] { cmdCancel_Click(); });
        return;
    }
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter) && cmdOK->isEnabled()) {
        event->accept();
        // The click comes back through the clicked connection, which has its own RunGuarded; Esc
        // calls its handler directly and brings one along.
        cmdOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SheetHelperWindow::Load() {
    loaded_ = true;
    setWindowTitle(General::LoadResText(titleResId_));
    General::ApplyTagCaptions(this);
    Form_Load();
}

void SheetHelperWindow::Form_Unload() {
    loaded_ = false;
    if (owner_ != nullptr) owner_->SetToolbarButtonPressed(toolbarButton_, false);
}
