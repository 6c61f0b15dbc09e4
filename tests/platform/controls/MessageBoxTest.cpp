#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <tuple>
#include <vector>

#include "platform/controls/MessageBox.h"

namespace {

// Shows a real box and reports the width of the box the user saw; Enter closes it.
int ShownWidth(const QString& text, const QString& title) {
    int width = -1;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) return;
        width = box->width();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(MessageBox::kOk, MessageBox::Show(nullptr, text, MessageBox::kExclamation, title));
    return width;
}

// One thing a user does to a shown box.
struct Act {
    const char* name;
    std::function<void(QWidget& box)> act;
};

// Where the keyboard is in the box: on its default button, as the user finds it.
QWidget& KeyTarget(QWidget& box) {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && box.isAncestorOf(focus) ? *focus : box;
}

const Act kPressEsc{"Esc", [](QWidget& box) { QTest::keyClick(&KeyTarget(box), Qt::Key_Escape); }};
// The window manager's close (its title-bar button, Alt+F4) reaches the window this way.
const Act kCloseWindow{"close", [](QWidget& box) { box.windowHandle()->close(); }};

// Shows a real box with the style and does the acts to it in turn; reports whether it was still
// shown after them all, then presses `answer` (a button's letter) if it was, and returns the
// box's answer through `answered`.
bool StaysAfter(int style, const std::vector<Act>& acts, Qt::Key answer, int& answered,
                Qt::WindowFlags* flags = nullptr) {
    bool stayed = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !QTest::qWaitForWindowExposed(box)) return;
        if (flags != nullptr) *flags = box->windowFlags();
        for (const Act& act : acts) {
            act.act(*box);
            QApplication::processEvents();
        }
        stayed = QApplication::activeModalWidget() == box && box->isVisible();
        if (stayed) QTest::keyClick(&KeyTarget(*box), answer);
    });
    answered = MessageBox::Show(nullptr, QStringLiteral("Do you wish to save this record?"), style);
    return stayed;
}

}  // namespace

// A question with Yes and No only is answered by Yes or No: Esc and the window's close do
// nothing, with either default button, and the title bar offers no close button.
TEST(MessageBoxShown, YesOrNoIsAnsweredOnlyByYesOrNo) {
    const int styles[] = {MessageBox::kYesNo | MessageBox::kQuestion,
                          MessageBox::kYesNo | MessageBox::kQuestion | MessageBox::kDefaultButton2};
    for (const int style : styles) {
        for (const auto& [acts, answer, expected] :
             {std::tuple{std::vector<Act>{kPressEsc}, Qt::Key_N, int{MessageBox::kNo}},
              std::tuple{std::vector<Act>{kCloseWindow}, Qt::Key_Y, int{MessageBox::kYes}},
              std::tuple{std::vector<Act>{kPressEsc, kCloseWindow, kPressEsc}, Qt::Key_Y,
                         int{MessageBox::kYes}}}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", " << acts.size() << " acts");
            int answered = 0;
            Qt::WindowFlags flags;
            EXPECT_TRUE(StaysAfter(style, acts, answer, answered, &flags));
            EXPECT_EQ(expected, answered);
            EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
            EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        }
    }
}

// Other boxes keep their escape: Cancel of Yes, No and Cancel, OK of a message.
TEST(MessageBoxShown, OtherBoxesKeepTheirEscape) {
    struct Row {
        const char* name;
        int style;
        int escaped;
    };
    const Row rows[] = {
        {"Yes No Cancel", MessageBox::kYesNoCancel | MessageBox::kQuestion, MessageBox::kCancel},
        {"OK Cancel", MessageBox::kOkCancel, MessageBox::kCancel},
        {"OK", MessageBox::kExclamation, MessageBox::kOk},
    };
    for (const Row& row : rows) {
        for (const Act& act : {kPressEsc, kCloseWindow}) {
            SCOPED_TRACE(testing::Message() << row.name << ", " << act.name);
            int answered = 0;
            Qt::WindowFlags flags;
            EXPECT_FALSE(StaysAfter(row.style, {act}, Qt::Key_Return, answered, &flags));
            EXPECT_EQ(row.escaped, answered);
            EXPECT_FALSE(flags.testFlag(Qt::CustomizeWindowHint));
        }
    }
}

// A box with a short text is still wide enough for its title beside the title bar's icon and
// buttons, as a window manager draws them; a very long title keeps the box within the screen.
TEST(MessageBoxShown, IsWideEnoughForItsTitle) {
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    constexpr int kIconAndButtons = 100;
    for (const char* title : {"Tabulon", "Tabulon Plus - the sheet lesson.tbg"}) {
        SCOPED_TRACE(title);
        const QString caption = QString::fromLatin1(title);
        EXPECT_GE(ShownWidth(QStringLiteral("Overflow"), caption),
                  metrics.horizontalAdvance(caption) + kIconAndButtons);
    }
    const QString longTitle(400, QLatin1Char('W'));
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    EXPECT_LE(ShownWidth(QStringLiteral("Overflow"), longTitle), screenWidth);
}
