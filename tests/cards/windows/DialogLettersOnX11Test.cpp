// The underlined letters of the card tool's dialogs and satellite windows on a real X display
// under a window manager: each window opened as a user opens it (its command's key or menu
// keys typed through the X server), and each of its letters pressed with Alt from the focus the
// window gives itself. These tests run only on the xcb platform (ctest runs them under Xvfb with
// openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/frmCount.h"
#include "cards/windows/frmCountOptions.h"
#include "cards/windows/frmEditFields.h"
#include "cards/windows/frmFindCard.h"
#include "cards/windows/frmPictureLibrary.h"
#include "cards/windows/frmRecordiaPrint.h"
#include "cards/windows/frmRecordiaQueries.h"
#include "cards/windows/frmRecordiaQuery.h"
#include "cards/windows/frmRecordiaReport.h"
#include "cards/windows/frmRecordiaSort.h"
#include "cards/windows/frmReportDisplay.h"
#include "cards/windows/frmTableView.h"
#include "common/DialogLetters.h"
#include "platform/controls/InputBox.h"
#include "platform/controls/LimitedLineEdit.h"

namespace {

using DialogLetters::TypeKeys;
using DialogLetters::Up;

// A window of the card tool, the view of the card window that opens it and how it opens.
struct CardWindowCase {
    const char* name;
    int32_t view;
    // What the user does in the card window to bring the window up.
    std::function<void(frmRecordia&)> open;
    std::function<QWidget*()> find;
    const char* letters;
    std::function<void(QWidget&)> prepare = {};
};

// Keys typed into the card window once it is the active window with the keyboard.
std::function<void(frmRecordia&)> Keys(QStringList keys) {
    return [keys](frmRecordia&) { EXPECT_TRUE(TypeKeys(keys)); };
}

const CardWindowCase kCardWindows[] = {
    {"Print", kCardCardView, Keys({"ctrl+p"}), Up<frmRecordiaPrint>(), "cl"},
    {"FindCard", kCardCardView, Keys({"ctrl+f"}), Up<frmFindCard>(), "nt"},
    {"CreateReport", kCardFindView, [](frmRecordia& window) { window.ShowExportDialog(0); },
     Up<frmRecordiaReport>(), "alt"},
    {"SortRecords", kCardFindView, Keys({"alt+d", "s"}), Up<frmRecordiaSort>(), "ad"},
    {"CountOptions", kCardFindView, Keys({"alt+d", "o"}), Up<frmCountOptions>(), "a"},
    {"QueriesWindow", kCardCardView, Keys({"alt+e", "s"}), Up<frmRecordiaQueries>(), "a"},
    {"CountWindow", kCardCardView, Keys({"alt+d", "c"}), Up<frmCount>(), ""},
    {"TableView", kCardFindView, Keys({"alt+v", "t"}), Up<frmTableView>(), ""},
    {"PictureLibrary", kCardPictureView, Keys({"alt+v", "p"}), Up<frmPictureLibrary>(), "p"},
    {"EditFieldsPalette", kCardFindView, Keys({"alt+e", "e"}), Up<frmEditFields>(), "c"},
    // The report window comes up from the Create Report dialog, answered with Enter.
    {"ReportDisplay", kCardFindView,
     [](frmRecordia& window) {
         // The dialog is modal: the command returns once it has been answered.
         QTimer answer;
         QObject::connect(&answer, &QTimer::timeout, [&answer] {
             auto* dialog = qobject_cast<frmRecordiaReport*>(QApplication::activeModalWidget());
             if (dialog == nullptr || !dialog->isActiveWindow()) return;
             answer.stop();
             EXPECT_TRUE(TypeKeys({"Return"}));
         });
         answer.start(20);
         window.ShowExportDialog(0);
     },
     Up<frmReportDisplay>(), "f"},
    // AND and OR are offered once the first condition is complete: a field chosen with the
    // arrow key, its criterion kept and a value typed.
    {"CreateQueryWithACondition", kCardFindView, Keys({"ctrl+q"}), Up<frmRecordiaQuery>(), "ao",
     [](QWidget& window) {
         auto& query = static_cast<frmRecordiaQuery&>(window);
         EXPECT_TRUE(TypeKeys({"Tab", "Down", "Tab", "Tab", "x"}));
         EXPECT_TRUE(QTest::qWaitFor([&] { return query.cmdAND->isEnabled(); }, 10000));
     }},
};

class CardDialogLettersOnX11 : public CardWindowTest,
                               public ::testing::WithParamInterface<CardWindowCase> {
  protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb with openbox)";
        }
        // What the letters' buttons ask or open is answered by cancelling it.
        MessageBox::SetResponder(
            [](const MessageBox::Shown&) { return static_cast<int>(MessageBox::kCancel); });
        InputBox::SetResponder([](const InputBox::Asked&) { return QString(); });
        CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog&) { return false; });
        const int32_t view = GetParam().view;
        const QString path =
            CardFileWith(QStringLiteral("letters.tbr"), {"Ant", "Bee"}, static_cast<int16_t>(view));
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        window = Open(path, view);
        ASSERT_NE(window, nullptr);
        // The pointer away from where the windows show, so that none takes the focus by it.
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "1270", "1010"});
    }

    void TearDown() override {
        InputBox::SetResponder({});
        CardWindowTest::TearDown();
    }

    // The card window is the active window with the keyboard in it, as after the user's last
    // click or key there.
    void ReadyForKeys() {
        if (!frame->isActiveWindow()) frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isActiveWindow(); }, 10000));
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || !window->isAncestorOf(focus)) window->txtName->setFocus();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* now = QApplication::focusWidget();
                return now != nullptr && window->isAncestorOf(now);
            },
            10000));
    }

    frmRecordia* window = nullptr;
};

}  // namespace

TEST_P(CardDialogLettersOnX11, EveryLetterAnswersFromTheFirstFocus) {
    const CardWindowCase& shown = GetParam();
    DialogLetters::CheckLetters({shown.name,
                                 [&] {
                                     ReadyForKeys();
                                     shown.open(*window);
                                 },
                                 shown.find, QString::fromLatin1(shown.letters), QString(),
                                 shown.prepare});
}

INSTANTIATE_TEST_SUITE_P(CardTool, CardDialogLettersOnX11, ::testing::ValuesIn(kCardWindows),
                         [](const ::testing::TestParamInfo<CardWindowCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

class CardPrintDialogOnX11 : public CardDialogLettersOnX11 {
  protected:
    // The print dialog of the case, opened by its keys from the card window.
    DialogLetters::Window PrintDialog(const CardWindowCase& shown) {
        return {shown.name,
                [this, &shown] {
                    ReadyForKeys();
                    shown.open(*window);
                },
                shown.find, QString::fromLatin1(shown.letters)};
    }
};

}  // namespace

// Tab from the printer list goes into the Range frame, and through it to OK and Cancel, in the
// order the controls stand.
TEST_P(CardPrintDialogOnX11, TabGoesFromThePrinterListThroughTheRangeToTheButtons) {
    const CardWindowCase& shown = GetParam();
    std::vector<QWidget*> visited;
    frmRecordiaPrint* print = nullptr;
    const DialogLetters::Window dialog = PrintDialog(shown);
    ASSERT_TRUE(DialogLetters::WithWindow(dialog, [&](QWidget& up) {
        print = static_cast<frmRecordiaPrint*>(&up);
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(print->cmbPrinters))
            << "the first focus";
        for (int i = 0; i < 8 && visited.size() < 3; ++i) {
            QWidget* before = QApplication::focusWidget();
            ASSERT_TRUE(TypeKeys({"Tab"}));
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 10000));
            QWidget* now = QApplication::focusWidget();
            if (now == print->cmbPrinters) break;
            visited.push_back(now);
        }
    }));
    ASSERT_GE(visited.size(), 3u);
    EXPECT_TRUE(print->fmeRange->isAncestorOf(visited[0]))
        << "Tab from the printer list went to a " << visited[0]->metaObject()->className();
    EXPECT_EQ(visited[1], static_cast<QWidget*>(print->cmdOK));
    EXPECT_EQ(visited[2], static_cast<QWidget*>(print->cmdCancel));
}

INSTANTIATE_TEST_SUITE_P(CardTool, CardPrintDialogOnX11, ::testing::Values(kCardWindows[0]),
                         [](const ::testing::TestParamInfo<CardWindowCase>& info) {
                             return std::string(info.param.name);
                         });

// A letter pressed while the printer list is dropped down (the user clicked into it) closes the
// list and chooses its option, as with the list closed.
TEST_P(CardPrintDialogOnX11, ALetterClosesTheDroppedDownPrinterListAndActs) {
    const CardWindowCase& shown = GetParam();
    bool dropped = false;
    bool chosen = false;
    bool closed = false;
    const DialogLetters::Window dialog = PrintDialog(shown);
    ASSERT_TRUE(DialogLetters::WithWindow(dialog, [&](QWidget& up) {
        auto& print = static_cast<frmRecordiaPrint&>(up);
        print.optRange[0]->setChecked(true);
        const QPoint list = print.cmbPrinters->mapToGlobal(print.cmbPrinters->rect().center());
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", QString::number(list.x()),
                                                      QString::number(list.y()), "click", "1"});
        dropped =
            QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10000);
        if (!dropped) return;
        EXPECT_TRUE(TypeKeys({"alt+l"}));
        chosen = QTest::qWaitFor([&] { return print.optRange[1]->isChecked(); }, 10000);
        closed = QApplication::activePopupWidget() == nullptr;
    }));
    ASSERT_TRUE(dropped) << "the click did not drop the list down";
    EXPECT_TRUE(chosen) << "Alt+L did not choose Selection";
    EXPECT_TRUE(closed) << "the list stayed down";
}
