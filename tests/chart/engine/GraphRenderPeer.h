#pragma once

#include <gtest/gtest.h>

#include <QLine>
#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

#include "chart/engine/FixedTextMetrics.h"
#include "chart/engine/Geometry.h"
#include "chart/engine/Graph.h"
#include "chart/engine/MetaFile.h"

// Reaches the rendering state of a Graph for the rendering tests, and reads what a recording
// holds: lines, polygons, texts, each with the pen, brush and font it was drawn with.
struct GraphRenderPeer {
    struct PlotBox {
        int32_t Left, Right, Top, Bottom, Width, Height;
    };
    static PlotBox Box(const Graph& graph) {
        return {graph.m_PlotLeft,   graph.m_PlotRight, graph.m_PlotTop,
                graph.m_PlotBottom, graph.m_PlotWidth, graph.m_PlotHeight};
    }
    static const LegendRectangle& LegendRect(const Graph& graph) { return graph.m_LegendRect; }
    static void SetAutoScale(Graph& graph, bool on) { graph.m_AutoScale = on; }
    static void SetAxisLimits(Graph& graph, int axis, double minimum, double maximum) {
        graph.m_AxisMinimum[static_cast<size_t>(axis)] = minimum;
        graph.m_AxisMaximum[static_cast<size_t>(axis)] = maximum;
    }
    static void SetCorrelation(Graph& graph, double correlation) {
        graph.m_Correlation = correlation;
        graph.m_CorrelationValid = true;
    }
    static void SetPieLabels(Graph& graph, int32_t labels) { graph.m_PieLabels = labels; }
    static void SetPointType(Graph& graph, int32_t type) { graph.m_PointType = type; }
    static void SetUseColour(Graph& graph, bool on) { graph.m_UseColour = on; }
    static void SetHistogramColour(Graph& graph, int32_t colour) {
        graph.m_HistogramColour = colour;
    }
    static void SetBackgroundColour(Graph& graph, int32_t colour) {
        graph.m_Background3DColour = colour;
    }
    static void SetGraph3DDirectly(Graph& graph, bool on) { graph.m_Graph3D = on; }
    static void MarkDirty(Graph& graph) { graph.m_Dirty = true; }
    static MetaFile& Picture(Graph& graph) { return *graph.m_Picture; }
    static void SetGraphTypeDirectly(Graph& graph, int32_t type) {
        graph.m_GraphType = type;
        graph.m_Dirty = true;
    }

    // Runs one drawing member inside a recording of the graph's own MetaFile and returns that
    // recording.
    template <typename Draw>
    static MetaFileHandle Record(Graph& graph, Draw draw) {
        graph.m_Picture->OpenMF(0, QString());
        draw(graph);
        graph.m_Picture->CloseMF();
        return graph.m_Picture->hMF();
    }
    static void DrawAxis(Graph& graph, int32_t x1, int32_t x2, int32_t y1, int32_t y2,
                         int16_t divisions, int32_t horizontal) {
        graph.DrawAxis(x1, x2, y1, y2, divisions, horizontal);
    }
    static void DrawBackground3D(Graph& graph, int32_t left, int32_t right, int32_t bottom,
                                 int32_t top, int32_t yDivisions) {
        graph.DrawBackground3D(left, right, bottom, top, 1, yDivisions);
    }
    static void AddLegendEntry(Graph& graph, const QString& label, int32_t colour) {
        graph.AddLegendEntry(label, colour);
    }
    static void ResetLegend(Graph& graph) { graph.m_Legend.assign(1, LegendEntry{}); }
    static QSize DrawLegend(Graph& graph, int32_t mode, int32_t x, int32_t y) {
        graph.m_Picture->SetFontName("Arial");
        return graph.DrawLegend(mode, x, y);
    }
};

// What a recording drew, in order.
struct RecordedLine {
    QLine Line;
    int32_t PenWidth;
    int32_t PenColour;
};
struct RecordedPolygon {
    std::vector<QPoint> Points;
    int32_t BrushColour;
    int32_t PenWidth;
};
struct RecordedText {
    QString Text;
    QPoint At;
    int32_t FontHeight;
    int32_t Orientation;
};

std::vector<RecordedLine> LinesOf(const MetaFilePicture& picture);
std::vector<RecordedPolygon> PolygonsOf(const MetaFilePicture& picture);
// Polygons of four corners (faces, bars, swatches), without the two-point grid lines.
std::vector<RecordedPolygon> FacesOf(const MetaFilePicture& picture);
std::vector<RecordedText> TextsOf(const MetaFilePicture& picture);
// Brush colours of the pie slices (the paths filled with Bezier arcs), in order.
std::vector<int32_t> SliceColoursOf(const MetaFilePicture& picture);
const RecordedText* FindText(const std::vector<RecordedText>& texts, const QString& text);

// Every rendering test measures text with fixed metrics: each character 10 units wide.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // A graph with the shipped colour table, the legend off and an empty vertical label.
    std::unique_ptr<Graph> NewGraph();
    // Fills column 0 with the labels and column 1.. with the values, row by row.
    static void Fill(Graph& graph, const std::vector<QString>& labels,
                     const std::vector<std::vector<QString>>& series);

    std::unique_ptr<ScopedTextMetrics> metrics_;
};
