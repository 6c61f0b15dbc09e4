// The plotter window's menu, toolbar and pop-up commands.
#include "plotter/windows/frmChartora.h"

#include <QAction>
#include <QToolBar>

#include "chart/engine/Graph.h"
#include "frame/Documents.h"
#include "frame/frmMDI.h"
#include "platform/base/AppError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"
#include "plotter/windows/frmChartoraSupport.h"

using namespace ChartoraSupport;

// Commands -------------------------------------------------------------------------------------

void frmChartora::SubFileMenu_Click(int index) {
    // Positions 3, 7 and 9 have no case here, so they do nothing, like any other number outside
    // the list.
    switch (index) {
        case 0:
            if (MDIForm() != nullptr) MDIForm()->ShowNewFileChooser();
            break;
        case 1:
            OpenFileDialog();
            break;
        case 2:
            // In an MDI area the window is wrapped in a QMdiSubWindow, and it is this wrapper that
            // has to close; with no such parent the widget closes itself.
            if (parentWidget() != nullptr && parentWidget()->inherits("QMdiSubWindow")) {
                parentWidget()->close();
            } else {
                close();
            }
            break;
        case 4:
            SaveFile();
            break;
        case 5:
            SaveFileAs();
            break;
        case 6:
            ExportGraphDialog();
            break;
        case 8:
            ShowPrintDialog();
            break;
        case 10:
            // This closes the whole frame, where item 2 closes only this window.
            if (MDIForm() != nullptr) MDIForm()->close();
            break;
        default:
            break;
    }
}

void frmChartora::ExportGraphDialog() {
    // A graph without data has no picture to give, only an earlier one.
    if (!objGraph->GraphHasData()) return;
    // The dialog object is shared and outlives this call, so each setting used here is set anew.
    // The name is cleared so that no earlier one can pass for the user's choice.
    CommonDialog& dialog = Dialog();
    dialog.Filter = General::LoadResText(581);
    dialog.DefaultExt = QStringLiteral("EMF");
    dialog.FilterIndex = 1;
    dialog.Flags = 0x288806;
    dialog.DialogTitle = General::LoadResText(582);
    dialog.FileName.clear();
    // A cancelled dialog ends the command; it never falls through to the clipboard.
    if (!dialog.ShowSave(DialogParent()) || dialog.FileName.isEmpty()) return;
    try {
        // The name cannot be empty at this point. That matters because ExportGraph with an empty
        // name copies to the clipboard, which is how SubEditMenu_Click uses it.
        objGraph->ExportGraph(dialog.FileName);
    } catch (const AppError& error) {
        ShowFileError(QStringLiteral("exported"), dialog.FileName, error.Description());
    }
}

void frmChartora::EditMenu_Click() {
    UpdatePictureCommands();
}

// Runs when the Edit menu asks for it and also at the end of picGraph_Paint, so a repaint after a
// data change is enough to bring the three items up to date.
void frmChartora::UpdatePictureCommands() {
    const bool hasData = objGraph->GraphHasData();
    SubFileMenu[6]->setEnabled(hasData);
    SubEditMenu[0]->setEnabled(hasData);
    mnuSubPopup[2]->setEnabled(hasData);
}

void frmChartora::SubEditMenu_Click(int index) {
    if (index == 0) {
        // Tested again here because the pop-up's Copy Graph also arrives through this method.
        if (!objGraph->GraphHasData()) return;
        try {
            objGraph->ExportGraph(QString());
        } catch (const AppError& error) {
            MessageBox::Show(this,
                             QStringLiteral("The graph could not be copied to the clipboard.\n%1")
                                 .arg(error.Description()),
                             MessageBox::kExclamation);
        }
    } else if (index == 2) {
        TextStyle();
    }
}

void frmChartora::TextStyle() {
    CommonDialog& dialog = Dialog();
    dialog.Flags = 0x30001;
    dialog.FontName = objGraph->GraphFont();
    if (!dialog.ShowFont(DialogParent())) return;
    // The font is read from the graph before and after the call, so choosing the present font
    // again leaves the document unmarked.
    const QString before = objGraph->GraphFont();
    objGraph->SetGraphFont(dialog.FontName);  // size and styles chosen are not used
    if (objGraph->GraphFont() != before) MarkChanged();
    RefreshGraph();
}

void frmChartora::SubGraphMenu_Click(int index) {
    // Items 0 to 3 are the graph type numbers themselves and need no conversion.
    if (index >= 0 && index <= 3) {
        SetGraphType(index);
    } else if (index == 5) {
        // Toggles the graph's own state, not the item's check mark; SetGraph3D then sets the check
        // marks from the graph.
        SetGraph3D(!objGraph->Graph3D());
    } else if (index == 7) {
        objGraph->ShowOptions();
    }
}

void frmChartora::DataMenu_Click() {
    // Series can be edited for types 0 to 2 while the graph is no x-y plot; type 3 disables the
    // item.
    SubDataMenu[4]->setEnabled(objGraph->GraphType() < 3 && !objGraph->XYPlot());
}

void frmChartora::SortBy(int column) {
    // The open edit goes into its own row before the rows move.
    if (!CommitCellEdit()) return;
    // The whole table is compared as text before and after, so sorting data that is already in
    // order does not mark the document.
    const QByteArray before = objGraph->GraphDataText();
    objGraph->SortGraph(column);
    // The sort changes only the graph. The grid must be refilled, or later edits would be written
    // to rows other than those shown.
    FillFromGraph();
    if (objGraph->GraphDataText() != before) MarkChanged();
}

void frmChartora::SubDataMenu_Click(int index) {
    switch (index) {
        case 0:
            SortBy(0);
            break;
        case 1:
            SortBy(1);
            break;
        case 2:
            SortBy(-1);
            break;
        case 4:
            EditDataSeries();
            break;
        default:
            break;
    }
    // Reached after each item, even when SortBy stopped because the user kept an open entry out of
    // the graph.
    RefreshGraph();
}

void frmChartora::SubHelpMenu_Click(int) {
    if (MDIForm() != nullptr) MDIForm()->ShowAbout();
}

// The pop-up has no commands of its own: 0, 2 and 4 lead to the menu commands, other numbers do
// nothing.
void frmChartora::SubPopupMenu_Click(int index) {
    if (index == 0) SubFileMenu_Click(0);
    if (index == 2) SubEditMenu_Click(0);
    if (index == 4) ShowPrintDialog();
}

void frmChartora::Toolbar_ButtonClick(int index) {
    switch (index) {
        case 1:
            OpenFileDialog();
            break;
        case 2:
            SaveFile();
            break;
        case 3:
            ShowPrintDialog();
            break;
        case 5:
        case 6:
        case 7:
        case 8:
            // Buttons 5 to 8 stand for types 0 to 3, so button 7 gives type 2.
            SetGraphType(index - 5);
            break;
        case 9:
            // Takes over the state the button shows, where the Graph menu's item inverts the
            // graph's state.
            SetGraph3D(Buttons[9]->isChecked());
            break;
        case 11:
            objGraph->ShowOptions();
            break;
        default:
            break;
    }
}
