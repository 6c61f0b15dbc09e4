// The card window's own commands: Cut, Copy and Paste, Delete Record, the keys the window
// takes before its controls, and the delimited-text import.
#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>

#include "cards/model/CardImport.h"
#include "cards/model/DelimitedFile.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;

// The control of this window that has the focus, or had it last: one of the window's own
// controls, whichever part of it holds the focus.
QWidget* frmRecordia::ActiveControl() const {
    QWidget* control = QApplication::focusWidget();
    if (control == nullptr || !isAncestorOf(control)) control = focusWidget();
    while (control != nullptr && control->parentWidget() != this) control = control->parentWidget();
    return control;
}

// The card's text boxes: the name, the record number, the keywords and the text fields.
LimitedLineEdit* frmRecordia::ActiveTextBox() const {
    return qobject_cast<LimitedLineEdit*>(ActiveControl());
}

void frmRecordia::EditCut() {
    if (LimitedLineEdit* box = ActiveTextBox()) {
        if (box->isReadOnly()) {
            box->copy();
        } else {
            box->cut();
        }
    } else if (ActiveControl() == txtFreeText) {
        txtFreeText->cut();
    }
}

void frmRecordia::EditCopy() {
    if (LimitedLineEdit* box = ActiveTextBox()) {
        box->copy();
    } else if (ActiveControl() == txtFreeText) {
        txtFreeText->copy();
    }
}

// The active box's whole text becomes the clipboard's text: a box takes what it would take of
// it typed (its first line, the characters its filter lets through, up to its limit), the free
// text all of it. A picture on the clipboard, or no text box active, does nothing.
void frmRecordia::EditPaste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) return;
    const QString text = data->text();
    if (LimitedLineEdit* box = ActiveTextBox()) {
        if (!box->isReadOnly()) box->setText(box->Admitted(text, box->text().size()));
    } else if (ActiveControl() == txtFreeText && !txtFreeText->Locked()) {
        txtFreeText->SetText(text);
    }
}

// Deletes the card shown, after asking, and shows the card that takes its place: the one after
// it, or the new last card when it was the last; a blank new card when none is left.
void frmRecordia::DeleteRecord() {
    jet::Recordset* cards = MainTable();
    // A card being added is not stored yet: there is nothing to delete.
    if (cards == nullptr || cards->EditMode() == jet::Recordset::kEditAdd) return;
    if (!SettlePendingCard()) return;
    const int position = cards->AbsolutePosition();
    if (position < 0) return;
    const int answer =
        MessageBox::Show(DialogParent(this), General::LoadResText(835),
                         MessageBox::kYesNo | MessageBox::kQuestion | MessageBox::kDefaultButton2);
    if (answer != MessageBox::kYes) return;
    cards->Delete();
    if (cards->RecordCount() == 0) {
        MoveRecord(3);
    } else {
        cards->SetAbsolutePosition(std::min(position, cards->RecordCount() - 1));
        GetRecordData();
    }
    RefreshKeywordCount();
}

// Every control of the window shows its keys to the window first (key preview).
void frmRecordia::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
}

// Key preview: a key pressed in one of the window's controls comes here before the control.
// (Ctrl+V typed in a box stays the box's own paste, at the caret; the Edit menu's Paste
// replaces the box's text.)
bool frmRecordia::KeyPreview(QObject* control, const QKeyEvent& key) {
    const auto* widget = qobject_cast<const QWidget*>(control);
    if (widget == nullptr || widget->isWindow()) return false;
    return Form_KeyDown(key);
}

// F5, whatever the Shift, Ctrl and Alt keys: the file is read again. Ctrl+Shift+I (no Alt):
// delimited text is imported. The window takes no other key from its controls.
bool frmRecordia::Form_KeyDown(const QKeyEvent& key) {
    const Qt::KeyboardModifiers shift =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key.key() == Qt::Key_F5) {
        RunGuarded(this, [this] { RefreshDatabase(); });
        return true;
    }
    if (key.key() == Qt::Key_I && shift == (Qt::ShiftModifier | Qt::ControlModifier)) {
        RunGuarded(this, [this] { ImportDelimitedText(); });
        return true;
    }
    return false;
}

// Cards from a delimited text file whose first line holds the labels of the card fields its
// columns go to (CardImport). The card shown is settled first; afterwards the cards are read
// again and the user is told how many were imported, and where and why the import stopped.
void frmRecordia::ImportDelimitedText() {
    jet::Recordset* cards = MainTable();
    if (cards == nullptr || readOnlyFile_ || !SettlePendingCard()) return;
    // The frame's dialog as its last use left it, but titled and filtered for opening any file.
    CommonDialog& dialog = Dialog();
    dialog.DialogTitle = General::LoadResText(551);
    dialog.Filter = QStringLiteral("All Files|*");
    dialog.FilterIndex = 1;
    // A name left from the last use is often this card file itself.
    dialog.FileName.clear();
    if (!dialog.ShowOpen(DialogParent(this))) return;
    const QString fileName = dialog.FileName;
    DelimitedFile file;
    CardImport::Outcome outcome;
    try {
        file.OpenFile(fileName);
        file.SetFirstRowIsLabels(true);
        outcome = CardImport::Import(*DataBase(), *cards, MainTableDef(), file);
    } catch (const AppError& error) {
        MessageBox::Show(DialogParent(this), error.Description(), MessageBox::kExclamation);
        return;
    }
    RefreshDatabase();
    MessageBox::Show(
        DialogParent(this), CardImport::Summary(outcome, QFileInfo(fileName).fileName()),
        outcome.Stop || outcome.Skipped > 0 ? MessageBox::kExclamation : MessageBox::kInformation);
}
