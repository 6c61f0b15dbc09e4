/*
 * Builds the dialog in the constructor, copies the graph's series count and four labels into the
 * controls, and writes them back when OK is clicked. In between, the count lives in the text of
 * lblNoDataSeries: Count() reads it there, and the spin box reaches it through the valueChanged
 * handler. Cancel closes the dialog without touching the graph.
 */
#include "plotter/windows/frmEditDataSeries.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "chart/engine/Graph.h"
#include "platform/controls/LimitedLineEdit.h"
#include "plotter/windows/frmChartora.h"

frmEditDataSeries::frmEditDataSeries(frmChartora* owner) : formOwner_(owner) {
    setWindowTitle(QStringLiteral("Data Series"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Number of Data Series:"), this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblNoDataSeries = new QLabel(this);
    lblNoDataSeries->setFrameShape(QFrame::Box);
    lblNoDataSeries->setAlignment(Qt::AlignCenter);
    lblNoDataSeries->setMinimumWidth(32);
    udnDataSeries = new QSpinBox(this);
    udnDataSeries->setRange(1, 4);
    udnDataSeries->setSingleStep(1);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(lblNoDataSeries, 0, 1);
    layout->addWidget(udnDataSeries, 0, 2);
    for (int i = 0; i < 4; ++i) {
        txtDataSeries[i] = new LimitedLineEdit(30, this);
        layout->addWidget(txtDataSeries[i], i + 1, 0, 1, 3);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 5, 0, 1, 3);

    // Runs before the signals are connected, so setValue() inside it does not trigger the change
    // handler; Form_Load() therefore sets the label and the enabled boxes itself.
    Form_Load();
    connect(udnDataSeries, &QSpinBox::valueChanged, this, [this](int value) {
        // The up-down is bound to the label: each step writes the count into it.
        lblNoDataSeries->setText(QString::number(value));
        udnDataSeries_Change();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmEditDataSeries::Form_Load() {
    // The owner given to the constructor must not be null, since its graph is read at once.
    Graph* graph = formOwner_->GraphObject();
    const int count = graph->NumberOfDataSeries();
    lblNoDataSeries->setText(QString::number(count));
    udnDataSeries->setValue(count);  // steps from the loaded count
    for (int i = 1; i <= 4; ++i) txtDataSeries[i - 1]->setText(graph->DataSeriesLabel(i));
    EnableSeriesBoxes();
}

int frmEditDataSeries::Count() const {
    return lblNoDataSeries->text().toInt();
}

void frmEditDataSeries::EnableSeriesBoxes() {
    // With a count of 2, boxes 0 and 1 are enabled and boxes 2 and 3 disabled; a disabled box
    // keeps its text.
    for (int i = 0; i < 4; ++i) txtDataSeries[i]->setEnabled(Count() > i);
}

void frmEditDataSeries::udnDataSeries_Change() {
    EnableSeriesBoxes();
}

void frmEditDataSeries::cmdOK_Click() {
    if (formOwner_) {
        Graph* graph = formOwner_->GraphObject();
        // Taken before the setters run, so the comparison at the end can tell an edit from an OK
        // that changed nothing.
        const QByteArray stored = graph->GraphDataText();
        const int before = graph->NumberOfDataSeries();
        graph->SetNumberOfDataSeries(Count());
        // Writes all four labels, those of disabled boxes too.
        for (int i = 1; i <= 4; ++i) graph->SetDataSeriesLabel(i, txtDataSeries[i - 1]->text());
        const int after = graph->NumberOfDataSeries();
        // Going from 3 series to 2 updates only the headings; going from 2 to 3, or staying at 2,
        // refills from the graph.
        if (before > after) {
            formOwner_->UpdateGridHeadings();
        } else {
            formOwner_->RefillFromGraph();
        }
        if (graph->GraphDataText() != stored) formOwner_->MarkChanged();
    }
    accept();
}

void frmEditDataSeries::cmdCancel_Click() {
    reject();
}
