// The message box on a real X display, answered with keys typed through the X server with
// xdotool, and closed as a window manager closes windows (Alt+F4 under openbox). These tests run
// only on the xcb platform (ctest runs them under Xvfb with openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/controls/MessageBox.h"

namespace {

constexpr int kWaitMs = 5000;

void Key(const QString& key) {
    ASSERT_EQ(0, QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}))
        << "xdotool key " << key.toStdString();
}

// True when a window manager runs on the display (it names its check window on the root).
bool WindowManagerRuns() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    if (!xprop.waitForFinished(kWaitMs)) return false;
    return xprop.readAllStandardOutput().contains("window id");
}

// Shows a real box with the style; once it has the keyboard, types each key of `tried` and
// reports whether the box was still shown after them, then types `answer` if it was. Returns
// the box's answer.
int Answer(int style, const QStringList& tried, const QString& answer, bool& stayed) {
    stayed = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = nullptr;
        if (!QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; },
                             kWaitMs) ||
            !QTest::qWaitForWindowActive(box, kWaitMs)) {
            ADD_FAILURE() << "the box did not take the keyboard";
            return;
        }
        for (const QString& key : tried) {
            Key(key);
            // Long enough for the window manager to have passed a close on.
            QTest::qWait(300);
        }
        stayed = QApplication::activeModalWidget() == box && box->isVisible();
        if (stayed) Key(answer);
    });
    return MessageBox::Show(nullptr, QStringLiteral("Do you wish to save this record?"), style);
}

class OnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb)";
        }
    }
};

}  // namespace

// Neither Esc nor the window manager's close answers a Yes or No question; the keys of its
// buttons do.
TEST_F(OnX11, YesOrNoIsAnsweredOnlyByYesOrNo) {
    bool stayed = false;
    EXPECT_EQ(MessageBox::kNo, Answer(MessageBox::kYesNo | MessageBox::kQuestion,
                                      {QStringLiteral("alt+F4"), QStringLiteral("Escape")},
                                      QStringLiteral("n"), stayed));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(MessageBox::kYes,
              Answer(MessageBox::kYesNo | MessageBox::kQuestion | MessageBox::kDefaultButton2,
                     {QStringLiteral("Escape")}, QStringLiteral("y"), stayed));
    EXPECT_TRUE(stayed);
}

// A question that can be cancelled still is, by Esc and, under a window manager, by its close.
TEST_F(OnX11, YesNoCancelIsCancelledByEscOrTheWindowManagersClose) {
    bool stayed = true;
    EXPECT_EQ(MessageBox::kCancel, Answer(MessageBox::kYesNoCancel | MessageBox::kQuestion,
                                          {QStringLiteral("Escape")}, QStringLiteral("y"), stayed));
    EXPECT_FALSE(stayed);
    if (!WindowManagerRuns()) return;
    EXPECT_EQ(MessageBox::kCancel, Answer(MessageBox::kYesNoCancel | MessageBox::kQuestion,
                                          {QStringLiteral("alt+F4")}, QStringLiteral("y"), stayed));
    EXPECT_FALSE(stayed);
}
