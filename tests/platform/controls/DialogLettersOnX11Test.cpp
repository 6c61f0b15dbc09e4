// The underlined letters of the platform layer's own boxes on a real X display under a window
// manager: the message boxes of every button set, the input box and the toolbar's customising
// dialog, each opened as the program opens it, and each of its letters pressed with Alt, typed
// through the X server, from the focus the box gives itself. These tests run only on the xcb
// platform (ctest runs them under Xvfb with openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QToolBar>

#include "common/DialogLetters.h"
#include "platform/controls/InputBox.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/ToolbarCustomizeDialog.h"
#include "platform/controls/ToolbarLayout.h"

namespace {

using DialogLetters::Up;

// A box of the platform layer, opened over a window.
struct BoxCase {
    const char* name;
    std::function<void(QMainWindow&)> open;
    std::function<QWidget*()> find;
    const char* letters;
};

std::function<void(QMainWindow&)> Message(int style) {
    return [style](QMainWindow& window) {
        MessageBox::Show(&window, QStringLiteral("Do you wish to save your data?"), style);
    };
}

const BoxCase kBoxes[] = {
    {"YesNo", Message(MessageBox::kYesNo | MessageBox::kQuestion), Up<QMessageBox>(), "ny"},
    {"YesNoCancel", Message(MessageBox::kYesNoCancel | MessageBox::kQuestion), Up<QMessageBox>(),
     "ny"},
    {"OkCancel", Message(MessageBox::kOkCancel), Up<QMessageBox>(), ""},
    {"InputBox",
     [](QMainWindow& window) {
         InputBox::Show(&window, QStringLiteral("Enter the new name for your query"),
                        QStringLiteral("Rename Query"), QStringLiteral("Query1"));
     },
     Up<QInputDialog>(), ""},
    // The toolbar's layout dialog comes up on a double-click on the toolbar.
    {"ToolbarCustomize",
     [](QMainWindow& window) {
         auto* toolbar = window.findChild<QToolBar*>();
         const QPoint free = toolbar->mapToGlobal(QPoint(toolbar->width() - 10, 8));
         QProcess::execute(QStringLiteral("xdotool"),
                           {"mousemove", QString::number(free.x()), QString::number(free.y()),
                            "click", "--repeat", "2", "1"});
     },
     Up<ToolbarCustomizeDialog>(), "du"},
};

class PlatformDialogLettersOnX11 : public ::testing::Test,
                                   public ::testing::WithParamInterface<BoxCase> {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb with openbox)";
        }
        MessageBox::SetResponder({});
        InputBox::SetResponder({});
        auto* toolbar = window.addToolBar(QStringLiteral("Tools"));
        for (const char* text : {"Open", "Print", "Find"})
            toolbar->addAction(QString::fromLatin1(text));
        ToolbarLayout::EnableCustomizing(toolbar, [] {});
        window.resize(600, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "1270", "1010"});
    }

    void ReadyForKeys() {
        if (!window.isActiveWindow()) window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 10000));
    }

    QMainWindow window;
};

}  // namespace

TEST_P(PlatformDialogLettersOnX11, EveryLetterAnswersFromTheFirstFocus) {
    const BoxCase& shown = GetParam();
    DialogLetters::CheckLetters({shown.name,
                                 [&] {
                                     ReadyForKeys();
                                     shown.open(window);
                                 },
                                 shown.find, QString::fromLatin1(shown.letters)});
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformDialogLettersOnX11, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.name);
                         });
