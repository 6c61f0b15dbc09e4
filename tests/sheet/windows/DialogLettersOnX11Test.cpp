// The underlined letters of the sheet's dialogs and helper windows on a real X display under a
// window manager: each window opened with the sheet's menu keys typed through the X server, and
// each of its letters pressed with Alt from the focus the window gives itself. These tests run
// only on the xcb platform (ctest runs them under Xvfb with openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include "chart/dialogs/GraphOptionWindows.h"
#include "chart/engine/Geometry.h"
#include "common/DialogLetters.h"
#include "frame/Documents.h"
#include "frame/GridHookTable.h"
#include "frame/frmMDI.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/Colours.h"
#include "resources/ResourcePaths.h"
#include "sheet/windows/SheetTool.h"
#include "sheet/windows/frmCellStyle.h"
#include "sheet/windows/frmCopyCell.h"
#include "sheet/windows/frmFormula.h"
#include "sheet/windows/frmGridora.h"
#include "sheet/windows/frmGridoraGraph.h"
#include "sheet/windows/frmGridoraPrint.h"
#include "sheet/windows/frmNumberFormat.h"
#include "sheet/windows/frmTextStyle.h"

namespace {

using DialogLetters::Up;

const DialogLetters::KeyedWindow kSheetWindows[] = {
    // "&Landscape" and "Print Grid &Lines"; "Print &Graphs" is offered once the sheet has a
    // graph.
    {"Print", {"alt+f", "p"}, Up<frmGridoraPrint>(), "fllop", "l"},
    {"TextStyle", {"alt+o", "t"}, Up<frmTextStyle>(), "bfiksu", ""},
    {"CellStyle", {"alt+o", "c"}, Up<frmCellStyle>(), "al", ""},
    {"NumberFormat", {"alt+o", "n"}, Up<frmNumberFormat>(), "a", ""},
    {"FormulaWindow", {"alt+d", "f"}, Up<frmFormula>(), "ms", ""},
    {"CopyCellWindow", {"alt+d", "c"}, Up<frmCopyCell>(), "", ""},
    {"MakeGraph", {"alt+d", "g"}, Up<frmGridoraGraph>(), "cl", ""},
};

class SheetDialogLettersOnX11 : public ::testing::Test,
                                public ::testing::WithParamInterface<DialogLetters::KeyedWindow> {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb with openbox)";
        }
        Geometry::InitProjections();
        General::LoadColourTable(Resources::kDefaultColours);
        General::ResetDocuments();
        General::GridHooks.assign(1, GridHook{});
        RegisterSheetTool();
        RegisterGraphOptionWindows();
        GraphOptionWindows::SetModalShowing(true);
        // What the letters' buttons ask is answered by cancelling it.
        MessageBox::SetResponder(
            [](const MessageBox::Shown&) { return static_cast<int>(MessageBox::kCancel); });
        frame = new frmMDI;
        frame->MDIForm_Load(false);
        frame->resize(1000, 760);
        const int slot = General::OpenDocumentWindow(kSpreadsheet, QString());
        sheet = static_cast<frmGridora*>(General::Documents[static_cast<size_t>(slot)].Form);
        ASSERT_NE(sheet, nullptr);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // The pointer away from where the windows show, so that none takes the focus by it.
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "1270", "1010"});
    }

    void TearDown() override {
        MessageBox::SetResponder({});
        for (DocumentSlot& slot : General::Documents) slot.Modified = false;
        delete frame;
        QApplication::processEvents();
        General::ResetDocuments();
    }

    // The sheet is the active window with the keyboard on its grid.
    void ReadyForKeys() {
        if (!frame->isActiveWindow()) frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isActiveWindow(); }, 10000));
        if (!sheet->DataGrid->hasFocus()) sheet->DataGrid->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->DataGrid->hasFocus(); }, 10000));
    }

    frmMDI* frame = nullptr;
    frmGridora* sheet = nullptr;
};

}  // namespace

TEST_P(SheetDialogLettersOnX11, EveryLetterAnswersFromTheFirstFocus) {
    const DialogLetters::KeyedWindow& shown = GetParam();
    DialogLetters::CheckLetters({shown.name,
                                 [&] {
                                     ReadyForKeys();
                                     EXPECT_TRUE(DialogLetters::TypeKeys(shown.keys));
                                 },
                                 shown.find, QString::fromLatin1(shown.letters),
                                 QString::fromLatin1(shown.shared)});
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetDialogLettersOnX11, ::testing::ValuesIn(kSheetWindows),
                         DialogLetters::CaseName<DialogLetters::KeyedWindow>);
