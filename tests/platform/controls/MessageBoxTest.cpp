#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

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

}  // namespace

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
