// The card window's satellite windows and dialogs, opened through its SatelliteWindows.
#include <QAction>

#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmCount.h"
#include "cards/windows/frmRecordia.h"
#include "cards/windows/frmRecordiaQueries.h"
#include "platform/controls/MessageBox.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;

// The Show methods in this file hand a Satellite kind to satellites_, which holds the windows, so
// no pointer to a dialog is kept here. ShowModal serves the dialogs, ShowModeless the windows that
// stay open beside the cards.
void frmRecordia::ShowFindCard() {
    satellites_.ShowModal(Satellite::FindCard);
}

void frmRecordia::OpenCreateQueryDialog() {
    satellites_.ShowModal(Satellite::CreateQuery);
}

void frmRecordia::ShowSortDialog() {
    satellites_.ShowModal(Satellite::Sort);
}

// One satellite serves both the report and the export; the number passed along tells them apart.
void frmRecordia::ShowExportDialog(int32_t exportType) {
    satellites_.ShowModal(Satellite::Report, exportType);
}

void frmRecordia::ShowPrintDialog() {
    const jet::Recordset* cards = MainTable();
    // No card set and an empty one are treated alike: the user gets a message and the dialog does
    // not open.
    if (cards == nullptr || cards->RecordCount() == 0) {
        MessageBox::Show(DialogParent(this), General::LoadResText(838), MessageBox::kExclamation);
        return;
    }
    satellites_.ShowModal(Satellite::Print);
}

void frmRecordia::ShowCountWindow() {
    frmCount* count = CountForm();  // made and plugged in first
    // Without a count window the button is not touched here; ToggleCompanion puts it up again when
    // the click came from there.
    if (count == nullptr) return;
    satellites_.ShowModeless(Satellite::Count, General::LoadResText(839) + cardFileTitle_);
    Buttons[12]->setChecked(true);
    // A stale count is made again from the cards; otherwise refreshing the list is enough.
    if (countStale_) {
        RebuildKeywordCount();
    } else {
        count->RefreshList();
    }
}

void frmRecordia::ShowQueriesWindow() {
    // The button goes down only when a window was really shown.
    if (satellites_.ShowModeless(Satellite::Queries, General::LoadResText(761) + cardFileTitle_) !=
        nullptr) {
        Buttons[13]->setChecked(true);
    }
}

frmRecordiaQueries* frmRecordia::QueriesWindow() const {
    return satellites_.Existing<frmRecordiaQueries>(Satellite::Queries);
}

void frmRecordia::ShowPictureLibrary() {
    if (satellites_.ShowModeless(Satellite::PictureLibrary,
                                 General::LoadResText(837) + cardFileTitle_) != nullptr) {
        Buttons[14]->setChecked(true);
    }
}

void frmRecordia::ShowTableView() {
    satellites_.ShowModeless(Satellite::TableView, cardFileTitle_);
}

void frmRecordia::CountWindowClosing() {
    Buttons[12]->setChecked(false);
}

void frmRecordia::QueriesWindowClosing() {
    Buttons[13]->setChecked(false);
}

void frmRecordia::PictureLibraryClosing() {
    Buttons[14]->setChecked(false);
}

// Runs after the click has changed the button, so a button now up means hide and one now down
// means show. The kind must be Count, Queries or PictureLibrary: ButtonOf gives null for the
// others, and the button is used at once.
void frmRecordia::ToggleCompanion(Satellite kind) {
    QAction* button = ButtonOf(kind);
    if (!button->isChecked()) {
        satellites_.Hide(kind);
        return;
    }
    switch (kind) {
        case Satellite::Count:
            ShowCountWindow();
            break;
        case Satellite::Queries:
            ShowQueriesWindow();
            break;
        case Satellite::PictureLibrary:
            ShowPictureLibrary();
            break;
        default:
            break;
    }
    // A window that could not be shown leaves its button up.
    if (!satellites_.IsShown(kind)) button->setChecked(false);
}

// The same three positions, 12 to 14, are written out in the Show and Closing methods, so moving a
// button means changing them all.
QAction* frmRecordia::ButtonOf(Satellite kind) const {
    switch (kind) {
        case Satellite::Count:
            return Buttons[12];
        case Satellite::Queries:
            return Buttons[13];
        case Satellite::PictureLibrary:
            return Buttons[14];
        default:
            return nullptr;
    }
}

// Takes kinds without a button too, hence the test for null.
void frmRecordia::UnloadCompanion(Satellite kind) {
    satellites_.Unload(kind);
    if (QAction* button = ButtonOf(kind)) button->setChecked(false);
}

void frmRecordia::UnloadCompanions() {
    satellites_.UnloadCompanions();
    for (const Satellite kind : {Satellite::Count, Satellite::Queries, Satellite::PictureLibrary})
        ButtonOf(kind)->setChecked(false);
}
