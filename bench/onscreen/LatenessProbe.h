#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

// How long the event loop keeps events waiting. A timer fires every few milliseconds; each
// firing that comes later than due shows that the loop was busy for that long, so the longest
// lateness is the longest any event waited (a key press, a click, a paint) since the last
// reset. The probe runs from construction to destruction, also while the caller itself is
// busy between two waits: a call that blocks the loop shows as the next firing's lateness.
class LatenessProbe : public QObject {
  public:
    static constexpr int kIntervalMs = 4;
    // A firing later than this is the loop at work, not the timer's own jitter.
    static constexpr double kQuietLatenessMs = 6;

    LatenessProbe() {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kIntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fired(); });
        lastFiring_ = Now();
        timer_.start();
    }

    double Now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

    // Forgets the lateness seen so far.
    void Reset() {
        longestMs_ = 0;
        quietSince_ = Now();
    }
    double LongestMs() const { return longestMs_; }

    // When the loop last came back from a stretch of work (a firing later than
    // kQuietLatenessMs), in ms on the probe's clock.
    double QuietSince() const { return quietSince_; }

  private:
    void Fired() {
        const double now = Now();
        const double late = std::max(0.0, now - lastFiring_ - kIntervalMs);
        lastFiring_ = now;
        longestMs_ = std::max(longestMs_, late);
        if (late > kQuietLatenessMs) quietSince_ = now;
    }

    QElapsedTimer clock_;
    QTimer timer_;
    double lastFiring_ = 0;
    double longestMs_ = 0;
    double quietSince_ = 0;
};
