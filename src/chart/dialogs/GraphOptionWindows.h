#pragma once

#include <memory>

#include "chart/engine/GraphDialogs.h"

class frmBarChartOptions;
class frmGraphTools;
class frmLineGraphOptions;
class frmPieChartOptions;

// The real option dialogs and tool window of one graph: made on first use, filled from the
// graph's values, shown modally with no owner, and read back into values when the user presses
// Apply or OK.
class GraphOptionWindows : public GraphDialogs {
    Q_OBJECT

  public:
    GraphOptionWindows();
    ~GraphOptionWindows() override;

    void ShowBarChartOptions(const BarChartOptionValues& values) override;
    void ShowPieChartOptions(const PieChartOptionValues& values) override;
    void ShowLineGraphOptions(const LineGraphOptionValues& values) override;
    void ShowGraphTools(const GraphToolsValues& values) override;

    // The windows, made on first use (tests drive them directly).
    frmBarChartOptions& BarChartOptions();
    frmPieChartOptions& PieChartOptions();
    frmLineGraphOptions& LineGraphOptions();
    frmGraphTools& GraphTools();

    // Copying values into a window and back, as the Show calls and the read events do.
    void FillBarChartOptions(const BarChartOptionValues& values);
    void FillPieChartOptions(const PieChartOptionValues& values);
    void FillLineGraphOptions(const LineGraphOptionValues& values);
    void FillGraphTools(const GraphToolsValues& values);
    BarChartOptionValues ReadBarChartValues() const;
    PieChartOptionValues ReadPieChartValues() const;
    LineGraphOptionValues ReadLineGraphValues() const;

    // When false, the Show calls fill the windows and show them without waiting (tests).
    static void SetModalShowing(bool modal);

  private:
    std::unique_ptr<frmBarChartOptions> bar_;
    std::unique_ptr<frmPieChartOptions> pie_;
    std::unique_ptr<frmLineGraphOptions> line_;
    std::unique_ptr<frmGraphTools> tools_;
};

// Makes every graph use the real windows.
void RegisterGraphOptionWindows();
