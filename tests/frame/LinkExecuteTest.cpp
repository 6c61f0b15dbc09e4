/*
 * Sends request strings to the real frame's MDIForm_LinkExecute and checks the outcome: the value
 * returned, the document opened in slot 0 and the message shown. The value returned is true when
 * the request is refused, and a refusal is separate from a failure to open, which is told in a
 * message box. Requests that arrive while a dialog is up are sent from a zero timer, since exec
 * and the chooser block their caller.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "FrameFixture.h"
#include "frame/frmMDI.h"
#include "frame/frmNewFile.h"
#include "platform/controls/MessageBox.h"

namespace {

// The frame is built after the shared state and deleted before it, and is loaded without the
// chooser, which would block the test.
class LinkExecute : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        frame = new frmMDI;
        frame->MDIForm_Load(false);
    }
    void TearDown() override {
        delete frame;
        FrameFixture::TearDown();
    }
    frmMDI* frame = nullptr;
};

}  // namespace

TEST_F(LinkExecute, CarriesOutRequestsAndReportsRefusals) {
    struct Row {
        const char* request;
        bool refused;
        int32_t openedType;   // 0: no window
        const char* message;  // nullptr: no message
    };
    // A request of two groups opens a.tbh and is still refused, because only the first group is
    // carried out. A quoted name ends in a quote, matches no kind and opens nothing, without a
    // message. "[open(]" is not refused but reports error 5.
    const Row rows[] = {
        {"[open(C:\\Data\\Plan.tbh)]", false, kGraphPlotter, nullptr},
        {"[OPEN(C:\\Data\\Plan.tbh)]", false, kGraphPlotter, nullptr},
        {"[open(/data/Plan.TBG)]", false, kSpreadsheet, nullptr},
        {"[open(a.tbh)][open(b.tbh)]", true, kGraphPlotter, nullptr},
        {"[print(a.tbh)]", false, 0, nullptr},
        {"[ open(a.tbh)]", false, 0, nullptr},
        {"open(a.tbh)", true, 0, nullptr},
        {"", false, 0, nullptr},
        {"[open(\"a.tbh\")]", false, 0, nullptr},
        {"[open(]", false, 0, "An unknown error occured: 5"},
        {"[open(a.tbh", true, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        General::ResetDocuments();
        log.clear();
        MessageBox::ScopedResponder boxes;
        EXPECT_EQ(row.refused, frame->MDIForm_LinkExecute(QString::fromUtf8(row.request)));
        if (row.openedType == 0) {
            EXPECT_TRUE(General::Documents[0].Free);
        } else {
            ASSERT_NE(nullptr, FakeAt(0));
            EXPECT_EQ(row.openedType, FakeAt(0)->DocType());
            // One slot in all, even for the request that names two files.
            EXPECT_EQ(1u, General::Documents.size());
            delete FakeAt(0)->parentWidget();
        }
        if (row.message == nullptr) {
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            ASSERT_EQ(1u, boxes.Boxes().size());
            EXPECT_EQ(QString::fromUtf8(row.message), boxes.Boxes()[0].text);
            EXPECT_EQ(MessageBox::kOkOnly, boxes.Boxes()[0].style);
            EXPECT_EQ(QStringLiteral("Tabulon"), boxes.Boxes()[0].title);
        }
    }
}

TEST_F(LinkExecute, FailedOpenNamesTheFileAndFreesTheSlot) {
    MessageBox::ScopedResponder boxes;
    configure = [](FakeToolWindow& window) { window.failFileName = true; };
    // False although the file could not be opened: the request itself was well formed, and the
    // failure goes to the user.
    EXPECT_FALSE(frame->MDIForm_LinkExecute(QStringLiteral("[open(/data/Broken.tbh)]")));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("/data/Broken.tbh")));
    EXPECT_TRUE(General::Documents[0].Free);
    EXPECT_EQ(nullptr, General::Documents[0].Form);
}

TEST_F(LinkExecute, OpenWhileAModalDialogIsShownSaysToCloseIt) {
    MessageBox::ScopedResponder boxes;
    QDialog modal(frame);
    // Runs inside the dialog's loop, so the request finds a modal dialog open. Rejecting the
    // dialog afterwards lets exec return.
    QTimer::singleShot(0, &modal, [&] {
        frame->MDIForm_LinkExecute(QStringLiteral("[open(/data/Plan.tbh)]"));
        modal.reject();
    });
    modal.exec();
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(QStringLiteral("You must close any dialog boxes before opening another file"),
              boxes.Boxes()[0].text);
    EXPECT_EQ(MessageBox::kInformation, boxes.Boxes()[0].style);
    EXPECT_TRUE(General::Documents[0].Free);
}

TEST_F(LinkExecute, OpenRequestEndsTheModalChooserAndOpensTheFile) {
    QTimer::singleShot(0, frame, [this] {
        ASSERT_NE(nullptr, frame->NewFileChooser());
        frame->MDIForm_LinkExecute(QStringLiteral("[open(/data/Plan.tbh)]"));
    });
    // Returns only when the chooser has ended, and nothing but the request ends it here, so
    // reaching the next line is part of the test.
    frame->ShowNewFileChooser();
    EXPECT_EQ(nullptr, frame->NewFileChooser());
    ASSERT_NE(nullptr, FakeAt(0));
    EXPECT_EQ(kGraphPlotter, FakeAt(0)->DocType());
}

// Another program's window has the keyboard when the request comes: the frame comes forward with
// the new document, so that the keys typed next are the document's.
TEST_F(LinkExecute, TheDocumentOpenedByARequestTakesTheKeyboard) {
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // A top-level window without a parent stands in for the other program and takes the activation
    // away from the frame.
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("Another program"));
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    frame->MDIForm_LinkExecute(QStringLiteral("[open(/data/Plan.tbh)]"));
    ASSERT_NE(nullptr, FakeAt(0));
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
    EXPECT_EQ(FakeAt(0), frame->ActiveToolWindow());
}
