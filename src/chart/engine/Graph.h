#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "chart/engine/ChartDrawing.h"
#include "chart/engine/Geometry.h"
#include "chart/engine/GraphDialogs.h"

// Chart kinds and options, stored as numbers and written as words in the graph data file.
namespace ChartType {
inline constexpr int32_t kBarChart = 0;
inline constexpr int32_t kPieChart = 1;
inline constexpr int32_t kLineGraph = 2;
inline constexpr int32_t kScattergram = 3;
}  // namespace ChartType

namespace BarType {
inline constexpr int32_t kSolidBars = 0;
inline constexpr int32_t kBarLine = 1;
inline constexpr int32_t kHistogram = 2;
}  // namespace BarType

// Bit 0: item labels on the slices; bit 1: percentages.
namespace PieLabelType {
inline constexpr int32_t kNoLabels = 0;
inline constexpr int32_t kLabels = 1;
inline constexpr int32_t kPercentages = 2;
inline constexpr int32_t kLabelsAndPercentages = 3;
}  // namespace PieLabelType

namespace PointKind {
inline constexpr int32_t kCross = 0;
inline constexpr int32_t kSinglePoint = 1;
inline constexpr int32_t kCircle = 2;
inline constexpr int32_t kNone = 3;
}  // namespace PointKind

class IniFile;
class MetaFile;
class MetaFilePicture;
// A finished picture, shared by its holders (as MetaFile::hMF hands it out).
using MetaFileHandle = std::shared_ptr<const MetaFilePicture>;

// Errors of the graph data file beside the runtime's own (RuntimeError in AppError.h).
namespace GraphError {
inline constexpr int32_t kInvalidFileFormat = 321;  // no graph data section
inline constexpr int32_t kNoDataToExport = 31010;   // ExportGraph of a graph without data
}  // namespace GraphError

struct LegendEntry {
    QString Label;
    int32_t Colour = 0;
};

struct LegendRectangle {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// The chart object: a table of 256 rows by 5 columns of cell text (column 0 the item label or
// x value, 1 to 4 the series), the chart settings, the analysis of the table and one recorded
// picture. Two flags make it lazy: Stale (the analysis must be redone before an analysed value
// is read) and Dirty (the picture must be recorded again before it is read).
//
// Setters raise no signal: a holder that changes the graph repaints its picture itself.
// RedrawGraph comes only after the graph's own dialogs changed a setting; PlotTypeChanged when
// the table turns into an x-y table or stops being one. Both are emitted synchronously.
class Graph : public QObject {
    Q_OBJECT
  public:
    static constexpr int32_t kRows = 256;
    static constexpr int32_t kColumns = 5;
    static constexpr int32_t kSeries = 4;
    // The longest graph data file: every cell of the table, series name and title holding a
    // text as long as a sheet's cell can (65,535 bytes), with their keys and quotes.
    static constexpr int64_t kMaxTextBytes = 65535;
    static constexpr int64_t kMaxDataFileBytes =
        int64_t{kRows} * kColumns * (kMaxTextBytes + 3) + (kSeries + 4) * kMaxTextBytes + 65536;

    Graph();
    ~Graph() override;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Public members in their fixed order. Text setters compare without regard to letter case
    // and change nothing for a text that differs only in case.
    void SetGraphType(int32_t graphType);  // 0 to 3; another value changes nothing
    int32_t GraphType() const;
    void SetGraph3D(bool graph3D);  // stores graph3D && CanBe3D()
    bool Graph3D() const;
    bool CanBe3D() const;
    void SetBarChartType(int32_t barChartType);  // 0 to 2; another value changes nothing
    void SetGraphFont(const QString& face);
    QString GraphFont() const;
    // Records the picture again first when Dirty. The graph keeps ownership; the picture is
    // valid until the next change of the graph.
    MetaFileHandle hMF();
    int32_t Width() const;  // of the picture, in drawing units; 400 before the first drawing
    int32_t Height() const;
    void SetGraphTitle(const QString& title);
    QString GraphTitle() const;
    void SetHorizontalAxisLabel(const QString& label);
    QString HorizontalAxisLabel() const;
    void SetVerticalAxisLabel(const QString& label);
    QString VerticalAxisLabel() const;
    // index 1 to 4, else AppError 9.
    void SetDataSeriesLabel(int32_t index, const QString& label);
    QString DataSeriesLabel(int32_t index) const;
    // item 0 to 255, series 0 to 4, else AppError 9. An exact compare decides a change.
    void SetData(int32_t item, int32_t series, const QString& text);
    QString Data(int32_t item, int32_t series) const;
    void SetDisplayLegend(bool on);  // always marks Dirty
    bool DisplayLegend() const;
    void SetDisplayLineOfBestFit(bool on);
    bool DisplayLineOfBestFit() const;
    void SetDisplayCorrelation(bool on);
    bool DisplayCorrelation() const;
    bool GraphHasData();
    void SetNumberOfDataSeries(int32_t count);  // kept within 1 to 4
    int32_t NumberOfDataSeries();               // analyses first when Stale
    int32_t NoOfItems();
    bool XYPlot();
    // Whether the table would be an x-y table (and so keep only its first series) with the cell
    // (item, series) holding text: some cell of column 0 and some of column 1 read as non-zero.
    bool MakesXYTable(int32_t item, int32_t series, const QString& text) const;
    // The graph data file. Save writes a temporary file beside the target and renames it over
    // the target; both raise AppError for a file that cannot be written or read, and Load for
    // a file without the graph data section.
    void SaveGraphData(const QString& fileName);
    void LoadGraphData(const QString& fileName);
    void ShowGraphTools();
    void ShowOptions();
    // An ".emf" file, or the clipboard for an empty name; AppError when either cannot be set,
    // and GraphError::kNoDataToExport (nothing written) for a graph without data.
    void ExportGraph(const QString& fileName);
    // The bytes of the ".emf" file that ExportGraph writes; the same errors.
    QByteArray ExportGraphData();
    // -1 restores the unsorted order, 0 to 4 sorts ascending on that column.
    void SortGraph(int32_t column);
    void InitialiseVariables();
    void EraseData();

    // The graph data file's text, for holders that keep it inside their own files.
    QByteArray GraphDataText();
    // The first text that the graph data file keeps and its code page (Windows-1252) cannot
    // hold, in the file's order, with the place it stands ("The graph title", "The label in row
    // 3"); nothing when every text fits. Such characters are written as "?".
    struct UnkeptText {
        QString Place;
        QString Text;
    };
    std::optional<UnkeptText> FirstUnkeptText();
    // Loads that text; AppError when it has no graph data section (nothing is changed then).
    void LoadGraphDataText(const QByteArray& text);

    // Read-only views for the holders and tests. Settings without a getter of their own.
    bool Stale() const { return m_Stale; }
    bool Dirty() const { return m_Dirty; }
    bool DataHasDecimals() const { return m_DataHasDecimals; }

    // For tests: dialogs made by this factory instead of the registered one.
    void SetDialogsFactory(GraphDialogsFactory factory);

  signals:
    void RedrawGraph();
    void PlotTypeChanged();

  private:
    friend struct GraphTestPeer;

    // Analysis of the table (Graph.cpp).
    void AnalyseData();
    void FitLeastSquares(const std::array<std::array<double, kColumns>, kRows>& value);
    // The graph data file (GraphDataFile.cpp). ReadDataFileValue gives one key of the graph
    // data section: empty when the key is absent.
    static QString ReadDataFileValue(const IniFile& file, const QString& key);
    void LoadGraphDataFrom(const IniFile& file);
    void LoadRow(int32_t row, const QString& value);
    void RequestRedraw();
    // Sorting and export (GraphSortExport.cpp).
    void ExchangeRows(int32_t i, int32_t j);
    MetaFileHandle PictureToExport();
    void CheckItem(int32_t item, int32_t series) const;
    void NoteDecimals(const QString& text);
    GraphDialogs& Dialogs();
    bool HaveDialogs();

    // Handlers of the dialogs' and tool window's events.
    void BarChartOptions_ReadBarChartOptions(const BarChartOptionValues& values);
    void PieChartOptions_ReadPieChartOptions(const PieChartOptionValues& values);
    void LineGraphOptions_ReadLineGraphOptions(const LineGraphOptionValues& values);
    void GraphTools_GraphTypeChanged(int32_t graphType);
    void GraphTools_Make3D(bool on);
    void GraphTools_ShowOptions();
    void GraphTools_GraphTitleChanged(const QString& title);

    // Rendering (GraphRender.cpp and the files of each chart kind). Records both passes into
    // m_Picture; called only by hMF when Dirty.
    void RenderGraph();
    void DrawGraph(int32_t& mode, int32_t& width, int32_t& height);
    void DrawAxis(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int16_t divisions,
                  int32_t& horizontal);
    void DrawBackground3D(int32_t left, int32_t right, int32_t bottom, int32_t top,
                          int32_t xDivisions, int32_t yDivisions);
    void DrawFace(Geometry::Face3D& face);
    void DrawLine3D(Geometry::Segment3D& segment);
    void AddLegendEntry(const QString& label, int32_t colour);
    QSize DrawLegend(int32_t mode, int32_t x, int32_t y);  // width and height
    // Parts of the drawing pass (GraphRender.cpp, GraphScale.cpp, GraphBars.cpp, GraphPies.cpp,
    // GraphLines.cpp, GraphLegend.cpp).
    void LayOutPlotBox();
    ChartDrawing::PlotLimits WorkingLimits() const;
    void DrawLegendAndTitle();
    AxisScale CalculateScale(double minimum, double maximum, int32_t axisLength) const;
    ChartDrawing::BarLayout LayOutBars(int32_t items, int32_t series) const;
    int32_t BarColour(const QString& itemLabel, int32_t position, int32_t series,
                      int32_t seriesCount);
    void DrawBar(int32_t x, int32_t zeroY, int32_t top, int32_t width, int32_t colour);
    void DrawBarChart(int32_t mode, int32_t& width, int32_t& height,
                      const ChartDrawing::PlotLimits& limits);
    void DrawBarAxes(const AxisScale& scale, int32_t zeroY);
    void MeasureBarChart(int32_t& width, int32_t& height);
    QPoint PieCentre(int32_t pie, int32_t pieCount, int32_t width, int32_t height) const;
    QString PieLabelText(const QString& itemLabel, double value, double total) const;
    int32_t SliceColour(const QString& itemLabel, int32_t row, int32_t modulus) const;
    void DrawPieChart(int32_t mode, int32_t& width, int32_t& height);
    void DrawPie(int32_t mode, int32_t pie, int32_t pieCount, QPoint centre,
                 ChartDrawing::PieExtents& extents);
    void DrawSlice(QPoint centre, double a1, double a2, bool wholePie);
    void PlaceSliceLabel(bool drawing, QPoint centre, double middle, const QString& text,
                         ChartDrawing::PieExtents& extents);
    void DrawLineGraph(int32_t mode, int32_t& width, int32_t& height,
                       const ChartDrawing::PlotLimits& limits);
    void DrawSeries(int32_t series, int32_t colour, bool xyPlot, const ChartDrawing::LineAxes& axes,
                    const ChartDrawing::PlotLimits& limits);
    void DrawBestFit(int32_t colour, const ChartDrawing::LineAxes& axes,
                     const ChartDrawing::PlotLimits& limits);
    void DrawValueAxisX(const ChartDrawing::LineAxes& axes);
    void DrawCategoryAxis(bool drawing, int32_t zeroY, int32_t& height);
    void MeasureLineGraph(int32_t& width, int32_t& height);
    void PlotPoint(double x, double y);
    void PlotSinglePoint(double x, double y);
    friend struct GraphRenderPeer;  // the rendering tests

    // State, in declaration order. Names as the settings are known; those that start with a
    // digit put it after the first word (3DPieElevation is m_Pie3DElevation).
    int32_t m_GraphType = 0;
    int32_t m_BarChartType = 0;
    int32_t m_PieLabels = 0;
    int16_t m_PieStartingAngle = 0;
    int16_t m_Pie3DElevation = 0;
    int16_t m_Pie3DRotation = 0;  // kept in the file only; nothing draws with it
    int32_t m_PointType = 0;
    bool m_JoinPoints = false;  // kept in the file only
    bool m_Graph3D = false;
    bool m_UseColour = false;
    bool m_DisplayLegend = false;
    bool m_DisplayLineOfBestFit = false;
    bool m_DisplayCorrelation = false;
    int32_t m_Background3DColour = 0;
    int32_t m_HistogramColour = 0;
    bool m_AutoScale = false;
    std::array<double, 2> m_AxisMinimum{};  // 0 the x axis, 1 the y axis
    std::array<double, 2> m_AxisMaximum{};
    QString m_GraphFont;
    std::array<double, kColumns> m_DataMin{};  // 1 holds the range over the series in use
    std::array<double, kColumns> m_DataMax{};
    int32_t m_NoOfItems = 0;
    int32_t m_NumberOfDataSeries = 1;
    bool m_XYPlot = false;
    bool m_Stale = true;
    bool m_Dirty = false;
    // Plot box of the last drawing pass.
    int32_t m_PlotLeft = 0;
    int32_t m_PlotRight = 0;
    int32_t m_PlotTop = 0;
    int32_t m_PlotBottom = 0;
    int32_t m_PlotWidth = 0;
    int32_t m_PlotHeight = 0;
    std::unique_ptr<MetaFile> m_Picture;  // made with the graph
    bool m_DataHasDecimals = false;
    QString m_GraphTitle;
    std::array<QString, 2> m_AxisLabel;  // 0 the horizontal, 1 the vertical axis
    std::vector<LegendEntry> m_Legend;
    std::array<std::array<QString, kColumns>, kRows> m_Data;  // [row][column]
    std::array<QString, kSeries> m_SeriesLabel;
    std::array<int32_t, kRows> m_SortIndex{};
    double m_Slope = 0;
    double m_Intercept = 0;
    double m_Correlation = 0;
    bool m_CorrelationValid = false;
    // The option dialogs and tool window, made on first use.
    std::unique_ptr<GraphDialogs> m_Dialogs;
    GraphDialogsFactory m_DialogsFactory;
    LegendRectangle m_LegendRect;
};
