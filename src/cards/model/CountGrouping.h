#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/jet/JetType.h"

// The arithmetic of grouping counted values into equal ranges: the bounds the count options
// dialog proposes from a field's smallest and largest value, the bounds a user sets by hand,
// and the bounds and labels of the groups the count window then makes.
//
// Worked example (a decimal field holding 3.7 to 20, five groups, "General Number"):
// (20 - 3.7 + 1) / 5 >= 1, so the start is Int(3.7) = 3 and the size Int((20 - 3) / 5) + 1 = 4;
// neither "3" nor "4" shows a decimal, so the labels carry none: 3 - 6, 7 - 10, ..., 19 - 22,
// and the groups hold 3 <= v < 7, 7 <= v < 11, ..., 19 <= v < 23.
namespace CountGrouping {

// What the dialog shows and hands on: the lower bound of the first group, the width of each,
// the decimals of the labels and the number of groups.
struct Bounds {
    double MinValue = 0;
    double SizeOfInterval = 0;
    int32_t NumberOfDecimalPlaces = 0;
    int32_t NumberOfGroups = 0;
};

// The smallest and largest number of groups the dialog's number label shows.
inline constexpr int32_t kFewestGroups = 2;
inline constexpr int32_t kMostProposedGroups = 12;
inline constexpr int32_t kMostManualGroups = 20;

// The digits after the locale's decimal point in text; 0 when it has none.
int32_t DecimalsShown(const QString& text);

// The bounds proposed for groups groups of the values dataMin to dataMax, each shown with
// format: computed once from these alone, so the result never depends on the order in which
// the dialog's boxes change. years: the values are years, and the start and size are whole.
Bounds Propose(double dataMin, double dataMax, int32_t groups, const QString& format, bool years);

// The bounds of groups that start at minValue and are size wide, as typed by the user, over
// values up to dataMax: as many groups as reach dataMax (at least 2, at most 20), a size of 0
// or less counting as 0.001 for that number only; decimals enough to show both numbers.
// years: the start and size are taken as whole years (a size of at least 1).
Bounds FromTyped(double minValue, double size, double dataMax, const QString& format, bool years);

// The lower bounds of groups groups of width size from bottom, and the top of the last
// group after them (groups + 1 numbers): group k holds bounds[k] <= v < bounds[k + 1]. Each is
// taken at 15 significant digits, so that 0.1 + 2 x 0.1 is the 0.3 that a value reads as.
std::vector<double> RangeBounds(double bottom, double size, int32_t groups);

// The smallest value a column of the type can hold that is not below bound (whole numbers
// for the integer types, four decimals for amounts, the next single for singles; bound itself
// for the others): every value the column holds is at least bound exactly when it is at least
// that value, and a literal of it reaches the file's comparison unchanged.
double RaisedToStorage(double bound, jet::JetType type);
// The largest amount at four decimals that is not above bound.
double LoweredToAmount(double bound);

// The label of each group, "lower - upper", the upper end shown as the next group's lower
// bound less 10^-decimals (the lower bound + size - 10^-decimals).
// The numbers are shown with format while it shows at least that many decimals and keeps
// neighbouring bounds apart; otherwise with exactly the decimals needed, so that no two groups
// read alike.
QStringList RangeLabels(const std::vector<double>& bounds, int32_t decimals, const QString& format);

}  // namespace CountGrouping
