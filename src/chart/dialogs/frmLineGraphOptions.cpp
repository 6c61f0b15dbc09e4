/*
 * Builds the options for line graphs and scattergrams in one dialog: axis limits for X and Y, a
 * row of point mark buttons drawn in code, and colours. Auto-scale governs the four limit boxes
 * together, and the limits are checked, as two separate pairs, only when it is off. The dialog
 * stores no graph type; the code that fills it enables the parts that apply.
 */
#include "chart/dialogs/frmLineGraphOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "chart/dialogs/ColourList.h"
#include "chart/dialogs/LimitPair.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/resources/InterfaceTexts.h"

using General::Tagged;

// Numbers 0 to 2 have their own drawings; any other number gets the frame, so type 3 and
// unexpected values look alike.
QIcon frmLineGraphOptions::PointTypePicture(int pointType) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    switch (pointType) {
        case 0:  // cross
            painter.drawLine(QPointF(4, 4), QPointF(12, 12));
            painter.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        case 1:  // single point
            painter.setBrush(Qt::black);
            painter.drawEllipse(QPointF(8, 8), 1.5, 1.5);
            break;
        case 2:  // circle
            painter.drawEllipse(QPointF(8, 8), 4.5, 4.5);
            break;
        default:  // none: a faint frame so the button is not empty
            painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            painter.drawRect(QRectF(3.5, 3.5, 9, 9));
            break;
    }
    return QIcon(picture);
}

frmLineGraphOptions::frmLineGraphOptions() {
    chkDisplayLegend = Tagged(new QCheckBox(this), 10013);
    Body()->addWidget(chkDisplayLegend, 0, 0, 1, 2);

    Frame1 = Tagged(new QGroupBox(this), 10001);
    auto* axis = new QGridLayout(Frame1);
    chkAutoScale = Tagged(new QCheckBox(Frame1), 10002);
    chkAutoScale->setChecked(true);
    axis->addWidget(chkAutoScale, 0, 0, 1, 2);
    // Pointers to the members let one loop create the boxes. Box i goes with caption 10021 + i, so
    // the label of txtMinYValue, at i = 2, gets 10023.
    LimitedLineEdit** boxes[4] = {&txtMinXValue, &txtMaxXValue, &txtMinYValue, &txtMaxYValue};
    for (int i = 0; i < 4; ++i) {
        Label[i] = Tagged(new QLabel(Frame1), 10021 + i);
        *boxes[i] = new LimitedLineEdit(10, Frame1);
        (*boxes[i])->setAlignment(Qt::AlignCenter);
        // Must match the auto-scale box checked above, whose handler is connected only later.
        Label[i]->setEnabled(false);
        (*boxes[i])->setEnabled(false);
        axis->addWidget(Label[i], i + 1, 0);
        axis->addWidget(*boxes[i], i + 1, 1);
    }
    Body()->addWidget(Frame1, 1, 0);

    freType = Tagged(new QGroupBox(this), 10025);
    auto* type = new QGridLayout(freType);
    optDotTypeGroup = new QButtonGroup(this);
    // Only the screen order differs: the button without a mark comes first, but each keeps its
    // type number as id, so the leftmost button reads back as 3.
    const int leftToRight[4] = {3, 0, 1, 2};
    for (int column = 0; column < 4; ++column) {
        const int index = leftToRight[column];
        optDotType[index] = new QToolButton(freType);
        optDotType[index]->setCheckable(true);
        optDotType[index]->setIcon(PointTypePicture(index));
        optDotType[index]->setIconSize(QSize(16, 16));
        optDotTypeGroup->addButton(optDotType[index], index);
        type->addWidget(optDotType[index], 0, column);
    }
    optDotType[3]->setChecked(true);
    chkLineOfBestFit = Tagged(new QCheckBox(freType), 10027);
    chkCorrelation = Tagged(new QCheckBox(freType), 10028);
    type->addWidget(chkLineOfBestFit, 1, 0, 1, 4);
    type->addWidget(chkCorrelation, 2, 0, 1, 4);
    Body()->addWidget(freType, 1, 1);

    Frame3 = Tagged(new QGroupBox(this), 10009);
    auto* colour = new QGridLayout(Frame3);
    chkUseColour = Tagged(new QCheckBox(Frame3), 10026);
    // Label[4] names the colour list; the auto-scale handler uses only 0 to 3 and leaves it alone.
    Label[4] = Tagged(new QLabel(Frame3), 10012);
    cbo3DBack = new QComboBox(Frame3);
    Label[4]->setBuddy(cbo3DBack);
    colour->addWidget(chkUseColour, 0, 0, 1, 2);
    colour->addWidget(Label[4], 1, 0);
    colour->addWidget(cbo3DBack, 1, 1);
    Body()->addWidget(Frame3, 2, 0, 1, 2);

    connect(chkAutoScale, &QCheckBox::toggled, this, [this] { chkAutoScale_Click(); });
    Form_Load();
    ColourList::Fill(cbo3DBack);
}

void frmLineGraphOptions::chkAutoScale_Click() {
    const bool enabled = !chkAutoScale->isChecked();
    General::EnableControls({Label[0], Label[1], Label[2], Label[3], txtMinXValue, txtMaxXValue,
                             txtMinYValue, txtMaxYValue},
                            enabled);
    if (enabled && isVisible()) txtMinXValue->setFocus();
}

bool frmLineGraphOptions::ValidateOptions() {
    if (chkAutoScale->isChecked()) return true;
    // The Y pair is checked only when the X pair passes, so one press shows at most one message. A
    // reversed X pair stays exchanged even if Y is then refused: X 9 and 1 become 1 and 9, while Y
    // 5 and 5 keeps the dialog open.
    return LimitPair::Check(this, txtMinXValue, txtMaxXValue) &&
           LimitPair::Check(this, txtMinYValue, txtMaxYValue);
}
