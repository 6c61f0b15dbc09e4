#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The option dialogs and the tool window of one graph, seen from the graph. The graph holds no
// widget: it makes one GraphDialogs on first use through a factory, fills a dialog with plain
// values, shows it modally and takes the user's choices through the signals below, which it
// connects directly to its handlers.
//
// Values going in are what the controls show; values coming back are what the controls hold
// when the user pressed Apply or OK (the graph turns the texts into numbers itself). An option
// index of -1 and an empty colour mean "nothing selected": the graph then keeps its setting.

struct BarChartOptionValues {
    bool DisplayLegend = false;
    bool AutoScale = true;
    QString MinValue;     // txtMinValue, a general number when filled by the graph
    QString MaxValue;     // txtMaxValue
    int32_t BarType = 0;  // optBarType index 0 to 2, -1 for none
    bool UseColour = true;
    std::optional<int32_t> BackgroundColour3D;  // cbo3DBack: the table value of the item
    std::optional<int32_t> HistogramColour;     // cboHistColour
};

struct PieChartOptionValues {
    bool DisplayLegend = false;
    bool Labels = true;        // chkLabels: bit 0 of PieLabels
    bool Percentages = false;  // chkPercentages: bit 1 of PieLabels
    int32_t Position = 1;      // optPos index 0 to 3 (angle / 90), -1 for none
    bool UseColour = true;
};

struct LineGraphOptionValues {
    int32_t GraphType = 2;  // 2 line graph, 3 scattergram: decides what is enabled
    bool DisplayLegend = false;
    bool AutoScale = true;
    QString MinXValue;
    QString MaxXValue;
    QString MinYValue;
    QString MaxYValue;
    int32_t DotType = 0;  // optDotType index = PointType 0 to 3, -1 for none
    bool LineOfBestFit = false;
    bool Correlation = false;
    bool UseColour = true;
    std::optional<int32_t> BackgroundColour3D;
};

struct GraphToolsValues {
    bool OptionsEnabled = false;  // button 7: the graph holds data
    int32_t GraphType = 0;        // button GraphType + 1 pressed
    bool Graph3D = false;         // button 5 pressed
    QString GraphTitle;
};

class GraphDialogs : public QObject {
    Q_OBJECT
  public:
    ~GraphDialogs() override = default;

    // Each fills its window with the values, shows it modally with no owner and returns when it
    // is hidden. The windows are made on the first call and only hidden afterwards.
    virtual void ShowBarChartOptions(const BarChartOptionValues& values) = 0;
    virtual void ShowPieChartOptions(const PieChartOptionValues& values) = 0;
    virtual void ShowLineGraphOptions(const LineGraphOptionValues& values) = 0;
    virtual void ShowGraphTools(const GraphToolsValues& values) = 0;

  signals:
    // Apply or OK of a dialog, after its own checks passed.
    void ReadBarChartOptions(const BarChartOptionValues& values);
    void ReadPieChartOptions(const PieChartOptionValues& values);
    void ReadLineGraphOptions(const LineGraphOptionValues& values);

    // The tool window's actions.
    void GraphTypeChanged(int32_t graphType);
    void Make3D(bool on);
    void ShowOptions();
    void GraphTitleChanged(const QString& title);
};

// Makes the dialogs of one graph. The dialog library registers its factory once at start-up;
// a graph that finds none shows nothing.
using GraphDialogsFactory = std::function<std::unique_ptr<GraphDialogs>()>;

namespace GraphDialogsRegistry {
void SetFactory(GraphDialogsFactory factory);
const GraphDialogsFactory& Factory();
}  // namespace GraphDialogsRegistry
