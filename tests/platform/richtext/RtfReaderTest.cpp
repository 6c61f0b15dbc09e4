/*
 * Checks that RTF text becomes the right characters, paragraphs and formats in a QTextDocument,
 * and that damaged or huge input stays within bounds. Most tests pass their input through
 * ReadInto, which sets a known default font and calls Rtf::Read, then compare the document's plain
 * text or a written description of its formats with what is expected. Short cases stand in tables
 * of named rows, longer ones in fixture files saved by LibreOffice Writer. Many of the text checks
 * hold Rtf::PlainText to the same answer, so that the two ways of reading cannot drift apart
 * unnoticed.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "common/TestSupport.h"
#include "platform/base/AppError.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfParser.h"
#include "platform/richtext/RtfTestSupport.h"

namespace {

// Decoding as Latin-1 gives one QChar for each byte, with the byte's own number. Decoding as UTF-8
// instead would merge or replace bytes above 127 before the reader could apply a code page to
// them.
QString ReadFixture(const char* name) {
    // RTF files are bytes; any above 127 would stand in the ANSI code page.
    return QString::fromLatin1(
        TestSupport::ReadFile(TestSupport::DataPath(QString("rtf/") + name)));
}

// Reading replaces what the document held, so a test may read into one document several times and
// look only at the newest text.
void ReadInto(const QString& rtf, QTextDocument& document) {
    // The family is what a run shows when its text names no font or an unknown one. The size of 10
    // differs from RTF's own default of 12, so a size wrongly taken from the document would show
    // up in the descriptions.
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    Rtf::Read(rtf, document);
}

// One row of a text table. The expected text has "\n" both for a paragraph mark and for a line
// break, because toPlainText turns both into it; a row therefore cannot tell the two apart.
struct TextCase {
    const char* name;
    QString rtf;
    QString text;
};

// True when every surrogate half in the text is one of a pair.
bool SurrogatesPaired(const QString& text) {
    // Walks the UTF-16 units and steps over a proper pair as a whole. For "a" followed by a high
    // and a low half, i goes 0, 1, then past 2, and the answer is true; an empty text is true as
    // well.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The bound is tested before the next unit is read. A high half in the last place fails
        // it, falls to the branch below and counts as alone.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Skips the low half just matched; otherwise the next turn would meet it by itself and
            // report it as unpaired.
            ++i;
        } else if (text[i].isSurrogate()) {
            return false;
        }
    }
    return true;
}

// Each row's RTF, read into a document and as plain text, gives the row's text, with no
// surrogate half alone.
template <std::size_t N>
void ExpectTexts(const TextCase (&rows)[N]) {
    for (const TextCase& row : rows) {
        // Names the row in a failure message. The checks below are EXPECTs, so one bad row does
        // not keep the later ones from running.
        SCOPED_TRACE(row.name);
        QTextDocument document;
        ReadInto(row.rtf, document);
        EXPECT_EQ(Str(row.text), Str(document.toPlainText()));
        EXPECT_EQ(Str(row.text), Str(Rtf::PlainText(row.rtf)));
        EXPECT_TRUE(SurrogatesPaired(document.toPlainText()));
    }
}

// Bytes laid out the way other programs' writers lay them.
TEST(RtfReader, ReadsTextAsOtherWritersLayItOut) {
    const TextCase rows[] = {
        {"a simple editor's header with ANSI escapes",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}"
         "\r\n\\viewkind4\\uc1 \r\n\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 caf\\'e9 "
         "na\\'efve \\'80 5\\par\r\n}\r\n\0",
         QStringLiteral("café naïve € 5")},
        {"the document's code page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}",
         QStringLiteral("Привет")},
        {"each font's character set",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset161 Arial Greek;}{\\f1\\fnil\\fcharset0 "
         "Arial;}}\\f0 \\'c1\\'e8\\'e7\\'ed\\'e1 \\f1 caf\\'e9}",
         QStringLiteral("Αθηνα café")},
        {"double-byte characters with a trail byte written as itself",
         "{\\rtf1\\ansi\\ansicpg932 \\'83e\\'83L\\'83X\\'83g\\'93\\'fa}",
         QStringLiteral("テキスト日")},
        {"no fallback characters", "{\\rtf1\\uc0\\u26085\\u26412}", QStringLiteral("日本")},
        {"two-byte fallbacks",
         "{\\rtf1\\ansi\\ansicpg932\\uc2\\u26085\\'93\\'fa\\u26412\\'96\\'7b x}",
         QStringLiteral("日本 x")},
        {"the default single fallback", "{\\rtf1 na\\u239?ve}", QStringLiteral("naïve")},
        {"a fallback cut short by a group", "{\\rtf1\\uc3\\u233{x}y}", QStringLiteral("éxy")},
        {"fallback count kept to its group", "{\\rtf1{\\uc0\\u233}\\u233?}", QStringLiteral("éé")},
        {"a negative unicode value", "{\\rtf1\\u-3913?}", QStringLiteral("\uF0B7")},
        {"a surrogate pair", "{\\rtf1\\u-10179?\\u-8704?}", QStringLiteral("😀")},
        {"starred destinations and unknown words",
         "{\\rtf1{\\*\\generator Other 1.0;}{\\*\\bkmkstart here}Text\\zzunknown42  more"
         "{\\*\\shppict{\\pict\\pngblip 89504e47}}}",
         QStringLiteral("Text more")},
        {"destinations not shown",
         "{\\rtf1{\\info{\\title Secret}{\\author Me}}{\\stylesheet{\\s0 Normal;}}"
         "{\\header Page head}{\\footnote Note}Body}",
         QStringLiteral("Body")},
        {"a field shows its result",
         "{\\rtf1 See {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt site}} now}",
         QStringLiteral("See site now")},
        {"special characters",
         "{\\rtf1 a\\tab b\\line c\\~d\\emdash e\\endash f\\lquote g\\rquote h\\ldblquote "
         "i\\rdblquote j\\bullet}",
         QStringLiteral("a\tb\nc d—e–f‘g’h“i”j•")},
        {"escaped characters", "{\\rtf1 \\\\ \\{ \\} }", QStringLiteral("\\ { } ")},
        {"a backslash before a line end is a paragraph mark", "{\\rtf1 a\\\nb\\\r\nc}",
         QStringLiteral("a\nb\nc")},
        {"line ends in the text are ignored", "{\\rtf1 one\r\ntwo\rthree}",
         QStringLiteral("onetwothree")},
        {"binary data skipped whole", "{\\rtf1 a{\\*\\blob\\bin5 }}{{\\}b}", QStringLiteral("ab")},
        {"hidden text", "{\\rtf1 shown{\\v hidden}\\v0 again\\v  gone}",
         QStringLiteral("shownagain")},
        {"a row end alone", "{\\rtf1 a\\row b}", QStringLiteral("a\nb")},
        {"table cells and rows", "{\\rtf1\\trowd\\cellx1000\\cellx2000 A\\cell B\\cell\\row}",
         QStringLiteral("A\tB")},
        {"the paragraph mark after the last paragraph adds none", "{\\rtf1 one\\par two\\par}",
         QStringLiteral("one\ntwo")},
        {"text after the document is ignored", "{\\rtf1 in}out{\\b more}", QStringLiteral("in")},
        {"plain text, each line end a paragraph", "Not RTF\r\nsecond\rthird\n",
         QStringLiteral("Not RTF\nsecond\nthird\n")},
        {"plain text starting with a brace", " {not rtf\\b}", QStringLiteral(" {not rtf\\b}")},
    };
    // The binary row, traced: \bin5 takes the five characters after its space, }}{{\, as data. The
    // next brace then closes the starred group and b is text again. Were those braces read as
    // markup, the document would end before b.
    ExpectTexts(rows);
}

// One row of a format table. The description has a line for each paragraph: alignment, indents,
// spacing and tab stops in twips (1440 to the inch), then its runs, each with family, size in
// points, style letters and any colour before the quoted text.
struct FormatCase {
    const char* name;
    QString rtf;
    QString description;
};

TEST(RtfReader, ReadsFormattingAsOtherWritersLayItOut) {
    // RTF gives font sizes in half points, so \fs20 is described as 10. In the row on groups, \qr
    // is undone by its closing brace before \par comes, so the paragraph is justified by the \qj
    // outside. In the last row lengths are held to 31680 twips, which is 22 inches, on either side
    // of zero, while negative space before a paragraph becomes 0.
    const FormatCase rows[] = {
        {"report markup: a fragment with a body family and tab stops",
         "{\\fswiss\\fs20\\pard \\tx2040\\tx4080 {\\b Card Name\\tab Keywords}\\par \\par "
         "Oak\\tab tree, green\\par }",
         "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=L2040,L4080) [Arial 10 b]\"Card Name\tKeywords\"\n"
         "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=L2040,L4080) \n"
         "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=L2040,L4080) [Arial 10]\"Oak\ttree, green\""},
        {"plain resets to the default font, unknown fonts and colours are the defaults",
         "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation "
         "Mono;}}{\\colortbl;\\red0\\green128"
         "\\blue0;}\\deff0 \\f1\\b\\fs40\\cf1 big\\plain  plain \\f9\\cf7 unknown}",
         "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) [Liberation Mono 20 b #008000]\"big\"[Liberation "
         "Serif 12]\" plain unknown\""},
        {"toggles with parameters and every underline kind",
         "{\\rtf1 \\b1 on\\b0 off\\i\\ulw words\\ulnone\\i0 \\uldb double\\ul0 \\striked1 "
         "x\\strike0 }",
         "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) [Liberation Sans 12 b]\"on\"[Liberation Sans 12]"
         "\"off\"[Liberation Sans 12 i u]\"words\"[Liberation Sans 12 u]\"double\"[Liberation Sans "
         "12 s]"
         "\"x\""},
        {"a paragraph takes the properties in force at its mark; groups restore them",
         "{\\rtf1{\\pard\\qc\\li720\\fi-360\\tqr\\tx1440\\tqc\\tx2880\\tqdec\\tx4320\\tb\\tx5000 "
         "centred\\par}left\\par\\pard\\qj\\ri360\\sb120\\sa240 {\\qr grouped}\\par}",
         "P(centre li=720 ri=0 fi=-360 sb=0 sa=0 tabs=R1440,C2880,D4320,L5000) [Liberation Sans 12]"
         "\"centred\"\n"
         "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) [Liberation Sans 12]\"left\"\n"
         "P(justify li=0 ri=360 fi=0 sb=120 sa=240 tabs=) [Liberation Sans 12]\"grouped\""},
        {"numbers beyond any sensible size are held to one",
         "{\\rtf1\\fs99999999999999999999\\li-99999999999\\ri99999\\fi77777\\sb-5\\tx99999999 x}",
         "P(left li=-31680 ri=31680 fi=31680 sb=0 sa=0 tabs=L31680) [Liberation Sans 1638]\"x\""},
    };
    for (const FormatCase& row : rows) {
        SCOPED_TRACE(row.name);
        QTextDocument document;
        ReadInto(row.rtf, document);
        EXPECT_EQ(Str(row.description), Str(DescribeDocument(document)));
    }
}

TEST(RtfReader, ReadsADocumentSavedByLibreOfficeWriter) {
    QTextDocument document;
    ReadInto(ReadFixture("libreoffice-formatting.rtf"), document);
    // The bracket is left open on purpose: each use adds its own ending, such as " b]" for bold or
    // "]" for plain.
    const QString sans = QStringLiteral("[Liberation Sans 11");
    const QStringList expected = {
        "P(centre li=0 ri=0 fi=0 sb=0 sa=0 tabs=) [Liberation Serif 16 b]\"Field notes\"",
        "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) " + sans + "]\"Plain, \"" + sans + " b]\"bold\"" +
            sans + "]\", \"" + sans + " i]\"italic\"" + sans + "]\", \"" + sans +
            " u]\"underlined\"" + sans + "]\", \"" + sans + " s]\"struck\"" + sans + "]\", \"" +
            sans + " #ff0000]\"red\"" + sans + "]\" and \"" + sans + " #0000ff]\"blue\"" + sans +
            "]\".\"",
        "P(right li=0 ri=0 fi=0 sb=0 sa=0 tabs=) " + sans + "]\"Right-aligned line\"",
        "P(justify li=0 ri=0 fi=0 sb=0 sa=0 tabs=) " + sans +
            "]\"A justified paragraph that runs long enough to wrap onto a second line in any "
            "ordinary box.\"",
        "P(left li=1440 ri=720 fi=-720 sb=0 sa=0 tabs=) " + sans +
            "]\"Indented one inch with a hanging first line and half an inch on the right.\"",
        "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=L1440,R4320) " + sans + "]\"Apples\t12\t3.50\"",
        "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) [Liberation Mono 9]\"mono 9 pt\"",
        "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) ",
        "P(left li=0 ri=0 fi=0 sb=0 sa=0 tabs=) " + sans + "]\"End.\"",
    };
    EXPECT_EQ(Str(expected.join('\n')), Str(DescribeDocument(document)));
}

// The file gives fallbacks of two bytes for some characters. Skipping too few would leave stray
// characters after them, and skipping too many would swallow the text that follows.
TEST(RtfReader, ReadsLibreOfficeWritersUnicodeWithDoubleByteFallbacks) {
    const QString rtf = ReadFixture("libreoffice-languages.rtf");
    const QString text = QStringLiteral(
        "Français : « Ça m’a coûté 12,50 € cet été » — naïve.\n"
        "Polski: Zażółć gęślą jaźń.\n"
        "Ελληνικά: Καλημέρα κόσμε.\n"
        "Русский: Съешь же ещё этих булок.\n"
        "日本語：日本語のテキスト、カタカナ。\n"
        "Tab\there and a backslash \\ with {braces}.");
    QTextDocument document;
    ReadInto(rtf, document);
    EXPECT_EQ(Str(text), Str(document.toPlainText()));
    EXPECT_EQ(Str(text), Str(Rtf::PlainText(rtf)));
}

TEST(RtfReader, ReadsLibreOfficeWritersListsLinksAndTablesAsText) {
    const QString rtf = ReadFixture("libreoffice-structure.rtf");
    QTextDocument document;
    ReadInto(rtf, document);
    // A list marker arrives as ordinary text, a bullet and a tab. The indents checked below make
    // it hang: the first line starts at 709 - 283 = 426 twips, and the tab carries the text to the
    // stop at 709, level with the wrapped lines.
    EXPECT_EQ(
        "Before the list.\n•\tFirst point\n•\tSecond point\n"
        "See the notes online.\nName\tCount\nOak\t7\nAfter the table.",
        Str(document.toPlainText()));
    EXPECT_EQ(Str(document.toPlainText()), Str(Rtf::PlainText(rtf)));
    // The list's indents and the link's look come through.
    EXPECT_EQ(
        "P(left li=709 ri=0 fi=-283 sb=0 sa=0 tabs=L709) [OpenSymbol 12]\"•\t\"[Liberation"
        " Serif 12]\"First point\"",
        Str(DescribeDocument(document).section('\n', 1, 1)));
    // Paragraphs are numbered from 0, so 3 is the one with the link, after the opening line and
    // two list points. Only the link's own run carries the underline and colour; the runs beside
    // it must not inherit them.
    EXPECT_EQ(
        "[Liberation Serif 12]\"See \"[Liberation Serif 12 u #000080]\"the notes\"[Liberation "
        "Serif 12]\" online.\"",
        Str(DescribeRuns(document, 3)));
}

TEST(RtfReader, UnicodeValuesNeverMakeALoneSurrogate) {
    // The numbers are UTF-16 halves, signed or not: -10179 + 65536 = 55357 (D83D) and -8704 +
    // 65536 = 56832 (DE00), together U+1F600. A high half can be judged only once the next
    // character or mark is known, and the "?" fallback between the two must not part them. A half
    // left alone becomes U+FFFD, placed before whatever broke the pair, as in the \par row. Values
    // beyond 65535 or below -32768 give U+FFFD too, and are not cut down to 16 bits.
    const TextCase rows[] = {
        {"a pair written as signed numbers", "{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("😀")},
        {"a pair written as unsigned numbers without fallbacks", "{\\rtf1\\uc0 \\u55357\\u56832 x}",
         QStringLiteral("😀x")},
        {"a high half alone", "{\\rtf1 a\\u55357?b}", QStringLiteral("a\uFFFDb")},
        {"a high half at the end", "{\\rtf1 a\\u-10179?}", QStringLiteral("a\uFFFD")},
        {"a low half alone", "{\\rtf1 a\\u-8704?b}", QStringLiteral("a\uFFFDb")},
        {"two high halves, then a low one", "{\\rtf1 \\u-10179?\\u-10179?\\u-8704?}",
         QStringLiteral("\uFFFD😀")},
        {"a high half before another character", "{\\rtf1 \\u-10179?\\u233?}",
         QStringLiteral("\uFFFDé")},
        {"a high half before a paragraph mark", "{\\rtf1 \\u-10179?\\par x}",
         QStringLiteral("\uFFFD\nx")},
        {"a low half in reverse order", "{\\rtf1 \\u-8704?\\u-10179?}",
         QStringLiteral("\uFFFD\uFFFD")},
        {"beyond 65535", "{\\rtf1 a\\u65536?b\\u1114111?c}", QStringLiteral("a\uFFFDb\uFFFDc")},
        {"below -32768", "{\\rtf1 a\\u-32769?b}", QStringLiteral("a\uFFFDb")},
        {"the ends of the range", "{\\rtf1 \\u-32768?\\u65533?}", QStringLiteral("\u8000\uFFFD")},
    };
    ExpectTexts(rows);
}

TEST(RtfReader, ReadsLibreOfficeWritersTableRowsAsParagraphsOfCellsAtStopsOfTheirAlignment) {
    const QString rtf = ReadFixture("libreoffice-tables.rtf");
    QTextDocument document;
    ReadInto(rtf, document);
    // Each row one paragraph, its cells in order after tabs, no tab at its end; a cell's two
    // paragraphs kept with their row; a first cell not left aligned reached by a tab.
    const QString text = QStringLiteral(
        "Before the table.\n"
        "Name\tKind\tCount\n"
        "Oak\ttree\t7\n"
        "\tRight first\tleft\tcentre\n"
        "Two\nparagraphs\tshrub\t12\n"
        "After the table.");
    EXPECT_EQ(Str(text), Str(document.toPlainText()));
    EXPECT_EQ(Str(text), Str(Rtf::PlainText(rtf)));
    // The cells end at 3019, 5984 and 9000 twips; their text keeps 108 twips from the edges.
    const QString stops[] = {"C4501,R8892", "C4501,R8892", "R2911,L3127,C7492", "C4501,R8892"};
    // The stops above follow from the cell edges. A centred cell's stop is the middle of the cell:
    // (3019 + 5984) / 2 gives 4501, and (5984 + 9000) / 2 gives 7492. A right-aligned cell's stop
    // is its right edge less the padding: 9000 - 108 = 8892, 3019 - 108 = 2911. A left-aligned
    // one's is its left edge plus the padding: 3019 + 108 = 3127. A left-aligned first cell needs
    // no stop, as the indent of 108 places it.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const QString line = DescribeDocument(document).section('\n', row + 1, row + 1);
        EXPECT_TRUE(line.startsWith("P(left li=108 ri=0 fi=0 sb=0 sa=0 tabs=" + stops[row] + ")"))
            << Str(line);
    }
}

TEST(RtfReader, KeepsTheBoldAndSizeOfLibreOfficeWritersAsianRuns) {
    QTextDocument document;
    ReadInto(ReadFixture("libreoffice-asian.rtf"), document);
    const QString serif = QStringLiteral("[Liberation Serif ");
    const QString first = serif + "12]\"Plain 日本語 text, \"" + serif + "12 b]\"bold 太字 run\"" +
                          serif + "12]\", \"" + serif + "16]\"large 大きい\"" + serif +
                          "12]\", \"" + serif + "9 b]\"small bold 小さい\"" + serif + "12]\", \"" +
                          serif + "12 i]\"italic 斜体\"" + serif + "12]\".\"";
    // Spaces and Latin letters beside the Asian characters share their run, so a change of script
    // alone must not split a run or alter its size or weight.
    EXPECT_EQ(Str(first), Str(DescribeRuns(document, 0)));
    const QString second = serif + "12]\"中文\"" + serif + "12 b]\"粗体\"" + serif + "12]\"中文\"";
    EXPECT_EQ(Str(second), Str(DescribeRuns(document, 1)));
    // Associated properties stay with double-byte text: single-byte text keeps its own.
    ReadInto(
        "{\\rtf1 {\\dbch\\afs40\\ab\\ai x}{\\loch\\afs40\\ab\\ai\\fs20 y}"
        "{\\ab\\dbch\\b0 z\\ab0 w}}",
        document);
    // In the first group \afs40 and \ab, \ai act because \dbch is in force. In the second \loch
    // is, so only \fs20 counts. In the third \ab was set before \dbch and still applies; \b0
    // leaves it alone, and only \ab0 ends the bold.
    EXPECT_EQ(
        "[Liberation Sans 20 b i]\"x\"[Liberation Sans 10]\"y\"[Liberation Sans 12 b]\"z\""
        "[Liberation Sans 12]\"w\"",
        Str(DescribeRuns(document, 0)));
}

QString Repeated(const char* piece, int times) {
    return QString(piece).repeated(times);
}

TEST(RtfReader, DamagedOrHostileTextGivesItsBestTextWithoutCrashOrHang) {
    const TextCase rows[] = {
        {"groups nested far beyond the limit",
         "{\\rtf1 " + Repeated("{", 100000) + "deep" + Repeated("}", 100000) + " after}",
         "deep after"},
        {"formatting in groups beyond the limit keeps the text",
         "{\\rtf1 " + Repeated("{", 600) + "\\b x" + Repeated("}", 600) + "y}", "xy"},
        {"an unterminated group", "{\\rtf1 {\\b bold text", "bold text"},
        {"more closing braces than opening ones", "{\\rtf1 {a}}}}b", "a"},
        {"bad hex escapes", "{\\rtf1 a\\'zzb\\'4}", "azzb"},
        {"a hex escape cut off by the end", "{\\rtf1 a\\'e", "a"},
        {"binary data past the end", "{\\rtf1 a\\bin999999999 xyz", "a"},
        {"a negative binary length", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"a control word of a thousand letters", "{\\rtf1 \\" + Repeated("a", 1000) + " text}",
         "text"},
        {"a parameter of a thousand digits", "{\\rtf1 \\b" + Repeated("9", 1000) + " text}",
         "text"},
        {"a backslash at the very end", "{\\rtf1 x\\", "x"},
        {"a unicode word without a number", "{\\rtf1 \\u x}", "x"},
        {"a fallback count beyond reason", "{\\rtf1\\uc999999 \\u233 abcdefghijklmnopqrstu}",
         QStringLiteral("éqrstu")},
        {"unicode values outside the planes", "{\\rtf1 a\\u99999999?b\\u-99999?c}",
         QStringLiteral("a\uFFFDb\uFFFDc")},
        {"controls, separators and objects in the text",
         "{\\rtf1 a\\u8233?b\\u10?c" + QString(QChar(0)) + "d" + QChar(0x2029) +
             "e\\u65532?\\u13?}",
         "a\nbcd\ne"},
        {"controls alone after the last mark start no paragraph", "{\\rtf1 a\\par\\u10?\\u13?}",
         "a"},
        {"a font table that never ends", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Never", ""},
        {"colour and font numbers out of range", "{\\rtf1{\\colortbl;}\\cf999\\f-5\\cf-3 x}", "x"},
        {"a table mark outside any table", "{\\rtf1 a\\cell\\row\\nestcell b}", "a\n\tb"},
    };
    // Compares text only; the row with \b in groups beyond the limit does not say whether its x is
    // bold.
    ExpectTexts(rows);
}

TEST(RtfReader, BoundsTheParagraphsTabStopsAndFontsAHostileTextCanMake) {
    // Paragraph marks beyond the limit become line breaks within the last paragraph; the
    // mark that ends the text adds nothing.
    const QString marks =
        "{\\rtf1 " + Repeated("\\par ", RtfParser::kMaxParagraphs - 1) + "last\\par more\\par}";
    QTextDocument document;
    ReadInto(marks, document);
    // The repeated marks make kMaxParagraphs - 1 empty paragraphs and "last" stands in the final
    // one allowed, so the mark after it is the first beyond the limit.
    EXPECT_EQ(RtfParser::kMaxParagraphs, document.blockCount());
    // A block's text() keeps a line break as U+2028, unlike toPlainText, so it is turned into "\n"
    // here for the comparison.
    EXPECT_EQ("last\nmore", Str(document.lastBlock().text().replace(QChar(0x2028), '\n')));
    // Compared inside EXPECT_TRUE, so a failure does not print two texts as long as the paragraph
    // limit makes them.
    EXPECT_TRUE(document.toPlainText() == Rtf::PlainText(marks));

    const QString tabs = "{\\rtf1\\pard " + Repeated("\\tx100", 10000) + " x}";
    ReadInto(tabs, document);
    // The 10000 stops share one position, 100 twips, and still fill the list up to its limit:
    // repeats are counted, not merged.
    EXPECT_EQ(RtfParser::kMaxTabStops, document.begin().blockFormat().tabPositions().size());

    QString fonts = "{\\rtf1{\\fonttbl";
    // arg(i) fills both places of %1, so entry 3 reads {\f3 Font3;}.
    for (int i = 0; i < 10000; ++i) fonts += QStringLiteral("{\\f%1 Font%1;}").arg(i);
    fonts += "}\\f3 three\\f9999 last}";
    ReadInto(fonts, document);
    // An early entry of the table is kept. Number 9999 lies past what the reader stores and shows
    // in the default font, just as an unknown number does.
    EXPECT_EQ("[Font3 12]\"three\"[Liberation Sans 12]\"last\"", Str(DescribeRuns(document, 0)));
}

TEST(RtfReader, RefusesATextTooLongToReadAndLeavesTheDocumentAsItWas) {
    QTextDocument document;
    QTextCursor(&document).insertText("kept");
    // The opening "{\rtf1 " is 7 characters and the closing brace 1, which makes the text 8 longer
    // than kMaxLength.
    const QString huge = "{\\rtf1 " + QString(Rtf::kMaxLength, QLatin1Char('x')) + "}";
    // Caught by hand, not with EXPECT_THROW, because the error's number and description are
    // examined too.
    try {
        Rtf::Read(huge, document);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(Rtf::kTooLongError, error.Number());
        EXPECT_TRUE(error.Description().contains("too long")) << error.Description().toStdString();
    }
    // A read that cleared the document before refusing the text would fail here.
    EXPECT_EQ("kept", Str(document.toPlainText()));
    EXPECT_THROW(Rtf::PlainText(huge), AppError);
}

TEST(RtfReader, ReadingClearsTheUndoHistoryAndKeepsTheDefaultFont) {
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Mono"), 13));
    QTextCursor(&document).insertText("typed");
    // Makes sure there is something to undo first; without it the check after the read could pass
    // with no history ever cleared.
    ASSERT_TRUE(document.isUndoAvailable());
    Rtf::Read("{\\rtf1 read}", document);
    EXPECT_FALSE(document.isUndoAvailable());
    // In Qt, switching undo off is a way to drop the history. This check catches a read that
    // leaves it off, after which the user's later edits could not be undone.
    EXPECT_TRUE(document.isUndoRedoEnabled());
    // A document that names no size shows in RTF's default, 12 points.
    EXPECT_EQ("[Liberation Mono 12]\"read\"", Str(DescribeRuns(document, 0)));
}

}  // namespace
