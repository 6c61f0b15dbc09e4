// The sheet as a user drives it: real mouse clicks and keys into a shown window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "SheetWindowFixture.h"
#include "common/TestSupport.h"
#include "common/WindowDriving.h"
#include "frame/DocumentWindow.h"
#include "frame/frmMDI.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/pictures/ToolbarImages.h"

namespace {

using WindowDriving::ActivateWindowOf;

void ClickCell(frmGridora& sheet, int row, int col) {
    WindowDriving::ClickGridCell(*sheet.DataGrid, row, col);
}

// Text must be Latin-1: toLatin1 turns any other character into a null one.
void TypeIntoCell(frmGridora& sheet, int row, int col, const QString& text) {
    // The click puts the keyboard on the grid. The focus widget is looked up again for every key,
    // because the editor takes the focus once the first key has opened it.
    ClickCell(sheet, row, col);
    // Key by key into whatever has the focus: the first key opens the cell's editor.
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Chooses an item of a menu of the frame's menu bar by access keys.
void ChooseMenuItem(frmMDI& frame, Qt::Key menuKey, Qt::Key itemKey) {
    ActivateWindowOf(frame);
    QTest::keyClick(QApplication::focusWidget(), menuKey, Qt::AltModifier);
    QMenu* menu = nullptr;
    // A failed ASSERT returns from this helper only; the calling test runs on with its failure
    // recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    QTest::keyClick(menu, itemKey);
    // Waits for the menu to go, so that later keys sent to the focus widget do not meet an open
    // popup.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

void AnswerSaveDialog(const QString& path) {
    // The path is captured by value because the responder outlives this call: it answers each file
    // dialog with the same name until TearDown replaces it.
    CommonDialog::SetResponder([path](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
}

// A frame, shown and active, with one sheet in it.
class SheetInUse : public SheetSessionFixture {
  protected:
    void SetUp() override {
        SheetSessionFixture::SetUp();
        frame = new frmMDI;
        frame->MDIForm_Load(false);
        frame->resize(1200, 800);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        sheet = OpenSheetWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    }
    void TearDown() override {
        CommonDialog::SetResponder({});
        // With no slot marked as modified, deleting the frame leaves no unsaved sheet to ask
        // about.
        for (DocumentSlot& slot : General::Documents) slot.Modified = false;
        delete frame;
        SheetSessionFixture::TearDown();
    }

    frmMDI* frame = nullptr;
    frmGridora* sheet = nullptr;
};

}  // namespace

TEST_F(SheetInUse, TheCaptionShowsTheModifiedMarkAndTheWindowTheToolsIcon) {
    auto* sub = qobject_cast<QMdiSubWindow*>(sheet->parentWidget());
    ASSERT_NE(nullptr, sub);
    // QIcon has no equality operator, so both icons are drawn at 16 pixels and compared as images.
    EXPECT_EQ(General::DocumentIcon(kSpreadsheet).pixmap(16).toImage(),
              sub->windowIcon().pixmap(16).toImage());
    EXPECT_EQ("Gridora- Untitled:1", General::DocumentCaption(*sheet));
    EXPECT_FALSE(sub->isWindowModified());
    TypeIntoCell(*sheet, 1, 1, "12");
    EXPECT_TRUE(sub->isWindowModified());
    AnswerSaveDialog(folder_.filePath("Marked.tbg"));
    ChooseMenuItem(*frame, Qt::Key_F, Qt::Key_S);  // File > Save
    EXPECT_TRUE(QFile::exists(folder_.filePath("Marked.tbg")));
    // Saving swaps the numbered title for the file's base name: Marked.tbg shows as "Marked". The
    // modified mark is held by the subwindow's flag, not by this caption.
    EXPECT_EQ("Gridora - Marked", General::DocumentCaption(*sheet));
    EXPECT_FALSE(sub->isWindowModified());
}

TEST_F(SheetInUse, TheCloseQuestionBringsItsWindowToTheFront) {
    TypeIntoCell(*sheet, 1, 1, "12");
    frmGridora* other = OpenSheetWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    // The unmodified second sheet must be in front first; otherwise finding the first one there
    // during the question would prove nothing.
    ASSERT_EQ(other, frame->ActiveToolWindow());
    std::vector<ToolWindow*> inFront;
    MessageBox::ScopedResponder boxes([&](const MessageBox::Shown&) {
        // Recorded while the question is being asked, since the active window could change again
        // afterwards.
        inFront.push_back(frame->ActiveToolWindow());
        return int(MessageBox::kCancel);
    });
    ChooseMenuItem(*frame, Qt::Key_F, Qt::Key_X);  // File > Exit
    // Only the first sheet is modified, so one question is asked, and its Cancel keeps the frame
    // open.
    ASSERT_EQ(1u, inFront.size());
    EXPECT_EQ(sheet, inFront[0]);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(SheetInUse, AScriptedSessionRaisesNoQtWarning) {
    // Declared first, so it is destroyed last and outlives the message box responder.
    TestSupport::FailOnQtWarnings failOnWarnings;
    // Maximised, the window's caption and modified mark show in the frame's title bar.
    qobject_cast<QMdiSubWindow*>(sheet->parentWidget())->showMaximized();
    TypeIntoCell(*sheet, 1, 1, "Apples");
    TypeIntoCell(*sheet, 1, 2, "5");
    TypeIntoCell(*sheet, 2, 1, "Pears");
    TypeIntoCell(*sheet, 2, 2, "3");
    EXPECT_EQ("Pears", sheet->DataGrid->TextMatrix(2, 1));
    // File > Close; Yes to the question, and a name for the file.
    const QString path = folder_.filePath("Session.tbg");
    // The sheet has no file yet, so Yes leads on to the file dialog; its answer must be in place
    // before the menu item is chosen.
    AnswerSaveDialog(path);
    MessageBox::ScopedResponder boxes(
        [](const MessageBox::Shown&) { return int(MessageBox::kYes); });
    ChooseMenuItem(*frame, Qt::Key_F, Qt::Key_C);
    EXPECT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(QFile::exists(path));
    // Deferred deletions are not carried out by an ordinary pass over events at this level, so
    // they are delivered here before the window list is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
}
