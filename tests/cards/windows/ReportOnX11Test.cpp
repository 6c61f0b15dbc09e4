// The report display on a real X display under a window manager, made as a user makes it: the
// Create Report dialog answered with Return typed through the X server (xdotool), the keys after
// it typed the same way. These tests run only on the xcb platform (ctest runs them under Xvfb
// with openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/frmRecordiaReport.h"
#include "cards/windows/frmReportDisplay.h"
#include "common/StockSqlite.h"
#include "platform/controls/RichTextBox.h"

namespace {

constexpr int kWaitMs = 10000;
// Long enough for a report of every card to be made: seconds, in the sanitizer's build.
constexpr int kReportMs = 120000;

void Xdotool(const QStringList& arguments) {
    ASSERT_EQ(0, QProcess::execute(QStringLiteral("xdotool"), arguments))
        << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString();
}

class ReportOnX11 : public CardWindowTest {
  protected:
    void SetUp() override {
        // The frame first: the fixture's tear-down, which a skip runs too, closes it.
        CardWindowTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb with openbox)";
        }
        if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    }

    // A find-view file of count cards, each with a line of free text and six fields, written by
    // the stock sqlite3.
    QString ManyCards(int count) {
        const QString path = CardFileWith(QStringLiteral("district.tbr"), {}, kCardFindView);
        bool ok = false;
        TestSupport::RunStockSqlite(
            path,
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO Tabulon_Card(CardName, FreeText, Field1, Field2, Field3, Field4, "
                "Field5, Field6) SELECT printf('Pupil %06d', i), '{\\rtf1 A line of text\\par}', "
                "'Class ' || (i % 30), 'Town ' || (i % 97), i, i % 7, 'note', 'more' FROM n;")
                .arg(count),
            &ok);
        EXPECT_TRUE(ok);
        return path;
    }
};

}  // namespace

// A report that takes a while to make (every card of a district's file) comes up with the
// keyboard: the Return that made it, and the keys after it, reach the report, not the frame.
TEST_F(ReportOnX11, AReportOfALargeFileTakesTheKeyboard) {
    const QString path = ManyCards(100000);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frmRecordia* window = Open(path, kCardFindView);
    ASSERT_NE(window, nullptr);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, kWaitMs));
    // The pointer away from where the report shows, so that no window takes the focus by it.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("1010")});

    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmRecordiaReport*>(QApplication::activeModalWidget());
        if (!QTest::qWaitFor(
                [&] {
                    dialog = qobject_cast<frmRecordiaReport*>(QApplication::activeModalWidget());
                    return dialog != nullptr && dialog->isActiveWindow();
                },
                kWaitMs)) {
            ADD_FAILURE() << "the Create Report dialog did not take the keyboard";
            return;
        }
        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        answered = true;
    });
    window->ShowExportDialog(0);
    ASSERT_TRUE(answered);

    frmReportDisplay* display = frmReportDisplay::Existing();
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return display->isVisible(); }, kReportMs));
    // What the window manager and the program do with the focus settles.
    QTest::qWait(1500);
    EXPECT_TRUE(display->isActiveWindow())
        << "the active window is "
        << (QApplication::activeWindow() != nullptr
                ? QApplication::activeWindow()->windowTitle().toStdString()
                : std::string("none"));
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return display->txtRichText->textCursor().atEnd(); }, kWaitMs))
        << "Ctrl+End did not reach the report";
    display->close();
}
