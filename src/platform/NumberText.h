#pragma once

#include <QString>

// Numbers read from and written as text the way every tool expects.
namespace General {

// The leading-number reading: blanks, tabs and line feeds ignored anywhere; optional sign;
// digits with one "." and an E or D exponent, or "&H" hex / "&O" octal (16-bit two's complement
// up to four hex digits, else 32-bit). Stops at the first character that does not fit; 0 when
// there is no number. Always finite (beyond the range of a double gives the largest double).
double Val(const QString& text);

// True when Val reads the whole of text (after the blanks it ignores) as a number.
bool ValReadsWhole(const QString& text);

// The runtime's Str form: general number form with a leading blank for non-negative numbers.
QString Str(double value);

// The general number form: up to 15 significant digits, shortest text, no trailing zeros,
// exponents written "E+20", "E-05" outside 1e-15..1e15 as the runtime does.
QString GeneralNumber(double value);

// The shortest text that reads back (with Val) as exactly the same double.
QString ShortestRoundTrip(double value);

}  // namespace General
