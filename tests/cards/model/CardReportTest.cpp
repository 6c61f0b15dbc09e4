/*
 * Checks card reports from the list of tickable items to the finished text. FillFieldList offers
 * the items, Untick drops some, and the list goes with the cards to ExportText, LabelReport or
 * TableReport, whose output is compared with literal text. A measure with a fixed width per
 * character makes the table's tab stops predictable. Further tests read a table back through the
 * rich text layer, and check how large reports are cut into pieces and how much heap their writing
 * takes.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include "cards/model/CardReport.h"
#include "common/HeapUse.h"
#include "common/TestSupport.h"
#include "platform/richtext/Rtf.h"

using namespace CardReport;

namespace {

// Seven pixels a character: tab stops that can be worked out by hand.
const Measure kSevenPixels{
    [](const QString& text) { return 7 * static_cast<int32_t>(text.size()); }, 96};

// The labels matter only in the find view, which makes one item of each; the card and picture
// views give the same items with or without them.
ItemList List(int32_t view, bool labelLayout, int32_t exportType, const QStringList& labels = {}) {
    return FillFieldList(view, labelLayout, exportType, labels);
}

// Items go by their place in the list, which shifts with the layout: Colour is item 1 in a find
// view label report, after the text area, but item 0 in a table report or an export. Each index
// must lie within the list.
void Untick(ItemList& list, std::initializer_list<int> items) {
    for (const int i : items) list.Items[static_cast<size_t>(i)].Ticked = false;
}

// Fills the keywords up to six with empty ones, the number of keyword columns in an export. Gaps
// stay where they are: owl, empty, wren becomes owl, empty, wren and three more empty ones. The
// field values are left empty, as these cards serve the keyword views.
Card KeywordCard(const QString& name, QStringList keywords, const QString& freeText = {}) {
    while (keywords.size() < 6) keywords << QString();
    return {name, freeText, keywords, {}};
}

// The find view's cards of the Colour and Legs fields.
const std::vector<Card> kAnimals = {
    {QStringLiteral("Ant"), {}, {}, {QStringLiteral("red"), QStringLiteral("6")}},
    {QStringLiteral("Daddy longlegs"), {}, {}, {QStringLiteral("brown"), QStringLiteral("8")}},
    {QStringLiteral("Wasp"), {}, {}, {QStringLiteral("yellow and black"), QStringLiteral("6")}},
};

}  // namespace

TEST(CardReportList, OffersTheTextAreaOnlyInLabelReportsAndOneItemPerViewKind) {
    const QStringList fields{QStringLiteral("Colour"), QStringLiteral("Legs")};
    struct Row {
        const char* name;
        int32_t view;
        bool label;
        int32_t exportType;
        QStringList texts;
    };
    // The card view export sets the label layout and still gets no text area, so the export type
    // outweighs the layout. The picture and card views are given the field labels too and leave
    // them out.
    const Row rows[] = {
        {"picture view label report", kPictureView, true, kReport, {"Text Area", "Key Pictures"}},
        {"card view table report", kCardView, false, kReport, {"Keywords"}},
        {"card view export", kCardView, true, kCommaSeparated, {"Keywords"}},
        {"find view label report", kFindView, true, kReport, {"Text Area", "Colour", "Legs"}},
        {"find view export", kFindView, false, kCommaSeparated, {"Colour", "Legs"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ItemList list = FillFieldList(row.view, row.label, row.exportType, fields);
        QStringList texts;
        for (const Item& item : list.Items) {
            texts << item.Text;
            EXPECT_TRUE(item.Ticked);
        }
        EXPECT_EQ(texts, row.texts);
    }
    EXPECT_TRUE(FillFieldList(kFindView, false, kReport, {}).Items.empty()) << "no user fields";
}

TEST(CardReportExport, QuotesEveryFieldAndGivesTheHeaderEveryColumnOfTheLines) {
    const std::vector<Card> cards{
        KeywordCard(QStringLiteral("Say \"cheese\""), {"owl", "", "wren"}),
        KeywordCard(QStringLiteral("Bare"), {}),
    };
    ItemList ticked = List(kCardView, true, kCommaSeparated);
    // A quote inside a field is doubled, and empty keywords keep their columns, so each line has
    // seven fields. Line breaks stand between lines only, with none after the last.
    EXPECT_EQ(ExportText(ticked, cards),
              "\"Card Name\",\"Keywords 1\",\"Keywords 2\",\"Keywords 3\",\"Keywords 4\","
              "\"Keywords 5\",\"Keywords 6\"\r\n"
              "\"Say \"\"cheese\"\"\",\"owl\",\"\",\"wren\",\"\",\"\",\"\"\r\n"
              "\"Bare\",\"\",\"\",\"\",\"\",\"\",\"\"");
    // The single Keywords item stands for all six columns, so unticking it takes them out of the
    // header and the lines together.
    Untick(ticked, {0});
    EXPECT_EQ(ExportText(ticked, cards), "\"Card Name\"\r\n\"Say \"\"cheese\"\"\"\r\n\"Bare\"");

    ItemList fields = List(kFindView, false, kCommaSeparated,
                           {QStringLiteral("Colour"), QStringLiteral("Legs \"max\"")});
    // With Colour unticked, Legs must still take the second value of each card: Ant gives 6, not
    // red. Values are found by the item's place in the list, not by counting ticked items.
    Untick(fields, {0});
    EXPECT_EQ(ExportText(fields, kAnimals),
              "\"Card Name\",\"Legs \"\"max\"\"\"\r\n\"Ant\",\"6\"\r\n\"Daddy longlegs\",\"8\"\r\n"
              "\"Wasp\",\"6\"");
    EXPECT_EQ(ExportText(fields, {}), "\"Card Name\",\"Legs \"\"max\"\"\"") << "no cards";
    // The comma and the line break are part of the data. They are written unchanged, and the
    // quotes around the field keep them from starting a new column or line.
    const std::vector<Card> commaAndBreak{{QStringLiteral("a,b"), {}, {}, {"x\r\ny", "1"}}};
    Untick(fields, {});
    fields.Items[0].Ticked = true;
    EXPECT_EQ(ExportText(fields, commaAndBreak),
              "\"Card Name\",\"Colour\",\"Legs \"\"max\"\"\"\r\n\"a,b\",\"x\r\ny\",\"1\"");
}

TEST(CardReportLabel, WritesEachCardAsABlockOfItsTickedItems) {
    struct Row {
        const char* name;
        int32_t view;
        std::initializer_list<int> unticked;
        std::vector<Card> cards;
        QString markup;
    };
    // The first card has gaps between its keywords, which the label report skips: night and bird
    // are joined with one comma. The second has no keywords and still gets its Keywords line. The
    // line break in its free text becomes \line, which stays within the paragraph, instead of
    // \par.
    const std::vector<Card> keywordCards{
        KeywordCard(QStringLiteral("Owl"), {"", "night", "", "bird"}, QStringLiteral("Hoots.")),
        KeywordCard(QStringLiteral("Stone"), {}, QStringLiteral("Line one\nline two")),
    };
    // Backslashes and braces are RTF syntax, so they must come out escaped in the name and the
    // free text alike.
    const Card odd{QStringLiteral("a\\b {c}"), QStringLiteral("{x}"), {}, {"1", "2"}};
    // In the find view, item 0 is the text area, so item n takes value n - 1: with only item 2
    // ticked, the odd card writes its second value as Legs 2. In the picture view, the Key
    // Pictures item writes the keywords line. The card's name is written even when nothing is
    // ticked.
    const Row rows[] = {
        {"card view",
         kCardView,
         {},
         keywordCards,
         "{\\fswiss\\fs20{\\b Owl}\\par \\par Hoots.\\par Keywords: night, bird\\par \\par "
         "{\\b Stone}\\par \\par Line one\\line line two\\par Keywords: \\par \\par }"},
        {"picture view keywords without the text area",
         kPictureView,
         {0},
         {keywordCards[0]},
         "{\\fswiss\\fs20{\\b Owl}\\par \\par Keywords: night, bird\\par \\par }"},
        {"card view with nothing ticked",
         kCardView,
         {0, 1},
         {keywordCards[0]},
         "{\\fswiss\\fs20{\\b Owl}\\par \\par }"},
        {"find view, fields from index 1 without the text area",
         kFindView,
         {0, 1},
         {odd},
         "{\\fswiss\\fs20{\\b a\\\\b \\{c\\}}\\par \\par Legs 2\\par \\par }"},
        {"find view with no field ticked",
         kFindView,
         {1, 2},
         {odd},
         "{\\fswiss\\fs20{\\b a\\\\b \\{c\\}}\\par \\par \\{x\\}\\par \\par }"},
        {"no cards", kFindView, {}, {}, "{\\fswiss\\fs20}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ItemList list = List(row.view, true, kReport, {"Colour", "Legs"});
        Untick(list, row.unticked);
        EXPECT_EQ(LabelReport(list, row.cards), row.markup);
    }
}

TEST(CardReportTable, StopsEachColumn300TwipsAfterTheWidestEntryOfTheColumnBefore) {
    struct Row {
        const char* name;
        int32_t view;
        std::initializer_list<int> unticked;
        Measure measure;
        QString start;  // up to the first card
    };
    // Card names 14 characters at most (98 pixels), Colour 16 ("yellow and black"), Legs 4.
    // 22.5 twips a pixel and odd widths: the stops fall on halves, which go to the even side.
    const Measure odd{[](const QString& text) { return 7 * static_cast<int32_t>(text.size()) + 1; },
                      64};
    // At 96 pixels an inch a pixel is 15 twips. The first stop is 98 * 15 + 300 = 1770, and the
    // second adds 112 * 15 + 300 = 1980 to give 3750. At 64 pixels an inch the widths are 99 and
    // 113 pixels: 99 * 22.5 + 300 = 2527.5 goes to 2528, and 113 * 22.5 + 300 = 2842.5 goes to
    // 2842, together 5370. Rounding both halves up would give 5371.
    const Row rows[] = {
        {"both ticked",
         kFindView,
         {},
         kSevenPixels,
         "\\pard \\tx1770\\tx3750 {\\b Card Name\\tab Colour\\tab Legs}"},
        {"only the last item ticked: one stop",
         kFindView,
         {0},
         kSevenPixels,
         "\\pard \\tx1770 {\\b Card Name\\tab Legs}"},
        {"the last item unticked keeps the stop of the one before",
         kFindView,
         {1},
         kSevenPixels,
         "\\pard \\tx1770\\tx3750 {\\b Card Name\\tab Colour}"},
        {"nothing ticked: no stops", kFindView, {0, 1}, kSevenPixels, " {\\b Card Name}"},
        {"64 pixels an inch",
         kFindView,
         {},
         odd,
         "\\pard \\tx2528\\tx5370 {\\b Card Name\\tab Colour\\tab Legs}"},
    };
    // Only the header differs between the rows, so each is compared up to the blank line after it;
    // the full text of a table, cards included, is compared once below.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ItemList list = List(row.view, false, kReport, {"Colour", "Legs"});
        Untick(list, row.unticked);
        const QString markup = TableReport(list, kAnimals, row.measure);
        const QString start = QStringLiteral("{\\fswiss\\fs20") + row.start + "\\par \\par ";
        EXPECT_TRUE(markup.startsWith(start)) << markup.toStdString();
        EXPECT_TRUE(markup.endsWith("\\par }"));
    }
    ItemList list = List(kFindView, false, kReport, {"Colour", "Legs"});
    EXPECT_EQ(TableReport(list, kAnimals, kSevenPixels),
              "{\\fswiss\\fs20\\pard \\tx1770\\tx3750 {\\b Card Name\\tab Colour\\tab Legs}"
              "\\par \\par Ant\\tab red\\tab 6\\par Daddy longlegs\\tab brown\\tab 8\\par "
              "Wasp\\tab yellow and black\\tab 6\\par }");
}

TEST(CardReportTable, KeywordViewsStopOnlyAfterTheNames) {
    const std::vector<Card> cards{KeywordCard(QStringLiteral("Owl"), {"", "night", "bird"}),
                                  KeywordCard(QStringLiteral("Stone"), {})};
    ItemList list = List(kPictureView, false, kReport);
    // "Card Name" is the widest name: 63 pixels.
    EXPECT_EQ(TableReport(list, cards, kSevenPixels),
              "{\\fswiss\\fs20\\pard \\tx1245 {\\b Card Name\\tab Keywords}\\par \\par "
              "Owl\\tab night, bird\\par Stone\\tab \\par }");
    // With the names as the only column there is nothing to line up, so the \pard and its stop go
    // too.
    Untick(list, {0});
    EXPECT_EQ(TableReport(list, cards, kSevenPixels),
              "{\\fswiss\\fs20 {\\b Card Name}\\par \\par Owl\\par Stone\\par }");
}

TEST(CardReportTable, ReadsBackThroughTheRichTextLayerWithItsStopsAndBoldHeader) {
    const ItemList list = List(kFindView, false, kReport, {"Colour", "Legs"});
    QTextDocument document;
    Rtf::Read(TableReport(list, kAnimals, kSevenPixels), document);
    EXPECT_EQ(document.toPlainText(),
              "Card Name\tColour\tLegs\n\nAnt\tred\t6\nDaddy longlegs\tbrown\t8\n"
              "Wasp\tyellow and black\t6");
    const QTextBlock header = document.begin();
    const QList<QTextOption::Tab> stops = header.blockFormat().tabPositions();
    ASSERT_EQ(stops.size(), 2);
    // The document holds tab positions in pixels of 15 twips, so the stops come back as 118 and
    // 250.
    EXPECT_DOUBLE_EQ(stops[0].position, 1770 / 15.0);
    EXPECT_DOUBLE_EQ(stops[1].position, 3750 / 15.0);
    EXPECT_TRUE(header.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    const QTextBlock lastCard = document.lastBlock();
    EXPECT_EQ(lastCard.blockFormat().tabPositions().size(), 2) << "the stops hold for every line";
    // The bold must end with the header's group; if the group were left open, the cards would turn
    // bold as well.
    EXPECT_LT(lastCard.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // RTF gives font sizes in half points, so \fs20 reads back as 10 points.
    EXPECT_DOUBLE_EQ(lastCard.begin().fragment().charFormat().fontPointSize(), 10);
}

// A report of many cards comes in pieces of a thousand cards, written by several threads: each
// piece holds its own cards in their order, and the table's header heads the first piece only.
TEST(CardReportPieces, HoldEveryCardOnceInOrderAThousandToAPiece) {
    // Not a multiple of a thousand, so that the last piece is a partial one: nine pieces of 1000
    // cards and one of 500.
    constexpr int kCards = 9'500;
    std::vector<Card> cards;
    for (int i = 0; i < kCards; ++i)
        cards.push_back({QStringLiteral("c%1").arg(i), {}, {}, {QString::number(i % 7), {}}});
    const ItemList label = List(kFindView, true, kReport, {"Colour", "Legs"});
    const ItemList table = List(kFindView, false, kReport, {"Colour", "Legs"});
    const struct {
        const char* name;
        ReportPieces pieces;
        int headers;
    } reports[] = {
        {"label", LabelReportPieces(label, cards), 0},
        {"table", TableReportPieces(table, cards, kSevenPixels), 1},
    };
    // A card's name is followed by the closing brace of its bold group in the label report and by
    // the backslash of \tab in the table. Field labels do not match, as they have no digits after
    // a c.
    const QRegularExpression cardName(QStringLiteral("c(\\d+)[}\\\\]"));
    for (const auto& [name, pieces, headers] : reports) {
        SCOPED_TRACE(name);
        ASSERT_EQ(pieces.Bodies.size(), 10u);
        // The count runs on across the pieces, so a card that is missing, repeated or out of order
        // fails at once, even where two pieces meet.
        int next = 0;
        for (size_t piece = 0; piece < pieces.Bodies.size(); ++piece) {
            const QString& body = pieces.Bodies[piece];
            int inPiece = 0;
            for (const QRegularExpressionMatch& match : cardName.globalMatch(body)) {
                ASSERT_EQ(match.captured(1).toInt(), next) << "piece " << piece;
                ++next;
                ++inPiece;
            }
            EXPECT_EQ(inPiece, piece + 1 < pieces.Bodies.size() ? 1000 : 500) << "piece " << piece;
            EXPECT_EQ(body.count(QStringLiteral("Card Name")), piece == 0 ? headers : 0);
        }
        EXPECT_EQ(next, kCards);
    }
}

// The report of a large card set takes its cards and lets each go once it is written, so that
// the cards and the report are never both whole: at its height the writing holds little more
// than the larger of the two. The table report measures every card before it writes the first.
TEST(CardReportPieces, WritingALargeReportLetsEachCardGoOnceWritten) {
    constexpr int kCards = 100'000;
    const QStringList labels{"Colour", "Legs", "Wings", "Habitat", "Food", "Size"};
    const ItemList label = List(kFindView, true, kReport, labels);
    const ItemList table = List(kFindView, false, kReport, labels);
    const struct {
        const char* name;
        std::function<ReportPieces(std::vector<Card>&&)> write;
    } reports[] = {
        {"label",
         [&](std::vector<Card>&& cards) { return LabelReportPieces(label, std::move(cards)); }},
        {"table",
         [&](std::vector<Card>&& cards) {
             return TableReportPieces(table, std::move(cards), kSevenPixels);
         }},
    };
    for (const auto& [name, write] : reports) {
        SCOPED_TRACE(name);
        const size_t before = HeapInUse();
        std::vector<Card> cards(kCards);
        for (int i = 0; i < kCards; ++i) {
            Card& card = cards[static_cast<size_t>(i)];
            card.Name = QStringLiteral("Card %1").arg(i, 6, 10, QLatin1Char('0'));
            card.FreeText = QStringLiteral("Card %1 of the file").arg(i);
            for (int field = 1; field <= labels.size(); ++field)
                card.Values << QStringLiteral("value %1.%2").arg(i).arg(field);
        }
        // The heap figure sees the cards, and then the report.
        const size_t withCards = HeapInUse();
        // The sizes are unsigned: if the heap figure had not grown, the subtraction below would
        // wrap round to a huge number or leave zero, and the limit would mean nothing. The same
        // holds for the report further down.
        ASSERT_GT(withCards, before) << "the cards read as no heap";
        const size_t cardsHeld = withCards - before;
        ReportPieces report;
        // The cards are handed over as an rvalue, which lets the writer free them as it goes;
        // passing them as an lvalue would keep the whole set alive here throughout.
        const size_t peak = HeapPeakWhile([&] { report = write(std::move(cards)); });
        // Drops whatever the vector still holds after the move, so that the next figure counts the
        // report alone.
        cards = {};
        const size_t withReport = HeapInUse();
        ASSERT_GT(withReport, before) << "the report reads as no heap";
        const size_t reportHeld = withReport - before;
        ASSERT_EQ(report.Bodies.size(), 100u);
        // The limit is 15 percent above the larger of the two. If the cards held 80 MiB and the
        // report 60, the writing might take 92, while keeping both whole would take 140.
        // Multiplying before dividing matters, as 115 / 100 in whole numbers is 1.
        EXPECT_LE(peak - before, std::max(cardsHeld, reportHeld) * 115 / 100)
            << "the cards hold " << Mebibytes(cardsHeld) << " MiB, the report "
            << Mebibytes(reportHeld) << " MiB, the writing held " << Mebibytes(peak - before)
            << " MiB";
    }
}
