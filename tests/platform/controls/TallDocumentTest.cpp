// A rich-text box shown with a document far taller than Qt's own text layout can take (its line
// loop never returns once a line passes 8,388,603 pixels): every key and click answers at once
// and lands where it should. The scenario runs in a child process, this program again, so that
// a box that stops answering fails the test after a time limit instead of stopping the run.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <ostream>

#include "common/ChildScenario.h"
#include "platform/controls/RichTextBox.h"

namespace {

// The whole scenario, and each step of it (generous, for builds with sanitizers).
constexpr int kScenarioLimitMs = 120000;
constexpr qint64 kStepLimitMs = 5000;

// A document of paragraphs, each the same: lines of text, and space before each paragraph.
struct Tall {
    const char* Name;
    int Paragraphs;
    int LinesEach;
    double SpaceBefore;  // pixels
};

void PrintTo(const Tall& tall, std::ostream* out) {
    *out << tall.Name;
}

// Paragraph i's line l reads "Paragraph i, line l".
QString LineText(int paragraph, int line) {
    return QStringLiteral("Paragraph %1, line %2").arg(paragraph).arg(line);
}

void Fill(QTextDocument& document, const Tall& tall, int paragraphs) {
    QTextBlockFormat format;
    format.setTopMargin(tall.SpaceBefore);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.setBlockFormat(format);
    for (int i = 0; i < paragraphs; ++i) {
        if (i > 0) cursor.insertBlock(format);
        QString text = LineText(i, 0);
        for (int line = 1; line < tall.LinesEach; ++line) {
            text += QChar::LineSeparator + LineText(i, line);
        }
        cursor.insertText(text);
    }
    cursor.endEditBlock();
}

// Where Qt's own layout puts paragraph i of such a document: it lays out three paragraphs of
// it, which it can, and the rest follow at the same pitch.
struct Pitch {
    double FirstTop = 0;
    double SecondTop = 0;
    double Step = 0;
    double TopOf(int i) const { return i == 0 ? FirstTop : SecondTop + (i - 1) * Step; }
};

Pitch QtPitch(const Tall& tall, const QFont& font, double width) {
    QTextDocument sample;
    sample.setDefaultFont(font);
    // A box wraps at word boundaries, or anywhere in a word too long for a line.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    sample.setDefaultTextOption(option);
    Fill(sample, tall, 3);
    sample.setPageSize(QSizeF(width, -1));
    QAbstractTextDocumentLayout* layout = sample.documentLayout();
    Pitch pitch;
    pitch.FirstTop = layout->blockBoundingRect(sample.findBlockByNumber(0)).top();
    pitch.SecondTop = layout->blockBoundingRect(sample.findBlockByNumber(1)).top();
    pitch.Step = layout->blockBoundingRect(sample.findBlockByNumber(2)).top() - pitch.SecondTop;
    return pitch;
}

void Step(const char* name, const std::function<void()>& step) {
    ChildScenario::Step(name, kStepLimitMs, step);
}

class TallDocumentScenario : public ::testing::TestWithParam<Tall> {
  protected:
    void SetUp() override {
        if (!ChildScenario::InChild()) {
            GTEST_SKIP() << "run in a child process by TallDocument.EveryKeyAndClickAnswers";
        }
        font = QFont(QStringLiteral("Liberation Sans"), 10);
        box = std::make_unique<RichTextBox>();
        box->setFont(font);
        box->resize(600, 400);
        box->SetLocked(true);
        document = std::make_unique<QTextDocument>();
        document->setDefaultFont(font);
        document->setUndoRedoEnabled(false);
        Fill(*document, GetParam(), GetParam().Paragraphs);
        box->SetDocument(document.get());
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        box->activateWindow();
        box->setFocus();
    }
    void TearDown() override { box.reset(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(box.get(), key, modifiers);
        QCoreApplication::processEvents();
    }
    int TopBlock() const { return box->cursorForPosition(QPoint(4, 2)).blockNumber(); }
    int BottomBlock() const {
        return box->cursorForPosition(QPoint(4, box->viewport()->height() - 3)).blockNumber();
    }
    bool CursorShows() const { return box->viewport()->rect().intersects(box->cursorRect()); }
    double TopOf(int block) const {
        return document->documentLayout()
            ->blockBoundingRect(document->findBlockByNumber(block))
            .top();
    }
    // Every paragraph stands where Qt's own layout would put it.
    void ExpectAtQtsPlaces(const std::vector<int>& blocks) const {
        const Pitch pitch = QtPitch(GetParam(), font, box->viewport()->width());
        for (const int block : blocks) {
            SCOPED_TRACE(block);
            EXPECT_DOUBLE_EQ(pitch.TopOf(block), TopOf(block));
        }
    }

    QFont font;
    std::unique_ptr<RichTextBox> box;
    std::unique_ptr<QTextDocument> document;
};

}  // namespace

TEST_P(TallDocumentScenario, KeysClicksFindAndResizingAnswerAndLandRight) {
    const int last = GetParam().Paragraphs - 1;
    ASSERT_GT(QtPitch(GetParam(), font, box->viewport()->width()).TopOf(last), 8388608.0)
        << "taller than Qt's own layout takes";
    Step("Ctrl+End", [&] { Key(Qt::Key_End, Qt::ControlModifier); });
    EXPECT_GT(document->documentLayout()->documentSize().height(), 8388608.0);
    EXPECT_EQ(box->textCursor().position(), document->characterCount() - 1);
    EXPECT_TRUE(CursorShows());
    EXPECT_EQ(BottomBlock(), last);
    ExpectAtQtsPlaces({0, 1, last / 2, last});

    Step("Ctrl+Home", [&] { Key(Qt::Key_Home, Qt::ControlModifier); });
    EXPECT_EQ(box->textCursor().position(), 0);
    // As with Qt's own layout, the view goes to the first line, below the document's margin.
    EXPECT_EQ(box->verticalScrollBar()->value(), document->documentMargin());
    EXPECT_EQ(TopBlock(), 0);

    for (int page = 1; page <= 3; ++page) {
        const int before = box->verticalScrollBar()->value();
        Step("PageDown", [&] { Key(Qt::Key_PageDown); });
        EXPECT_GT(box->verticalScrollBar()->value(), before);
        EXPECT_TRUE(CursorShows());
    }

    // A click on a line puts the cursor on that line.
    const QPoint onALine = box->cursorRect().center() + QPoint(30, 0);
    Step("click", [&] {
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, onALine);
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(box->cursorRect().contains(QPoint(box->cursorRect().x(), onALine.y())));

    const int far = last * 3 / 4;
    const QString sought = LineText(far, GetParam().LinesEach - 1);
    bool found = false;
    Step("find", [&] { found = box->find(sought); });
    ASSERT_TRUE(found);
    EXPECT_EQ(box->textCursor().selectedText(), sought);
    EXPECT_EQ(box->textCursor().blockNumber(), far);
    EXPECT_TRUE(CursorShows());
    ExpectAtQtsPlaces({far - 1, far, far + 1});

    Step("narrower", [&] {
        box->resize(300, 400);
        QCoreApplication::processEvents();
    });
    Step("Ctrl+End again", [&] { Key(Qt::Key_End, Qt::ControlModifier); });
    EXPECT_EQ(box->textCursor().position(), document->characterCount() - 1);
    EXPECT_EQ(BottomBlock(), last);
    ExpectAtQtsPlaces({last / 3, last});

    // Left alone, the box lays the rest out a little at a time, and what shows stays put.
    const int top = TopBlock();
    const double topAt = TopOf(top) - box->verticalScrollBar()->value();
    Step("idle", [&] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500) QCoreApplication::processEvents();
    });
    EXPECT_EQ(TopBlock(), top);
    EXPECT_DOUBLE_EQ(TopOf(top) - box->verticalScrollBar()->value(), topAt);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, TallDocumentScenario,
    ::testing::Values(
        // Qt's own layout never returns from Ctrl+End on this one.
        Tall{"SpacedLines", 9000, 1, 1000},
        // A label report's shape: a card a paragraph, its lines ended by line breaks.
        Tall{"TenLinesEach", 60000, 10, 0}),
    [](const ::testing::TestParamInfo<Tall>& info) { return std::string(info.param.Name); });

TEST(TallDocument, EveryKeyAndClickAnswers) {
    ChildScenario::ExpectPassed(
        ChildScenario::Run(QStringLiteral("Documents/TallDocumentScenario.*"), kScenarioLimitMs),
        2);
}
