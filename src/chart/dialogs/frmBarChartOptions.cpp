/*
 * Lays the bar chart's options into the shared dialog grid and keeps the limit boxes in step with
 * the auto-scale check box. Construction goes from controls to signal connection to captions and
 * colour lists, and the graph's values come in later from outside. While auto-scale is on, the
 * limits are neither editable nor checked.
 */
#include "chart/dialogs/frmBarChartOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chart/dialogs/ColourList.h"
#include "chart/dialogs/LimitPair.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/resources/InterfaceTexts.h"

using General::Tagged;

frmBarChartOptions::frmBarChartOptions() {
    chkDisplayLegend = Tagged(new QCheckBox(this), 10013);
    Body()->addWidget(chkDisplayLegend, 0, 0, 1, 2);

    Frame1 = Tagged(new QGroupBox(this), 10001);
    auto* axis = new QGridLayout(Frame1);
    chkAutoScale = Tagged(new QCheckBox(Frame1), 10002);
    chkAutoScale->setChecked(true);
    Label1 = Tagged(new QLabel(Frame1), 10003);
    txtMinValue = new LimitedLineEdit(10, Frame1);
    Label2 = Tagged(new QLabel(Frame1), 10004);
    txtMaxValue = new LimitedLineEdit(10, Frame1);
    // Auto-scale was checked above, before its signal is connected, so the handler has not run and
    // the limits must be switched off by hand.
    for (QWidget* limit : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(txtMinValue),
                           static_cast<QWidget*>(Label2), static_cast<QWidget*>(txtMaxValue)}) {
        limit->setEnabled(false);
    }
    txtMinValue->setAlignment(Qt::AlignCenter);
    txtMaxValue->setAlignment(Qt::AlignCenter);
    axis->addWidget(chkAutoScale, 0, 0, 1, 2);
    axis->addWidget(Label1, 1, 0);
    axis->addWidget(txtMinValue, 1, 1);
    axis->addWidget(Label2, 2, 0);
    axis->addWidget(txtMaxValue, 2, 1);
    Body()->addWidget(Frame1, 1, 0);

    Frame2 = Tagged(new QGroupBox(this), 10005);
    auto* types = new QVBoxLayout(Frame2);
    optBarTypeGroup = new QButtonGroup(this);
    // The loop index is the button's id in the group and thus the bar type; captions run from
    // 10006 to 10008.
    for (int i = 0; i < 3; ++i) {
        optBarType[i] = Tagged(new QRadioButton(Frame2), 10006 + i);
        optBarTypeGroup->addButton(optBarType[i], i);
        types->addWidget(optBarType[i]);
    }
    optBarType[0]->setChecked(true);
    Body()->addWidget(Frame2, 1, 1);

    Frame3 = Tagged(new QGroupBox(this), 10009);
    auto* colour = new QGridLayout(Frame3);
    chkUseColour = Tagged(new QCheckBox(Frame3), 10010);
    Label3 = Tagged(new QLabel(Frame3), 10011);
    cboHistColour = new QComboBox(Frame3);
    Label4 = Tagged(new QLabel(Frame3), 10012);
    cbo3DBack = new QComboBox(Frame3);
    Label4->setBuddy(cbo3DBack);
    colour->addWidget(chkUseColour, 0, 0, 1, 2);
    colour->addWidget(Label3, 1, 0);
    colour->addWidget(cboHistColour, 1, 1);
    colour->addWidget(Label4, 2, 0);
    colour->addWidget(cbo3DBack, 2, 1);
    Body()->addWidget(Frame3, 2, 0, 1, 2);

    connect(chkAutoScale, &QCheckBox::toggled, this, [this] { chkAutoScale_Click(); });
    // Captions come from the controls' tags, so this has to wait until the controls exist.
    Form_Load();
    ColourList::Fill(cboHistColour);
    ColourList::Fill(cbo3DBack);
}

void frmBarChartOptions::chkAutoScale_Click() {
    const bool enabled = !chkAutoScale->isChecked();
    General::EnableControls({Label1, Label2, txtMinValue, txtMaxValue}, enabled);
    // Focus moves only in a visible dialog; a change made while values are filled in beforehand
    // leaves it alone.
    if (enabled && isVisible()) txtMinValue->setFocus();
}

bool frmBarChartOptions::ValidateOptions() {
    // With auto-scale on, the typed limits may be equal or empty without stopping OK.
    if (chkAutoScale->isChecked()) return true;
    return LimitPair::Check(this, txtMinValue, txtMaxValue);
}
