/*
 * Holds a chart's table, labels and display options and hands out a picture drawn from them on
 * demand. Setters store a value and mark the picture dirty, and hMF redraws only when that mark is
 * set. Changing a cell or the series count also marks the analysis stale; the queries for the item
 * count, series count and plot kind then run AnalyseData before they answer. The option windows
 * are created at first need through a factory, and their signals return to handlers that store the
 * settings and ask for a redraw.
 */
#include "chart/engine/Graph.h"

#include <algorithm>
#include <cmath>

#include "chart/engine/MetaFile.h"
#include "platform/base/AppError.h"
#include "platform/resources/Colours.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"

namespace {

constexpr int kSeriesTextId = 577;

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsWholeNumber(double value) {
    return value == std::floor(value);
}

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

}  // namespace

Graph::Graph() : m_Picture(std::make_unique<MetaFile>()) {
    InitialiseVariables();
    // A valid, empty picture before the graph holds any data.
    m_Picture->OpenMF(0);
    m_Picture->CloseMF();
    // Cleared last, so that hMF returns this empty picture until a setting or a cell changes. The
    // table stays stale from EraseData, so the first query for a count still analyses it.
    m_Dirty = false;
}

Graph::~Graph() = default;

// A type outside 0 to 3 is ignored. Moving from a 3-D bar chart to type 2 switches the 3-D look
// off, and going back to type 0 does not switch it on again.
void Graph::SetGraphType(int32_t graphType) {
    if (graphType == m_GraphType || !InRange(graphType, 0, 3)) return;
    m_GraphType = graphType;
    m_Graph3D = m_Graph3D && CanBe3D();
    m_Dirty = true;
}

int32_t Graph::GraphType() const {
    return m_GraphType;
}

void Graph::SetGraph3D(bool graph3D) {
    if (graph3D == m_Graph3D) return;
    m_Graph3D = graph3D && CanBe3D();
    m_Dirty = true;
}

bool Graph::Graph3D() const {
    return m_Graph3D;
}

// Types 0 and 1 qualify. The rule is applied by SetGraphType and SetGraph3D, so asking SetGraph3D
// for depth on type 2 or 3 stores false.
bool Graph::CanBe3D() const {
    return m_GraphType < 2;
}

void Graph::SetBarChartType(int32_t barChartType) {
    if (barChartType == m_BarChartType || !InRange(barChartType, 0, 2)) return;
    m_BarChartType = barChartType;
    m_Dirty = true;
}

void Graph::SetGraphFont(const QString& face) {
    if (SameText(face, m_GraphFont)) return;
    m_GraphFont = face;
    m_Dirty = true;
}

QString Graph::GraphFont() const {
    return m_GraphFont;
}

MetaFileHandle Graph::hMF() {
    if (m_Dirty) RenderGraph();
    return m_Picture->hMF();
}

// Width and Height do not redraw: they describe the picture as last drawn. Call hMF first when the
// size has to match the current settings.
int32_t Graph::Width() const {
    return m_Picture->Width();
}

int32_t Graph::Height() const {
    return m_Picture->Height();
}

void Graph::SetGraphTitle(const QString& title) {
    if (SameText(title, m_GraphTitle)) return;
    m_GraphTitle = title;
    m_Dirty = true;
}

QString Graph::GraphTitle() const {
    return m_GraphTitle;
}

void Graph::SetHorizontalAxisLabel(const QString& label) {
    if (SameText(label, m_AxisLabel[0])) return;
    m_AxisLabel[0] = label;
    m_Dirty = true;
}

QString Graph::HorizontalAxisLabel() const {
    return m_AxisLabel[0];
}

void Graph::SetVerticalAxisLabel(const QString& label) {
    if (SameText(label, m_AxisLabel[1])) return;
    m_AxisLabel[1] = label;
    m_Dirty = true;
}

QString Graph::VerticalAxisLabel() const {
    return m_AxisLabel[1];
}

void Graph::SetDataSeriesLabel(int32_t index, const QString& label) {
    if (!InRange(index, 1, kSeries)) {
        throw AppError(RuntimeError::kSubscriptOutOfRange, "Subscript out of range");
    }
    // Callers count series from 1 and the array from 0, so series 1 is in slot 0. The range check
    // above has to come before this subtraction.
    QString& stored = m_SeriesLabel[static_cast<size_t>(index - 1)];
    if (SameText(label, stored)) return;
    stored = label;
    m_Dirty = true;
}

QString Graph::DataSeriesLabel(int32_t index) const {
    if (!InRange(index, 1, kSeries)) {
        throw AppError(RuntimeError::kSubscriptOutOfRange, "Subscript out of range");
    }
    return m_SeriesLabel[static_cast<size_t>(index - 1)];
}

// Both indexes count from 0, unlike those of the series labels, because column 0 is a real column:
// it holds the x values of an x-y table, and series 1 is column 1.
void Graph::CheckItem(int32_t item, int32_t series) const {
    if (!InRange(item, 0, kRows - 1) || !InRange(series, 0, kColumns - 1)) {
        throw AppError(RuntimeError::kSubscriptOutOfRange, "Subscript out of range");
    }
}

// The flag is only raised here: replacing 2.5 by 3 leaves it set, and InitialiseVariables clears
// it.
void Graph::NoteDecimals(const QString& text) {
    if (!IsWholeNumber(General::Val(text))) m_DataHasDecimals = true;
}

void Graph::SetData(int32_t item, int32_t series, const QString& text) {
    CheckItem(item, series);
    QString& cell = m_Data[static_cast<size_t>(item)][static_cast<size_t>(series)];
    // The comparison is exact, so "1.0" over "1" counts as a change although both read as the same
    // number. An unchanged cell costs neither an analysis nor a redraw.
    if (cell == text) return;
    cell = text;
    NoteDecimals(text);
    m_Stale = true;
    m_Dirty = true;
}

QString Graph::Data(int32_t item, int32_t series) const {
    CheckItem(item, series);
    return m_Data[static_cast<size_t>(item)][static_cast<size_t>(series)];
}

void Graph::SetDisplayLegend(bool on) {
    m_DisplayLegend = on;
    m_Dirty = true;
}

bool Graph::DisplayLegend() const {
    return m_DisplayLegend;
}

void Graph::SetDisplayLineOfBestFit(bool on) {
    m_DisplayLineOfBestFit = on;
    m_Dirty = true;
}

bool Graph::DisplayLineOfBestFit() const {
    return m_DisplayLineOfBestFit;
}

void Graph::SetDisplayCorrelation(bool on) {
    m_DisplayCorrelation = on;
    m_Dirty = true;
}

bool Graph::DisplayCorrelation() const {
    return m_DisplayCorrelation;
}

bool Graph::GraphHasData() {
    return NoOfItems() >= 1;
}

// A count of 0 becomes 1. The stored count is provisional, because the next analysis puts it back
// to 1 when the table is an x-y table.
void Graph::SetNumberOfDataSeries(int32_t count) {
    count = std::clamp(count, 1, kSeries);
    if (count == m_NumberOfDataSeries) return;
    m_NumberOfDataSeries = count;
    m_Stale = true;
    m_Dirty = true;
}

int32_t Graph::NumberOfDataSeries() {
    // Analysing may itself change the count, so it has to come before the read.
    if (m_Stale) AnalyseData();
    return m_NumberOfDataSeries;
}

int32_t Graph::NoOfItems() {
    if (m_Stale) AnalyseData();
    return m_NoOfItems;
}

bool Graph::XYPlot() {
    if (m_Stale) AnalyseData();
    return m_XYPlot;
}

// Tells whether the table would be an x-y table if this cell held the given text, without storing
// the text or running an analysis. It has to agree with the test in AnalyseData. With 5 in column
// 0 and column 1 empty, putting "7" into column 1 gives true, and putting "abc" there gives false
// because it reads as 0.
bool Graph::MakesXYTable(int32_t item, int32_t series, const QString& text) const {
    const auto readsNonZero = [&](int32_t column) {
        for (int32_t row = 0; row < kRows; ++row) {
            const QString& cell =
                row == item && column == series
                    ? text
                    : m_Data[static_cast<size_t>(row)][static_cast<size_t>(column)];
            if (General::Val(cell) != 0) return true;
        }
        return false;
    };
    return readsNonZero(0) && readsNonZero(1);
}

void Graph::InitialiseVariables() {
    m_AutoScale = true;
    m_Graph3D = false;
    m_UseColour = true;
    m_HistogramColour = General::ColourFromName("RED");
    m_Background3DColour = General::ColourFromName("LIGHT BLUE");
    m_GraphType = ChartType::kBarChart;
    m_BarChartType = BarType::kSolidBars;
    m_PieStartingAngle = 90;
    m_Pie3DElevation = 45;
    m_PieLabels = PieLabelType::kLabels;
    m_PointType = PointKind::kCross;
    m_GraphFont = "Arial";
    EraseData();
    m_AxisLabel = {};
    m_GraphTitle.clear();
    m_DataHasDecimals = false;
    m_NumberOfDataSeries = 1;
    // The number is one more than the slot, to match the index that DataSeriesLabel takes.
    const QString series = General::LoadResText(kSeriesTextId);
    for (int32_t i = 0; i < kSeries; ++i) {
        m_SeriesLabel[static_cast<size_t>(i)] = series + " " + QString::number(i + 1);
    }
}

void Graph::EraseData() {
    for (int32_t row = 0; row < kRows; ++row) {
        // Puts the rows back in their natural order, so that entry 3 refers to row 3.
        m_SortIndex[static_cast<size_t>(row)] = row;
        for (QString& cell : m_Data[static_cast<size_t>(row)]) cell.clear();
    }
    m_Stale = true;
}

void Graph::RequestRedraw() {
    // Marked before the signal, so that a receiver that calls hMF at once gets a new picture.
    m_Dirty = true;
    emit RedrawGraph();
}

// ---------------------------------------------------------------------------------------------
// Analysis of the table.
//
// Ranges: every one of the 256 cells of a column counts, an empty or non-numeric cell as 0, so
// a range takes in 0 unless the whole column reads as non-zero numbers of one sign. DataMin(1)
// and DataMax(1) cover the series in use (columns 1 to NumberOfDataSeries): hidden series keep
// their cells but do not widen the axis.
//
// An x-y table plots series 1 alone against column 0, so the table is one when it holds text,
// some cell of column 0 reads as a non-zero number and some cell of column 1 does. Deciding on
// column 1 alone keeps the result the same whether the count was forced to 1 or not, which a
// PlotTypeChanged handler that reads the graph again (and so analyses it again) relies on.
//
void Graph::AnalyseData() {
    // Each cell is converted once, and the numbers are kept for the line fit at the end.
    std::array<std::array<double, kColumns>, kRows> value{};
    m_NoOfItems = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        const auto& cells = m_Data[static_cast<size_t>(row)];
        bool rowHasText = false;
        for (int32_t c = 0; c < kColumns; ++c) {
            const double v = General::Val(cells[static_cast<size_t>(c)]);
            value[static_cast<size_t>(row)][static_cast<size_t>(c)] = v;
            rowHasText = rowHasText || !cells[static_cast<size_t>(c)].isEmpty();
            // Row 0 starts each range afresh. Starting from the previous limits would keep a range
            // from ever shrinking.
            if (row == 0) {
                m_DataMin[static_cast<size_t>(c)] = v;
                m_DataMax[static_cast<size_t>(c)] = v;
            } else {
                m_DataMin[static_cast<size_t>(c)] =
                    General::Min(m_DataMin[static_cast<size_t>(c)], v);
                m_DataMax[static_cast<size_t>(c)] =
                    General::Max(m_DataMax[static_cast<size_t>(c)], v);
            }
        }
        if (rowHasText) ++m_NoOfItems;
    }

    const double column1Min = m_DataMin[1];
    const double column1Max = m_DataMax[1];
    const bool wasXYPlot = m_XYPlot;
    // A minimum and maximum that are both 0 mean that every cell of the column reads as 0. A
    // column running from -2 to 0 passes through its minimum alone.
    m_XYPlot = m_NoOfItems > 0 && (m_DataMin[0] != 0 || m_DataMax[0] != 0) &&
               (column1Min != 0 || column1Max != 0);
    if (m_XYPlot) m_NumberOfDataSeries = 1;
    const int32_t seriesInUse = std::clamp(m_NumberOfDataSeries, 1, kSeries);
    // Widens slot 1 to cover the series in use, while columns 2 and up keep their own ranges. With
    // two series ranging 0 to 40 and -5 to 10, slot 1 ends as -5 to 40.
    for (int32_t c = 2; c <= seriesInUse; ++c) {
        m_DataMin[1] = General::Min(m_DataMin[1], m_DataMin[static_cast<size_t>(c)]);
        m_DataMax[1] = General::Max(m_DataMax[1], m_DataMax[static_cast<size_t>(c)]);
    }

    // The table is still marked stale here, so a handler that asks for a count enters AnalyseData
    // again. The new m_XYPlot is already stored, so on an unchanged table that inner run sees no
    // change and does not emit again.
    if (m_XYPlot != wasXYPlot) emit PlotTypeChanged();

    FitLeastSquares(value);
    m_Stale = false;
}

// The least-squares line of column 1 on column 0, fitted over the rows that a scattergram plots
// (those whose column-0 cell is not empty). The sums are taken about the means, so the spread
// of values such as 1000000 and 1000001 is not lost to rounding: the fit is valid whenever the
// x values differ and the y values differ, and its results are finite. Otherwise the last valid
// line is kept.
void Graph::FitLeastSquares(const std::array<std::array<double, kColumns>, kRows>& value) {
    std::vector<std::pair<double, double>> points;
    for (int32_t row = 0; row < kRows; ++row) {
        // A row with an x but an empty y still counts, with y as 0: "3" beside an empty cell gives
        // the point (3, 0).
        if (m_Data[static_cast<size_t>(row)][0].isEmpty()) continue;
        const auto& cells = value[static_cast<size_t>(row)];
        points.emplace_back(cells[0], cells[1]);
    }
    // Lowered before the early returns, so that each of them leaves the older line in place but
    // marked as not valid.
    m_CorrelationValid = false;
    if (points.empty()) return;
    const double n = static_cast<double>(points.size());
    double meanX = 0, meanY = 0;
    for (const auto& [x, y] : points) {
        // Dividing each value before adding keeps the sum of very large values from overflowing.
        meanX += x / n;
        meanY += y / n;
    }
    bool xDiffer = false, yDiffer = false;
    double sxx = 0, syy = 0, sxy = 0;
    for (const auto& [x, y] : points) {
        // The original values are compared because a rounded mean can give equal values a tiny
        // spread above zero, which would pass for a real one.
        xDiffer = xDiffer || x != points.front().first;
        yDiffer = yDiffer || y != points.front().second;
        sxx += (x - meanX) * (x - meanX);
        syy += (y - meanY) * (y - meanY);
        sxy += (x - meanX) * (y - meanY);
    }
    // The negated comparisons also turn away NaN, and a spread so small that its square became 0.
    if (!xDiffer || !yDiffer || !(sxx > 0) || !(syy > 0)) return;
    // For (1, 1), (2, 3) and (3, 2) both means are 2, sxx and syy are 2 and sxy is 1, which gives
    // slope 0.5, intercept 1 and correlation 0.5.
    const double slope = sxy / sxx;
    const double intercept = meanY - slope * meanX;
    // Taking the two roots separately avoids overflow in sxx x syy. The clamp removes rounding
    // that would put a perfect fit just beyond 1 or -1.
    const double correlation = std::clamp(sxy / (std::sqrt(sxx) * std::sqrt(syy)), -1.0, 1.0);
    if (!std::isfinite(slope) || !std::isfinite(intercept) || !std::isfinite(correlation)) return;
    m_CorrelationValid = true;
    m_Slope = slope;
    m_Intercept = intercept;
    m_Correlation = correlation;
}

// ---------------------------------------------------------------------------------------------
// Option dialogs and tool window.

void Graph::SetDialogsFactory(GraphDialogsFactory factory) {
    // Takes effect only before the dialogs exist, since HaveDialogs keeps the set it has already
    // created.
    m_DialogsFactory = std::move(factory);
}

// Creates the dialogs on first use, preferring this graph's own factory to the registered one.
// Without a factory, or when it returns null, the result is false, the callers do nothing, and the
// next call tries again.
bool Graph::HaveDialogs() {
    if (m_Dialogs) return true;
    const GraphDialogsFactory& factory =
        m_DialogsFactory ? m_DialogsFactory : GraphDialogsRegistry::Factory();
    if (!factory) return false;
    m_Dialogs = factory();
    if (!m_Dialogs) return false;
    GraphDialogs* d = m_Dialogs.get();
    // Connected once, when the dialogs are created; a second connection would run each handler
    // twice per signal. Direct connections run the handler inside the emit, so the settings are
    // stored before it returns.
    connect(d, &GraphDialogs::ReadBarChartOptions, this,
            &Graph::BarChartOptions_ReadBarChartOptions, Qt::DirectConnection);
    connect(d, &GraphDialogs::ReadPieChartOptions, this,
            &Graph::PieChartOptions_ReadPieChartOptions, Qt::DirectConnection);
    connect(d, &GraphDialogs::ReadLineGraphOptions, this,
            &Graph::LineGraphOptions_ReadLineGraphOptions, Qt::DirectConnection);
    connect(d, &GraphDialogs::GraphTypeChanged, this, &Graph::GraphTools_GraphTypeChanged,
            Qt::DirectConnection);
    connect(d, &GraphDialogs::Make3D, this, &Graph::GraphTools_Make3D, Qt::DirectConnection);
    connect(d, &GraphDialogs::ShowOptions, this, &Graph::GraphTools_ShowOptions,
            Qt::DirectConnection);
    connect(d, &GraphDialogs::GraphTitleChanged, this, &Graph::GraphTools_GraphTitleChanged,
            Qt::DirectConnection);
    return true;
}

// Dereferences without a check, so it may be called only after HaveDialogs has returned true.
GraphDialogs& Graph::Dialogs() {
    return *m_Dialogs;
}

void Graph::ShowOptions() {
    if (!InRange(m_GraphType, 0, 3) || !HaveDialogs()) return;
    // The limit boxes show the ranges of the last analysis (none runs here) or the user's own.
    const auto limit = [this](bool minimum, int axis) {
        const size_t a = static_cast<size_t>(axis);
        // Axis 0 is x and axis 1 is y. A bar chart has limits for axis 1 alone.
        const double v = m_AutoScale ? (minimum ? m_DataMin[a] : m_DataMax[a])
                                     : (minimum ? m_AxisMinimum[a] : m_AxisMaximum[a]);
        return General::GeneralNumber(v);
    };
    switch (m_GraphType) {
        case ChartType::kBarChart: {
            BarChartOptionValues v;
            v.MinValue = limit(true, 1);
            v.MaxValue = limit(false, 1);
            v.DisplayLegend = m_DisplayLegend;
            v.AutoScale = m_AutoScale;
            // -1 stands for no choice, and the matching handler leaves the setting alone when it
            // gets -1 back.
            v.BarType = InRange(m_BarChartType, 0, 2) ? m_BarChartType : -1;
            v.UseColour = m_UseColour;
            v.BackgroundColour3D = m_Background3DColour;
            v.HistogramColour = m_HistogramColour;
            Dialogs().ShowBarChartOptions(v);
            break;
        }
        case ChartType::kPieChart: {
            PieChartOptionValues v;
            v.DisplayLegend = m_DisplayLegend;
            // Bit 1 stands for labels and bit 2 for percentages, so 3 shows both.
            // PieChartOptions_ReadPieChartOptions builds the same sum.
            v.Labels = (m_PieLabels & 1) != 0;
            v.Percentages = (m_PieLabels & 2) != 0;
            // The dialog offers quarter turns only: 270 becomes position 3, while 45 has no
            // position and becomes -1.
            const bool quarter =
                m_PieStartingAngle % 90 == 0 && InRange(m_PieStartingAngle, 0, 270);
            v.Position = quarter ? m_PieStartingAngle / 90 : -1;
            v.UseColour = m_UseColour;
            Dialogs().ShowPieChartOptions(v);
            break;
        }
        // Types 2 and 3 share this dialog; the range test at the top keeps other values from
        // arriving here.
        default: {
            LineGraphOptionValues v;
            v.GraphType = m_GraphType;
            v.MinXValue = limit(true, 0);
            v.MaxXValue = limit(false, 0);
            v.MinYValue = limit(true, 1);
            v.MaxYValue = limit(false, 1);
            v.DisplayLegend = m_DisplayLegend;
            v.DotType = InRange(m_PointType, 0, 3) ? m_PointType : -1;
            v.AutoScale = m_AutoScale;
            v.BackgroundColour3D = m_Background3DColour;
            v.UseColour = m_UseColour;
            v.LineOfBestFit = m_DisplayLineOfBestFit;
            v.Correlation = m_DisplayCorrelation;
            Dialogs().ShowLineGraphOptions(v);
            break;
        }
    }
}

void Graph::ShowGraphTools() {
    if (!HaveDialogs()) return;
    GraphToolsValues v;
    // Filled first because it may run the analysis and emit PlotTypeChanged. The fields below then
    // pick up anything a receiver of that signal has changed.
    v.OptionsEnabled = GraphHasData();
    v.GraphType = m_GraphType;
    v.Graph3D = m_Graph3D;
    v.GraphTitle = m_GraphTitle;
    Dialogs().ShowGraphTools(v);
}

// The handlers copy straight into the settings, with no change test; a choice that nothing was
// selected for keeps the setting.
void Graph::BarChartOptions_ReadBarChartOptions(const BarChartOptionValues& values) {
    m_DisplayLegend = values.DisplayLegend;
    m_AutoScale = values.AutoScale;
    // The limits are stored even with automatic scaling on, so whatever the boxes hold becomes the
    // fixed range once scaling is switched off.
    m_AxisMinimum[1] = General::Val(values.MinValue);
    m_AxisMaximum[1] = General::Val(values.MaxValue);
    if (InRange(values.BarType, 0, 2)) m_BarChartType = values.BarType;
    m_UseColour = values.UseColour;
    if (values.BackgroundColour3D) m_Background3DColour = *values.BackgroundColour3D;
    if (values.HistogramColour) m_HistogramColour = *values.HistogramColour;
    RequestRedraw();
}

void Graph::PieChartOptions_ReadPieChartOptions(const PieChartOptionValues& values) {
    m_DisplayLegend = values.DisplayLegend;
    m_UseColour = values.UseColour;
    m_PieLabels = (values.Labels ? 1 : 0) + (values.Percentages ? 2 : 0);
    if (InRange(values.Position, 0, 3)) {
        // Positions 0 to 3 give 0, 90, 180 and 270 degrees, so the narrowing cast cannot lose
        // anything.
        m_PieStartingAngle = static_cast<int16_t>(values.Position * 90);
    }
    RequestRedraw();
}

void Graph::LineGraphOptions_ReadLineGraphOptions(const LineGraphOptionValues& values) {
    m_DisplayLegend = values.DisplayLegend;
    m_AutoScale = values.AutoScale;
    m_UseColour = values.UseColour;
    m_DisplayLineOfBestFit = values.LineOfBestFit;
    m_DisplayCorrelation = values.Correlation;
    m_AxisMinimum[0] = General::Val(values.MinXValue);
    m_AxisMaximum[0] = General::Val(values.MaxXValue);
    m_AxisMinimum[1] = General::Val(values.MinYValue);
    m_AxisMaximum[1] = General::Val(values.MaxYValue);
    if (InRange(values.DotType, 0, 3)) m_PointType = values.DotType;
    if (values.BackgroundColour3D) m_Background3DColour = *values.BackgroundColour3D;
    RequestRedraw();
}

// The tool window stores the type and the 3-D look directly: a line graph or scattergram may be
// drawn in three dimensions from here.
void Graph::GraphTools_GraphTypeChanged(int32_t graphType) {
    // An unknown type keeps the current one, but the redraw is still requested.
    if (InRange(graphType, 0, 3)) m_GraphType = graphType;
    RequestRedraw();
}

void Graph::GraphTools_Make3D(bool on) {
    // CanBe3D is not consulted here. The next change of type through SetGraphType applies that
    // rule again.
    m_Graph3D = on;
    RequestRedraw();
}

void Graph::GraphTools_ShowOptions() {
    ShowOptions();
}

void Graph::GraphTools_GraphTitleChanged(const QString& title) {
    m_GraphTitle = title;
    RequestRedraw();
}

// The meta-object code beside the class, so that a program using the graph alone does not link
// the option windows (automoc would put every class of the library into one unit).
#include "moc_Graph.cpp"
