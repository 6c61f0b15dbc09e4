// The report display with a label report of 60,000 cards, a document far taller than Qt's own
// text layout can take: shown at once, every key answers at once and lands where it should, and
// the report is saved as it was made. The scenario runs in a child process (this program again)
// so that a display that stops answering fails the test after a time limit; it runs offscreen
// and, for the focus a window manager gives, on X11 under openbox (tests/cards/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <vector>

#include "cards/model/CardReport.h"
#include "cards/model/ReportTestSupport.h"
#include "cards/windows/frmReportDisplay.h"
#include "common/ChildScenario.h"
#include "common/TestSupport.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/RichTextBox.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfWriter.h"

namespace {

constexpr int kCards = 60000;
constexpr int kScenarioLimitMs = 240000;
constexpr qint64 kStepLimitMs = 5000;

void Step(const char* name, const std::function<void()>& step) {
    ChildScenario::Step(name, kStepLimitMs, step);
}

class ReportDisplayAtScale : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ChildScenario::InChild()) {
            GTEST_SKIP() << "run in a child process by ReportDisplayAtScaleRun";
        }
        display = std::make_unique<frmReportDisplay>();
        display->resize(640, 480);
        display->show();
        display->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(display.get()));
        box()->setFocus();
    }
    void TearDown() override {
        CommonDialog::SetResponder({});
        display.reset();
    }

    RichTextBox* box() const { return display->txtRichText; }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(box(), key, modifiers);
        QCoreApplication::processEvents();
    }
    QTextBlock BlockAt(int y) const { return box()->cursorForPosition(QPoint(6, y)).block(); }
    QTextBlock TopBlock() const { return BlockAt(2); }
    QTextBlock BottomBlock() const { return BlockAt(box()->viewport()->height() - 4); }
    double TopOf(const QTextBlock& block) const {
        return box()->document()->documentLayout()->blockBoundingRect(block).top();
    }

    std::unique_ptr<frmReportDisplay> display;
};

}  // namespace

TEST_F(ReportDisplayAtScale, KeysAnswerAtOnceAndTheReportIsSavedAsMade) {
    const CardReport::ReportPieces report = LabelReportOfFindViewCards(kCards);
    std::vector<QString> pieces;
    for (size_t i = 0; i < report.Bodies.size(); ++i) pieces.push_back(report.Piece(i));

    Step("the report shown", [&] {
        display->SetExportType(CardReport::kReport);
        display->SetWrap(true);
        display->SetReportPieces(report);
        QCoreApplication::processEvents();
    });
    const QTextDocument& shown = *box()->document();
    ASSERT_EQ(shown.blockCount(), kCards);
    EXPECT_TRUE(TopBlock().text().startsWith(QStringLiteral("Card 000000")));
    // Each card the same height: every card stands where the first two put it.
    const double first = TopOf(shown.findBlockByNumber(1));
    const double pitch = TopOf(shown.findBlockByNumber(2)) - first;

    Step("Ctrl+End", [&] { Key(Qt::Key_End, Qt::ControlModifier); });
    EXPECT_EQ(box()->textCursor().position(), shown.characterCount() - 1);
    EXPECT_EQ(BottomBlock().blockNumber(), kCards - 1);
    EXPECT_DOUBLE_EQ(TopOf(shown.lastBlock()), first + (kCards - 2) * pitch);
    EXPECT_GT(shown.documentLayout()->documentSize().height(), 8388608.0);

    Step("Ctrl+Home", [&] { Key(Qt::Key_Home, Qt::ControlModifier); });
    EXPECT_EQ(box()->textCursor().position(), 0);
    EXPECT_EQ(TopBlock().blockNumber(), 0);

    Step("PageDown ten times", [&] {
        for (int i = 0; i < 10; ++i) Key(Qt::Key_PageDown);
    });
    EXPECT_GT(box()->verticalScrollBar()->value(), 9 * box()->viewport()->height());
    EXPECT_TRUE(box()->viewport()->rect().intersects(box()->cursorRect()));

    Step("narrower", [&] {
        display->resize(420, 480);
        QCoreApplication::processEvents();
    });
    Step("Ctrl+End again", [&] { Key(Qt::Key_End, Qt::ControlModifier); });
    EXPECT_EQ(BottomBlock().blockNumber(), kCards - 1);

    // Saved as rich text through Ctrl+S: the markup as it was made, byte for byte.
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("report.rtf"));
    CommonDialog::SetResponder([&](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = saved;
        dialog.FilterIndex = 1;
        return true;
    });
    Step("Ctrl+S", [&] { Key(Qt::Key_S, Qt::ControlModifier); });
    EXPECT_EQ(TestSupport::ReadFile(saved),
              RtfWriter::WriteMarkup(pieces, box()->document()->defaultFont()));

    // Left alone, the display lays the rest out, a little at a time, until its scroll range
    // holds still; what shows stays put.
    const QTextBlock top = TopBlock();
    const double topAt = TopOf(top) - box()->verticalScrollBar()->value();
    Step("left alone", [&] {
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer still;
        still.start();
        int range = box()->verticalScrollBar()->maximum();
        while (still.elapsed() < 1000 && clock.elapsed() < kStepLimitMs) {
            QCoreApplication::processEvents();
            if (box()->verticalScrollBar()->maximum() != range) {
                range = box()->verticalScrollBar()->maximum();
                still.restart();
            }
        }
    });
    EXPECT_EQ(TopBlock(), top);
    EXPECT_DOUBLE_EQ(TopOf(top) - box()->verticalScrollBar()->value(), topAt);
}

TEST(ReportDisplayAtScaleRun, ALabelReportOf60000CardsAnswersAtOnce) {
    ChildScenario::ExpectPassed(
        ChildScenario::Run(QStringLiteral("ReportDisplayAtScale.*"), kScenarioLimitMs), 1);
}
