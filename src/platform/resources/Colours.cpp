/*
 * Holds the named colours and the series palette as globals, and does arithmetic on colour
 * references. LoadColourTable reads the names and values from an ini file and replaces the whole
 * table; the two look-ups then scan it in file order, so the order of entries decides between
 * candidates. ShadeColour builds on SwapRedBlue to work on single channels.
 */
#include "platform/resources/Colours.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "platform/text/IniFile.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"

namespace General {

std::vector<ColourEntry> ColourTable{ColourEntry{}};
std::array<int32_t, 6> Palette = DefaultPalette();

std::array<int32_t, 6> DefaultPalette() {
    return {0xFFFF00, 0xFF, 0xFFFF, 0xFF00, 0xFF0000, 0xFF00FF};
}

namespace {

constexpr const char* kColourSection = "Tabulon Colours";
// The look-ups count entries with 16-bit integers.
constexpr int32_t kMostColours = 32767;
// The profile reader's buffer offers 255 characters.
constexpr qsizetype kIniValueLength = 255;

QString IniText(const IniFile& ini, const QString& section, const QString& key) {
    return ini.Value(section, key).value_or(QString()).left(kIniValueLength);
}

std::vector<ColourEntry> PlaceholderTable() {
    // One entry with an empty name and value 0, so the table has an element even when nothing was
    // loaded.
    return {ColourEntry{}};
}

}  // namespace

QString GetIniString(const QString& file, const QString& section, const QString& key) {
    // The file is loaded anew on each call; LoadColourTable loads it once and reads its keys
    // through IniText.
    const std::optional<IniFile> ini = IniFile::Load(file);
    return ini ? IniText(*ini, section, key) : QString();
}

void LoadColourTable(const QString& path) {
    const std::optional<IniFile> ini =
        QFileInfo(path).isFile() ? IniFile::Load(path) : std::optional<IniFile>();
    const QString section = QString::fromLatin1(kColourSection);
    const int32_t count =
        ini ? std::min(NearestInt(Val(IniText(*ini, section, QStringLiteral("Number")))),
                       kMostColours)
            : 0;
    if (count <= 0) {
        // No file, or a count the table cannot be sized from: no usable entry.
        ColourTable = PlaceholderTable();
        return;
    }
    // Built aside and moved in at the end, so ColourTable changes in one step. The keys count from
    // 1 and the vector from 0: ColourName1 goes to element 0.
    std::vector<ColourEntry> table(static_cast<std::size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        const QString number = QString::number(i);
        ColourEntry& entry = table[static_cast<std::size_t>(i - 1)];
        entry.Name = IniText(*ini, section, QStringLiteral("ColourName") + number);
        entry.Value =
            NearestInt(Val(IniText(*ini, section, QStringLiteral("ColourValue") + number)));
    }
    ColourTable = std::move(table);
}

int32_t ColourFromName(const QString& name) {
    int32_t remembered = -1;
    for (const ColourEntry& entry : ColourTable) {
        // Each string contains the empty string, so a nameless entry would otherwise match any
        // name.
        if (entry.Name.isEmpty()) continue;
        // With entries "Red" and then "Dark Red", the name "dark red" contains both and takes the
        // later one's value. The exact match below respects letter case.
        if (name.contains(entry.Name, Qt::CaseInsensitive)) remembered = entry.Value;
        if (name == entry.Name) return entry.Value;
    }
    return remembered;
}

QString ColourToName(int32_t value) {
    for (const ColourEntry& entry : ColourTable) {
        if (entry.Value == value) return entry.Name;
    }
    return QString();
}

int32_t SwapRedBlue(int32_t colour) {
    // Unsigned, so that shifting a negative colour right brings in no sign bits.
    const uint32_t c = static_cast<uint32_t>(colour);
    return static_cast<int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

int32_t ShadeColour(int32_t colour, int32_t percent) {
    const double f = std::clamp(percent, -100, 100) / 100.0;
    const uint32_t swapped = static_cast<uint32_t>(SwapRedBlue(colour));
    uint32_t channels[3];
    for (int i = 0; i < 3; ++i) {
        double c = static_cast<double>((swapped >> (8 * i)) & 0xFF);
        // Darkening scales the channel towards 0, lightening moves it towards 255 by the same
        // share of the distance left. Red 0x0000FF at 50 per cent keeps 255 in red and gets 127.5,
        // rounded to 128, in green and blue: 0x8080FF. At -50 it becomes 0x000080.
        c = f < 0 ? c * (1 + f) : c + (255 - c) * f;
        channels[i] = static_cast<uint32_t>(std::clamp(std::nearbyint(c), 0.0, 255.0));
    }
    // channels[0] is blue, [1] green, [2] red: put them back red-low.
    return static_cast<int32_t>(channels[2] | (channels[1] << 8) | (channels[0] << 16));
}

}  // namespace General
