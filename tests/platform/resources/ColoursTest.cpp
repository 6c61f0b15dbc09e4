/*
 * Checks a shared table of named colours: loading it from an ini file, finding a value by name and
 * a name by value, along with the shading of colours, the swapping of their bytes and the default
 * palette. A colour is an integer with red in the lowest byte, green in the second and blue in the
 * third. LoadColourTable replaces the global ColourTable, which the two lookups read. Tests that
 * change the table therefore create a ScopedColourTable first, and it brings the old contents back
 * when the test ends.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/resources/Colours.h"
#include "resources/ResourcePaths.h"

using General::ColourFromName;
using General::ColourTable;
using General::ColourToName;
using General::LoadColourTable;
using General::ShadeColour;

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kLightBlue = 0xFFC080;

// Replaces the shared table for one test and puts the old one back afterwards.
class ScopedColourTable {
  public:
    // The old table is copied in the initialiser, before the body overwrites it.
    explicit ScopedColourTable(std::vector<ColourEntry> table) : saved_(ColourTable) {
        ColourTable = std::move(table);
    }
    // Leaves the table as it is and only remembers it, for tests where LoadColourTable does the
    // replacing.
    ScopedColourTable() : saved_(ColourTable) {}
    ~ScopedColourTable() { ColourTable = saved_; }

  private:
    std::vector<ColourEntry> saved_;
};

QString WriteIni(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath("Colours.ini");
    // The file is closed when this function returns, so the text is complete before a loader opens
    // the path. The folder goes with its QTemporaryDir, which the caller must keep until loading
    // is done.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return path;
}

}  // namespace

TEST(ColourFromName, ExactMatchWinsElseTheLastContainedName) {
    struct Row {
        const char* what;
        std::vector<ColourEntry> table;
        const char* name;
        int32_t value;
    };
    // The two tables differ only in order. "LIGHT BLUE" equals no entry, as an exact match minds
    // the case, but contains both "Light Blue" and "Blue"; the later one wins, so this table gives
    // kBlue and the next one kLightBlue.
    const std::vector<ColourEntry> redLightBlueBlue = {
        {"Red", kRed}, {"Light Blue", kLightBlue}, {"Blue", kBlue}};
    const std::vector<ColourEntry> redBlueLightBlue = {
        {"Red", kRed}, {"Blue", kBlue}, {"Light Blue", kLightBlue}};
    const Row rows[] = {
        {"exact match at entry 1", redLightBlueBlue, "Light Blue", kLightBlue},
        {"no exact match, later contained name wins", redLightBlueBlue, "LIGHT BLUE", kBlue},
        {"compound name listed last", redBlueLightBlue, "LIGHT BLUE", kLightBlue},
        {"contained, case ignored", redBlueLightBlue, "dark red", kRed},
        {"nothing contained", redBlueLightBlue, "Green", -1},
        {"empty name", redBlueLightBlue, "", -1},
        {"exact beats a later contained entry", {{"Blue", kBlue}, {"Bl", 7}}, "Blue", kBlue},
        {"empty entry names never match", {{"", 5}, {"Red", kRed}}, "Green", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Made anew for each row, so no row sees the table of the one before.
        ScopedColourTable scoped(row.table);
        EXPECT_EQ(row.value, ColourFromName(QString::fromUtf8(row.name)));
    }
}

TEST(ColourToName, GivesTheFirstEntryWithTheValue) {
    // Two names share a value, so the order of the entries decides; a value in no entry gives an
    // empty string.
    ScopedColourTable scoped({{"Navy", kBlue}, {"Blue", kBlue}, {"Red", kRed}});
    EXPECT_EQ("Navy", ColourToName(kBlue));
    EXPECT_EQ("Red", ColourToName(kRed));
    EXPECT_EQ("", ColourToName(0x123456));
}

TEST(ShadeColour, DarkensAndLightensEachChannel) {
    struct Row {
        const char* what;
        int32_t colour;
        int32_t percent;
        int32_t shaded;
    };
    // A positive percentage moves each channel that share of the way to 255, a negative one takes
    // the share away. In the last row 0x20 = 32 becomes 32 + 223 * 0.6 = 165.8, rounded to 166 =
    // 0xA6.
    const Row rows[] = {
        {"red lighter by half: 127.5 goes to even 128", kRed, 50, 0x8080FF},
        {"blue darker by 40", kBlue, -40, 0x990000},
        {"255 x 0.7 = 178.5 goes to even 178", 0xFFFFFF, -30, 0xB2B2B2},
        {"0 keeps the colour, clears the high byte", 0x7F123456, 0, 0x123456},
        {"100 gives white", 0x123456, 100, 0xFFFFFF},
        {"-100 gives black", 0x123456, -100, 0},
        {"above 100 is clamped", 0x123456, 250, 0xFFFFFF},
        {"below -100 is clamped", 0x123456, -250, 0},
        {"channels stay in place", 0x204060, 60, 0xA6B3BF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.shaded, ShadeColour(row.colour, row.percent));
    }
}

TEST(SwapRedBlue, ExchangesLowAndThirdBytes) {
    // The low byte 56 and the third byte 12 change places, 34 stays, and the high byte 7F is
    // dropped. The same clearing turns -1, with all its bits set, into 0xFFFFFF.
    EXPECT_EQ(0x563412, General::SwapRedBlue(0x7F123456));
    EXPECT_EQ(0xFFFFFF, General::SwapRedBlue(-1));
}

TEST(DefaultPalette, IsCyanRedYellowGreenBlueMagenta) {
    const std::array<int32_t, 6> expected = {0xFFFF00, 0xFF, 0xFFFF, 0xFF00, 0xFF0000, 0xFF00FF};
    EXPECT_EQ(expected, General::DefaultPalette());
    // Palette is a global, so this also relies on nothing having changed it earlier in the
    // process.
    EXPECT_EQ(expected, General::Palette);
}

TEST(LoadColourTable, ReadsNamesAndValuesInFileOrder) {
    ScopedColourTable scoped;
    QTemporaryDir dir;
    // Section and key names are matched without regard to case, spaces around the equals sign and
    // quotes around a value fall away, and &H marks a hexadecimal number. The Number of the other
    // section must not be taken, and the third entry has a value but no name.
    const QString path = WriteIni(dir,
                                  "; colours\r\n[Other]\r\nNumber=9\r\n"
                                  "[tabulon colours]\r\nnumber = 3 \r\n"
                                  "ColourName1=Red\r\nColourValue1=&HFF\r\n"
                                  "ColourName2 = \"Sky Blue\"\r\nColourValue2=16744576.5\r\n"
                                  "ColourValue3=255\r\n");
    LoadColourTable(path);
    ASSERT_EQ(3u, ColourTable.size());
    EXPECT_EQ("Red", ColourTable[0].Name);
    EXPECT_EQ(0xFF, ColourTable[0].Value);
    EXPECT_EQ("Sky Blue", ColourTable[1].Name);
    EXPECT_EQ(16744576, ColourTable[1].Value);  // 16744576.5 goes to the even neighbour
    EXPECT_EQ("", ColourTable[2].Name);
    EXPECT_EQ(255, ColourTable[2].Value);
    EXPECT_EQ(0xFF, ColourFromName("RED"));
    EXPECT_EQ("Red", ColourToName(255));  // the nameless third entry comes later
}

TEST(LoadColourTable, UnusableCountGivesNoUsableEntry) {
    // The empty string leaves the Number line out altogether, and 0.4 rounds to 0. Each case ends
    // with a single nameless entry, so RED is not found although the file lists it.
    const char* counts[] = {"", "Number=0", "Number=-4", "Number=abc", "Number=0.4"};
    for (const char* count : counts) {
        SCOPED_TRACE(count);
        ScopedColourTable scoped;
        QTemporaryDir dir;
        LoadColourTable(WriteIni(dir, QByteArray("[Tabulon Colours]\n") + count +
                                          "\nColourName1=RED\nColourValue1=255\n"));
        ASSERT_EQ(1u, ColourTable.size());
        EXPECT_EQ("", ColourTable[0].Name);
        EXPECT_EQ(-1, ColourFromName("RED"));
    }
}

TEST(LoadColourTable, CapsTheCountAt32767) {
    ScopedColourTable scoped;
    QTemporaryDir dir;
    // The count may be written with an exponent. One billion is cut to 32767, and the name
    // numbered 32767 lands in the last element because the file counts from 1.
    LoadColourTable(WriteIni(dir, "[Tabulon Colours]\nNumber=1e9\nColourName32767=LAST\n"));
    ASSERT_EQ(32767u, ColourTable.size());
    EXPECT_EQ("LAST", ColourTable.back().Name);
}

TEST(LoadColourTable, MissingFileGivesThePlaceholder) {
    // Starts from a filled table to show that a missing file drops the old entries too.
    ScopedColourTable scoped({{"Red", kRed}});
    QTemporaryDir dir;
    LoadColourTable(dir.filePath("Colours.ini"));
    ASSERT_EQ(1u, ColourTable.size());
    EXPECT_EQ("", ColourTable[0].Name);
    EXPECT_EQ(0, ColourTable[0].Value);
    EXPECT_EQ(-1, ColourFromName("Red"));
    // The placeholder's value is 0, so this finds it and returns its empty name.
    EXPECT_EQ("", ColourToName(0));
}

TEST(LoadColourTable, ShippedFileNamesTheUsualColours) {
    ScopedColourTable scoped;
    LoadColourTable(QString::fromLatin1(Resources::kDefaultColours));
    struct Row {
        const char* name;
        int32_t value;
    };
    // A name without an exact entry is found by containment, where the last match wins. The order
    // in the shipped file therefore matters: LIGHT BLUE must not come out as plain BLUE.
    const Row rows[] = {
        {"RED", 0x0000FF},        {"GREEN", 0x00FF00},      {"BLUE", 0xFF0000},
        {"YELLOW", 0x00FFFF},     {"CYAN", 0xFFFF00},       {"MAGENTA", 0xFF00FF},
        {"WHITE", 0xFFFFFF},      {"BLACK", 0x000000},      {"GREY", 0x808080},
        {"LIGHT BLUE", 0xFFC080}, {"Light Blue", 0xFFC080}, {"light green", 0x80FF80},
        {"ORANGE", 0x0080FF},     {"PINK", 0xC080FF},       {"PURPLE", 0x800080},
        {"BROWN", 0x004080},      {"Dark Red", 0x000080},   {"light grey", 0xC0C0C0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value, ColourFromName(row.name));
    }
}
