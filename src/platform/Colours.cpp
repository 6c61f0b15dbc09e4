/*
 * Holds the shared colour table and six-colour palette, and computes lighter and darker shades.
 * Colours are 32-bit integers with red in the low byte.
 */
#include "platform/Colours.h"

#include <algorithm>
#include <cmath>

namespace General {

std::vector<ColourEntry> ColourTable{ColourEntry{}};
std::array<int32_t, 6> Palette = DefaultPalette();

std::array<int32_t, 6> DefaultPalette() {
    // Read red-low, these are cyan, red, yellow, green, blue and magenta.
    return {0xFFFF00, 0xFF, 0xFFFF, 0xFF00, 0xFF0000, 0xFF00FF};
}

int32_t SwapRedBlue(int32_t colour) {
    const uint32_t c = static_cast<uint32_t>(colour);
    // The top byte is dropped: 0x0000FF becomes 0xFF0000, and a second swap gives it back.
    return static_cast<int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

int32_t ShadeColour(int32_t colour, int32_t percent) {
    const double f = std::clamp(percent, -100, 100) / 100.0;
    const uint32_t swapped = static_cast<uint32_t>(SwapRedBlue(colour));
    uint32_t channels[3];
    for (int i = 0; i < 3; ++i) {
        double c = static_cast<double>((swapped >> (8 * i)) & 0xFF);
        // Negative percentages scale towards black, positive ones move towards white. At -50 a
        // channel of 255 gives 127.5, which rounds to the even 128.
        c = f < 0 ? c * (1 + f) : c + (255 - c) * f;
        channels[i] = static_cast<uint32_t>(std::clamp(std::nearbyint(c), 0.0, 255.0));
    }
    // channels[0] is blue, [1] green, [2] red: put them back red-low.
    return static_cast<int32_t>(channels[2] | (channels[1] << 8) | (channels[0] << 16));
}

}  // namespace General
