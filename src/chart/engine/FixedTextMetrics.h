#pragma once

#include "chart/engine/TextMetrics.h"

// Text metrics for tests, independent of the machine's fonts: every character `advance` units wide;
// a text `height` high with `ascent` above the baseline.
class FixedTextMetrics : public TextMetrics {
  public:
    FixedTextMetrics(int32_t advance, int32_t height, int32_t ascent);
    TextExtent Measure(const GdiFont& font, const QString& text) const override;

  private:
    int32_t advance_;
    int32_t height_;
    int32_t ascent_;
};
