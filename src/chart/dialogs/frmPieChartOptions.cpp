/*
 * Builds the dialog from three framed groups on the grid of the base class, with each widget's
 * caption chosen by a text number, and calls Form_Load once all the widgets exist.
 */
#include "chart/dialogs/frmPieChartOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/resources/InterfaceTexts.h"

frmPieChartOptions::frmPieChartOptions() {
    Frame1 = General::Tagged(new QGroupBox(this), 10031);
    auto* labels = new QVBoxLayout(Frame1);
    chkDisplayLegend = General::Tagged(new QCheckBox(Frame1), 10013);
    chkLabels = General::Tagged(new QCheckBox(Frame1), 10032);
    chkPercentages = General::Tagged(new QCheckBox(Frame1), 10033);
    labels->addWidget(chkDisplayLegend);
    labels->addWidget(chkLabels);
    labels->addWidget(chkPercentages);
    Body()->addWidget(Frame1, 0, 0);

    Frame2 = General::Tagged(new QGroupBox(this), 10034);
    auto* positions = new QVBoxLayout(Frame2);
    optPosGroup = new QButtonGroup(this);
    // The numbers are out of sequence because their order follows the index: optPos[1], the 90
    // degree start, shows text 10035.
    const int captions[4] = {10036, 10035, 10038, 10037};
    for (int i = 0; i < 4; ++i) {
        optPos[i] = General::Tagged(new QRadioButton(Frame2), captions[i]);
        // The button's id equals its index, so the group's checked id times 90 is the angle.
        optPosGroup->addButton(optPos[i], i);
        positions->addWidget(optPos[i]);
    }
    // Preselects twelve o'clock (1 * 90 degrees).
    optPos[1]->setChecked(true);
    Body()->addWidget(Frame2, 0, 1);

    Frame3 = General::Tagged(new QGroupBox(this), 10009);
    auto* colour = new QVBoxLayout(Frame3);
    chkUseColour = General::Tagged(new QCheckBox(Frame3), 10039);
    colour->addWidget(chkUseColour);
    Body()->addWidget(Frame3, 1, 0, 1, 2);
    Form_Load();
}
