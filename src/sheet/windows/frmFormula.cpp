/*
 * Builds a formula from buttons, clicked cells and typed keys, and gives the text to the sheet on
 * OK. It moves between two states, held in WaitingForCell: an operand is awaited, or the formula
 * may be continued or finished. EnableOperands switches the state together with the buttons and
 * the instruction. Buttons and clicked cells add text through InsertFormulaText, while typed keys
 * reach txtFormula_KeyPress through the event filter, before the field sees them.
 */
#include "sheet/windows/frmFormula.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/controls/HandlerGuard.h"
#include "platform/resources/InterfaceTexts.h"
#include "sheet/windows/frmGridora.h"

namespace {

constexpr int kWidthTwips = 4680;
constexpr int kHeightTwips = 2520;
constexpr int kTitleResId = 1258;
constexpr int kFormulaButton = 8;
const char* const kFunctionTexts[] = {"SUM(:)", "MEAN(:)"};
const char* const kOperandTexts[] = {"+", "-", "*", "/"};

bool IsRefusedKey(int keyAscii) {
    return (keyAscii >= 33 && keyAscii <= 35) || (keyAscii >= 59 && keyAscii <= 64) ||
           (keyAscii >= 91 && keyAscii <= 96);
}

}  // namespace

frmFormula::frmFormula(frmGridora* owner)
    : SheetHelperWindow(owner, kWidthTwips, kHeightTwips, kTitleResId, kFormulaButton) {
    QFont bold = lblInstructions->font();
    bold.setBold(true);
    lblInstructions->setFont(bold);
    cmdFunction[0] = new QPushButton(QStringLiteral("&Sum"), this);
    cmdFunction[1] = new QPushButton(QStringLiteral("&Mean"), this);
    // Captions and inserted text go by the same index but differ: button 2 shows x and inserts *,
    // button 3 shows the division sign and inserts /.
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
    txtFormula->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : cmdFunction) buttons->addWidget(button);
    for (QPushButton* button : cmdOperand) buttons->addWidget(button);
    auto* formulaRow = new QHBoxLayout;
    formulaRow->addWidget(Label1);
    formulaRow->addWidget(txtFormula, 1);
    // Creates OK, which EnableOperands needs when the window loads.
    LayOut({buttons, formulaRow});

    for (int i = 0; i < static_cast<int>(cmdFunction.size()); ++i) {
        connect(cmdFunction[i], &QPushButton::clicked, this,
                [this, i] { RunGuarded(this, [&] { cmdFunction_Click(i); }); });
    }
    for (int i = 0; i < static_cast<int>(cmdOperand.size()); ++i) {
        connect(cmdOperand[i], &QPushButton::clicked, this,
                [this, i] { RunGuarded(this, [&] { cmdOperand_Click(i); }); });
    }
}

void frmFormula::Form_Load() {
    txtFormula->setText(QStringLiteral("="));
    EnableOperands(false);
    MoveCaretToEnd();
}

QWidget* frmFormula::KeyboardTarget() {
    return txtFormula;
}

// True means an operand has just been completed: operators and OK open, functions close. False is
// the reverse, so a formula that ends in an operator cannot be confirmed with OK.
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
    // Read before setText, which moves the cursor to the end.
    const int caret = txtFormula->cursorPosition();
    const QString formula = old.left(caret) + text + old.mid(caret);
    txtFormula->setText(formula);
    struct Gap {
        const char* pair;
        int instruction;
    };
    // Sum on "=" gives "=SUM(:)" with the caret at 5, after the bracket. Clicking A1 gives
    // "=SUM(A1:)" with the caret at 8, and A5 then gives "=SUM(A1:A5)", where no gap is left.
    constexpr Gap kGaps[] = {{"(:", 1401}, {":)", 1402}, {"()", 1704}};
    for (const Gap& gap : kGaps) {
        // Set before the search, so without a gap the last instruction remains; the callers that
        // can get there replace it through EnableOperands.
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
    // WaitingForCell stays true, so clicked cells fill the gaps while no second function can be
    // put inside.
    for (QPushButton* button : cmdFunction) button->setEnabled(false);
}

void frmFormula::cmdOperand_Click(int index) {
    InsertFormulaText(QString::fromLatin1(kOperandTexts[index]));
    EnableOperands(false);
}

void frmFormula::Cell_Click(const QString& name) {
    if (WaitingForCell) InsertFormulaText(name);
    // The caret at the end shows that no gap is left. After the first cell of a range it stands
    // before the bracket, and the operators stay closed.
    if (txtFormula->cursorPosition() == txtFormula->text().size()) EnableOperands(true);
}

// Runs before the character is in the text. Typing A1 changes nothing at A and opens the operators
// at 1; a colon closes them again. Setting keyAscii to 0 tells eventFilter to drop the key.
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
    if (Owner() != nullptr) Owner()->SetFormula(txtFormula->text());
    Unload();
}

bool frmFormula::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtFormula || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys without text, such as the arrows, go straight to the field.
    if (key->text().isEmpty()) return false;
    int keyAscii = key->text().front().unicode();
    RunGuarded(this, [&] { txtFormula_KeyPress(keyAscii); });
    // True swallows the key. Enter (13) and Backspace (8) are in no group and pass, so Enter can
    // still reach the window and work as OK.
    return keyAscii == 0;
}
