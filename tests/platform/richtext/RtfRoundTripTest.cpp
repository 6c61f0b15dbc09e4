/*
 * Checks that Qt documents written as RTF and read back look the same, and fixes the escapes,
 * header and tables that the writer puts out. Most tests fill a document through a cursor or from
 * markup, write it, read the result into a second document and compare the two through
 * DescribeDocument or DescribeRuns. Those descriptions fill unset font properties from each
 * document's default font, so both sides of a comparison need their default set first, which
 * NewDocument does. The later tests take report markup in pieces through one builder, with
 * LibreOffice as an optional second reader and with threads that parse ahead.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <thread>
#include <vector>

#include "common/TestSupport.h"
#include "platform/controls/LibreOfficeSupport.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfParser.h"
#include "platform/richtext/RtfTestSupport.h"
#include "platform/richtext/RtfWriter.h"

namespace {

// Starts from an empty format, so the result holds only the properties the lambda sets; the rest
// fall back to the document's default font instead of being stored in the run.
QTextCharFormat Chars(std::function<void(QTextCharFormat&)> set) {
    QTextCharFormat format;
    set(format);
    return format;
}

QTextBlockFormat Paragraph(std::function<void(QTextBlockFormat&)> set) {
    QTextBlockFormat format;
    set(format);
    return format;
}

// Fixes the default font, so that descriptions and the expected font table don't depend on the
// font of the machine running the tests.
void NewDocument(QTextDocument& document) {
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
}

// A document's content and the name shown when it fails. The cursor stands in an empty document
// that already has one block, so a case formats its first paragraph with setBlockFormat and starts
// later ones with insertBlock.
struct RoundTripCase {
    const char* name;
    std::function<void(QTextCursor&)> fill;
};

const RoundTripCase kRoundTrips[] = {
    {"bold, italic, underline and strike-out runs",
     [](QTextCursor& c) {
         c.insertText("plain ");
         c.insertText("bold ", Chars([](auto& f) { f.setFontWeight(QFont::Bold); }));
         c.insertText("italic ", Chars([](auto& f) { f.setFontItalic(true); }));
         c.insertText("underlined ", Chars([](auto& f) { f.setFontUnderline(true); }));
         c.insertText("struck", Chars([](auto& f) { f.setFontStrikeOut(true); }));
         // All four at once: the switches have to add up in one run, not replace one another.
         c.insertText(" all", Chars([](auto& f) {
                          f.setFontWeight(QFont::Bold);
                          f.setFontItalic(true);
                          f.setFontUnderline(true);
                          f.setFontStrikeOut(true);
                      }));
     }},
    {"colours, one used twice",
     [](QTextCursor& c) {
         c.insertText("red", Chars([](auto& f) { f.setForeground(QColor(255, 0, 0)); }));
         c.insertText(" default ", QTextCharFormat());
         c.insertText("teal", Chars([](auto& f) { f.setForeground(QColor(0, 128, 128)); }));
         // The first run's colour again after another has come between: the run must lead back to
         // red, not to the colour used last.
         c.insertText(" red again", Chars([](auto& f) { f.setForeground(QColor(255, 0, 0)); }));
     }},
    {"two fonts and sizes",
     [](QTextCursor& c) {
         c.insertText("serif 14 ", Chars([](auto& f) {
                          f.setFontFamilies({"Liberation Serif"});
                          f.setFontPointSize(14);
                      }));
         c.insertText("mono 9 ", Chars([](auto& f) {
                          f.setFontFamilies({"Liberation Mono"});
                          f.setFontPointSize(9);
                      }));
         // RTF counts sizes in half points, so 10.5 is the odd number 21; rounding to whole points
         // anywhere on the way would show here.
         c.insertText("default 10.5", Chars([](auto& f) { f.setFontPointSize(10.5); }));
     }},
    {"paragraphs aligned four ways",
     [](QTextCursor& c) {
         c.setBlockFormat(Paragraph([](auto& f) { f.setAlignment(Qt::AlignLeft); }));
         c.insertText("left");
         c.insertBlock(Paragraph([](auto& f) { f.setAlignment(Qt::AlignHCenter); }));
         c.insertText("centre");
         c.insertBlock(Paragraph([](auto& f) { f.setAlignment(Qt::AlignRight); }));
         c.insertText("right");
         c.insertBlock(Paragraph([](auto& f) { f.setAlignment(Qt::AlignJustify); }));
         c.insertText("justified and long enough to wrap in a narrow box, if it were one");
     }},
    {"indents and spacing",
     [](QTextCursor& c) {
         // At 15 twips to the pixel this is li=720, ri=360 and fi=-360. The negative first-line
         // indent makes the paragraph hang and checks that signs survive.
         c.setBlockFormat(Paragraph([](auto& f) {
             f.setLeftMargin(48);
             f.setRightMargin(24);
             f.setTextIndent(-24);
         }));
         c.insertText("hanging first line");
         // Leaves the side margins unset, so those of the paragraph before must not carry over
         // into this one. Its own values are fi=720, sb=120 and sa=60.
         c.insertBlock(Paragraph([](auto& f) {
             f.setTextIndent(48);
             f.setTopMargin(8);
             f.setBottomMargin(4);
         }));
         c.insertText("indented first line with space around");
     }},
    {"tab stops of each kind and tabs in the text",
     [](QTextCursor& c) {
         // With no margin or indent the stops count from the text area's edge: 96, 192, 288 and
         // 384 pixels are 1440, 2880, 4320 and 5760 twips.
         c.setBlockFormat(Paragraph([](auto& f) {
             f.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),
                                QTextOption::Tab(192, QTextOption::CenterTab),
                                QTextOption::Tab(288, QTextOption::RightTab),
                                QTextOption::Tab(384, QTextOption::DelimiterTab, '.')});
         }));
         c.insertText("Name\tCentre\tRight\t12.50");
         // The empty format drops the four stops above; they would show up in this paragraph's
         // description if the written RTF let them run on.
         c.insertBlock(QTextBlockFormat());
         c.insertText("default stops\tonly");
     }},
    {"empty paragraphs, the last one too",
     [](QTextCursor& c) {
         c.insertText("first");
         // Two breaks in a row leave an empty paragraph between the texts, and the break at the
         // end leaves another, four blocks in all. Neither empty one may be lost or doubled in
         // reading.
         c.insertBlock();
         c.insertBlock();
         c.insertText("after two breaks");
         c.insertBlock();
     }},
    {"RTF's own characters and control-word look-alikes",
     [](QTextCursor& c) {
         c.insertText("back\\slash {braces} \\par \\b0 semi;colon \\'e9 \\u233 12");
     }},
    {"runs that begin with blanks and digits",
     [](QTextCursor& c) {
         c.insertText("x", Chars([](auto& f) { f.setFontWeight(QFont::Bold); }));
         // RTF swallows one blank after a control word as its delimiter, so a run starting with
         // blanks loses one unless the writer adds a delimiter of its own.
         c.insertText("  two blanks");
         // Digits straight after a control word are read as its number: \i followed by 42 would
         // become \i42 and the text would vanish.
         c.insertText("42", Chars([](auto& f) { f.setFontItalic(true); }));
         c.insertText(" ", Chars([](auto& f) { f.setFontUnderline(true); }));
     }},
    {"French",
     [](QTextCursor& c) {
         c.insertText(QStringLiteral("Ça m'a coûté 12,50 € cet été : « déjà » naïve cœur"));
     }},
    {"Polish", [](QTextCursor& c) { c.insertText(QStringLiteral("Zażółć gęślą jaźń. ŁÓDŹ")); }},
    {"Greek", [](QTextCursor& c) { c.insertText(QStringLiteral("Καλημέρα κόσμε, ΑΒΓΔ ωψ")); }},
    {"Japanese, with a character outside the basic plane",
     [](QTextCursor& c) {
         c.insertText(QStringLiteral("日本語のテキスト、ｶﾀｶﾅ　全角＄ 😀"),
                      Chars([](auto& f) { f.setFontWeight(QFont::Bold); }));
     }},
    {"line break, non-breaking space, soft and non-breaking hyphens",
     [](QTextCursor& c) {
         c.insertText(QStringLiteral("one\u2028two\u00A0three co\u00ADoperate e\u2011mail"));
     }},
    {"an empty document", [](QTextCursor&) {}},
    {"plain runs in paragraphs whose marks are formatted",
     [](QTextCursor& c) {
         // Bold on, "Heading", Enter, bold off, "body text": the second mark stays bold.
         const QTextCharFormat bold = Chars([](auto& f) { f.setFontWeight(QFont::Bold); });
         // Sets the format of the first paragraph's mark, which exists before any text does;
         // insertBlock takes the marks of the later paragraphs as its second argument.
         c.setBlockCharFormat(bold);
         c.insertText("Heading", bold);
         c.insertBlock(QTextBlockFormat(), bold);
         // The explicit empty format keeps the run plain. Without it the text would take the bold
         // format at the cursor.
         c.insertText("body text", QTextCharFormat());
         // This mark differs from its text in style, colour and size, so any leak from mark to
         // text changes the description of the run.
         c.insertBlock(QTextBlockFormat(), Chars([](auto& f) {
                           f.setFontItalic(true);
                           f.setFontUnderline(true);
                           f.setFontStrikeOut(true);
                           f.setForeground(QColor(0, 0, 255));
                           f.setFontPointSize(20);
                       }));
         c.insertText("plain under a marked mark", QTextCharFormat());
     }},
};

}  // namespace

TEST(RtfRoundTrip, WrittenDocumentsReadBackTheSame) {
    for (const RoundTripCase& row : kRoundTrips) {
        SCOPED_TRACE(row.name);
        QTextDocument original;
        NewDocument(original);
        QTextCursor cursor(&original);
        row.fill(cursor);
        const QString rtf = Rtf::Write(original);
        QTextDocument back;
        NewDocument(back);
        Rtf::Read(rtf, back);
        // Compares the looks first, then the plain text of both documents, then the text taken
        // straight from the RTF. The RTF is printed when the looks differ.
        EXPECT_EQ(Str(DescribeDocument(original)), Str(DescribeDocument(back))) << Str(rtf);
        EXPECT_EQ(Str(original.toPlainText()), Str(back.toPlainText()));
        EXPECT_EQ(Str(original.toPlainText()), Str(Rtf::PlainText(rtf)));
        // Written again, the document gives the same bytes.
        EXPECT_EQ(Str(rtf), Str(Rtf::Write(back)));
    }
}

TEST(RtfRoundTrip, TextBeforeAFormattedGroupStaysPlainWrittenAndReadAgain) {
    QTextDocument first;
    NewDocument(first);
    // No size is given, so the runs come out at RTF's default of 24 half points, 12 points, and
    // not at the document's 10. The \par stands inside the bold group, which makes the mark bold
    // while the paragraph starts plain.
    Rtf::Read("{\\rtf1\\ansi plain text {\\b bold end\\par}}", first);
    const QString expected =
        "[Liberation Sans 12]\"plain text \"[Liberation Sans 12 b]\"bold end\"";
    // Stops here if the first reading is already off, as the second comparison tells something
    // about the writer only when this one holds.
    ASSERT_EQ(Str(expected), Str(DescribeRuns(first, 0)));
    QTextDocument second;
    NewDocument(second);
    Rtf::Read(Rtf::Write(first), second);
    EXPECT_EQ(Str(expected), Str(DescribeRuns(second, 0))) << Str(Rtf::Write(first));
}

TEST(RtfRoundTrip, TextWithoutFormattingTakesTheReadersDefaultFont) {
    QTextDocument original;
    // The two defaults differ in family and size, so the description shows which of them the text
    // ended up with.
    original.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 12));
    QTextCursor(&original).insertText("words");
    QTextDocument back;
    back.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 8));
    Rtf::Read(Rtf::Write(original), back);
    // The writer names the font and size, so the text keeps them in another box.
    EXPECT_EQ("[Liberation Serif 12]\"words\"", Str(DescribeRuns(back, 0)));
}

// A text and the RTF expected for it. The RTF is a C++ literal, so each backslash in the output is
// written twice here.
struct EscapeCase {
    const char* name;
    QString text;
    const char* rtf;
};

TEST(RtfWriter, WritesEveryCharacterOutsideAsciiAsUnicodeWithAQuestionMark) {
    // Numbers above 32767 go out less 65536: U+FF04 is 65284, giving -252, and the emoji's units
    // 55357 and 56832 give -10179 and -8704. The blank after \tab and \line ends the control word
    // and is not text.
    const EscapeCase rows[] = {
        {"printable ASCII as it is", "Az 09 !?", "Az 09 !?"},
        {"backslash and braces", "\\{}", "\\\\\\{\\}"},
        {"Latin-1", QStringLiteral("é"), "\\u233?"},
        {"Windows-1252 only", QStringLiteral("€"), "\\u8364?"},
        {"above 32767 as negative", QStringLiteral("＄"), "\\u-252?"},
        {"a surrogate pair as two units", QStringLiteral("😀"), "\\u-10179?\\u-8704?"},
        {"tab and line break", QStringLiteral("a\tb\u2028c"), "a\\tab b\\line c"},
        {"special spaces and hyphens", QStringLiteral("\u00A0\u00AD\u2011"), "\\~\\-\\_"},
        {"control characters and objects dropped", QStringLiteral("a\u0001\u001F\uFFFCb"), "ab"},
    };
    for (const EscapeCase& row : rows) {
        SCOPED_TRACE(row.name);
        // AppendEscaped adds to the string it is given, so each row starts with an empty one.
        QString out;
        RtfWriter::AppendEscaped(out, row.text);
        EXPECT_EQ(row.rtf, Str(out));
    }
}

TEST(RtfWriter, OutputIsAsciiWithHeaderTablesAndOneParagraphMarkEach) {
    QTextDocument document;
    NewDocument(document);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Ελληνικά"),
                      Chars([](auto& f) { f.setForeground(QColor(0, 0, 255)); }));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("日本"));
    const QString rtf = Rtf::Write(document);
    // The document holds Greek and Japanese, so this passes only if every one of those characters
    // was escaped.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](QChar c) { return c.unicode() < 128; }));
    EXPECT_TRUE(
        rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss"
                       "\\fcharset0 Liberation Sans;}}"));
    // The lone semicolon at the start is entry 0, the default colour, so blue is entry 1.
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red0\\green0\\blue255;}"));
    // One mark per paragraph, the last included, although nothing follows it.
    EXPECT_EQ(2, rtf.count("\\par\r\n"));
    EXPECT_TRUE(rtf.endsWith("}"));
}

TEST(RtfEscape, KeepsReportTextAsItStands) {
    // A carriage return with its line feed counts as one break, and either alone also counts as
    // one, so the text gives three \line words.
    EXPECT_EQ("a\\\\b \\{c\\} d\\line e\\line f\\line g",
              Str(Rtf::Escape(QStringLiteral("a\\b {c} d\r\ne\nf\rg"))));
    // Unlike AppendEscaped, Escape leaves characters beyond ASCII alone.
    EXPECT_EQ("été", Str(Rtf::Escape(QStringLiteral("été"))));
    // Escaped text set inside markup comes back with its braces and backslash, and the closing
    // \par adds no line break to the plain text.
    const QString markup = "{\\fswiss\\fs20{\\b " + Rtf::Escape("A {name} \\ here") + "}\\par }";
    EXPECT_EQ("A {name} \\ here", Str(Rtf::PlainText(markup)));
}

namespace {

// Report markup in two pieces, as the card reports make it: text beyond ASCII, a tab, escaped
// braces and backslashes, bold names, line breaks and paragraph marks.
const std::vector<QString> kReportPieces = {
    QStringLiteral("{\\fswiss\\fs20{\\b Zo\u00eb \\{x\\}}\\line \\line a\\\\b\tc\\par "
                   "{\\b \u0141\u00f3d\u017a}\\line \\line \u65e5\u672c \u20ac\\par }"),
    QStringLiteral("{\\fswiss\\fs20{\\b Owl}\\line \\line Keywords: night\\par }"),
};

void ReadPieces(const std::vector<QString>& pieces, QTextDocument& document) {
    NewDocument(document);
    RtfDocumentBuilder builder(document);
    // One builder takes all the pieces, so their paragraphs follow one another, while each piece
    // gets a new parser. The builder is gone by the time the caller looks at the document.
    for (const QString& piece : pieces) RtfParser(builder).Parse(piece);
}

}  // namespace

// A report saved from its markup is a whole document of ASCII that shows what the markup
// shows, in our reader and in LibreOffice Writer.
TEST(RtfWriter, WritesReportMarkupAsAWholeDocumentThatReadsAsTheMarkupShows) {
    QTextDocument shown;
    ReadPieces(kReportPieces, shown);
    const QByteArray saved = RtfWriter::WriteMarkup(kReportPieces, shown.defaultFont());
    EXPECT_TRUE(
        saved.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss"
                         "\\fcharset0 Liberation Sans;}}"));
    // Tests the high bit because char may be signed, when bytes above 127 would be negative and
    // pass a plain "less than 128".
    EXPECT_TRUE(std::all_of(saved.begin(), saved.end(), [](char c) { return (c & 0x80) == 0; }));
    EXPECT_TRUE(saved.contains("Zo\\u235? \\{x\\}")) << saved.constData();
    EXPECT_TRUE(saved.contains("a\\\\b\\tab c")) << saved.constData();
    EXPECT_TRUE(saved.contains("\\u26085?\\u26412? \\u8364?")) << saved.constData();
    EXPECT_TRUE(saved.endsWith("}"));

    QTextDocument back;
    NewDocument(back);
    // Latin-1 turns each byte into one character, which loses nothing as the bytes are ASCII.
    Rtf::Read(QString::fromLatin1(saved), back);
    EXPECT_EQ(Str(DescribeDocument(shown)), Str(DescribeDocument(back)));

    QString why;
    const std::optional<QString> soffice = LibreOffice::Writer(why);
    // The checks above need no LibreOffice; only the comparison with Writer is left out where it
    // isn't found.
    if (!soffice) GTEST_SKIP() << Str(why);
    const QByteArray fodt = LibreOffice::Convert(*soffice, saved, "Report.rtf", "fodt", why);
    ASSERT_FALSE(fodt.isEmpty()) << Str(why);
    EXPECT_EQ(Str(LibreOffice::DescribeLooks(shown)), Str(LibreOffice::DescribeFlatText(fodt)));
}

// Markup kept in UTF-8 (half the room) is written as the markup itself is, characters beyond
// the basic plane included.
TEST(RtfWriter, WritesMarkupKeptInUtf8AsTheMarkupItself) {
    std::vector<QString> pieces = kReportPieces;
    // Adds a character that takes four bytes in UTF-8 and two units in UTF-16, so the two forms of
    // the markup split it differently.
    pieces.push_back(QStringLiteral("{\\fswiss\\fs20 smile \U0001F600 and \u00e9t\u00e9\\par }"));
    std::vector<QByteArray> utf8;
    for (const QString& piece : pieces) utf8.push_back(piece.toUtf8());
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    const QByteArray saved = RtfWriter::WriteMarkup(pieces, font);
    EXPECT_EQ(RtfWriter::WriteMarkup(utf8, font), saved);
    EXPECT_TRUE(saved.contains("smile \\u-10179?\\u-8704? and \\u233?t\\u233?"))
        << saved.constData();
}

// Texts read ahead by several threads at once, then put into a document one after another,
// give the document that reading them into it directly gives.
TEST(RtfParagraphs, ReadAheadInThreadsAndAppendedGiveTheDocumentReadDirectly) {
    // Read as Latin-1 so that each byte of the file reaches the parser as one character.
    const QString other = QString::fromLatin1(
        TestSupport::ReadFile(TestSupport::DataPath("rtf/libreoffice-formatting.rtf")));
    std::vector<QString> texts = kReportPieces;
    texts.push_back(other);
    texts.push_back(kReportPieces[1]);
    QTextDocument direct;
    ReadPieces(texts, direct);

    // Sized before any thread starts: each thread fills just its own element and the vector never
    // moves, so no lock is needed.
    std::vector<RtfParagraphs> read(texts.size());
    {
        // A jthread joins when destroyed, so leaving this block waits for all the readers before
        // their results are used.
        std::vector<std::jthread> readers;
        for (size_t i = 0; i < texts.size(); ++i)
            readers.emplace_back([&, i] { RtfParser(read[i]).Parse(texts[i]); });
    }
    QTextDocument appended;
    NewDocument(appended);
    {
        // Appending is done by this thread alone, in the order of the texts; the order in which
        // the readers finished has no effect.
        RtfDocumentBuilder builder(appended);
        for (const RtfParagraphs& paragraphs : read) builder.Append(paragraphs);
    }
    EXPECT_EQ(Str(DescribeDocument(direct)), Str(DescribeDocument(appended)));
    EXPECT_EQ(Str(direct.toPlainText()), Str(appended.toPlainText()));
    EXPECT_EQ(direct.blockCount(), appended.blockCount());
}
