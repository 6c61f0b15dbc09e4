/*
 * Drives a real main frame through opening, activating, hiding and closing child documents, and
 * checks its menus, caption, pictures, icons, sizes and keyboard focus. The children are
 * FakeToolWindow objects: a test sets configure before opening a document to shape the fake,
 * reaches it afterwards through FakeAt with its slot, and reads log to see what the fakes were
 * asked. File dialogs are answered by a responder installed in advance, so FileOpen runs to its
 * end without a user. The document slots in General::Documents are global, and many checks come
 * down to whether a slot is Free again once its window has gone.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "FrameFixture.h"
#include "common/TestSupport.h"
#include "frame/FileKinds.h"
#include "frame/frmMDI.h"
#include "frame/frmNewFile.h"
#include "platform/base/Globals.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// A frame loaded as at start-up, but without the modal chooser.
class Frame : public FrameFixture {
  protected:
    // The base fixture is set up before the frame is built and torn down after the frame is
    // deleted, so the frame lives wholly within the state that the base provides.
    void SetUp() override {
        FrameFixture::SetUp();
        frame = new frmMDI;
        frame->MDIForm_Load(false);
    }
    void TearDown() override {
        // The responder holds a pointer to this fixture and is stored outside it, so it has to go
        // before the fixture object does; a later dialog would otherwise call into a dead test.
        CommonDialog::SetResponder({});
        // A test may delete the frame itself, provided that it sets the pointer to null; the
        // delete here then does nothing.
        delete frame;
        FrameFixture::TearDown();
    }

    // Answers the next open dialog with a file name; returns the dialogs seen.
    void AnswerOpenWith(const QString& fileName) {
        CommonDialog::SetResponder([this, fileName](CommonDialog::Kind kind, CommonDialog& dialog) {
            // The dialog is copied before the file name is filled in, so the copy keeps what the
            // caller had set. That is why a test can still find FileName empty in it.
            dialogs.push_back(dialog);
            EXPECT_EQ(CommonDialog::Kind::Open, kind);
            dialog.FileName = fileName;
            // An empty name makes the responder return false, which plays the part of the user
            // cancelling the dialog.
            return !fileName.isEmpty();
        });
    }

    // Reads the menu bar as it is at this moment, in order and with the ampersands, so that the
    // same call shows whether the frame's menus or a child's are in place.
    QStringList MenuTitles() const {
        QStringList titles;
        for (QAction* action : frame->menuBar()->actions()) titles << action->text();
        return titles;
    }

    frmMDI* frame = nullptr;
    std::vector<CommonDialog> dialogs;
};

}  // namespace

// Only the last three characters count, in either case, and no dot is needed: "notatbh" ends in
// "tbh" and is a plotter file. A closing quote spoils the match, since "Plan.tbh" followed by a
// quote ends in "bh" and the quote. Names shorter than three characters, the empty one included,
// give 0.
TEST(FileKinds, MapsTheLastThreeLetters) {
    struct Row {
        const char* path;
        int32_t type;
    };
    const Row rows[] = {
        {"C:\\Data\\Plan.tbh", kGraphPlotter},
        {"/home/ann/Plan.TBG", kSpreadsheet},
        {"cards.Tbr", kCardCardView},
        {"notatbh", kGraphPlotter},
        {"Plan.txt", 0},
        {"tb", 0},
        {"", 0},
        {"Plan.tbh\"", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(row.type, General::DocumentTypeOfFile(QString::fromUtf8(row.path)));
    }
}

TEST_F(Frame, ShowsItsCaptionAndMenusFromTheStringTable) {
    EXPECT_EQ(QStringLiteral("Tabulon Plus"), frame->Caption());
    EXPECT_EQ((QStringList{"&File", "&Utilities", "&Help"}), MenuTitles());
    ASSERT_EQ(4, frame->SubFileMenu.size());
    EXPECT_EQ(QStringLiteral("&New..."), frame->SubFileMenu[0]->text());
    EXPECT_EQ(QStringLiteral("&Open..."), frame->SubFileMenu[1]->text());
    EXPECT_TRUE(frame->SubFileMenu[2]->isSeparator());
    EXPECT_EQ(QStringLiteral("E&xit"), frame->SubFileMenu[3]->text());
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_N), frame->SubFileMenu[0]->shortcut());
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_O), frame->SubFileMenu[1]->shortcut());
    EXPECT_EQ(QStringLiteral("&Compact Database..."), frame->SubUtilitiesMenu[0]->text());
    EXPECT_EQ(QStringLiteral("&About..."), frame->SubHelpMenu[0]->text());
    // The global accessor has to give back this very frame, not just one that looks like it.
    EXPECT_EQ(frame, MDIForm());
}

// Pictures are numbered from 1, unlike the menu arrays. The numbers just outside the range, 0 and
// 25, give a null icon instead of failing.
TEST_F(Frame, HoldsTheTwentyFourToolbarPictures) {
    ASSERT_EQ(General::kToolbarImageCount, frame->ToolbarImages().size());
    for (int i = 1; i <= General::kToolbarImageCount; ++i) {
        SCOPED_TRACE(i);
        const QImage picture = frame->ToolbarImage(i).pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull());
        // A picture can be present and still be blank, so the pixels that are not fully
        // transparent are counted: more than 20 of the 256 must show something.
        int inked = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) inked += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
        }
        EXPECT_GT(inked, 20);
    }
    // One column of 36 pixels for each picture, the 32 pixel size above the 16 pixel one. Picture
    // 24 starts at 23 * 36 + 2 = 830 and ends at 862, inside the width of 864. The small one is
    // inset by 10, which centres it, as 10 + 16 + 10 = 36. The sheet is for looking at; only the
    // saving is checked.
    QImage sheet(24 * 36, 2 * 36, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 1; i <= General::kToolbarImageCount; ++i) {
        painter.drawPixmap((i - 1) * 36 + 2, 2, frame->ToolbarImage(i).pixmap(32, 32));
        painter.drawPixmap((i - 1) * 36 + 10, 44, frame->ToolbarImage(i).pixmap(16, 16));
    }
    painter.end();
    EXPECT_TRUE(sheet.save(TestSupport::ArtefactPath(QStringLiteral("toolbar-images.png"))));
    EXPECT_TRUE(frame->ToolbarImage(0).isNull());
    EXPECT_TRUE(frame->ToolbarImage(25).isNull());
}

TEST_F(Frame, GrabShowsMoreThanOneColour) {
    frame->resize(800, 600);
    const QImage shot = frame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    QSet<QRgb> colours;
    // Every seventh pixel each way is enough to tell a painted frame from an empty one and keeps
    // the set of colours cheap to build. At least three different colours must turn up.
    for (int y = 0; y < shot.height(); y += 7) {
        for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 2);
}

TEST_F(Frame, FileOpenMapsTheChosenNameToItsKind) {
    struct Row {
        const char* file;
        int32_t type;
    };
    const Row rows[] = {
        {"/data/Plan.TBG", kSpreadsheet},
        {"/data/Cards.tbr", kCardCardView},
        {"/data/Graph.tbh", kGraphPlotter},
        {"/data/notatbh", kGraphPlotter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // With the slots reset, each row's document lands in slot 0, where the checks look for it.
        General::ResetDocuments();
        AnswerOpenWith(QString::fromUtf8(row.file));
        frame->FileOpen(1);
        ASSERT_NE(nullptr, FakeAt(0));
        EXPECT_EQ(row.type, FakeAt(0)->DocType());
        EXPECT_TRUE(log.contains(QStringLiteral("file %1 visible").arg(row.file)));
        // The parent of the tool window is its sub-window. Deleting that takes the tool window
        // with it, so the next row starts with no child left over.
        delete General::Documents[0].Form->Widget()->parentWidget();
    }
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(QStringLiteral("Open"), dialogs.front().DialogTitle);
    EXPECT_EQ(General::LoadResText(452), dialogs.front().Filter);
    EXPECT_EQ(0x281806, dialogs.front().Flags);
    EXPECT_TRUE(dialogs.front().FileName.isEmpty());
}

// The dialog is cancelled here, since the filter index can be read from the recorded copy without
// opening anything. Slot 0 must therefore still be free at the end.
TEST_F(Frame, FileOpenPassesItsFilterIndex) {
    AnswerOpenWith(QString());
    frame->FileOpen(3);
    ASSERT_EQ(1u, dialogs.size());
    EXPECT_EQ(3, dialogs[0].FilterIndex);
    EXPECT_TRUE(General::Documents[0].Free);
}

// A name whose ending belongs to no kind is passed over in silence. The box responder is there to
// show that no message came up.
TEST_F(Frame, FileOpenOfAnotherKindDoesNothing) {
    MessageBox::ScopedResponder boxes;
    AnswerOpenWith(QStringLiteral("/data/notes.txt"));
    frame->FileOpen(1);
    EXPECT_TRUE(General::Documents[0].Free);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Frame, FileThatCannotBeReadIsNamedAndLeavesNoWindow) {
    MessageBox::ScopedResponder boxes;
    // The hook has to be in place before FileOpen, because the window that is to fail is made
    // during that call.
    configure = [](FakeToolWindow& window) { window.failFileName = true; };
    AnswerOpenWith(QStringLiteral("/data/Broken.tbh"));
    frame->FileOpen(1);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("/data/Broken.tbh")));
    EXPECT_TRUE(General::Documents[0].Free);
    // Freeing the slot is not enough: the sub-window made for the failed document must be gone
    // from the area as well.
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
}

TEST_F(Frame, ActiveChildOffersItsMenusInPlaceOfTheFrames) {
    QMenu* own = nullptr;
    // The menu is a child of the fake window and is deleted with it, so own must not be used once
    // the window has gone.
    configure = [&own](FakeToolWindow& window) {
        own = new QMenu(QStringLiteral("&Graph"), &window);
        window.menus = {own};
    };
    const int32_t slot = General::OpenDocumentWindow(kGraphPlotter, QString());
    frame->MdiArea()->setActiveSubWindow(frame->MdiArea()->subWindowList().front());
    EXPECT_EQ(QStringList{QStringLiteral("&Graph")}, MenuTitles());

    // Without the hook the second window brings no menus of its own, and activating it must bring
    // the frame's menus back.
    configure = nullptr;
    General::OpenDocumentWindow(kSpreadsheet, QString());
    frame->MdiArea()->setActiveSubWindow(frame->MdiArea()->subWindowList().back());
    EXPECT_EQ((QStringList{"&File", "&Utilities", "&Help"}), MenuTitles());

    delete FakeAt(slot)->parentWidget();
    delete General::Documents[1].Form->Widget()->parentWidget();
    EXPECT_EQ((QStringList{"&File", "&Utilities", "&Help"}), MenuTitles());
}

// Slot 1 refuses, so the first round asks slots 0 and 1 and never reaches slot 2. The untitled
// numbers run on across the kinds: the plotter is 1 and the spreadsheet opened after it is 2.
TEST_F(Frame, ClosingAsksEveryChildFirstAndStopsAtTheFirstThatCancels) {
    General::OpenDocumentWindow(kGraphPlotter, QString());
    General::OpenDocumentWindow(kSpreadsheet, QString());
    General::OpenDocumentWindow(kGraphPlotter, QString());
    FakeAt(1)->allowClose = false;
    log.clear();

    EXPECT_FALSE(frame->close());
    EXPECT_EQ((QStringList{"query Chartora- Untitled:1", "query Gridora- Untitled:2"}), log);
    DeleteLater();
    // The first child had agreed to close, yet all three windows must remain: no child may go
    // until every one of them has agreed.
    EXPECT_EQ(3, frame->MdiArea()->subWindowList().size());
    for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(General::Documents[slot].Free);

    FakeAt(1)->allowClose = true;
    log.clear();
    EXPECT_TRUE(frame->close());
    // Exactly three entries mean that each child was asked once. Being asked again while the
    // windows are really closed would make the log longer. On failure the joined log is printed.
    EXPECT_EQ(3, log.size()) << log.join(QLatin1Char('|')).toStdString();
    DeleteLater();
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(General::Documents[slot].Free);
}

// Both children are of the same kind, so an answer that went by kind instead of by window would
// show up here.
TEST_F(Frame, ChildCloseBoxAsksThatChildOnly) {
    General::OpenDocumentWindow(kGraphPlotter, QString());
    General::OpenDocumentWindow(kGraphPlotter, QString());
    FakeAt(0)->allowClose = false;
    QMdiSubWindow* first = frame->MdiArea()->subWindowList().front();
    log.clear();
    EXPECT_FALSE(first->close());
    EXPECT_EQ(QStringList{QStringLiteral("query Chartora- Untitled:1")}, log);
    FakeAt(0)->allowClose = true;
    EXPECT_TRUE(first->close());
    DeleteLater();
    EXPECT_TRUE(General::Documents[0].Free);
    EXPECT_FALSE(General::Documents[1].Free);
}

TEST_F(Frame, UnloadDeletesTheTemporaryPictureFile) {
    // The path is a global, so the old value is kept and put back at the end for the tests that
    // run later.
    const QString saved = General::TempPictureFile;
    General::TempPictureFile = TestSupport::ArtefactPath(QStringLiteral("TBNPicture.tmp"));
    {
        // The file object ends with this block, which closes the file, so the frame deletes one
        // that is complete and no longer open here.
        QFile picture(General::TempPictureFile);
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write("picture");
    }
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(QFile::exists(General::TempPictureFile));
    General::TempPictureFile = saved;
}

TEST_F(Frame, ChildClosingItselfTakesItsSubWindowAlongAndIsAskedFirst) {
    General::OpenDocumentWindow(kGraphPlotter, QString());
    FakeAt(0)->allowClose = false;
    log.clear();
    // The close is called on the tool window and not on its sub-window. The single log entry shows
    // that the question is put once, not once for each of the two.
    FakeAt(0)->close();
    DeleteLater();
    EXPECT_EQ(QStringList{QStringLiteral("query Chartora- Untitled:1")}, log);
    ASSERT_EQ(1, frame->MdiArea()->subWindowList().size());
    FakeAt(0)->allowClose = true;
    FakeAt(0)->close();
    QCoreApplication::processEvents();
    DeleteLater();
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(General::Documents[0].Free);
}

TEST_F(Frame, HelpAboutShowsTheAboutBoxModally) {
    QString caption;
    // Triggering the menu blocks until the box is closed, so the check is queued first and runs
    // inside the box's own event loop. Closing the box there is what lets the trigger return.
    QTimer::singleShot(0, frame, [&caption] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(nullptr, modal);
        caption = modal->windowTitle();
        modal->close();
    });
    frame->SubHelpMenu[0]->trigger();
    EXPECT_EQ(QStringLiteral("About Tabulon"), caption);
}

TEST_F(Frame, ChildKeepsTheSizeItsToolGaveItOrGetsAUsableOne) {
    // The frame is made large enough that its own size does not limit the children.
    frame->resize(1000, 800);
    configure = [](FakeToolWindow& window) { window.resize(420, 300); };
    General::OpenDocumentWindow(kGraphPlotter, QString());
    EXPECT_EQ(QSize(420, 300), FakeAt(0)->size());

    configure = nullptr;
    General::OpenDocumentWindow(kGraphPlotter, QString());
    EXPECT_GE(FakeAt(1)->width(), 320);
    EXPECT_GE(FakeAt(1)->height(), 240);
}

TEST_F(Frame, ToolWindowDeletedOnItsOwnTakesNothingDownWithIt) {
    General::OpenDocumentWindow(kGraphPlotter, QString());
    // Only the tool window is deleted, leaving its sub-window behind for the moment. The slot has
    // to be free and the active tool window null at once; the empty sub-window may follow when
    // events have been processed.
    delete FakeAt(0);
    EXPECT_TRUE(General::Documents[0].Free);
    EXPECT_EQ(nullptr, frame->ActiveToolWindow());
    QCoreApplication::processEvents();
    DeleteLater();
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ((QStringList{"&File", "&Utilities", "&Help"}), MenuTitles());
}

TEST_F(Frame, GoesCleanlyWhileAClosedChildAwaitsItsDeletion) {
    General::OpenDocumentWindow(kGraphPlotter, QString());
    General::OpenDocumentWindow(kSpreadsheet, QString());
    ASSERT_TRUE(frame->MdiArea()->subWindowList().front()->close());  // deleted later
    delete frame;
    // The pointer is cleared so that TearDown does not delete the frame a second time.
    frame = nullptr;
    EXPECT_TRUE(General::Documents[0].Free);
    EXPECT_TRUE(General::Documents[1].Free);
}

TEST_F(Frame, ChildrenCarryTheirToolsIcon) {
    for (int32_t type : {kGraphPlotter, kCardCardView, kSpreadsheet}) {
        SCOPED_TRACE(type);
        const int32_t slot = General::OpenDocumentWindow(type, QString());
        // A newly opened document becomes the active one, which is how the loop finds the
        // sub-window belonging to each slot.
        QMdiSubWindow* sub = frame->MdiArea()->activeSubWindow();
        ASSERT_NE(nullptr, sub);
        EXPECT_EQ(FakeAt(slot), sub->widget());
        // QIcon has no comparison of its own, so both icons are drawn at 16 pixels and the images
        // are compared.
        EXPECT_EQ(General::DocumentIcon(type).pixmap(16).toImage(),
                  sub->windowIcon().pixmap(16).toImage());
    }
}

TEST_F(Frame, CaptionStaysItsOwnWhileAChildIsMaximised) {
    General::OpenDocumentWindow(kGraphPlotter, QString());
    frame->MdiArea()->subWindowList().front()->showMaximized();
    // The title bar shows the child's caption beside the frame's; the questions' title does not.
    EXPECT_TRUE(frame->windowTitle().contains("Chartora"));
    EXPECT_EQ("Tabulon Plus", frame->Caption());
}

// A window that a dialog's outcome shows (a report made by a dialog's OK) keeps the keyboard
// when the window manager activates the frame again after the dialog: the frame does not take
// the keyboard back for the window that opened the dialog.
// Whether the window was open before the dialog (a second report) or not (the first).
TEST_F(Frame, AWindowShownByADialogKeepsTheKeyboardWhenTheFrameIsActivatedAgain) {
    frame->show();
    frame->activateWindow();
    // Activation is granted by the window system some time after it is asked for, so the test
    // waits for it before relying on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    General::OpenDocumentWindow(kGraphPlotter, QString());
    for (const bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "open before the dialog" : "shown by the dialog");
        QWidget report(frame, Qt::Dialog);
        report.resize(300, 200);
        if (openBefore) {
            report.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        }
        QDialog dialog(frame);
        // Runs once exec has started its loop. Accepting only marks the loop to end, so the report
        // is shown and activated before exec returns, as it would be from a dialog's own OK
        // handler.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.accept();
            report.show();
            report.raise();
            report.activateWindow();
        });
        dialog.exec();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
        // The window manager's activation of the frame once the dialog has gone.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(frame, &activation);
        // A frame that wanted the keyboard back could do so through queued events, so a few rounds
        // are run before the check; testing straight after the event could pass too early.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_TRUE(report.isActiveWindow());
    }
}

// On the platform the tests run on, as on X11, the frame keeps an Alt key that no menu takes from
// typing into a document, while plain keys type.
TEST_F(Frame, AnAltKeyThatNoMenuTakesTypesNothingIntoADocument) {
    QLineEdit* box = nullptr;
    configure = [&box](FakeToolWindow& window) {
        // The only menu has G as its access key, so Alt+Q below belongs to no menu.
        window.menus = {new QMenu(QStringLiteral("&Graph"), &window)};
        box = new QLineEdit(&window);
    };
    General::OpenDocumentWindow(kGraphPlotter, QString());
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(QString(), box->text());
    // The same key without Alt must arrive, which proves that the box had the focus and that the
    // empty text before was no accident.
    QTest::keyClick(box, Qt::Key_Q);
    EXPECT_EQ(QStringLiteral("q"), box->text());
}

// The document used last takes over from one that hides itself (a card window asking for its new
// file's name) or closes, whatever the order the documents were opened in; the list of windows
// keeps that order.
TEST_F(Frame, ADocumentHiddenOrClosedHandsOnToTheOneUsedLast) {
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    for (int i = 0; i < 3; ++i) General::OpenDocumentWindow(kSpreadsheet, QString());
    // This copy keeps the opening order, so the indices below mean the same windows whatever is
    // active, hidden or closed.
    const QList<QMdiSubWindow*> subs = frame->MdiArea()->subWindowList();
    ASSERT_EQ(3, subs.size());
    QMdiArea* area = frame->MdiArea();
    // Window 2 is used last and window 1 just before it, so hiding 2 must activate 1. Showing 2
    // again makes it the active one once more.
    for (QMdiSubWindow* used : {subs[1], subs[2]}) area->setActiveSubWindow(used);

    subs[2]->hide();
    EXPECT_EQ(subs[1], area->activeSubWindow());
    subs[2]->show();
    EXPECT_EQ(subs[2], area->activeSubWindow());

    for (QMdiSubWindow* used : {subs[0], subs[1], subs[2]}) area->setActiveSubWindow(used);
    ASSERT_TRUE(subs[2]->close());
    // Checked before the closed window is deleted: the handing on has to happen with the close
    // itself.
    EXPECT_EQ(subs[1], area->activeSubWindow());
    DeleteLater();
    EXPECT_EQ((QList<QMdiSubWindow*>{subs[0], subs[1]}), area->subWindowList());
}
