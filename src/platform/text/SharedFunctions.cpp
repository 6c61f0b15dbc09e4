/*
 * Collects small helpers for rounding, key filtering, file titles, picture fitting, comma lists
 * and waiting. Most are pure functions that build on one another, as the picture fitting does on
 * Min and NearestInt. The exception is Pause, which looks at a file-level pointer to the innermost
 * live recorder and either reports to it or really blocks the thread.
 */
#include "platform/text/SharedFunctions.h"

#include <QStringView>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/base/AppError.h"

namespace General {

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
double Nearest(double value) {
    return std::nearbyint(value);
}

int32_t NearestInt(double value) {
    // A NaN fails both limit tests below and would reach the cast, which is undefined for it and
    // for values out of range.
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

// With a NaN on either side the comparison is false and a comes back; Max behaves the same way.
double Min(double a, double b) {
    return a >= b ? b : a;
}

double Max(double a, double b) {
    return a <= b ? b : a;
}

namespace {

// Trims spaces only, as the list and title rules ask (tabs are kept).
QString TrimSpaces(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.sliced(start, end - start).toString();
}

}  // namespace

double Log10(double x) {
    // Written as a negation so that a NaN is refused along with zero and negatives.
    if (!(x > 0)) {
        throw AppError(RuntimeError::kInvalidProcedureCall,
                       QStringLiteral("Invalid procedure call or argument"));
    }
    return std::log(x) / std::log(10.0);
}

QString BoolToStr(int16_t b) {
    return b == -1 ? QStringLiteral("True") : QStringLiteral("False");
}

bool StrToBool(const QString& s) {
    return s.toLower() == u"true";
}

QString FileTitle(const QString& path) {
    if (path.size() < 2) return QString();
    // With no separator both searches give -1, so the part taken below starts at 0 and is the
    // whole path.
    const qsizetype lastSeparator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString lastPart = path.mid(lastSeparator + 1);
    if (lastPart.size() < 4) return lastPart;
    return lastPart.left(lastPart.size() - 4);
}

// Enter (13) and Backspace (8) pass in each mode so that the box stays usable.
int16_t FilterKey(int16_t keyAscii, const QString& mode) {
    switch (keyAscii) {
        case 13:
        case 8:
            return keyAscii;
        case '-':
            return mode == u"N" ? 0 : keyAscii;
        case '.':
            return mode == u"N" || mode == u"I" ? 0 : keyAscii;
        default:
            return keyAscii >= '0' && keyAscii <= '9' ? keyAscii : 0;
    }
}

QRect FitPictureRect(int32_t srcWidth, int32_t srcHeight, int32_t boxWidth, int32_t boxHeight,
                     int32_t centreX, int32_t centreY) {
    int32_t w = 0;
    int32_t h = 0;
    if (srcWidth >= 1 && srcHeight >= 1) {
        // A 400 x 300 picture in a 200 x 200 box centred on (100, 100) gets scale 0.5, hence 200 x
        // 150 at (0, 25).
        const double scale = Min(Min(static_cast<double>(boxWidth) / srcWidth,
                                     static_cast<double>(boxHeight) / srcHeight),
                                 1.0);
        w = NearestInt(srcWidth * scale);
        h = NearestInt(srcHeight * scale);
    }
    const int32_t left = NearestInt(centreX - w / 2.0);
    const int32_t top = NearestInt(centreY - h / 2.0);
    return QRect(left, top, w, h);
}

// Empty items between commas are kept, but an empty rest is not: "a,,b" gives "a", "", "b", while
// "a," gives just "a".
QStringList SplitCommaList(QString& text) {
    QStringList items;
    for (;;) {
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0) {
            const QString rest = TrimSpaces(text);
            if (!rest.isEmpty()) items.append(rest);
            return items;
        }
        items.append(TrimSpaces(QStringView(text).left(comma)));
        // TrimSpaces returns its own copy, so text can be overwritten although the view points
        // into it.
        text = TrimSpaces(QStringView(text).mid(comma + 1));
    }
}

namespace {
// The innermost live recorder. Each one remembers its predecessor and restores it when destroyed,
// so recorders must end in reverse order of creation.
ScopedPauseRecorder* activePauseRecorder = nullptr;
}  // namespace

ScopedPauseRecorder::ScopedPauseRecorder(std::function<void(int)> onPause)
    : onPause_(std::move(onPause)), previous_(activePauseRecorder) {
    activePauseRecorder = this;
}

ScopedPauseRecorder::~ScopedPauseRecorder() {
    activePauseRecorder = previous_;
}

void Pause(int32_t seconds) {
    if (activePauseRecorder) {
        ScopedPauseRecorder& recorder = *activePauseRecorder;
        recorder.pauses_.push_back(seconds);
        // Called after the pause is stored, so the function already finds it in Pauses().
        if (recorder.onPause_) recorder.onPause_(static_cast<int>(recorder.pauses_.size()));
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto wholeSeconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(Clock::now().time_since_epoch())
            .count();
    };
    const auto start = wholeSeconds();
    // Pause(1) begun at second 10.9 ends at 12, about 1.1 seconds later; begun at 10.0 it takes
    // two. Zero waits for the next boundary, and a negative value returns at once.
    while (wholeSeconds() - start <= seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace General
