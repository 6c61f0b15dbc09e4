// The sheet window's delimited text commands: Import Data and Export Data.
#include <QLineEdit>

#include "frame/frmMDI.h"
#include "platform/base/AppError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"
#include "sheet/model/SheetDelimited.h"
#include "sheet/windows/SheetScopes.h"
#include "sheet/windows/frmGridora.h"

namespace {

const QString kAppTitle = QStringLiteral("Tabulon");
// Overwrite prompt, hide read-only, path must exist, no read-only return, explorer, long names.
constexpr int32_t kDelimitedDialogFlags = 0x288806;

// The frame's common dialog, or a private one for a sheet outside the frame.
CommonDialog& FileDialog(CommonDialog& fallback) {
    frmMDI* frame = MDIForm();
    return frame != nullptr ? frame->CommonDialog : fallback;
}

void SetUpDelimitedDialog(CommonDialog& dialog, int titleId) {
    dialog.DialogTitle = General::LoadResText(titleId);
    dialog.Filter = General::LoadResText(1820);
    dialog.DefaultExt = QStringLiteral("CSV");
    dialog.FilterIndex = 1;
    dialog.Flags = kDelimitedDialogFlags;
}

QString BeyondTheSheetMessage(const SheetDelimited::ImportOutcome& outcome) {
    return QStringLiteral(
               "The file has more rows or columns than the sheet holds (%1 rows, "
               "columns A to Z). The import stopped at line %2, field %3.")
        .arg(SheetModel::kRows)
        .arg(outcome.Row)
        .arg(outcome.Col);
}

}  // namespace

void frmGridora::ImportData() {
    // An open edit is committed first; one that cannot be stops the import.
    if (Editing && !EnterCellText(txtEdit->text())) return;
    CommonDialog fallback;
    CommonDialog& dialog = FileDialog(fallback);
    SetUpDelimitedDialog(dialog, 1240);
    // A name left from the frame dialog's last use (often this sheet's own file) is no file to
    // import, and the box would list it against the filter.
    dialog.FileName.clear();
    if (!dialog.ShowOpen(this)) return;
    const QChar separator = SheetDelimited::SeparatorForFilter(dialog.FilterIndex);
    SheetDelimited::ImportOutcome outcome;
    {
        BusyScope busy(*this);
        const std::vector<QStringList> rows = SheetDelimited::ReadFile(dialog.FileName, separator);
        outcome = SheetDelimited::Import(Cells, rows, [this](const AppError& error) {
            MessageBox::Show(this, error.Description(), MessageBox::kExclamation, kAppTitle);
        });
        CurRow = 1;
        CurCol = 1;
        RestoreCurrentCell();
    }
    if (!outcome.Complete) {
        MessageBox::Show(this, BeyondTheSheetMessage(outcome), MessageBox::kExclamation, kAppTitle);
    }
}

void frmGridora::ExportData() {
    CommonDialog fallback;
    CommonDialog& dialog = FileDialog(fallback);
    SetUpDelimitedDialog(dialog, 707);
    dialog.FileName = FilePath.isEmpty() ? QString() : General::FileTitle(FilePath);
    if (!dialog.ShowSave(this)) return;
    const QChar separator = SheetDelimited::SeparatorForFilter(dialog.FilterIndex);
    BusyScope busy(*this);
    SheetDelimited::WriteFile(dialog.FileName, SheetDelimited::ExportRows(Cells), separator);
}
