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

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace General {

// ln x / ln 10 (not std::log10: scale results depend on it). Raises AppError 5 for x <= 0.
double Log10(double x);

// "True" for the true value -1, "False" for anything else.
QString BoolToStr(int16_t b);
// True exactly when s in lower case is "true" (no trimming).
bool StrToBool(const QString& s);

// The file name without folder and extension: the part after the last "/" or "\" less the
// last four characters of the path (a dot and a three-letter extension). Empty for a path
// shorter than two characters; a last part shorter than four characters comes back whole.
QString FileTitle(const QString& path);

// The key to keep for a numeric text box, or 0 to drop it. Modes: "N" digits only, "I" whole
// numbers, anything else real numbers.
int16_t FilterKey(int16_t keyAscii, const QString& mode);

// A picture scaled down (never up) to fit the box, centred on (centreX, centreY), in the
// caller's unit: x() and y() are the left and top, width() and height() the fitted size (so the
// right and bottom edges are x() + width() and y() + height()); an empty rectangle at the
// centre when a source size is below 1.
QRect FitPictureRect(int32_t srcWidth, int32_t srcHeight, int32_t boxWidth, int32_t boxHeight,
                     int32_t centreX, int32_t centreY);

// The comma-separated items of text, each trimmed of blanks; text is left holding the trimmed
// rest after the last comma (unchanged when it held none).
QStringList SplitCommaList(QString& text);

// Waits, processing no events, until more whole-second boundaries than seconds have passed
// (measured on a monotonic clock).
void Pause(int32_t seconds);

// While one exists, Pause records its argument, calls the function given (if any) with the
// number of pauses so far, and returns at once (tests of retry loops).
class ScopedPauseRecorder {
  public:
    explicit ScopedPauseRecorder(std::function<void(int)> onPause = {});
    ~ScopedPauseRecorder();
    ScopedPauseRecorder(const ScopedPauseRecorder&) = delete;
    ScopedPauseRecorder& operator=(const ScopedPauseRecorder&) = delete;

    // The seconds of every Pause called meanwhile, in order.
    const std::vector<int32_t>& Pauses() const { return pauses_; }

  private:
    friend void Pause(int32_t seconds);
    std::vector<int32_t> pauses_;
    std::function<void(int)> onPause_;
    ScopedPauseRecorder* previous_;
};

}  // namespace General
