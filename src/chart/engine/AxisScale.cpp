#include "chart/engine/AxisScale.h"

#include <cmath>
#include <limits>

#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"

namespace {

// Magnitudes below this have no usable power of ten (the factor would overflow); they scale
// like a limit of 0.
constexpr double kSmallestScalable = 1e-300;

// Limits are finite in every caller; an infinite or NaN one is taken as the nearest finite
// value so that the scale stays defined.
double Finite(double value) {
    if (std::isnan(value)) return 0;
    const double largest = std::numeric_limits<double>::max();
    if (value > largest) return largest;
    if (value < -largest) return -largest;
    return value;
}

// Int(): the largest whole number not above value.
double IntPart(double value) {
    return std::floor(value);
}

}  // namespace

void AxisScale::RoundUpScale(double& value, double& factor) {
    value = std::abs(value);
    if (!(value >= kSmallestScalable)) value = 1;  // a limit of 0: the scale of 0 to 1
    factor = std::pow(10.0, 1 - IntPart(General::Log10(value)));
    const double y = factor * value;
    const double k = General::Nearest(y - 1);
    const auto whole = static_cast<int64_t>(k);
    if (y < 45) {
        value = static_cast<double>((whole / 5 + 1) * 5);
    } else {
        value = static_cast<double>((whole / 10 + 1) * 10);
    }
}

void AxisScale::GetDivisions(const double& value, int16_t& divisions) {
    if (value == 20 || value == 50 || value == 100) {
        divisions = 10;
    } else if (value == 40 || value == 80) {
        divisions = 8;
    } else if (value == 30 || value == 60) {
        divisions = 6;
    } else if (value == 70) {
        divisions = 7;
    } else if (value == 90) {
        divisions = 9;
    } else {
        divisions = 5;
    }
}

AxisScale AxisScale::Calculate(double minimum, double maximum, bool autoScale, bool dataHasDecimals,
                               int32_t axisLength) {
    minimum = Finite(minimum);
    maximum = Finite(maximum);
    if (autoScale) {
        if (minimum > 0) minimum = 0;
        if (maximum < 0) maximum = 0;
        if (maximum < 10 && !dataHasDecimals) maximum = 10;
    }

    AxisScale scale;
    // Ties go to the minimum; two limits of 0 build an upward axis from 0.
    const bool bothZero =
        std::abs(minimum) < kSmallestScalable && std::abs(maximum) < kSmallestScalable;
    const bool onMaximum = bothZero || std::abs(minimum) < std::abs(maximum);
    double mantissa = onMaximum ? maximum : minimum;
    RoundUpScale(mantissa, scale.ScaleFactor);
    GetDivisions(mantissa, scale.Divisions);
    scale.DivisionStep = General::NearestInt(mantissa / scale.Divisions);

    // The whole divisions needed on the other side of zero; 0.9999 makes this a ceiling that
    // ignores a tiny excess.
    const double other = onMaximum ? minimum : maximum;
    int16_t extra = 0;
    if (onMaximum ? other < 0 : other > 0) {
        extra = static_cast<int16_t>(
            IntPart(std::abs(other * scale.ScaleFactor * scale.Divisions / mantissa) + 0.9999));
    }
    scale.Divisions = static_cast<int16_t>(scale.Divisions + extra);
    scale.PixelsPerUnit = (scale.Divisions - extra) * static_cast<double>(axisLength) *
                          scale.ScaleFactor / (scale.Divisions * mantissa);
    scale.DivisionsBelowZero = onMaximum ? extra : static_cast<int16_t>(scale.Divisions - extra);
    return scale;
}

double AxisScale::DivisionValue(int32_t j) const {
    return static_cast<double>(j - DivisionsBelowZero) * DivisionStep / ScaleFactor;
}

QString AxisScale::DivisionLabel(int32_t j) const {
    return General::GeneralNumber(DivisionValue(j));
}
