/*
 * Ties the busy state and the hidden grid to C++ scopes, so that leaving by return or exception
 * undoes them; the status text and progress value stay.
 */
#include "sheet/windows/SheetScopes.h"

#include <QLabel>
#include <QProgressBar>

#include "platform/controls/FlexGrid.h"
#include "sheet/windows/frmGridora.h"

BusyScope::BusyScope(frmGridora& sheet) : sheet_(sheet) {
    sheet_.SetBusy(true);
}

BusyScope::~BusyScope() {
    sheet_.SetBusy(false);
}

StatusScope::StatusScope(frmGridora& sheet, const QString& status) : sheet_(sheet) {
    sheet_.lblStatus->setText(status);
    sheet_.ProgressBar->setValue(0);
    sheet_.DataGrid->hide();
}

StatusScope::~StatusScope() {
    sheet_.DataGrid->show();
}
