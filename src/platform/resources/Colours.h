#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Named colours and colour arithmetic. Colours are 32-bit colour references: red in the low
// byte, then green and blue, high byte 0; -1 stands for a name the colour table lacks.
struct ColourEntry {
    QString Name;
    int32_t Value = 0;
};

namespace General {

// The named colours read at start-up from "Colours.ini" (see LoadColourTable).
extern std::vector<ColourEntry> ColourTable;
// The six default series colours: cyan, red, yellow, green, blue, magenta.
extern std::array<int32_t, 6> Palette;

// Fills ColourTable from the "Colours.ini" at path (one placeholder entry when it is absent).
void LoadColourTable(const QString& path);
// The six default series colours, in order.
std::array<int32_t, 6> DefaultPalette();

// The value of a key of an ".ini" file, at most 255 characters; empty when missing.
QString GetIniString(const QString& file, const QString& section, const QString& key);

// The colour named by name: an exact match wins at once, else the last table name contained
// in name (letter case ignored); -1 for none.
int32_t ColourFromName(const QString& name);
// The name of the first table entry with that value; empty for none.
QString ColourToName(int32_t value);

// The colour made darker (percent < 0) or lighter towards white (percent > 0); percent is
// clamped to -100..100.
int32_t ShadeColour(int32_t colour, int32_t percent);
// The low and third bytes exchanged, the second kept, the high byte 0.
int32_t SwapRedBlue(int32_t colour);

}  // namespace General
