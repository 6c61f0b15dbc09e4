/*
 * Builds the tool window and turns button presses, the Return key and closing into signals,
 * without changing a graph itself. The ways of closing differ: Escape and the close box pass
 * through Form_QueryUnload() and report the title, while a close made by the program ends the
 * window without reporting it.
 */
#include "chart/dialogs/frmGraphTools.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>

#include "platform/controls/LimitedLineEdit.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"

frmGraphTools::frmGraphTools() {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setWindowTitle(General::LoadResText(10040));
    auto* layout = new QGridLayout(this);

    Toolbar = new QToolBar(this);
    TypeGroup = new QActionGroup(this);
    TypeGroup->setExclusive(true);
    // Image numbers by button index; entry 0 has no button and entry 6 is the separator, so their
    // zeros are never used.
    const int images[8] = {0, 4, 5, 6, 7, 8, 0, 19};
    for (int index = 1; index <= 7; ++index) {
        if (index == 6) {
            Buttons[index] = Toolbar->addSeparator();
            continue;
        }
        QAction* button = Toolbar->addAction(General::ToolbarImage(images[index]), QString());
        // The four type buttons exclude one another; button 5 switches on and off by itself, and
        // button 7 is a plain push button.
        if (index <= 4) {
            button->setCheckable(true);
            TypeGroup->addAction(button);
        } else if (index == 5) {
            button->setCheckable(true);
        }
        Buttons[index] = button;
    }
    General::SetToolbarTooltips(Toolbar, 554);
    layout->addWidget(Toolbar, 0, 0, 1, 2);

    lblGraphTitle = new QLabel(General::LoadResText(10041), this);
    lblGraphTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtGraphTitle = new LimitedLineEdit(30, this);
    txtGraphTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblGraphTitle, 1, 0);
    layout->addWidget(txtGraphTitle, 1, 1);
    connectSignals();
}

void frmGraphTools::connectSignals() {
    for (int index = 1; index <= 7; ++index) {
        if (index == 6) continue;
        connect(Buttons[index], &QAction::triggered, this,
                [this, index] { Toolbar_ButtonClick(index); });
    }
    connect(txtGraphTitle, &QLineEdit::returnPressed, this, [this] { txtGraphTitle_KeyPress(13); });
}

void frmGraphTools::Toolbar_ButtonClick(int index) {
    if (index >= 1 && index <= 4) {
        // Buttons 1 to 4 stand for types 0 to 3, so pressing button 3 emits 2.
        emit GraphTypeChanged(index - 1);
    } else if (index == 5) {
        emit Make3D(Buttons[5]->isChecked());
    } else if (index == 7) {
        emit ShowOptions();
    }
}

void frmGraphTools::txtGraphTitle_KeyPress(int keyAscii) {
    if (keyAscii == 13) emit GraphTitleChanged(txtGraphTitle->text());
}

void frmGraphTools::Form_QueryUnload(bool& cancel, bool fromTitleBar) {
    if (!fromTitleBar) return;
    cancel = true;
    hide();
    if (isModal()) done(QDialog::Rejected);
    // done() only asks the exec() loop to end; the title signal still goes out before exec()
    // returns.
    emit GraphTitleChanged(txtGraphTitle->text());
}

void frmGraphTools::reject() {
    bool cancel = false;
    Form_QueryUnload(cancel, true);
}

void frmGraphTools::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    // A spontaneous event comes from the window system, as with the close box; close() called in
    // the program gives a non-spontaneous one.
    Form_QueryUnload(cancel, event->spontaneous());
    if (cancel) {
        event->ignore();
        return;
    }
    // Not through QDialog::closeEvent, which would reject() and so report the title.
    done(QDialog::Rejected);
    event->accept();
}
