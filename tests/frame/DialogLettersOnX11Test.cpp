// The underlined letters of the frame's new-file chooser and about box on a real X display under
// a window manager: each opened with the frame's menu keys typed through the X server, and each of
// its letters pressed with Alt from the focus the window gives itself. These tests run only on
// the xcb platform (ctest runs them under Xvfb with openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include "FrameFixture.h"
#include "common/DialogLetters.h"
#include "frame/frmAbout.h"
#include "frame/frmMDI.h"
#include "frame/frmNewFile.h"
#include "platform/controls/CommonDialog.h"

namespace {

using DialogLetters::Up;

const DialogLetters::KeyedWindow kFrameWindows[] = {
    {"NewFileChooser", {"alt+f", "n"}, Up<frmNewFile>(), "ghoprs"},
    {"About", {"alt+h", "a"}, Up<frmAbout>(), ""},
};

class FrameDialogLettersOnX11 : public FrameFixture,
                                public ::testing::WithParamInterface<DialogLetters::KeyedWindow> {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb with openbox)";
        }
        FrameFixture::SetUp();
        // The chooser's Open button asks for a file: cancelled.
        CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog&) { return false; });
        frame = new frmMDI;
        frame->MDIForm_Load(false);
        frame->resize(1000, 760);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // The pointer away from where the windows show, so that none takes the focus by it.
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "1270", "1010"});
    }

    void TearDown() override {
        CommonDialog::SetResponder({});
        // The documents the chooser's buttons opened go before the frame, as when the program
        // ends.
        if (frame != nullptr) {
            for (QMdiSubWindow* sub : frame->MdiArea()->findChildren<QMdiSubWindow*>()) delete sub;
            delete frame;
        }
        FrameFixture::TearDown();
    }

    // The frame is the active window.
    void ReadyForKeys() {
        if (!frame->isActiveWindow()) frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isActiveWindow(); }, 10000));
    }

    frmMDI* frame = nullptr;
};

}  // namespace

TEST_P(FrameDialogLettersOnX11, EveryLetterAnswersFromTheFirstFocus) {
    const DialogLetters::KeyedWindow& shown = GetParam();
    DialogLetters::CheckLetters(DialogLetters::Opened(shown, [this] { ReadyForKeys(); }));
}

INSTANTIATE_TEST_SUITE_P(Frame, FrameDialogLettersOnX11, ::testing::ValuesIn(kFrameWindows),
                         DialogLetters::CaseName<DialogLetters::KeyedWindow>);
