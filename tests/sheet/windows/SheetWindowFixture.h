#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "chart/dialogs/GraphOptionWindows.h"
#include "chart/engine/Geometry.h"
#include "frame/Documents.h"
#include "frame/GridHookTable.h"
#include "platform/base/Globals.h"
#include "platform/controls/FlexGrid.h"
#include "platform/resources/Colours.h"
#include "resources/ResourcePaths.h"
#include "sheet/windows/SheetTool.h"
#include "sheet/windows/frmGridora.h"

// Deletes every document window still open, without questions.
inline void CloseDocumentWindows() {
    for (DocumentSlot& slot : General::Documents) {
        if (slot.Form == nullptr) continue;
        slot.Modified = false;
        delete slot.Form->Widget();
    }
}

// Sheets opened through the document opener, outside any frame, with a private settings
// folder and the program's registry key; every window left open is closed without questions
// at the end.
class SheetSessionFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
        General::RegistryKey = QStringLiteral("Software\\Morvane Soft\\Tabulon");
        General::ResetDocuments();
        General::GridHooks.assign(1, GridHook{});
        RegisterSheetTool();
    }

    void TearDown() override {
        CloseDocumentWindows();
        General::ResetDocuments();
    }

    static frmGridora* OpenSheetWindow(const QString& fileName = QString()) {
        const int slot = General::OpenDocumentWindow(kSpreadsheet, fileName);
        return static_cast<frmGridora*>(General::Documents[slot].Form);
    }

    static bool Modified(frmGridora* sheet) { return General::SlotOf(*sheet)->Modified; }

    // The private settings folder; tests may keep their files in it too.
    QTemporaryDir folder_;
};

// A sheet session that also draws graphs: projections, colours and the graph option windows
// (shown without blocking) are set up.
class SheetGraphFixture : public SheetSessionFixture {
  protected:
    void SetUp() override {
        SheetSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        Geometry::InitProjections();
        General::LoadColourTable(Resources::kDefaultColours);
        RegisterGraphOptionWindows();
        GraphOptionWindows::SetModalShowing(false);
    }

    void TearDown() override {
        GraphOptionWindows::SetModalShowing(true);
        SheetSessionFixture::TearDown();
    }
};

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
        CloseDocumentWindows();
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
