#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/engine/DisplayList.h"

// How wide and high a text is in a font, in drawing units of the 96-dpi reference device.
struct TextExtent {
    int32_t Width = 0;   // the sum of Advances
    int32_t Height = 0;  // ascent plus descent
    int32_t Ascent = 0;
    std::vector<int32_t> Advances;  // one per UTF-16 unit (0 for the second of a pair)
};

// The one text-measuring service: the recorder measures every text through it and the player
// draws each character at the advances it gave. The default measures with QFontMetricsF;
// tests put fixed metrics in its place with ScopedTextMetrics.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual TextExtent Measure(const GdiFont& font, const QString& text) const = 0;

    // The service in force.
    static const TextMetrics& Current();
};

// Puts a text-metrics service in force for its lifetime, then the previous one back.
class ScopedTextMetrics {
  public:
    explicit ScopedTextMetrics(std::unique_ptr<TextMetrics> metrics);
    ~ScopedTextMetrics();
    ScopedTextMetrics(const ScopedTextMetrics&) = delete;
    ScopedTextMetrics& operator=(const ScopedTextMetrics&) = delete;

  private:
    std::unique_ptr<TextMetrics> metrics_;
    const TextMetrics* previous_;
};

// The Qt font that draws a recorded font at the reference device's pixel sizes. "Arial" is
// served by Liberation Sans, as is the stock system font.
QFont QtFontFor(const GdiFont& font);
