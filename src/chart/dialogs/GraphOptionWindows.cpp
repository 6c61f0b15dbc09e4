/*
 * Carries option values between a graph and its windows. A Show call makes the window if needed,
 * fills its controls and displays it; OK or Apply then raises the window's read event, which is
 * answered by collecting the controls into a fresh value struct and emitting it as a signal of
 * this class. The tool window's signals are passed on as they come, with no struct to read back.
 * Windows stay alive between showings, so a Fill call has to overwrite what the last showing left
 * behind.
 */
#include "chart/dialogs/GraphOptionWindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "chart/dialogs/ColourList.h"
#include "chart/dialogs/frmBarChartOptions.h"
#include "chart/dialogs/frmGraphTools.h"
#include "chart/dialogs/frmLineGraphOptions.h"
#include "chart/dialogs/frmPieChartOptions.h"
#include "platform/controls/LimitedLineEdit.h"

namespace {

// One flag for the whole program, shared by all instances; a function-local static is ready on
// first use, whatever the initialisation order.
bool& ModalShowing() {
    static bool modal = true;
    return modal;
}

void ShowWindow(QDialog& window) {
    if (ModalShowing()) {
        // exec() returns only when the window closes, so the read events arrive while the Show
        // call is still running.
        window.exec();
    } else {
        window.show();
    }
}

// An empty value clears the selection, because the kept window may still show the colour from its
// last showing.
void SelectColour(QComboBox* list, const std::optional<int32_t>& value) {
    if (value) {
        ColourList::Select(list, *value);
    } else {
        list->setCurrentIndex(-1);
    }
}

// Empty when nothing is selected, which is also the outcome for a value the colour table has no
// name for, since ColourList::Select() then selects nothing.
std::optional<int32_t> SelectedColour(const QComboBox* list) {
    if (list->currentIndex() < 0) return std::nullopt;
    return list->currentData().toInt();
}

}  // namespace

GraphOptionWindows::GraphOptionWindows() = default;
// Defined here, where the window classes are complete: the unique_ptr members need that to delete
// them, and the header only declares the classes.
GraphOptionWindows::~GraphOptionWindows() = default;

void GraphOptionWindows::SetModalShowing(bool modal) {
    ModalShowing() = modal;
}

frmBarChartOptions& GraphOptionWindows::BarChartOptions() {
    if (!bar_) {
        bar_ = std::make_unique<frmBarChartOptions>();
        // The connection is made once, together with the window; connecting on every call would
        // emit the values several times per press.
        connect(bar_.get(), &frmBarChartOptions::ReadBarChartOptions, this,
                [this] { emit ReadBarChartOptions(ReadBarChartValues()); });
    }
    return *bar_;
}

frmPieChartOptions& GraphOptionWindows::PieChartOptions() {
    if (!pie_) {
        pie_ = std::make_unique<frmPieChartOptions>();
        connect(pie_.get(), &frmPieChartOptions::ReadPieChartOptions, this,
                [this] { emit ReadPieChartOptions(ReadPieChartValues()); });
    }
    return *pie_;
}

frmLineGraphOptions& GraphOptionWindows::LineGraphOptions() {
    if (!line_) {
        line_ = std::make_unique<frmLineGraphOptions>();
        connect(line_.get(), &frmLineGraphOptions::ReadLineGraphOptions, this,
                [this] { emit ReadLineGraphOptions(ReadLineGraphValues()); });
    }
    return *line_;
}

frmGraphTools& GraphOptionWindows::GraphTools() {
    if (!tools_) {
        tools_ = std::make_unique<frmGraphTools>();
        connect(tools_.get(), &frmGraphTools::GraphTypeChanged, this,
                [this](int type) { emit GraphTypeChanged(type); });
        connect(tools_.get(), &frmGraphTools::Make3D, this, [this](bool on) { emit Make3D(on); });
        connect(tools_.get(), &frmGraphTools::ShowOptions, this, [this] { emit ShowOptions(); });
        connect(tools_.get(), &frmGraphTools::GraphTitleChanged, this,
                [this](const QString& title) { emit GraphTitleChanged(title); });
    }
    return *tools_;
}

void GraphOptionWindows::FillBarChartOptions(const BarChartOptionValues& values) {
    frmBarChartOptions& dialog = BarChartOptions();
    dialog.txtMinValue->setText(values.MinValue);
    dialog.txtMaxValue->setText(values.MaxValue);
    dialog.chkDisplayLegend->setChecked(values.DisplayLegend);
    // Changing this check box runs the dialog's own handler, which enables or disables the limit
    // boxes to match.
    dialog.chkAutoScale->setChecked(values.AutoScale);
    // A type without a button leaves the group with none checked and reads back as -1.
    OptionGroup::Select(dialog.optBarTypeGroup, values.BarType);
    dialog.chkUseColour->setChecked(values.UseColour);
    SelectColour(dialog.cbo3DBack, values.BackgroundColour3D);
    SelectColour(dialog.cboHistColour, values.HistogramColour);
}

// Needs bar_ to exist already; this holds for the read event, which only that window can raise.
BarChartOptionValues GraphOptionWindows::ReadBarChartValues() const {
    const frmBarChartOptions& dialog = *bar_;
    BarChartOptionValues values;
    values.DisplayLegend = dialog.chkDisplayLegend->isChecked();
    values.AutoScale = dialog.chkAutoScale->isChecked();
    values.MinValue = dialog.txtMinValue->text();
    values.MaxValue = dialog.txtMaxValue->text();
    values.BarType = OptionGroup::Selected(dialog.optBarTypeGroup);
    values.UseColour = dialog.chkUseColour->isChecked();
    values.BackgroundColour3D = SelectedColour(dialog.cbo3DBack);
    values.HistogramColour = SelectedColour(dialog.cboHistColour);
    return values;
}

void GraphOptionWindows::FillPieChartOptions(const PieChartOptionValues& values) {
    frmPieChartOptions& dialog = PieChartOptions();
    dialog.chkDisplayLegend->setChecked(values.DisplayLegend);
    dialog.chkLabels->setChecked(values.Labels);
    dialog.chkPercentages->setChecked(values.Percentages);
    OptionGroup::Select(dialog.optPosGroup, values.Position);
    dialog.chkUseColour->setChecked(values.UseColour);
}

PieChartOptionValues GraphOptionWindows::ReadPieChartValues() const {
    const frmPieChartOptions& dialog = *pie_;
    PieChartOptionValues values;
    values.DisplayLegend = dialog.chkDisplayLegend->isChecked();
    values.Labels = dialog.chkLabels->isChecked();
    values.Percentages = dialog.chkPercentages->isChecked();
    values.Position = OptionGroup::Selected(dialog.optPosGroup);
    values.UseColour = dialog.chkUseColour->isChecked();
    return values;
}

void GraphOptionWindows::FillLineGraphOptions(const LineGraphOptionValues& values) {
    frmLineGraphOptions& dialog = LineGraphOptions();
    dialog.txtMinXValue->setText(values.MinXValue);
    dialog.txtMaxXValue->setText(values.MaxXValue);
    dialog.txtMinYValue->setText(values.MinYValue);
    dialog.txtMaxYValue->setText(values.MaxYValue);
    // The point marks, best fit and correlation belong to scattergrams, the legend to line
    // graphs.
    dialog.freType->setEnabled(values.GraphType == 3);
    dialog.chkDisplayLegend->setEnabled(values.GraphType == 2);
    // A disabled control still takes and later returns its check state, so options that do not
    // apply to this graph type pass through unchanged.
    dialog.chkDisplayLegend->setChecked(values.DisplayLegend);
    OptionGroup::Select(dialog.optDotTypeGroup, values.DotType);
    dialog.chkAutoScale->setChecked(values.AutoScale);
    SelectColour(dialog.cbo3DBack, values.BackgroundColour3D);
    dialog.chkUseColour->setChecked(values.UseColour);
    dialog.chkLineOfBestFit->setChecked(values.LineOfBestFit);
    dialog.chkCorrelation->setChecked(values.Correlation);
}

LineGraphOptionValues GraphOptionWindows::ReadLineGraphValues() const {
    const frmLineGraphOptions& dialog = *line_;
    LineGraphOptionValues values;
    // The dialog keeps no graph type of its own; it is worked out from the group that
    // FillLineGraphOptions() enables only for type 3. A type other than 3 therefore reads back as
    // 2.
    values.GraphType = dialog.freType->isEnabled() ? 3 : 2;
    values.DisplayLegend = dialog.chkDisplayLegend->isChecked();
    values.AutoScale = dialog.chkAutoScale->isChecked();
    values.MinXValue = dialog.txtMinXValue->text();
    values.MaxXValue = dialog.txtMaxXValue->text();
    values.MinYValue = dialog.txtMinYValue->text();
    values.MaxYValue = dialog.txtMaxYValue->text();
    values.DotType = OptionGroup::Selected(dialog.optDotTypeGroup);
    values.LineOfBestFit = dialog.chkLineOfBestFit->isChecked();
    values.Correlation = dialog.chkCorrelation->isChecked();
    values.UseColour = dialog.chkUseColour->isChecked();
    values.BackgroundColour3D = SelectedColour(dialog.cbo3DBack);
    return values;
}

void GraphOptionWindows::FillGraphTools(const GraphToolsValues& values) {
    frmGraphTools& window = GraphTools();
    window.Buttons[7]->setEnabled(values.OptionsEnabled);
    // Types 0 to 3 stand on buttons 1 to 4, so type 2 checks Buttons[3]; any other number leaves
    // the checked button as it was. setChecked() does not emit triggered(), so filling the window
    // reports no change to the graph.
    if (values.GraphType >= 0 && values.GraphType <= 3) {
        window.Buttons[values.GraphType + 1]->setChecked(true);
    }
    window.Buttons[5]->setChecked(values.Graph3D);
    window.txtGraphTitle->setText(values.GraphTitle);
}

void GraphOptionWindows::ShowBarChartOptions(const BarChartOptionValues& values) {
    FillBarChartOptions(values);
    ShowWindow(BarChartOptions());
}

void GraphOptionWindows::ShowPieChartOptions(const PieChartOptionValues& values) {
    FillPieChartOptions(values);
    ShowWindow(PieChartOptions());
}

void GraphOptionWindows::ShowLineGraphOptions(const LineGraphOptionValues& values) {
    FillLineGraphOptions(values);
    ShowWindow(LineGraphOptions());
}

void GraphOptionWindows::ShowGraphTools(const GraphToolsValues& values) {
    FillGraphTools(values);
    ShowWindow(GraphTools());
}

void RegisterGraphOptionWindows() {
    // Each call of the factory gives a new object with its own windows, so two of them never share
    // a dialog.
    GraphDialogsRegistry::SetFactory([] { return std::make_unique<GraphOptionWindows>(); });
}
