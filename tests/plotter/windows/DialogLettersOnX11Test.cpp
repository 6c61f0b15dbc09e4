// The underlined letters of the graph plotter's dialogs and of the graph option dialogs it opens,
// on a real X display under a window manager: each dialog opened with the plotter's menu keys
// typed through the X server, and each of its letters pressed with Alt from the focus the dialog
// gives itself. These tests run only on the xcb platform (ctest runs them under Xvfb with
// openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include "PlotterTestSupport.h"
#include "chart/dialogs/GraphOptionWindows.h"
#include "chart/dialogs/frmBarChartOptions.h"
#include "chart/dialogs/frmLineGraphOptions.h"
#include "chart/dialogs/frmPieChartOptions.h"
#include "common/DialogLetters.h"
#include "frame/frmMDI.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/InterfaceTexts.h"
#include "plotter/windows/frmChartoraPrint.h"
#include "plotter/windows/frmEditDataSeries.h"

namespace {

using DialogLetters::Up;

const DialogLetters::KeyedWindow kPlotterDialogs[] = {
    {"Print", {"alt+f", "p"}, Up<frmChartoraPrint>(), "dlop", ""},
    {"EditDataSeries", {"alt+d", "e"}, Up<frmEditDataSeries>(), "", ""},
    // "Auto &Scale" and "&Solid Bars".
    {"BarChartOptions", {"alt+g", "b", "alt+g", "o"}, Up<frmBarChartOptions>(), "abchlsstx", "s"},
    {"PieChartOptions", {"alt+g", "p", "alt+g", "o"}, Up<frmPieChartOptions>(), "abcglps", ""},
    {"LineGraphOptions", {"alt+g", "l", "alt+g", "o"}, Up<frmLineGraphOptions>(), "abclsx", ""},
    // "&Colour" and "Show &Correlation", the line of best fit and the correlation being offered
    // for an x-y plot.
    {"ScattergramOptions",
     {"alt+g", "s", "alt+g", "o"},
     Up<frmLineGraphOptions>(),
     "abccflstx",
     "c"},
};

class PlotterDialogLettersOnX11 : public PlotterWindowTest,
                                  public ::testing::WithParamInterface<DialogLetters::KeyedWindow> {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb with openbox)";
        }
        RegisterGraphOptionWindows();
        GraphOptionWindows::SetModalShowing(true);
        frame = new frmMDI;
        frame->MDIForm_Load(false);
        frame->resize(1000, 760);
        PlotterWindowTest::SetUp();
        // What the letters' buttons ask is answered by cancelling it.
        MessageBox::SetResponder(
            [](const MessageBox::Shown&) { return static_cast<int>(MessageBox::kCancel); });
        window = Open(WriteGraphFile(QStringLiteral("fruit.tbh")));
        ASSERT_NE(window, nullptr);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // The pointer away from where the dialogs show, so that none takes the focus by it.
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "1270", "1010"});
    }

    void TearDown() override {
        MessageBox::SetResponder({});
        PlotterWindowTest::TearDown();
        delete frame;
        QApplication::processEvents();
    }

    // The plotter is the active window with the keyboard in it.
    void ReadyForKeys() {
        if (!frame->isActiveWindow()) frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isActiveWindow(); }, 10000));
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || !window->isAncestorOf(focus)) window->setFocus();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* now = QApplication::focusWidget();
                return now != nullptr && (now == window || window->isAncestorOf(now));
            },
            10000));
    }

    frmMDI* frame = nullptr;
};

}  // namespace

TEST_P(PlotterDialogLettersOnX11, EveryLetterAnswersFromTheFirstFocus) {
    const DialogLetters::KeyedWindow& shown = GetParam();
    DialogLetters::CheckLetters(DialogLetters::Opened(shown, [this] { ReadyForKeys(); }));
}

// The letter of the Axis frame after the user once untied the axis from Auto Scale (its boxes
// took the keyboard) and cancelled: the boxes are disabled again when the dialog comes back, and
// the letter gives the keyboard to what the frame still offers.
TEST_P(PlotterDialogLettersOnX11, TheAxisLetterAfterTheLimitsWereOnceOpen) {
    const DialogLetters::KeyedWindow& shown = GetParam();
    if (!QString::fromLatin1(shown.letters).contains(QLatin1Char('x'))) GTEST_SKIP();
    const DialogLetters::Window dialog = DialogLetters::Opened(shown, [this] { ReadyForKeys(); });
    QAbstractButton* autoScale = nullptr;
    ASSERT_TRUE(DialogLetters::WithWindow(dialog, [&](QWidget& window) {
        for (auto* box : window.findChildren<QCheckBox*>()) {
            if (box->text() == General::LoadResText(10002)) autoScale = box;
        }
        ASSERT_NE(autoScale, nullptr);
        ASSERT_TRUE(autoScale->isChecked());
        // On its tick box: the rest of its row is no part of the box.
        const QPoint centre = autoScale->mapToGlobal(QPoint(8, autoScale->height() / 2));
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", QString::number(centre.x()),
                                                      QString::number(centre.y()), "click", "1"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !autoScale->isChecked(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return autoScale->parentWidget()->isAncestorOf(QApplication::focusWidget()); },
            10000))
            << "the limits did not take the keyboard";
        EXPECT_TRUE(DialogLetters::TypeKeys({"Escape"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
    }));
    bool answered = false;
    ASSERT_TRUE(DialogLetters::WithWindow(dialog, [&](QWidget&) {
        ASSERT_TRUE(autoScale->isChecked());
        QWidget* axis = autoScale->parentWidget();
        EXPECT_TRUE(DialogLetters::TypeKeys({"alt+x"}));
        answered = QTest::qWaitFor(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus != nullptr && axis->isAncestorOf(focus) && focus->isEnabled();
            },
            10000);
    }));
    EXPECT_TRUE(answered) << "Alt+X did not give the Axis frame the keyboard";
}

INSTANTIATE_TEST_SUITE_P(Plotter, PlotterDialogLettersOnX11, ::testing::ValuesIn(kPlotterDialogs),
                         DialogLetters::CaseName<DialogLetters::KeyedWindow>);
