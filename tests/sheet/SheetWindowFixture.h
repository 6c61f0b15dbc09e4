#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "frame/Documents.h"
#include "frame/GridHookTable.h"
#include "platform/FlexGrid.h"
#include "platform/Globals.h"
#include "sheet/SheetTool.h"
#include "sheet/frmGridora.h"

// A sheet opened through the document opener, outside any frame, with a private settings
// folder; it is closed without questions at the end.
class SheetFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(settingsFolder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
        General::ResetDocuments();
        General::GridHooks.assign(1, GridHook{});
        RegisterSheetTool();
        const int slot = General::OpenDocumentWindow(kSpreadsheet, QString());
        sheet = static_cast<frmGridora*>(General::Documents[slot].Form);
        grid = sheet->DataGrid;
    }

    void TearDown() override {
        for (DocumentSlot& slot : General::Documents) {
            if (slot.Form == nullptr) continue;
            slot.Modified = false;
            delete slot.Form->Widget();
        }
        General::ResetDocuments();
    }

    bool Modified() const { return General::SlotOf(*sheet)->Modified; }
    void ClearModified() { General::SlotOf(*sheet)->Modified = false; }

    // The current cell at (row1, col1) and the selection's other corner at (row2, col2).
    void Select(int row1, int col1, int row2, int col2) {
        grid->SetRow(row1);
        grid->SetCol(col1);
        grid->SetRowSel(row2);
        grid->SetColSel(col2);
    }
    void SelectAll() { Select(1, 1, 256, 26); }

    frmGridora* sheet = nullptr;
    FlexGrid* grid = nullptr;

  private:
    QTemporaryDir settingsFolder_;
};
