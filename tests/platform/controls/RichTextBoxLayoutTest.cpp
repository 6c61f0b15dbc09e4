// The rich-text box, with its own layout, beside a QTextEdit with Qt's, both given the same
// text: keys move the cursor to the same places, the mouse selects the same text, and typing,
// deleting and pasting leave the paragraphs laid out as Qt lays them out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "common/TestSupport.h"
#include "platform/controls/RichTextBox.h"
#include "platform/richtext/LayoutComparison.h"
#include "platform/richtext/LazyDocumentLayout.h"
#include "platform/richtext/Rtf.h"

namespace {

const QString kWords = QStringLiteral(
    "The quick brown fox jumps over the lazy dog while the cat watches from the fence. ");

// Wrapped paragraphs, tab stops, line breaks and empty lines, some pages of them.
QString Sample() {
    QString rtf = QStringLiteral("{\\rtf1\\fs20 ");
    for (int i = 0; i < 12; ++i) {
        rtf += QStringLiteral("\\pard\\tx1440\\tx2880 %1\\tab col\\tab end\\par ").arg(i);
        rtf += QStringLiteral("\\pard ") + kWords.repeated(i % 4 + 1) + QStringLiteral("\\par ");
        rtf += QStringLiteral("line\\line broken\\line\\line after\\par \\par ");
    }
    return rtf + QLatin1Char('}');
}

// The two boxes side by side in one window, the same size and font.
class SideBySide : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(720, 320);
        const QFont font(QStringLiteral("Liberation Sans"), 10);
        qt = new QTextEdit(&window);
        box = new RichTextBox(&window);
        qt->setGeometry(0, 0, 350, 300);
        box->setGeometry(360, 0, 350, 300);
        // The box's own settings, given to Qt's box too.
        qt->setAcceptRichText(false);
        qt->setTabStopDistance(box->tabStopDistance());
        for (QTextEdit* edit : Both()) edit->setFont(font);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
    }

    std::vector<QTextEdit*> Both() { return {qt, box}; }

    // Shows the sample in both, locked as the report display has it.
    void ShowSample() {
        for (QTextDocument* document : {&qtText, &boxText}) {
            document->setDefaultFont(qt->font());
            Rtf::Read(Sample(), *document);
        }
        qt->setDocument(&qtText);
        box->SetDocument(&boxText);
        qt->setReadOnly(true);
        qt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->SetLocked(true);
        Settle();
    }

    // Lets the box lay out what it has not laid out yet, as it does while the user waits.
    void Settle() {
        auto* layout = qobject_cast<LazyDocumentLayout*>(box->document()->documentLayout());
        ASSERT_NE(layout, nullptr);
        QTRY_VERIFY(layout->Settled());
        QCoreApplication::processEvents();
    }

    void InBoth(const std::function<void(QTextEdit&)>& act) {
        for (QTextEdit* edit : Both()) {
            edit->setFocus();
            act(*edit);
            QCoreApplication::processEvents();
        }
    }

    // The same cursor, selection, view and layout in both. After a change of width Qt's box
    // keeps its scroll value and shows what the new lines put there, where the box keeps the
    // text that showed at the top: only the layout and the scroll range are compared then.
    void ExpectAlike(const char* after, bool sameView = true) {
        SCOPED_TRACE(after);
        EXPECT_EQ(qt->textCursor().position(), box->textCursor().position());
        EXPECT_EQ(qt->textCursor().anchor(), box->textCursor().anchor());
        if (sameView) {
            EXPECT_EQ(qt->cursorRect(), box->cursorRect());
            EXPECT_EQ(qt->verticalScrollBar()->value(), box->verticalScrollBar()->value());
        }
        EXPECT_EQ(qt->verticalScrollBar()->maximum(), box->verticalScrollBar()->maximum());
        EXPECT_EQ(qt->toPlainText(), box->toPlainText());
        EXPECT_EQ(DescribeLayout(*qt->document()), DescribeLayout(*box->document()));
    }

    // The documents outlive the boxes that show them.
    QTextDocument qtText;
    QTextDocument boxText;
    QWidget window;
    QTextEdit* qt = nullptr;
    RichTextBox* box = nullptr;
};

}  // namespace

TEST_F(SideBySide, KeysMoveTheCursorToTheSamePlaces) {
    ShowSample();
    ExpectAlike("showing");
    struct Press {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Press presses[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"End", Qt::Key_End, Qt::NoModifier},
        {"Down into a wrapped paragraph", Qt::Key_Down, Qt::NoModifier},
        {"Up", Qt::Key_Up, Qt::NoModifier},
        {"Right", Qt::Key_Right, Qt::NoModifier},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier},
        {"Shift+PageDown", Qt::Key_PageDown, Qt::ShiftModifier},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
        {"Up from the end", Qt::Key_Up, Qt::NoModifier},
        {"Home", Qt::Key_Home, Qt::NoModifier},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
        {"Shift+Ctrl+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const Press& press : presses) {
        InBoth([&](QTextEdit& edit) { QTest::keyClick(&edit, press.key, press.modifiers); });
        ExpectAlike(press.name);
    }
}

TEST_F(SideBySide, TheMouseSelectsTheSameText) {
    ShowSample();
    InBoth([](QTextEdit& edit) {
        QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));
        QTest::mouseMove(edit.viewport(), QPoint(120, 90));
        QTest::mouseMove(edit.viewport(), QPoint(200, 170));
        QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 170));
    });
    ExpectAlike("a drag");
    EXPECT_GT(box->textCursor().selectedText().size(), 20);
    InBoth([](QTextEdit& edit) {
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(90, 250));
    });
    ExpectAlike("Shift+click");
    InBoth([](QTextEdit& edit) {
        QTest::mouseDClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 130));
    });
    ExpectAlike("a double click");
    InBoth([](QTextEdit& edit) { edit.verticalScrollBar()->setValue(200); });
    InBoth([](QTextEdit& edit) {
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(140, 100));
    });
    ExpectAlike("a click after scrolling");
}

// The box's own document, edited as a card's free text is: typing, line ends, deleting a
// selection of paragraphs, pasting many paragraphs, undoing.
TEST_F(SideBySide, EditingLaysTheParagraphsOutAsQtDoes) {
    InBoth([](QTextEdit& edit) {
        QTest::keyClicks(&edit, "Hello world, this is typed into the box");
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, "second\tparagraph");
    });
    ExpectAlike("typing");
    InBoth([](QTextEdit& edit) {
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(&edit, Qt::Key_Delete);
    });
    ExpectAlike("deleting");

    QString many;
    for (int i = 0; i < 400; ++i) many += QStringLiteral("pasted %1 ").arg(i) + kWords + '\n';
    QApplication::clipboard()->setText(many);
    InBoth([](QTextEdit& edit) { QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier); });
    Settle();
    ExpectAlike("pasting 400 paragraphs");
    InBoth([](QTextEdit& edit) {
        QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClicks(&edit, "replaced");
    });
    ExpectAlike("typing over a selection");
    InBoth([](QTextEdit& edit) { QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier); });
    ExpectAlike("undoing");
    InBoth([](QTextEdit& edit) { edit.resize(220, 300); });
    Settle();
    ExpectAlike("narrower", false);
    InBoth([](QTextEdit& edit) { QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier); });
    ExpectAlike("Ctrl+End after narrowing");
}

// The report display's lines, wrapped at the window's width or not at all: turned on and off
// and wrapped at new widths, the lines and the scroll range are Qt's after every change, once
// the box has laid out what it had left.
TEST_F(SideBySide, WrappingTurnedOnAndOffAndNewWidthsLayOutAsQtDoes) {
    const auto wrapAt = [this](int pixels) {
        if (pixels == 0) {
            qt->setLineWrapMode(QTextEdit::NoWrap);
        } else {
            qt->setLineWrapColumnOrWidth(pixels);
            qt->setLineWrapMode(QTextEdit::FixedPixelWidth);
        }
        box->SetRightMargin(pixels * 15);  // 15 twips a pixel
    };
    wrapAt(0);
    ShowSample();
    ExpectAlike("shown unwrapped");
    const struct {
        const char* name;
        int pixels;
    } steps[] = {
        {"wrapped at 600 pixels", 600}, {"then at 300", 300}, {"unwrapped again", 0},
        {"wrapped at 450", 450},        {"then at 900", 900},
    };
    for (const auto& step : steps) {
        wrapAt(step.pixels);
        Settle();
        ExpectAlike(step.name, false);
    }
}
