/*
 * Drives a real rich-text box with keys, clipboard contents and drops, and checks its text,
 * character formats, tab stops, selection, Change signals and saved files. The fixture shows a new
 * window with one box for every test and gives the box the keyboard before the test body runs,
 * since the key events depend on it. Formatting is compared as text: the document is described run
 * by run, and that description is matched with an expected string. What the box gives out as RTF
 * is also read into a second document, or by LibreOffice, to show that nothing is lost on the way.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QWindow>

#include "platform/base/AppError.h"
#include "platform/controls/LibreOfficeSupport.h"
#include "platform/controls/RichTextBox.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfTestSupport.h"

namespace {

// A window holding a rich-text box, as a card window holds its free text; it takes the files
// dropped on it.
class Holder : public QWidget {
  public:
    // The box is a child of this window, which deletes it. The font set here is the "Liberation
    // Sans 10" that the expected run descriptions show for text without a format of its own.
    Holder() {
        setAcceptDrops(true);
        resize(420, 300);
        box = new RichTextBox(this);
        box->setGeometry(20, 20, 345, 137);
        box->setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    }

    RichTextBox* box;
    // Filled only by a drop that reaches the window itself; it stays empty when the box takes the
    // drop.
    QList<QUrl> droppedFiles;

  protected:
    // Qt delivers a drop only where the drag was accepted first, so both the enter and the move
    // are accepted here.
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        droppedFiles = event->mimeData()->urls();
        event->acceptProposedAction();
    }
};

class RichTextBoxTest : public ::testing::Test {
  protected:
    // Focus works only in an active window, so the wait comes before setFocus. If the window never
    // becomes active, the assertion fails the test and its body does not run.
    void SetUp() override {
        holder.show();
        holder.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&holder));
        box().setFocus();
    }

    RichTextBox& box() { return *holder.box; }

    // Drags the data over the box and drops it, as the window system delivers a drag.
    void DropOnBox(const QMimeData& data) {
        // The events go to the window, so the point is given in its coordinates: (40, 30) in the
        // box, which lies at (20, 20), is (60, 50) in the holder.
        const QPoint point = box().mapTo(&holder, QPoint(40, 30));
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent to the native window rather than to the box, so that Qt itself picks the widget
        // under the point, or a parent when that widget refuses the drag. The handle exists
        // because SetUp has shown the window.
        QCoreApplication::sendEvent(holder.windowHandle(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(holder.windowHandle(), &move);
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(holder.windowHandle(), &drop);
    }

    // Types text in each format a user can give it: the formatting keys, and the strike-out,
    // colour and size a window's toolbar sets for what is typed next.
    void TypeFormattedText() {
        // Merging changes just the properties that the caller sets, so a new size leaves the
        // colour as it was. With nothing selected, the format applies to the text typed next.
        auto next = [this](auto set) {
            QTextCharFormat format;
            set(format);
            box().mergeCurrentCharFormat(format);
        };
        // A formatting key, the text, and the key again.
        auto styled = [this](Qt::Key key, const char* text) {
            QTest::keyClick(&box(), key, Qt::ControlModifier);
            QTest::keyClicks(&box(), text);
            QTest::keyClick(&box(), key, Qt::ControlModifier);
        };
        styled(Qt::Key_B, "Heading");
        // The new paragraph's mark is bold, its text is not.
        QTest::keyClick(&box(), Qt::Key_Return);
        QTest::keyClicks(&box(), "plain ");
        styled(Qt::Key_B, "bold");
        QTest::keyClicks(&box(), " ");
        styled(Qt::Key_I, "italic");
        QTest::keyClicks(&box(), " ");
        styled(Qt::Key_U, "under");
        QTest::keyClicks(&box(), " ");
        next([](QTextCharFormat& f) { f.setFontStrikeOut(true); });
        QTest::keyClicks(&box(), "struck");
        // Switched off before Return, so the strike-out does not carry over into the next
        // paragraph.
        next([](QTextCharFormat& f) { f.setFontStrikeOut(false); });
        QTest::keyClick(&box(), Qt::Key_Return);
        next([](QTextCharFormat& f) { f.setForeground(QColor(204, 0, 0)); });
        QTest::keyClicks(&box(), "red");
        // Black is set as a colour of its own, not by clearing the red. That is why the runs from
        // here to "end" show #000000 in kTypedFormats, while the earlier ones show no colour.
        next([](QTextCharFormat& f) { f.setForeground(QColor(0, 0, 0)); });
        QTest::keyClicks(&box(), " ");
        next([](QTextCharFormat& f) { f.setFontPointSize(16); });
        QTest::keyClicks(&box(), "big");
        next([](QTextCharFormat& f) { f.setFontPointSize(8); });
        QTest::keyClicks(&box(), " small");
        next([](QTextCharFormat& f) { f.setFontPointSize(10); });
        QTest::keyClick(&box(), Qt::Key_Return);
        QTest::keyClicks(&box(), "end");
    }

    Holder holder;
};

// What the typed text shows, paragraph by paragraph.
const char* const kTypedFormats =
    "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) [Liberation Sans 10 b]\"Heading\"\n"
    "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) [Liberation Sans 10]\"plain \"[Liberation Sans 10 "
    "b]\"bold\"[Liberation Sans 10]\" \"[Liberation Sans 10 i]\"italic\"[Liberation Sans 10]\" "
    "\"[Liberation Sans 10 u]\"under\"[Liberation Sans 10]\" \"[Liberation Sans 10 s]\"struck\"\n"
    "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) [Liberation Sans 10 #cc0000]\"red\"[Liberation Sans "
    "10 #000000]\" \"[Liberation Sans 16 #000000]\"big\"[Liberation Sans 8 #000000]\" small\"\n"
    "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) [Liberation Sans 10 #000000]\"end\"";

}  // namespace

TEST_F(RichTextBoxTest, TypedFormatsReadBackOnEveryCharacter) {
    TypeFormattedText();
    // Checks the typed document first, and stops if it is wrong, so that a later difference can
    // only come from writing or reading the RTF.
    ASSERT_EQ(Str(kTypedFormats), Str(DescribeDocument(*box().document())));
    const QString rtf = box().TextRTF();
    QTextDocument back;
    back.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    Rtf::Read(rtf, back);
    EXPECT_EQ(Str(kTypedFormats), Str(DescribeDocument(back))) << Str(rtf);
    // And in the box itself, after its text is set again.
    box().SetTextRTF(rtf);
    EXPECT_EQ(Str(kTypedFormats), Str(DescribeDocument(*box().document())));
}

TEST_F(RichTextBoxTest, TypedFormatsReadTheSameInLibreOfficeWriter) {
    QString why;
    const std::optional<QString> soffice = LibreOffice::Writer(why);
    // Without a usable Writer the test is skipped, with the reason that the search left in `why`;
    // the conversion below reports its failure through the same string.
    if (!soffice) GTEST_SKIP() << Str(why);
    TypeFormattedText();
    const QByteArray fodt =
        LibreOffice::Convert(*soffice, box().TextRTF().toLatin1(), "Typed.rtf", "fodt", why);
    ASSERT_FALSE(fodt.isEmpty()) << Str(why);
    EXPECT_EQ(Str(LibreOffice::DescribeLooks(*box().document())),
              Str(LibreOffice::DescribeFlatText(fodt)));
}

TEST_F(RichTextBoxTest, TabStopsAreMeasuredFromTheTextAreasLeftEdge) {
    // Each paragraph puts one tab before the measured text, and they differ in left indent,
    // first-line indent and kind of stop. With \li720\tx2160 the "b" must stand at 2160 twips; a
    // stop counted from the indent would put it at 2880.
    box().SetTextRTF(
        "{\\rtf1\\pard\\tx2160 a\\tab b\\par"
        "\\pard\\li720\\tx2160 a\\tab b\\par"
        "\\pard\\li720\\fi-360\\tx2160 a\\tab b\\par"
        "\\pard\\li1440\\fi720\\tx3600 a\\tab b\\par"
        "\\pard\\li720\\fi-360\\tqr\\tx4320 a\\tab right\\par}");
    const QTextDocument& document = *box().document();
    // Where the text area's position shows, in twips from its left edge.
    auto twipsAt = [&document](int blockNumber, int position) {
        const QTextBlock block = document.findBlockByNumber(blockNumber);
        (void)document.documentLayout()->blockBoundingRect(block);  // lays the block out
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout->lineForTextPosition(position);
        if (!line.isValid()) return -1.0;
        // The line's x is relative to the layout, so the layout's position is added and the
        // document margin taken off, which leaves pixels from the text area's edge. At 15 twips a
        // pixel, 144 pixels give 2160.
        return (layout->position().x() + line.cursorToX(position) - document.documentMargin()) * 15;
    };
    struct Row {
        const char* name;
        int block;
        int position;
        double twips;
    };
    // Position 2 is just after "a" and the tab, so it is where the "b" starts. In the last row
    // position 7 is the end of "a", tab, "right", because a right stop aligns the end of the text.
    const Row rows[] = {
        {"no indent", 0, 2, 2160},
        {"indented", 1, 2, 2160},
        {"hanging", 2, 2, 2160},
        {"first line indented", 3, 2, 3600},
        {"a right stop in a hanging paragraph, at the text's end", 4, 7, 4320},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The tolerance of 15 twips is one pixel. An invalid line gives -1, which is far outside
        // it in each row.
        EXPECT_NEAR(row.twips, twipsAt(row.block, row.position), 15);
    }
    // The stops come back as they were given.
    const QString rtf = box().TextRTF();
    // With \plain straight after the stop, the match also shows that no other stop or paragraph
    // setting was written behind it.
    EXPECT_TRUE(rtf.contains("\\pard\\li720\\fi-360\\tx2160\\plain")) << Str(rtf);
    EXPECT_TRUE(rtf.contains("\\pard\\li1440\\fi720\\tx3600\\plain")) << Str(rtf);
    EXPECT_TRUE(rtf.contains("\\pard\\li720\\fi-360\\tqr\\tx4320\\plain")) << Str(rtf);
}

TEST_F(RichTextBoxTest, FormattingKeysSwitchTheSelectionsStyle) {
    box().SetText("one two three");
    QSignalSpy changes(&box(), &RichTextBox::Change);
    // "two" selected with the keyboard, then made bold.
    QTest::keyClick(&box(), Qt::Key_Right, Qt::ControlModifier);
    // The word move takes the following space too, so positions 4 to 8 are selected and the bold
    // run reads "two " with its space.
    QTest::keyClick(&box(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&box(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(1, changes.count());
    EXPECT_EQ(
        "[Liberation Sans 10]\"one \"[Liberation Sans 10 b]\"two \"[Liberation Sans "
        "10]\"three\"",
        Str(DescribeRuns(*box().document(), 0)));
    // All of it bold: the key switches bold off.
    QTest::keyClick(&box(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ("[Liberation Sans 10]\"one two three\"", Str(DescribeRuns(*box().document(), 0)));
    // A selection only partly italic becomes italic throughout; underline too.
    box().SetSelStart(4);
    box().SetSelLength(3);
    QTest::keyClick(&box(), Qt::Key_I, Qt::ControlModifier);
    box().SetSelStart(0);
    box().SetSelLength(13);
    QTest::keyClick(&box(), Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(&box(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ("[Liberation Sans 10 i u]\"one two three\"", Str(DescribeRuns(*box().document(), 0)));
    // A locked box takes no formatting.
    box().SetLocked(true);
    QTest::keyClick(&box(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ("[Liberation Sans 10 i u]\"one two three\"", Str(DescribeRuns(*box().document(), 0)));
}

TEST_F(RichTextBoxTest, TypingRaisesChangeForEachEditAndComesBackAsRtf) {
    QSignalSpy changes(&box(), &RichTextBox::Change);
    QTest::keyClicks(&box(), "Oak");
    QTest::keyClick(&box(), Qt::Key_Return);
    QTest::keyClicks(&box(), "Ch");
    // A key beyond ASCII, as a French keyboard sends it.
    QTest::sendKeyEvent(QTest::Click, &box(), Qt::Key_Ecircumflex, QStringLiteral("ê"),
                        Qt::NoModifier);
    QTest::keyClicks(&box(), "ne");
    QTest::keyClick(&box(), Qt::Key_Backspace);
    // One Change for each key: three for "Oak", one for Return, two for "Ch", one for the accented
    // letter, two for "ne" and one for Backspace make 10.
    EXPECT_EQ(10, changes.count());
    EXPECT_EQ("Oak\nChên", Str(box().Text()));

    QTextDocument copy;
    Rtf::Read(box().TextRTF(), copy);
    EXPECT_EQ("Oak\nChên", Str(copy.toPlainText()));
    EXPECT_EQ("[Liberation Sans 10]\"Chên\"", Str(DescribeRuns(copy, 1)));
}

TEST_F(RichTextBoxTest, SettingTheTextRaisesOneChangeAndLeavesNothingToUndo) {
    // Gives the box an undo history, so that Ctrl+Z below would bring something back if setting
    // the text had kept it.
    QTest::keyClicks(&box(), "typed first");
    QSignalSpy changes(&box(), &RichTextBox::Change);
    box().SetTextRTF(
        "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 {\\b Name}\\par second\\par}");
    EXPECT_EQ(1, changes.count());
    // The \par that ends the last paragraph adds no empty paragraph after it.
    EXPECT_EQ("Name\nsecond", Str(box().Text()));
    EXPECT_EQ(0, box().SelStart());
    QTest::keyClick(&box(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ("Name\nsecond", Str(box().Text()));

    // A CR LF pair, a lone CR and a lone LF each count as one break, which gives four paragraphs.
    // The runs must also be back in the box's own font, not in the serif font of the RTF set
    // before.
    box().SetText("one\r\ntwo\rthree\nfour");
    EXPECT_EQ(2, changes.count());
    EXPECT_EQ(4, box().document()->blockCount());
    EXPECT_EQ("[Liberation Sans 10]\"two\"", Str(DescribeRuns(*box().document(), 1)));
    QTest::keyClick(&box(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ("one\ntwo\nthree\nfour", Str(box().Text()));
}

TEST_F(RichTextBoxTest, ATextTooLongToReadLeavesTheBoxAsItWas) {
    box().SetText("kept");
    QSignalSpy changes(&box(), &RichTextBox::Change);
    // One character more than the limit. The call must throw before it touches the document, so
    // the old text stays and no Change is raised.
    EXPECT_THROW(box().SetTextRTF(QString(Rtf::kMaxLength + 1, QLatin1Char('x'))), AppError);
    EXPECT_EQ("kept", Str(box().Text()));
    EXPECT_EQ(0, changes.count());
}

TEST_F(RichTextBoxTest, SelectionIsCountedInCharactersOfTheText) {
    box().SetText("one\ntwo three");
    struct Row {
        const char* name;
        int start;
        int length;
        int selStart;
        const char* selText;
    };
    // The text has 13 characters, with the paragraph break counted as one: 3 + 1 + 9. A start of
    // 100 therefore stops at 13, and a start of 8 with a length of 100 selects just the last five
    // characters.
    const Row rows[] = {
        {"within a paragraph", 4, 3, 4, "two"},
        {"across the paragraph break", 2, 3, 2, "e\nt"},
        {"a start past the end stops at the end", 100, 5, 13, ""},
        {"a length past the end stops at the end", 8, 100, 8, "three"},
        {"a negative start is the beginning", -3, 3, 0, "one"},
        {"a negative length selects nothing", 5, -2, 5, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box().SetSelStart(row.start);
        // Setting the start drops the selection left by the row before, so the length has to be
        // set after it.
        EXPECT_EQ(0, box().SelLength());
        box().SetSelLength(row.length);
        EXPECT_EQ(row.selStart, box().SelStart());
        EXPECT_EQ(row.selText, Str(box().SelText()));
        // Start and length must index the string from Text() directly, so callers can cut the
        // selection out of it themselves.
        EXPECT_EQ(box().Text().mid(box().SelStart(), box().SelLength()), box().SelText());
    }

    // What the user selects reads back the same way.
    box().SetSelStart(0);
    QTest::keyClick(&box(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(0, box().SelStart());
    // Shift+Down goes from the start of "one" to the start of the next paragraph, so the selection
    // is three letters and the break.
    EXPECT_EQ(4, box().SelLength());

    QSignalSpy changes(&box(), &RichTextBox::Change);
    box().SetSelStart(4);
    box().SetSelLength(3);
    box().SetSelText("2\r\n2");
    EXPECT_EQ(1, changes.count());
    EXPECT_EQ("one\n2\n2 three", Str(box().Text()));
    // The CR LF goes in as one break, so three characters replace "two" and the cursor ends behind
    // them: 4 + 3 = 7.
    EXPECT_EQ(7, box().SelStart());
    EXPECT_EQ(0, box().SelLength());
}

TEST_F(RichTextBoxTest, ALockedBoxTakesNoEditsButItsTextCanBeSelectedAndCopied) {
    box().SetText("read only");
    box().SetLocked(true);
    QSignalSpy changes(&box(), &RichTextBox::Change);
    box().SetSelStart(0);
    QTest::keyClicks(&box(), "xyz");
    QTest::keyClick(&box(), Qt::Key_Delete);
    EXPECT_EQ(0, changes.count());
    EXPECT_EQ("read only", Str(box().Text()));
    QTest::keyClick(&box(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ("read only", Str(box().SelText()));
    // Emptied first, so that text left on the clipboard earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(&box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ("read only", Str(QApplication::clipboard()->text()));

    box().SetLocked(false);
    QTest::keyClicks(&box(), "!");
    // The spy has counted since before the unlocking, so 1 means that only this last key raised a
    // Change.
    EXPECT_EQ(1, changes.count());
}

TEST_F(RichTextBoxTest, CopyOffersRtfAndPastedRtfKeepsItsFormatting) {
    box().SetTextRTF("{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs28 plain {\\b bold} end}");
    // "plain " takes positions 0 to 5, so 6 and 4 select exactly the bold word.
    box().SetSelStart(6);
    box().SetSelLength(4);
    QTest::keyClick(&box(), Qt::Key_C, Qt::ControlModifier);
    // The data belongs to the clipboard and is valid only until its contents change, so it is
    // examined before anything else is copied or set.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasFormat(RichTextBox::kRtfMimeType));
    EXPECT_EQ("bold", Str(Rtf::PlainText(QString::fromLatin1(copied->data("text/rtf")))));

    box().SetText("");
    QTest::keyClick(&box(), Qt::Key_V, Qt::ControlModifier);
    // \fs counts half points, so \fs28 is 14 points. The pasted word keeps that size and its serif
    // font in a box whose own font is Liberation Sans 10.
    EXPECT_EQ("[Liberation Serif 14 b]\"bold\"", Str(DescribeRuns(*box().document(), 0)));

    // RTF from another program, with its own bytes; HTML comes in as plain text.
    auto* foreign = new QMimeData;
    foreign->setData("application/rtf", "{\\rtf1\\ansi {\\i caf\\'e9}}");
    // The plain text has no accent, so an italic "café" in the box shows that the RTF was chosen
    // over it.
    foreign->setText("cafe");
    // The clipboard takes ownership of the data, so it is made with new and not deleted here.
    QApplication::clipboard()->setMimeData(foreign);
    box().SetText("");
    QTest::keyClick(&box(), Qt::Key_V, Qt::ControlModifier);
    // The RTF names no size, so the run has RTF's default of 24 half points, which is 12 points,
    // and not the box's 10.
    EXPECT_EQ("[Liberation Sans 12 i]\"café\"", Str(DescribeRuns(*box().document(), 0)));

    auto* html = new QMimeData;
    html->setHtml("<b>heavy</b>");
    html->setText("heavy");
    QApplication::clipboard()->setMimeData(html);
    box().SetText("");
    QTest::keyClick(&box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ("[Liberation Sans 10]\"heavy\"", Str(DescribeRuns(*box().document(), 0)));
}

TEST_F(RichTextBoxTest, DroppedFilesGoToTheWindowAndDroppedTextIntoTheBox) {
    QSignalSpy changes(&box(), &RichTextBox::Change);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/picture.png")});
    // The files come with text as well, so a box that looked only for text would insert the path.
    // The drop must reach the window instead, and the box must stay empty.
    files.setText("/tmp/picture.png");
    DropOnBox(files);
    EXPECT_EQ(1, holder.droppedFiles.size());
    EXPECT_EQ("", Str(box().Text()));
    EXPECT_EQ(0, changes.count());

    QMimeData text;
    text.setText("dropped words");
    DropOnBox(text);
    EXPECT_EQ("dropped words", Str(box().Text()));
    EXPECT_EQ(1, changes.count());
}

TEST_F(RichTextBoxTest, RightMarginSetsTheWrapWidth) {
    box().SetRightMargin(2880);
    EXPECT_EQ(QTextEdit::FixedPixelWidth, box().lineWrapMode());
    // The margin is given in twips and the wrap width in pixels: 2880 / 15 = 192. A margin of 0
    // turns wrapping off.
    EXPECT_EQ(192, box().lineWrapColumnOrWidth());
    box().SetRightMargin(0);
    EXPECT_EQ(QTextEdit::NoWrap, box().lineWrapMode());
}

TEST_F(RichTextBoxTest, SavesItsContentsAsRtfOrAsPlainTextWithWindowsLineEnds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    box().SetTextRTF("{\\rtf1 {\\b caf\\u233?}\\par second\\par}");
    const QString rtf = folder.filePath("Report.rtf");
    box().SaveFile(rtf, RichTextBox::FileFormat::Rtf);
    QFile saved(rtf);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(box().TextRTF().toLatin1(), saved.readAll());

    const QString txt = folder.filePath("Report.txt");
    box().SaveFile(txt, RichTextBox::FileFormat::PlainText);
    QFile plain(txt);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // Here é is saved as the single byte E9, the break becomes CR LF, and no line end follows the
    // last paragraph.
    EXPECT_EQ(QByteArray("caf\xE9\r\nsecond"), plain.readAll());

    box().SetText(QStringLiteral("日本\nok"));
    box().SaveFile(txt, RichTextBox::FileFormat::PlainText);
    // A QFile that is already open cannot be opened again, so it is closed first; the new open
    // then reads from the start.
    plain.close();
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // These characters have no place in a one-byte Western encoding, so the file is UTF-8 with a
    // byte order mark in front. It replaces the earlier contents of the same path.
    EXPECT_EQ(QByteArray("\xEF\xBB\xBF") + QStringLiteral("日本\r\nok").toUtf8(), plain.readAll());

    try {
        box().SaveFile(folder.filePath("no such folder/Report.rtf"), RichTextBox::FileFormat::Rtf);
        // Reached only when saving into the missing folder throws nothing. The error must carry
        // the path/file access number and name the file.
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(RuntimeError::kPathFileAccess, error.Number());
        EXPECT_TRUE(error.Description().contains("Report.rtf"));
    }
}
