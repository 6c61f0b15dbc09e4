/*
 * Lets tests look below the public recording calls and pick results out of a finished picture. One
 * part forwards straight to the recorder's arc helpers without adding logic, so a test exercises
 * the real code. The other filters a display list or builds point lists to compare against.
 */
#pragma once

#include <vector>

#include "chart/engine/DisplayList.h"
#include "chart/engine/MetaFile.h"

// Reaches the recorder's private arc helpers and point buffer.
struct MetaFileTestPeer {
    static std::pair<double, double> BezierControlPoints(double p0, double p3, double b1,
                                                         double b2) {
        return MetaFile::BezierControlPoints(p0, p3, b1, b2);
    }
    static int32_t BuildArcBeziers(MetaFile& mf, int32_t cx, int32_t cy, int32_t r, double a0,
                                   double a1, int32_t index, double yScale) {
        return mf.BuildArcBeziers(cx, cy, r, a0, a1, index, yScale);
    }
    // Refers to the recorder's own array, so it is valid only while mf lives and shows whatever
    // was written last.
    static const std::array<QPoint, 19>& Buffer(const MetaFile& mf) { return mf.pointBuffer_; }
};

namespace MetaFileTesting {

// The items of a picture with the given operation, in order.
inline std::vector<DisplayItem> ItemsOf(const MetaFilePicture& picture, DisplayOp op) {
    std::vector<DisplayItem> found;
    for (const DisplayItem& item : picture.List().Items)
        if (item.Op == op) found.push_back(item);
    return found;
}

inline std::vector<QPoint> Points(std::initializer_list<std::pair<int, int>> list) {
    std::vector<QPoint> points;
    for (const auto& [x, y] : list) points.emplace_back(x, y);
    return points;
}

}  // namespace MetaFileTesting
