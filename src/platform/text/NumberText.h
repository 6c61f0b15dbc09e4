#pragma once

#include <QString>

// Numbers read from and written as text the way every tool expects.
namespace General {

// The leading-number reading: blanks, tabs and line feeds ignored anywhere; optional sign;
// digits with one "." and an E or D exponent, or "&H" hex / "&O" octal (16-bit two's complement
// up to four hex digits, else 32-bit, keeping the low 32 bits; octal 16-bit while the value fits
// 16 bits). Stops at the first character that does not fit; 0 when there is no number. Always
// finite (beyond the range of a double gives the largest double, below it 0).
double Val(const QString& text);

// True when Val reads the whole of text (after the blanks it ignores) as a number.
bool ValReadsWhole(const QString& text);

// The runtime's Str form: the general number form with a leading blank for a number that is
// not negative (a value below 1 keeps its 0 before the point: " 0.5").
QString Str(double value);

// The general number form: rounded to 15 significant digits, no trailing zeros, "." as the
// decimal point whatever the locale; the exponent form ("1E+20", "1.5E-05", at least two
// exponent digits) when the decimal exponent is below -4 or above 14. NaN and infinities,
// which no Tabulon value should hold, give "NaN", "Infinity" and "-Infinity".
QString GeneralNumber(double value);

// The shortest text that reads back (with Val) as exactly the same double ("0.1", "1E+20");
// infinities give the largest double, NaN gives "0".
QString ShortestRoundTrip(double value);

}  // namespace General
