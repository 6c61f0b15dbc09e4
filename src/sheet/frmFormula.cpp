/*
 * Builds a formula as text from button presses, cell clicks and typing, then gives it to the
 * owner's SetFormula. The window alternates between two states held in WaitingForCell: an operand
 * is expected, or the formula may be continued with an operator or finished with OK.
 * EnableOperands is the switch between them and keeps buttons, flag and instruction in step.
 * Buttons and clicked cells insert through InsertFormulaText, whose caret position then tells
 * Cell_Click whether a gap is still open. Form_Load starts each session with "=", and Form_Unload
 * releases the toolbar button.
 */
#include "sheet/frmFormula.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/FlexGrid.h"
#include "platform/HandlerGuard.h"
#include "platform/InterfaceTexts.h"
#include "sheet/frmGridora.h"

namespace {

constexpr int kWidthTwips = 4680;
constexpr int kHeightTwips = 2520;
constexpr int kFormulaButton = 8;
// The bare colon in the brackets leaves the two gaps "(:" and ":)" that InsertFormulaText searches
// for, so the texts and that search must change together.
const char* const kFunctionTexts[] = {"SUM(:)", "MEAN(:)"};
const char* const kOperandTexts[] = {"+", "-", "*", "/"};

bool IsRefusedKey(int keyAscii) {
    return (keyAscii >= 33 && keyAscii <= 35) || (keyAscii >= 59 && keyAscii <= 64) ||
           (keyAscii >= 91 && keyAscii <= 96);
}

}  // namespace

frmFormula::frmFormula(frmGridora* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner) {
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kWidthTwips / FlexGrid::kTwipsPerPixel, kHeightTwips / FlexGrid::kTwipsPerPixel);
    lblInstructions = new QLabel(this);
    lblInstructions->setFrameShape(QFrame::Box);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    QFont bold = lblInstructions->font();
    bold.setBold(true);
    lblInstructions->setFont(bold);
    cmdFunction[0] = new QPushButton(QStringLiteral("&Sum"), this);
    cmdFunction[1] = new QPushButton(QStringLiteral("&Mean"), this);
    // The captions share their index with kFunctionTexts' neighbour kOperandTexts, so both must
    // keep the same order: the button showing "x" inserts "*", and the one showing the division
    // sign inserts "/".
    const QString operandCaptions[] = {QStringLiteral("+"), QStringLiteral("-"),
                                       QStringLiteral("x"), QString(QChar(0x00F7))};
    QFont large = font();
    large.setPointSize(12);
    for (size_t i = 0; i < cmdOperand.size(); ++i) {
        cmdOperand[i] = new QPushButton(operandCaptions[i], this);
        cmdOperand[i]->setFont(large);
    }
    Label1 = new QLabel(this);
    General::SetTag(Label1, QStringLiteral("1701"));
    txtFormula = new QLineEdit(this);
    txtFormula->setAlignment(Qt::AlignCenter);
    // Routes the key presses of the text field through eventFilter before the field handles them.
    txtFormula->installEventFilter(this);
    cmdOK = new QPushButton(this);
    General::SetTag(cmdOK, QStringLiteral("1000"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    General::SetTag(cmdCancel, QStringLiteral("1001"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : cmdFunction) buttons->addWidget(button);
    for (QPushButton* button : cmdOperand) buttons->addWidget(button);
    auto* formulaRow = new QHBoxLayout;
    formulaRow->addWidget(Label1);
    formulaRow->addWidget(txtFormula, 1);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(cmdOK);
    closing->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstructions, 1);
    layout->addLayout(buttons);
    layout->addLayout(formulaRow);
    layout->addLayout(closing);

    for (int i = 0; i < static_cast<int>(cmdFunction.size()); ++i) {
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(cmdFunction[i], &QPushButton::clicked, this,
                [this, i] { RunGuarded(this, [&] { cmdFunction_Click(i); }); });
    }
    for (int i = 0; i < static_cast<int>(cmdOperand.size()); ++i) {
        connect(cmdOperand[i], &QPushButton::clicked, this,
                [this, i] { RunGuarded(this, [&] { cmdOperand_Click(i); }); });
    }
    connect(cmdOK, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdCancel_Click(); }); });
}

// Form_Load runs only when the window is not loaded, so calling this for an open window raises it
// with its half-built formula intact.
void frmFormula::ShowWindow() {
    if (!loaded_) Form_Load();
    // Centres only a hidden window; one already on screen stays where the user has moved it.
    if (!isVisible() && owner_ != nullptr) {
        const QWidget* centre = owner_->window();
        move(centre->mapToGlobal(centre->rect().center()) - rect().center());
    }
    show();
    raise();
}

// The loaded_ test makes a second call harmless. Hiding sends no close event, so Form_Unload has
// to be called here, as closeEvent does for the title bar's button.
void frmFormula::Unload() {
    if (!loaded_) return;
    hide();
    Form_Unload();
}

void frmFormula::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void frmFormula::Form_Load() {
    loaded_ = true;
    setWindowTitle(General::LoadResText(1258));
    General::ApplyTagCaptions(this);
    txtFormula->setText(QStringLiteral("="));
    // A lone "=" needs an operand first, so the operators and OK start disabled and the function
    // buttons enabled.
    EnableOperands(false);
    MoveCaretToEnd();
}

void frmFormula::Form_Unload() {
    loaded_ = false;
    if (owner_ != nullptr) owner_->SetToolbarButtonPressed(kFormulaButton, false);
}

// Passing true means an operand has just been completed, false that one is needed next. Function
// buttons run opposite to the operators, because a function can only stand where an operand is
// expected.
void frmFormula::EnableOperands(bool enable) {
    for (QPushButton* button : cmdOperand) button->setEnabled(enable);
    cmdOK->setEnabled(enable);
    WaitingForCell = !enable;
    for (QPushButton* button : cmdFunction) button->setEnabled(!enable);
    lblInstructions->setText(General::LoadResText(enable ? 1702 : 1703));
}

void frmFormula::MoveCaretToEnd() {
    txtFormula->setCursorPosition(static_cast<int>(txtFormula->text().size()));
}

// The text goes in at the caret (a selection is kept, not replaced); the caret then goes into
// the first gap still to fill, "(:" before ":)" before "()", or else to the end.
void frmFormula::InsertFormulaText(const QString& text) {
    txtFormula->setFocus();
    const QString old = txtFormula->text();
    // The caret is read before setText, which moves it to the end of the new text.
    const int caret = txtFormula->cursorPosition();
    const QString formula = old.left(caret) + text + old.mid(caret);
    txtFormula->setText(formula);
    struct Gap {
        const char* pair;
        int instruction;
    };
    constexpr Gap kGaps[] = {{"(:", 1401}, {":)", 1402}, {"()", 1704}};
    // From "=", Sum gives "=SUM(:)" with "(:" at 4, so the caret goes to 5. Clicking A1 gives
    // "=SUM(A1:)" with ":)" at 7 and the caret at 8. Clicking A9 gives "=SUM(A1:A9)", which has no
    // gap, so the caret goes to the end.
    for (const Gap& gap : kGaps) {
        // Set before the search, so with no gap found the last instruction stays until
        // EnableOperands replaces it.
        lblInstructions->setText(General::LoadResText(gap.instruction));
        const qsizetype at = formula.indexOf(QLatin1String(gap.pair));
        if (at >= 0) {
            txtFormula->setCursorPosition(static_cast<int>(at + 1));
            return;
        }
    }
    MoveCaretToEnd();
}

void frmFormula::cmdFunction_Click(int index) {
    InsertFormulaText(QString::fromLatin1(kFunctionTexts[index]));
    // Blocks a second function inside the open brackets. WaitingForCell stays true, so the next
    // cell clicks fill the gaps.
    for (QPushButton* button : cmdFunction) button->setEnabled(false);
}

void frmFormula::cmdOperand_Click(int index) {
    InsertFormulaText(QString::fromLatin1(kOperandTexts[index]));
    // Comes after the insertion because it also replaces the instruction text that
    // InsertFormulaText has set.
    EnableOperands(false);
}

void frmFormula::Cell_Click(const QString& name) {
    if (WaitingForCell) InsertFormulaText(name);
    // A caret at the end means that no gap was left, so the operand is complete. After the first
    // cell of "=SUM(:)" the caret stands before ")", and the operators stay disabled.
    if (txtFormula->cursorPosition() == txtFormula->text().size()) EnableOperands(true);
}

// Judges the key by its character alone, before it is in the text: typing "A1" enables the
// operators at the "1", and a following ":" disables them again. Letters change nothing. Setting
// keyAscii to 0 tells eventFilter to drop the key.
void frmFormula::txtFormula_KeyPress(int& keyAscii) {
    const bool closesOperand = keyAscii == ')' || (keyAscii >= '0' && keyAscii <= '9');
    const bool opensOperand = keyAscii == '(' || keyAscii == '*' || keyAscii == '+' ||
                              keyAscii == '-' || keyAscii == '/' || keyAscii == ':';
    if (closesOperand) {
        EnableOperands(true);
    } else if (opensOperand) {
        EnableOperands(false);
    } else if (IsRefusedKey(keyAscii)) {
        keyAscii = 0;
    }
}

void frmFormula::cmdOK_Click() {
    // The formula is handed over before unloading, so an exception from SetFormula leaves the
    // window loaded with its text.
    if (owner_ != nullptr) owner_->SetFormula(txtFormula->text());
    Unload();
}

void frmFormula::cmdCancel_Click() {
    Unload();
}

bool frmFormula::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtFormula || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys that produce no text, such as the arrows, go straight on to the field.
    if (key->text().isEmpty()) return false;
    int keyAscii = key->text().front().unicode();
    RunGuarded(this, [&] { txtFormula_KeyPress(keyAscii); });
    // Returning true consumes the event, so a refused character never reaches the field.
    return keyAscii == 0;
}
