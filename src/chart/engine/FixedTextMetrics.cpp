/*
 * Sizes a text from its character count and three constants, ignoring the font: five characters at
 * advance 6 measure 30 wide.
 */
#include "chart/engine/FixedTextMetrics.h"

FixedTextMetrics::FixedTextMetrics(int32_t advance, int32_t height, int32_t ascent)
    : advance_(advance), height_(height), ascent_(ascent) {}

TextExtent FixedTextMetrics::Measure(const GdiFont& /*font*/, const QString& text) const {
    TextExtent extent;
    extent.Height = height_;
    extent.Ascent = ascent_;
    extent.Advances.assign(text.size(), advance_);
    extent.Width = static_cast<int32_t>(text.size()) * advance_;
    return extent;
}
