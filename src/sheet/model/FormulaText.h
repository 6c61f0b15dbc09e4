#pragma once

#include <QString>
#include <cstdint>

#include "platform/base/AppError.h"
#include "sheet/model/CellRef.h"

// The text work of cell formulas: finding range functions and cell references in formula
// text and putting numbers or other text in their place. Positions count from 0.
namespace FormulaText {

// Errors of the formula code: base + code, with these descriptions.
inline constexpr int32_t kErrorBase = -2147221504;  // &H80040000
inline constexpr int32_t kNoSuchCell = 0;
inline constexpr int32_t kUnclosedFunction = 1;
inline constexpr int32_t kTwoReferencesNeeded = 2;
inline constexpr int32_t kBadFormula = 4;  // "Syntax Error" or "Undefined Function"
inline constexpr int32_t kCircularReference = 5;
inline constexpr int32_t kCopyOutOfRange = 6;

// The error of one of the codes above, its description from the string table.
AppError FormulaError(int32_t code);
// Code 4 with its fixed text: "Syntax Error" or, for an unknown function, "Undefined Function".
AppError SyntaxError(bool undefinedFunction);

// Kinds of range function.
enum RangeKind : int32_t { kNoRange = 0, kSum = 1, kAverage = 2, kMedian = 3, kMode = 4 };

// The names of the range functions with their "(", in the order they are looked for.
struct RangeName {
    QLatin1StringView word;
    RangeKind kind;
};
inline constexpr RangeName kRangeNames[] = {
    {QLatin1StringView("sum("), kSum},       {QLatin1StringView("average("), kAverage},
    {QLatin1StringView("mean("), kAverage},  {QLatin1StringView("mode("), kMode},
    {QLatin1StringView("median("), kMedian},
};

// The first of "sum(", "average(", "mean(", "mode(", "median(" (searched in that order,
// without regard to ASCII letter case) found anywhere in text. start receives its position,
// end the position after the first ")" that follows it. A function with no ")" after it raises
// code 1. kNoRange (start 0) when there is none.
int32_t FindRangeFunction(const QString& text, qsizetype& start, qsizetype& end);

// The next cell reference at or after pos: a letter directly followed by "$" or a digit, with
// a "$" before the letter included, and the digits after. A letter that follows a digit starts
// no reference (1e5 is a number). start receives the reference's position and pos the position
// after it. A row outside 1-256 raises code 0. Row 0 when none is found (pos is then the
// length of text).
CellRef FindCellRef(QStringView text, qsizetype& start, qsizetype& pos);

// text with the span [start, end) replaced by value written as the shortest text that reads
// back as the same double; a negative value goes in brackets so that -3 squared stays 9.
QString ReplaceWithNumber(const QString& text, qsizetype start, qsizetype end, double value);

// text with the span [start, end) replaced by newText.
QString ReplaceText(const QString& text, qsizetype start, qsizetype end, const QString& newText);

// The text that ReplaceWithNumber puts in place of value.
QString NumberForFormula(double value);

}  // namespace FormulaText
