/*
 * Rounds and compares numbers for the other tools, with halves going to even: 2.5 gives 2 and 3.5
 * gives 4.
 */
#include "platform/SharedFunctions.h"

#include <cmath>
#include <limits>

namespace General {

double Nearest(double value) { return std::nearbyint(value); }

int32_t NearestInt(double value) {
    // Must come first: a NaN fails both limit tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}

double Min(double a, double b) { return a >= b ? b : a; }

double Max(double a, double b) { return a <= b ? b : a; }

}  // namespace General
