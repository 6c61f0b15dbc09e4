/*
 * Drives the report display window through its keys, toolbar and menu, and judges it by the bytes
 * it writes, the pages it prints and the text it shows. The fixture gives a test a freshly shown
 * window and a temporary folder; a test loads markup, pieces or export text, sets up an answer for
 * the save box, then triggers the save. The answer has to be in place before the key or click,
 * because the box is answered while that call runs. A last test works without the fixture, since
 * it needs a frame that owns the display.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>
#include <memory>
#include <utility>

#include "cards/model/CardReport.h"
#include "cards/model/ReportTestSupport.h"
#include "cards/windows/frmReportDisplay.h"
#include "common/FileFaults.h"
#include "common/TestSupport.h"
#include "common/WindowDriving.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfParser.h"
#include "platform/text/Cp1252.h"

namespace {

// A label report and an export with texts Windows-1252 holds and one it does not.
const QString kReport = QStringLiteral(
    "{\\fswiss\\fs20{\\b Zo\u00eb \\{x\\} a\\\\b}\\par \\par \u0141\u00f3d\u017a is a city.\\par "
    "Keywords: owl, wren\\par \\par }");
// The text ends without a line break, which the export test relies on when it compares the last
// four bytes of the file.
const QString kExport = QStringLiteral("\"Card Name\",\"Colour\"\r\n\"Zo\u00eb\",\"r\u00e9d\"");

class ReportDisplayTest : public ::testing::Test {
  protected:
    // Key presses and clicks need a window that is really on screen, so a test does not start
    // until the display is exposed.
    void SetUp() override {
        display = std::make_unique<frmReportDisplay>();
        display->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(display.get()));
    }
    void TearDown() override {
        // The responder is set for the whole class and may hold a pointer to this fixture, so it
        // is cleared before the fixture goes; a later save box would otherwise call into a
        // destroyed object.
        CommonDialog::SetResponder({});
        display.reset();
    }

    // Answers the save box with a file and a filter, recording how the box was set up.
    void AnswerSave(const QString& name, int32_t filterIndex) {
        // The name and index are captured by value because the lambda runs after this function has
        // returned. It stays in force until another responder is set.
        CommonDialog::SetResponder(
            [this, name, filterIndex](CommonDialog::Kind kind, CommonDialog& dialog) {
                EXPECT_EQ(kind, CommonDialog::Kind::Save);
                // Copied before the answers are filled in, so that asked holds what the window
                // proposed, such as the name "Report" and filter 1. Copied after them, it would
                // only repeat the test's own answers.
                asked = dialog;
                dialog.FileName = folder.filePath(name);
                // Counts from 1 in the order of the filter string: for a report 1 is rich text and
                // 2 is plain text.
                dialog.FilterIndex = filterIndex;
                // True stands for a box that was accepted; the test of a cancelled save returns
                // false.
                return true;
            });
    }

    // Shortcuts are matched against the active window, so the display is activated first. The key
    // goes to the text box, which shows that the shortcut works while the text has the focus.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(display.get());
        display->txtRichText->setFocus();
        QTest::keyClick(display->txtRichText, key, modifiers);
    }

    // The index is that of Buttons, where 1 saves and 2 prints. The click lands on the widget the
    // toolbar made for the action, as a mouse would.
    void ClickButton(int index) {
        QWidget* button = display->Toolbar->widgetForAction(display->Buttons[index]);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QByteArray Saved(const QString& name) const {
        return TestSupport::ReadFile(folder.filePath(name));
    }

    QTemporaryDir folder;
    std::unique_ptr<frmReportDisplay> display;
    CommonDialog asked;
};

}  // namespace

TEST_F(ReportDisplayTest, LoadsItsCaptionMenuAndToolbar) {
    EXPECT_EQ(display->windowTitle(), QStringLiteral("Report"));
    EXPECT_FALSE(display->windowIcon().isNull());
    EXPECT_EQ(display->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(display->mnuSubFile[0]->text(), QStringLiteral("Save &As..."));
    EXPECT_EQ(display->mnuSubFile[1]->text(), QStringLiteral("&Close"));
    EXPECT_FALSE(display->mnuSubFile[2]->isVisible());
    EXPECT_FALSE(display->mnuSubFile[3]->isVisible());
    EXPECT_FALSE(display->mnuSubFile[3]->isEnabled());
    EXPECT_EQ(display->Buttons[1]->toolTip(), QStringLiteral("Save"));
    EXPECT_EQ(display->Buttons[2]->toolTip(), QStringLiteral("Print"));
    // The tests that set neither value rely on these defaults: type 0 offers .rtf and .txt, while
    // type 1 offers .csv.
    EXPECT_FALSE(display->Wrap());
    EXPECT_EQ(display->ExportType(), 0);
}

TEST_F(ReportDisplayTest, AReportSavesAsRichTextThatReadsBackAsShownOrAsItsPlainText) {
    display->SetReportMarkup(kReport);
    const QString shown = display->txtRichText->Text();
    // The markup has five \par, so five paragraphs: the name, an empty one, the city, the keywords
    // and an empty one. Joined by line breaks they end in a single break, as the last \par closes
    // the fifth paragraph without starting a sixth.
    ASSERT_EQ(shown, QStringLiteral("Zo\u00eb {x} a\\b\n\n\u0141\u00f3d\u017a is a city.\n"
                                    "Keywords: owl, wren\n"));
    AnswerSave(QStringLiteral("report.rtf"), 1);
    PressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked.DialogTitle, QStringLiteral("Export Data"));
    EXPECT_EQ(asked.Filter, QStringLiteral("Rich Text Files|*.rtf|Plain Text Files|*.txt"));
    EXPECT_EQ(asked.DefaultExt, QStringLiteral("RTF"));
    EXPECT_EQ(asked.FilterIndex, 1);
    EXPECT_EQ(asked.Flags, 0x288806);
    EXPECT_EQ(asked.FileName, QStringLiteral("Report"));
    const QByteArray rtf = Saved(QStringLiteral("report.rtf"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    // Only 7-bit bytes may appear, so the file reads the same whatever code page a reader assumes.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return (c & 0x80) == 0; }));
    // U+0141 is 321 in decimal, and the question mark is what a reader without Unicode support
    // shows instead.
    EXPECT_TRUE(rtf.contains("\\u321?")) << "characters beyond the code page as \\uN?";
    QTextDocument read;
    Rtf::Read(QString::fromLatin1(rtf), read);
    EXPECT_EQ(read.toPlainText(), shown);
    EXPECT_GE(read.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);

    AnswerSave(QStringLiteral("report.txt"), 2);
    ClickButton(1);
    const QByteArray text = Saved(QStringLiteral("report.txt"));
    // The shown text parts its lines with \n and the file with \r\n. The replacement works on a
    // copy because it changes the string in place.
    EXPECT_EQ(text, QByteArray("\xEF\xBB\xBF") + QString(shown).replace("\n", "\r\n").toUtf8())
        << "UTF-8 after a byte-order mark: the text has a character Windows-1252 lacks";
}

// Saved through the real box with typed keys: "labels" while labels.rtf exists asks before
// replacing it, and No leaves it as it was with the box still open; "labels2" with the plain-text
// type chosen is saved as labels2.txt holding plain text; Yes replaces labels.rtf with the report.
TEST_F(ReportDisplayTest, ASaveAsksBeforeReplacingTheFileItWouldWriteAndTakesTheChosenType) {
    display->SetReportMarkup(kReport);
    const QString existing = folder.filePath(QStringLiteral("labels.rtf"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 an earlier report}");
    }
    const QString question =
        QStringLiteral("labels.rtf already exists.\nDo you want to replace it?");
    {
        // Both helpers must exist before the key press, since the save box and its question open
        // and are answered within it.
        WindowDriving::KeyedAnswers answers({{Qt::Key_N}});
        WindowDriving::FileDialogSteps dialogSteps({[this](QFileDialog& shown) {
            WindowDriving::TypeFileName(shown, folder.filePath(QStringLiteral("labels")));
            WindowDriving::PressEnter(shown);
            // Had the box closed despite the No, there would be nothing left to type into; the
            // checks on labels2.txt then fail.
            if (!shown.isVisible()) return;
            // This index counts from 0, unlike FilterIndex, so 1 is plain text here.
            WindowDriving::ChooseFileType(shown, 1);
            // Typed without an extension, so that the chosen type has to supply .txt.
            WindowDriving::TypeFileName(shown, folder.filePath(QStringLiteral("labels2")));
            WindowDriving::PressEnter(shown);
        }});
        PressKey(Qt::Key_S, Qt::ControlModifier);
        // One question in all: labels2.txt does not exist yet, so saving it asks nothing.
        ASSERT_EQ(answers.Boxes().size(), 1u);
        EXPECT_EQ(answers.Boxes()[0].text, question);
    }
    EXPECT_EQ(Saved(QStringLiteral("labels.rtf")), QByteArray("{\\rtf1 an earlier report}"));
    const QByteArray plain = Saved(QStringLiteral("labels2.txt"));
    EXPECT_TRUE(plain.contains("is a city.\r\nKeywords: owl, wren")) << plain.toStdString();
    EXPECT_FALSE(plain.contains("\\rtf"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("labels2.rtf"))));

    WindowDriving::KeyedAnswers answers({{Qt::Key_Y}});
    WindowDriving::FileDialogSteps dialogSteps({[this](QFileDialog& shown) {
        // Chosen outright, so that this save does not depend on the type the box opens with.
        WindowDriving::ChooseFileType(shown, 0);
        WindowDriving::TypeFileName(shown, folder.filePath(QStringLiteral("labels")));
        WindowDriving::PressEnter(shown);
    }});
    PressKey(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(answers.Boxes().size(), 1u);
    // The backslash after rtf1 tells the new report from the earlier file, which has a space
    // there.
    EXPECT_TRUE(Saved(QStringLiteral("labels.rtf")).startsWith("{\\rtf1\\"));
}

// A report of more paragraphs than the reader takes from one text (and, at full size, longer
// than the limit for outside files) is shown whole, a paragraph for each of its paragraphs, and
// saved with every card in it.
TEST_F(ReportDisplayTest, AReportOfManyCardsIsShownAndSavedWhole) {
    // Three paragraphs a card put the report past the limit whatever its remainder: the division
    // drops at most two paragraphs, and the extra 1000 cards add 3000.
    constexpr int kCards = RtfParser::kMaxParagraphs / 3 + 1000;
    std::vector<CardReport::Card> cards(kCards);
    for (int i = 0; i < kCards; ++i) cards[static_cast<size_t>(i)].Name = QString::number(i);
    CardReport::ItemList list;
    list.View = CardReport::kFindView;  // no field items: a name and two empty lines a card
    display->SetExportType(0);
    display->SetReportPieces(CardReport::LabelReportPieces(list, cards));
    const QTextDocument& shown = *display->txtRichText->document();
    // An exact count also catches a stray empty paragraph where two pieces join or at the end.
    ASSERT_EQ(shown.blockCount(), 3 * kCards);
    // The last card takes the last three blocks, its name and two empty lines, so the name is two
    // blocks before the end.
    EXPECT_EQ(shown.lastBlock().previous().previous().text(), QString::number(kCards - 1));

    AnswerSave(QStringLiteral("many.rtf"), 1);
    ClickButton(1);
    // Read back through the reader alone: past its paragraph limit paragraphs come as line
    // breaks, and every name is still there.
    struct Lines : RtfSink {
        QString All;
        void StartParagraph() override {}
        void Text(const QString& text, const RtfCharacterFormat&) override { All += text; }
        void EndParagraph(const RtfParagraphFormat&, const RtfCharacterFormat&) override {
            All += QLatin1Char('\n');
        }
    } saved;
    RtfParser(saved).Parse(QString::fromLatin1(Saved(QStringLiteral("many.rtf"))));
    // U+2028 is the line separator that stands for a paragraph past the limit. Once it is a plain
    // break too, dropping the empty parts leaves one entry a card: "0\n\n\n1\n\n\n" gives "0" and
    // "1".
    const QStringList names =
        saved.All.replace(QChar(0x2028), QLatin1Char('\n')).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(names.size(), kCards);
    EXPECT_EQ(names.front(), QStringLiteral("0"));
    EXPECT_EQ(names.back(), QString::number(kCards - 1));
}

TEST_F(ReportDisplayTest, AnExportSavesItsTextAsItStandsInTheCodePageWhenItFits) {
    display->SetExportType(1);
    display->SetExportText(kExport);
    AnswerSave(QStringLiteral("cards.csv"), 1);
    ClickButton(1);
    EXPECT_EQ(asked.Filter, QStringLiteral("CSV Files|*.csv"));
    EXPECT_EQ(asked.DefaultExt, QStringLiteral("CSV"));
    EXPECT_EQ(asked.FileName, QStringLiteral("Report"));
    EXPECT_EQ(Saved(QStringLiteral("cards.csv")), Cp1252::Encode(kExport));
    // In the code page the four characters are four bytes, where UTF-8 would need two for the
    // accented one. The literal is split because a d right after \xE9 would be read as another hex
    // digit.
    EXPECT_EQ(Saved(QStringLiteral("cards.csv")).right(4), QByteArray("r\xE9"
                                                                      "d\""))
        << "no line end after the last line";

    // One character outside the code page turns the whole file to UTF-8 with a byte-order mark.
    // The export type is still 1 from above.
    display->SetExportText(QStringLiteral("\"Card Name\"\r\n\"\u0141\u00f3d\u017a\""));
    AnswerSave(QStringLiteral("cities.csv"), 1);
    ClickButton(1);
    EXPECT_EQ(Saved(QStringLiteral("cities.csv")),
              QByteArray("\xEF\xBB\xBF\"Card Name\"\r\n\"") +
                  QStringLiteral("\u0141\u00f3d\u017a").toUtf8() + "\"");
}

TEST_F(ReportDisplayTest, ACancelledSaveWritesNothingAndAFailedOneIsReported) {
    display->SetReportMarkup(kReport);
    // Tells a cancelled box from one that never opened, as both would leave the folder empty.
    bool offered = false;
    CommonDialog::SetResponder([&offered](CommonDialog::Kind, CommonDialog&) {
        offered = true;
        return false;
    });
    PressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(offered) << "Ctrl+S opens the save box";
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    MessageBox::ScopedResponder boxes;
    CommonDialog::SetResponder([this](CommonDialog::Kind, CommonDialog& dialog) {
        // The folder in this path is never created, so the file cannot be opened for writing.
        dialog.FileName = folder.filePath(QStringLiteral("no such folder/report.rtf"));
        return true;
    });
    ClickButton(1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("Error 75: ")))
        << boxes.Boxes()[0].text.toStdString();
    // The report stays on screen after the failure, so it can be saved again elsewhere.
    EXPECT_TRUE(display->isVisible());
}

// A report saved over an earlier one on a disk that has filled up, as rich text and as plain
// text: one message, the earlier file whole.
TEST_F(ReportDisplayTest, ASaveOnAFullDiskIsReportedAndKeepsTheEarlierFile) {
    display->SetReportMarkup(kReport);
    for (const int32_t filterIndex : {1, 2}) {
        SCOPED_TRACE(filterIndex);
        TestSupport::FullDisk disk;
        ASSERT_TRUE(disk.IsValid());
        // Written before the disk is filled, as there would be no room for it afterwards.
        const QString path = disk.WriteFile(QStringLiteral("report.rtf"), "{\\rtf1 earlier}");
        disk.Fill();
        // AnswerSave would place the name in the temporary folder, so the path on the full disk
        // needs a responder of its own.
        CommonDialog::SetResponder([path, filterIndex](CommonDialog::Kind, CommonDialog& dialog) {
            dialog.FileName = path;
            dialog.FilterIndex = filterIndex;
            return true;
        });
        MessageBox::ScopedResponder boxes;
        ClickButton(1);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("report.rtf")))
            << boxes.Boxes()[0].text.toStdString();
        // A save that emptied the old file before the new text was fully written would fail here.
        EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("{\\rtf1 earlier}"));
    }
}

TEST_F(ReportDisplayTest, WrapsLongLinesShortOfTheWindowsWidthOnlyWhenAskedAndNeverShrinksAway) {
    display->resize(400, 300);
    display->SetReportMarkup(QStringLiteral("{\\fswiss\\fs20 ") +
                             QStringLiteral("a long line of words ").repeated(20) +
                             QStringLiteral("\\par }"));
    // Counts the lines of the first paragraph, which holds the whole text. The layout is asked
    // anew at each call because Qt may put off laying out a block until it is needed.
    const auto lines = [this] {
        QTextDocument* shown = display->txtRichText->document();
        // The block laid out as the text cursor has it laid out.
        (void)shown->documentLayout()->blockBoundingRect(shown->begin());
        return shown->begin().layout()->lineCount();
    };
    display->SetWrap(true);
    EXPECT_EQ(display->txtRichText->lineWrapMode(), QTextEdit::FixedPixelWidth);
    // Widths are reckoned in twips, 15 to the pixel, less 8: 400 pixels give 5992 twips, which is
    // 399 whole pixels.
    EXPECT_EQ(display->txtRichText->lineWrapColumnOrWidth(), (400 * 15 - 8) / 15);
    // The paragraph is 420 characters long; a lower bound is used because the exact number of
    // lines depends on the font.
    EXPECT_GT(lines(), 4);
    // Resizing while wrapping is on has to move the wrap width along, here to 599.
    display->resize(600, 300);
    EXPECT_EQ(display->txtRichText->lineWrapColumnOrWidth(), (600 * 15 - 8) / 15);
    display->SetWrap(false);
    EXPECT_EQ(display->txtRichText->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(lines(), 1);

    display->resize(20, 10);
    // So small a window leaves hardly any room for the text, so its size needs a floor: 50 twips
    // are 3 whole pixels.
    EXPECT_GE(display->txtRichText->width(), 3) << "50 twips at the least";
    EXPECT_GE(display->txtRichText->height(), 3);
    // QRect::bottom() is the last row inside the toolbar, so the text box may not start higher
    // than that row.
    EXPECT_GE(display->txtRichText->y(), display->Toolbar->geometry().bottom());
}

TEST_F(ReportDisplayTest, PrintsFromItsToolbarOnlyAndClosingDiscardsTheTextButKeepsTheSettings) {
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    ScopedPdfPrinter printer(pdf);
    display->SetReportMarkup(kReport);
    // Tried before the button, since the file that the button prints would hide whether the key
    // had printed.
    PressKey(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(pdf)) << "Ctrl+P does nothing";
    ClickButton(2);
    ASSERT_EQ(PdfPages(pdf), 1);
    EXPECT_TRUE(PdfPageText(pdf, 1).contains(QStringLiteral("is a city."))) << "printed";

    // Both settings are moved off their defaults, so that finding them after the window is shown
    // again proves they were kept.
    display->SetWrap(true);
    display->SetExportType(1);
    display->mnuSubFile[1]->trigger();
    EXPECT_FALSE(display->isVisible());
    // The same object is shown again: closing only hides the window, which the unique_ptr still
    // owns.
    display->show();
    EXPECT_TRUE(display->txtRichText->Text().isEmpty());
    EXPECT_TRUE(display->Wrap());
    EXPECT_EQ(display->ExportType(), 1);
}

// The display is owned by the frame, whose menus have keys alike (Alt+F, Ctrl+S, Ctrl+P): while
// the display is active its keys are its own and none of them reaches the frame's menus, where
// Alt+F, C would close the card file instead of the report.
TEST(ReportDisplayKeys, TheKeysOfTheActiveDisplayNeverReachTheMenusOfTheFrameThatOwnsIt) {
    QMainWindow frame;
    QMenu* frameFile = frame.menuBar()->addMenu(QStringLiteral("&File"));
    int frameCommands = 0;
    // The first command has no shortcut and can be reached only through the menu, by Alt+F, C; the
    // other two share their keys with the tests on the display.
    for (const auto& [text, key] : {std::pair{"&Close", QKeySequence()},
                                    std::pair{"&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
                                    std::pair{"&Print...", QKeySequence(Qt::CTRL | Qt::Key_P)}}) {
        QAction* command = frameFile->addAction(QString::fromLatin1(text));
        command->setShortcut(key);
        QObject::connect(command, &QAction::triggered, [&frameCommands] { ++frameCommands; });
    }
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Declared after the frame and so destroyed before it. The other way round, the frame would
    // delete its child and the unique_ptr would delete it again.
    auto display = std::make_unique<frmReportDisplay>(&frame);
    display->SetReportMarkup(kReport);
    display->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(display.get()));
    WindowDriving::ActivateWindowOf(*display->txtRichText);
    // Without this the checks below would prove nothing, as the keys might go to another window.
    ASSERT_EQ(QApplication::activeWindow(), display.get());

    QTest::keyClick(display->txtRichText, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(frameCommands, 0) << "Ctrl+P prints nothing from the display";
    // The second round shows that Alt+F still belongs to the display after its menu has been
    // opened and closed once.
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(display->txtRichText, Qt::Key_F, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The menus are compared as objects because both have the title "&File".
        EXPECT_EQ(menu, display->mnuFile) << "Alt+F opens the display's own File menu";
        if (menu != nullptr) menu->close();
        // The display is made active again before the next key, in case closing the menu moved the
        // activation.
        WindowDriving::ActivateWindowOf(*display->txtRichText);
    }
    QTest::keyClick(display->txtRichText, Qt::Key_F, Qt::AltModifier);
    // An open menu takes the keys, so C is sent to the menu itself. If none opened, the step is
    // skipped and the display, still visible, fails the next check.
    if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_C);
    EXPECT_FALSE(display->isVisible()) << "Alt+F, C closes the display";
    EXPECT_EQ(frameCommands, 0) << "and nothing of the frame";
}
