#pragma once

#include <QString>
#include <cstdint>

// The linear scale of one chart axis. The dominant limit is brought up to a mantissa between
// 10 and 100 (a multiple of 5 below 45, of 10 from 45), the axis is cut into divisions chosen
// from that mantissa, and whole divisions are added on the other side of zero when the limits
// cross it. Zero always lies on a division boundary: division j (0 to Divisions) carries the
// value (j - DivisionsBelowZero) * DivisionStep / ScaleFactor.
struct AxisScale {
    double PixelsPerUnit = 0;  // drawing units per data unit
    double ScaleFactor = 0;    // the power of ten that brings the dominant limit into [10, 100)
    int16_t Divisions = 0;     // divisions of the axis, those below zero included
    int32_t DivisionStep = 0;  // one division in scaled units
    int16_t DivisionsBelowZero = 0;

    // The scale for the raw limits over an axis of axisLength units. With autoScale the axis
    // takes in 0, and without decimals reaches at least 10. A dominant limit of 0 gives the
    // scale of 0 to 1 (five divisions of 0.2).
    static AxisScale Calculate(double minimum, double maximum, bool autoScale, bool dataHasDecimals,
                               int32_t axisLength);

    // value becomes the mantissa of the axis end (10, 15, ..., 45, 50, 60, ..., 100) and factor
    // the power of ten that scales |value| into [10, 100).
    static void RoundUpScale(double& value, double& factor);
    // The number of divisions for a mantissa: 20, 50, 100 give 10; 40, 80 give 8; 30, 60 give
    // 6; 70 gives 7; 90 gives 9; anything else 5.
    static void GetDivisions(const double& value, int16_t& divisions);

    // The value of division j and its label in the general number form (0.15 shows as 0.15).
    double DivisionValue(int32_t j) const;
    QString DivisionLabel(int32_t j) const;
};
