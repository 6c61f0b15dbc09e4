#pragma once

#include <cstdint>

// Small numeric helpers shared by every tool.
namespace General {

// The nearest integer as a double, a half going to the even neighbour.
double Nearest(double value);

// The nearest 32-bit integer, a half going to the even neighbour; saturates at the limits and
// gives 0 for a NaN, so a conversion inside a paint can never raise.
int32_t NearestInt(double value);

// b when a >= b, else a (the second argument on a tie).
double Min(double a, double b);
// b when a <= b, else a (the second argument on a tie).
double Max(double a, double b);

}  // namespace General
