#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/WindowDriving.h"
#include "frame/Documents.h"
#include "frame/GridHookTable.h"
#include "frame/LinkServer.h"
#include "frame/frmMDI.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/MessageBox.h"
#include "sheet/windows/SheetTool.h"
#include "sheet/windows/frmGridora.h"

namespace {

// A sheet opened by the document opener inside the loaded frame.
class SheetInFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        General::ResetDocuments();
        General::GridHooks.assign(1, GridHook{});
        RegisterSheetTool();
        frame = new frmMDI;
        frame->MDIForm_Load(false);
        const int slot = General::OpenDocumentWindow(kSpreadsheet, QString());
        sheet = static_cast<frmGridora*>(General::Documents[slot].Form);
    }
    void TearDown() override {
        for (DocumentSlot& slot : General::Documents) slot.Modified = false;
        delete frame;
        General::ResetDocuments();
    }

    QStringList MenuTitles() const {
        QStringList titles;
        for (QAction* action : frame->menuBar()->actions()) titles << action->text();
        return titles;
    }

    frmMDI* frame = nullptr;
    frmGridora* sheet = nullptr;
};

}  // namespace

TEST_F(SheetInFrame, FrameShowsTheSheetsMenus) {
    const QStringList expected = {"&File", "F&ormat", "&Data", "&Help"};
    EXPECT_EQ(expected, MenuTitles());
}

TEST_F(SheetInFrame, CancelledSaveQuestionStopsTheFramesClosing) {
    General::SlotOf(*sheet)->Modified = true;
    MessageBox::ScopedResponder boxes(
        [](const MessageBox::Shown&) { return int(MessageBox::kCancel); });
    EXPECT_FALSE(frame->close());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(frame->Caption(), boxes.Boxes()[0].title);
    EXPECT_EQ(sheet, General::Documents[0].Form);
    EXPECT_EQ(1, frame->MdiArea()->subWindowList().size());
}

// The frame's close asks every window first; No in one sheet and Cancel in a later one leave the
// first sheet as it was: still modified, with the entry being typed still open in its cell.
TEST_F(SheetInFrame, ACancelInAnotherWindowLeavesTheSheetAndItsEntryAsTheyWere) {
    sheet->show();
    QTest::keyClicks(sheet->DataGrid, QStringLiteral("1"));
    QTest::keyClicks(sheet->txtEdit, QStringLiteral("2"));
    QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
    ASSERT_TRUE(General::SlotOf(*sheet)->Modified);
    QTest::keyClicks(sheet->DataGrid, QStringLiteral("3"));
    QTest::keyClicks(sheet->txtEdit, QStringLiteral("4"));
    ASSERT_TRUE(sheet->Editing);
    const QString typed = sheet->txtEdit->text();
    const int slot = General::OpenDocumentWindow(kSpreadsheet, QString());
    General::Documents[slot].Modified = true;
    {
        WindowDriving::KeyedAnswers answers({{Qt::Key_N}, {Qt::Key_Escape}});
        EXPECT_FALSE(frame->close());
        EXPECT_EQ(2u, answers.Boxes().size());
    }
    EXPECT_EQ(2, frame->MdiArea()->subWindowList().size());
    EXPECT_TRUE(General::SlotOf(*sheet)->Modified);
    EXPECT_TRUE(sheet->Editing);
    EXPECT_EQ(typed, sheet->txtEdit->text());
    EXPECT_TRUE(typed.endsWith(QStringLiteral("34")));
}

TEST_F(SheetInFrame, ClosingTheSheetAsksOnceAndFreesItsSlot) {
    General::SlotOf(*sheet)->Modified = true;
    MessageBox::ScopedResponder boxes(
        [](const MessageBox::Shown&) { return int(MessageBox::kNo); });
    QMdiSubWindow* sub = frame->MdiArea()->subWindowList().front();
    EXPECT_TRUE(sub->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(General::Documents[0].Free);
    EXPECT_EQ(0, General::GridHooks[0].PreviousProc);
}

// A damaged sheet named on the command line at start-up is refused with the message File >
// Open gives for it, naming the file and its fault, once; no window is left for it.
TEST_F(SheetInFrame, ADamagedSheetGivenAtStartUpSaysWhyAsFileOpenDoes) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("damaged.tbg"));
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray::fromHex("010000000200360102000000ff"));
    damaged.close();
    const qsizetype windowsBefore = frame->MdiArea()->subWindowList().size();

    MessageBox::ScopedResponder atStartUp;
    frame->MDIForm_LinkExecute(LinkServer::OpenRequest(path));
    MessageBox::ScopedResponder fromFileOpen;
    CommonDialog::SetResponder([path](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
    frame->FileOpen(1);
    CommonDialog::SetResponder({});

    ASSERT_EQ(1u, atStartUp.Boxes().size());
    ASSERT_EQ(1u, fromFileOpen.Boxes().size());
    EXPECT_EQ(atStartUp.Boxes()[0].text, fromFileOpen.Boxes()[0].text);
    EXPECT_TRUE(atStartUp.Boxes()[0].text.contains(
        QStringLiteral("Error 321: The file is not a valid sheet file: ")))
        << atStartUp.Boxes()[0].text.toStdString();
    EXPECT_TRUE(atStartUp.Boxes()[0].text.contains(path));
    EXPECT_EQ(windowsBefore, frame->MdiArea()->subWindowList().size());
}

// The frame's file box keeps what its last use left (the sheet's own name after a save). Import
// Data's real box offers no such name and lists only the files its filter names.
TEST_F(SheetInFrame, ImportDataOffersNoLeftoverNameAndListsOnlyItsFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"lesson.tbg", "heights.csv", "notes.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1,2\r\n");
    }
    frame->CommonDialog.FileName = folder.filePath(QStringLiteral("lesson.tbg"));
    frame->CommonDialog.InitDir = folder.path();
    QString offeredName = QStringLiteral("(no box)");
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        auto* list = box->findChild<QListView*>(QStringLiteral("listView"));
        auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (list == nullptr || name == nullptr) {
            box->reject();
            return;
        }
        offeredName = name->text();
        // The folder is read in the background; the box lists the csv file once it has read it.
        (void)QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; });
        QTest::qWait(100);
        for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r) {
            listed << list->model()->index(r, 0, list->rootIndex()).data().toString();
        }
        box->reject();
    });
    sheet->SubDataMenu[4]->trigger();
    EXPECT_EQ(QString(), offeredName);
    EXPECT_EQ(QStringList{QStringLiteral("heights.csv")}, listed);
}

// A sheet changed by the user and maximised, then a second sheet opened over it and closed with
// Ctrl+F4: the frame's caption, which names the maximised sheet, keeps the mark of its unsaved
// changes.
TEST_F(SheetInFrame, TheFramesCaptionKeepsTheMarkOfTheSheetShownAgain) {
    QMdiSubWindow* sub = frame->MdiArea()->subWindowList().front();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    sheet->DataGrid->setFocus();
    QTest::keyClicks(sheet->DataGrid, QStringLiteral("5"));
    QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
    ASSERT_TRUE(General::SlotOf(*sheet)->Modified);
    sub->showMaximized();
    const auto shownCaption = [this] { return frame->windowHandle()->title().toStdString(); };
    EXPECT_EQ("Tabulon Plus - [Gridora- Untitled:1*]", shownCaption());

    const int slot = General::OpenDocumentWindow(kSpreadsheet, QString());
    QMdiSubWindow* other =
        qobject_cast<QMdiSubWindow*>(General::Documents[slot].Form->Widget()->parentWidget());
    ASSERT_EQ(other, frame->MdiArea()->activeSubWindow());
    EXPECT_EQ("Tabulon Plus - [Gridora- Untitled:2]", shownCaption());
    QPointer<QMdiSubWindow> closing = other;
    QTest::keyClick(General::Documents[slot].Form->Widget(), Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }));
    EXPECT_EQ(sub, frame->MdiArea()->activeSubWindow());
    EXPECT_EQ("Tabulon Plus - [Gridora- Untitled:1*]", shownCaption());
}
