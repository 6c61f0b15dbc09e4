// The sheet window's cell entry: the in-cell editor, the grid's keys and cell events, and the
// display of what the cell model announces.
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

#include "frame/DocumentWindow.h"
#include "frame/Documents.h"
#include "platform/base/AppError.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/MessageBox.h"
#include "sheet/model/CellRef.h"
#include "sheet/windows/frmGridora.h"

namespace {

const QString kAppTitle = QStringLiteral("Tabulon");
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
constexpr int kKeyBackspace = 8;
constexpr int kEquals = 61;

// The editor's own keys as runtime key codes; 0 for the keys it leaves to the text box.
int EditorKeyCode(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kKeyEnter;
        case Qt::Key_Escape:
            return kKeyEscape;
        case Qt::Key_Up:
            return kKeyUp;
        case Qt::Key_Down:
            return kKeyDown;
        default:
            return 0;
    }
}

bool IsFocusMovingTab(const QKeyEvent& event) {
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    return tab && (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
}

}  // namespace

bool frmGridora::IsDataCell(int row, int col) const {
    return SheetModel::IsCell(row, col);
}

// Editor ------------------------------------------------------------------------------------

QString frmGridora::GetCellEditText() const {
    const int row = DataGrid->Row();
    const int col = DataGrid->Col();
    return IsDataCell(row, col) ? Cells.GetCellEditText(row, col) : QString();
}

void frmGridora::StartCellEdit(const QString& text) {
    const int row = DataGrid->Row();
    const int col = DataGrid->Col();
    if (Editing || !IsDataCell(row, col) || Cells.Cell(row, col).Locked) return;
    RememberCurrentCell();
    txtEdit->setText(text);
    constexpr int kTwips = FlexGrid::kTwipsPerPixel;
    txtEdit->setGeometry(DataGrid->CellLeft() / kTwips, DataGrid->CellTop() / kTwips,
                         DataGrid->CellWidth() / kTwips, DataGrid->CellHeight() / kTwips);
    QFont font(DataGrid->CellFontName());
    font.setPointSizeF(DataGrid->CellFontSize());
    font.setBold(DataGrid->CellFontBold());
    font.setItalic(DataGrid->CellFontItalic());
    txtEdit->setFont(font);
    HideFillHandle();
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setCursorPosition(static_cast<int>(txtEdit->text().size()));
    txtEdit->setFocus();
    Editing = true;
}

void frmGridora::EndCellEdit() {
    if (!Editing) return;
    txtEdit->hide();
    Editing = false;
    // The dropped text is no formula in the making: clicks select cells again.
    FormulaIncomplete = false;
    DataGrid->setFocus();
}

bool frmGridora::EnterCellText(const QString& text) {
    // The commit lets events through while it restores the current cell; a key or click that
    // arrives then does not start a second commit.
    if (committing_) return false;
    committing_ = true;
    const auto done = qScopeGuard([this] { committing_ = false; });
    DataGrid->SetFillStyle(0);
    SetBusy(true);
    RestoreCurrentCell();
    try {
        Cells.EnterCellText(CurRow, CurCol, text);
    } catch (const AppError& error) {
        DataGrid->SetFillStyle(1);
        SetBusy(false);
        MessageBox::Show(this, error.Description(), MessageBox::kExclamation, kAppTitle);
        if (Editing) {
            // Without a window manager nothing gives the window the focus back after the box.
            window()->activateWindow();
            txtEdit->setFocus();
        }
        return false;
    }
    DataGrid->SetFillStyle(1);
    SetBusy(false);
    EndCellEdit();
    DataGrid->setFocus();
    LetPendingEventsThrough();
    return true;
}

void frmGridora::txtEdit_KeyDown(int& keyCode, int) {
    // A key still queued for the editor when a commit lets events through finds the edit ended:
    // it neither commits again nor moves again.
    if (!Editing) return;
    switch (keyCode) {
        case kKeyEnter:
            EnterCellText(txtEdit->text());
            break;
        case kKeyEscape:
            EndCellEdit();
            break;
        case kKeyUp:
            // Only a committed entry moves on: a failed one keeps the editor where it is.
            if (EnterCellText(txtEdit->text()) && DataGrid->Row() > 1) {
                DataGrid->SetRow(DataGrid->Row() - 1);
            }
            break;
        case kKeyDown:
            if (EnterCellText(txtEdit->text()) && DataGrid->Row() < SheetModel::kRows) {
                DataGrid->SetRow(DataGrid->Row() + 1);
            }
            break;
        default:
            return;
    }
    keyCode = 0;
}

void frmGridora::txtEdit_KeyPress(int& keyAscii) {
    if (keyAscii == kKeyEnter) keyAscii = 0;  // no beep, no line break
    // The "=" still goes into the editor, which keeps the keyboard.
    if (keyAscii == kEquals && txtEdit->text().isEmpty()) CreateFormulaDialog(false);
}

void frmGridora::txtEdit_Change() {
    FormulaIncomplete = false;
    const QString text = txtEdit->text();
    if (text.startsWith(QLatin1Char('='))) {
        FormulaIncomplete = !Cells.FormulaEvaluates(text, CurRow, CurCol);
    }
}

bool frmGridora::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtEdit && event->type() == QEvent::FocusOut) {
        // The editor drops its selection as it loses the focus.
        keptSelectionStart_ = txtEdit->hasSelectedText() ? txtEdit->selectionStart() : 0;
        keptSelectionLength_ = txtEdit->selectedText().size();
    } else if (watched == txtEdit && event->type() == QEvent::FocusIn) {
        keptSelectionLength_ = 0;
    }
    if (watched != txtEdit || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab moves the keyboard to no other control: the editor keeps it, and what is typed next
    // goes on into the same entry.
    if (IsFocusMovingTab(*key)) return true;
    bool used = false;
    RunGuarded(this, [&] {
        int keyCode = EditorKeyCode(*key);
        if (keyCode != 0) {
            txtEdit_KeyDown(keyCode, 0);
            used = keyCode == 0;
        }
        if (!used && !key->text().isEmpty()) {
            int keyAscii = key->text().front().unicode();
            txtEdit_KeyPress(keyAscii);
            used = keyAscii == 0;
        }
    });
    return used;
}

// Grid events -------------------------------------------------------------------------------

void frmGridora::DataGrid_KeyPress(int& keyAscii) {
    if (keyAscii == kKeyBackspace || keyAscii == kKeyEscape) {
        StartCellEdit(GetCellEditText());
    } else if (keyAscii == kEquals) {
        CreateFormulaDialog();
    } else if (keyAscii >= 32) {
        // Any printable character, "€" and "Ł" as well as the Latin-1 ones.
        const char32_t typed = static_cast<char32_t>(keyAscii);
        StartCellEdit(GetCellEditText() + QString::fromUcs4(&typed, 1));
    }
}

void frmGridora::DataGrid_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyDelete) return;
    if (!IsDataCell(DataGrid->Row(), DataGrid->Col()) ||
        !IsDataCell(DataGrid->RowSel(), DataGrid->ColSel())) {
        return;
    }
    Cells.DeleteCells(DataGrid->Row(), DataGrid->Col(), DataGrid->RowSel(), DataGrid->ColSel());
}

void frmGridora::DataGrid_Click() {
    const int row = DataGrid->Row();
    const int col = DataGrid->Col();
    PassCellClick(true, row, col);
    if (FormulaIncomplete) FormulaIncompleteClick();
    PassCellClick(false, row, col);
}

void frmGridora::FormulaIncompleteClick() {
    if (Editing) {
        const QString name = CellRefName(MakeCellRef(DataGrid->Row(), DataGrid->Col()));
        const QString text = txtEdit->text();
        qsizetype start = txtEdit->cursorPosition();
        qsizetype length = 0;
        if (txtEdit->hasSelectedText()) {
            start = txtEdit->selectionStart();
            length = txtEdit->selectedText().size();
        } else if (keptSelectionLength_ > 0 &&
                   keptSelectionStart_ + keptSelectionLength_ <= text.size()) {
            start = keptSelectionStart_;
            length = keptSelectionLength_;
        }
        keptSelectionLength_ = 0;
        txtEdit->setText(text.left(start) + name + text.mid(start + length));
        txtEdit->setFocus();
        txtEdit->setCursorPosition(static_cast<int>(txtEdit->text().size()));
    }
    RestoreCurrentCell();
}

void frmGridora::DataGrid_EnterCell() {
    if (Repositioning || Editing) return;
    const int row = DataGrid->Row();
    const int col = DataGrid->Col();
    // The header row and column hold no cells.
    if (!IsDataCell(row, col)) return;
    DataGrid->SetTextMatrix(row, col, Cells.CurrentCellText(row, col));
    PositionFillHandle();
}

void frmGridora::DataGrid_LeaveCell() {
    if (Repositioning) return;
    const int row = DataGrid->Row();
    const int col = DataGrid->Col();
    if (IsDataCell(row, col)) {
        if (!Editing) {
            const CellRecord& cell = Cells.Cell(row, col);
            if (cell.Kind == CellKind::Formula) DataGrid->SetTextMatrix(row, col, cell.Text);
        } else if (!FormulaIncomplete) {
            EnterCellText(txtEdit->text());
        }
    }
    HideFillHandle();
}

void frmGridora::DataGrid_Scroll() {
    ScrollX = 0;
    for (int c = 1; c < DataGrid->LeftCol(); ++c) ScrollX += DataGrid->ColWidth(c);
    ScrollY = 0;
    for (int r = 1; r < DataGrid->TopRow(); ++r) ScrollY += DataGrid->RowHeight(r);
    EndCellEdit();
    HideFillHandle();
}

// Cell model --------------------------------------------------------------------------------

void frmGridora::Cells_CellShown(int row, int col, const QString& text, int alignment) {
    DataGrid->SetTextMatrix(row, col, text);
    if (alignment != SheetModel::kAlignUnchanged) DataGrid->SetCellAlignmentAt(row, col, alignment);
}

void frmGridora::Cells_Modified() {
    if (!tag_.isEmpty()) General::SetDocumentModified(*this, true);
}
