// The plotter window's layout and picture, and its mouse, key, focus and drop events.
#include "plotter/windows/frmChartora.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>

#include "chart/engine/Graph.h"
#include "chart/engine/MetaFilePicture.h"
#include "chart/engine/MetaFilePlayer.h"
#include "frame/Documents.h"
#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/text/SharedFunctions.h"
#include "plotter/model/PlotterLayout.h"
#include "plotter/windows/PictureBox.h"
#include "plotter/windows/frmChartoraSupport.h"

using namespace ChartoraSupport;

// Layout and picture ---------------------------------------------------------------------------

void frmChartora::cmdResize_MouseDown() {
    // The drag starts from the bar's present left edge, kept in twips like the other layout
    // measures.
    Resizing = true;
    SplitPosition = cmdResize->x() * kTwips;
}

void frmChartora::cmdResize_MouseMove(int xTwips) {
    if (!Resizing) return;
    const double windowWidth = width() * kTwips;
    // The result is the starting point of the next move. The mouse position is relative to the
    // bar, so the bar has to be moved along on each step for the two to stay in line.
    SplitPosition = PlotterLayout::SplitPosition(SplitPosition, xTwips, windowWidth);
    // The panel ends a fixed gap before the bar; the width stops at 0 when the bar is too far
    // left.
    const double panelWidth =
        std::max(0.0, SplitPosition - picInputFields->x() * kTwips - PlotterLayout::kPanelToBar);
    picInputFields->resize(Px(panelWidth), picInputFields->height());
    const double graphLeft = SplitPosition + PlotterLayout::kPanelToBar + PlotterLayout::kBarWidth;
    // The picture takes what is left between the bar and the window's right edge, and nothing when
    // there is no room.
    picGraph->setGeometry(Px(graphLeft), picGraph->y(), std::max(0, width() - Px(graphLeft)),
                          picGraph->height());
    cmdResize->move(Px(SplitPosition), cmdResize->y());
    picInputFields_Resize();
}

void frmChartora::cmdResize_MouseUp() {
    Resizing = false;
    cmdResize->setChecked(false);
}

void frmChartora::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmChartora::Form_Resize() {
    // A resize can arrive before the controls exist; the toolbar pointer serves as the test for
    // that.
    if (Toolbar == nullptr) return;
    Toolbar->setGeometry(0, 0, width(), kToolbarHeightPx);
    const int minimum = Px(PlotterLayout::kMinPicture);
    // Below the minimum size the picture keeps its size and runs past the window's edge.
    const int graphWidth = std::max(width() - picGraph->x(), minimum);
    const int graphHeight = std::max(height() - picGraph->y(), minimum);
    picGraph->resize(graphWidth, graphHeight);
    // The panel and the bar take the picture's height, so all three end at the same line.
    picInputFields->resize(picInputFields->width(), graphHeight);
    cmdResize->resize(cmdResize->width(), graphHeight);
    picInputFields_Resize();
    RefreshGraph();
}

void frmChartora::picInputFields_Resize() {
    const int w = picInputFields->width() * kTwips;
    const int h = picInputFields->height() * kTwips;
    // The columns are refitted before the grid narrows but after it widens, so they are not left
    // at the larger width while the grid has the smaller one. The width before resizing decides,
    // so it must be read first.
    const bool shrinkFirst = DataGrid->width() * kTwips > w;
    if (shrinkFirst) SetColumnWidths(w);
    const int gridTop = DataGrid->y() * kTwips;
    // The grid does not go below the minimum size even when the panel does.
    DataGrid->resize(Px(std::max(w, PlotterLayout::kMinPicture)),
                     Px(std::max(h - gridTop, PlotterLayout::kMinPicture)));
    const int boxWidth = std::max(0, Px(w - txtGraphTitle->x() * kTwips));
    txtGraphTitle->resize(boxWidth, txtGraphTitle->height());
    txtLabel[0]->resize(boxWidth, txtLabel[0]->height());
    txtLabel[1]->resize(boxWidth, txtLabel[1]->height());
    if (!shrinkFirst) SetColumnWidths(w);
}

void frmChartora::RefreshGraph() {
    picGraph->Refresh();
}

void frmChartora::picGraph_Paint(QPainter& painter) {
    // A graph without data shows the empty white box, never a stale picture.
    if (objGraph->GraphHasData()) {
        // The recording can be missing even with data; the box then stays empty.
        if (const MetaFileHandle picture = objGraph->hMF()) {
            const QRect target = PlotterLayout::PictureRect(objGraph->Width(), objGraph->Height(),
                                                            picGraph->width(), picGraph->height());
            if (!target.isEmpty()) MetaFilePlayer::Play(painter, *picture, target);
        }
    }
    // The states that follow the picture.
    SubGraphMenu[3]->setEnabled(Buttons[8]->isEnabled());
    // These states are set on each paint, so a command that changes the data needs only
    // RefreshGraph to bring them up to date.
    const bool hasData = objGraph->GraphHasData();
    SubGraphMenu[7]->setEnabled(hasData);
    Buttons[11]->setEnabled(hasData);
    UpdatePictureCommands();
}

// Events ---------------------------------------------------------------------------------------

bool frmChartora::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdResize) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                cmdResize_MouseDown();
                break;
            case QEvent::MouseMove:
                cmdResize_MouseMove(static_cast<QMouseEvent*>(event)->position().x() * kTwips);
                // Moves are kept from the button itself, while press and release go on to it for
                // its normal handling.
                return true;
            case QEvent::MouseButtonRelease:
                cmdResize_MouseUp();
                break;
            default:
                break;
        }
        return false;
    }
    if (watched == txtEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys that move, commit or cancel come first; only what is left is looked at as a typed
        // character.
        if (txtEdit_KeyDown(key->key())) return true;
        int keyAscii = KeyAsciiOf(key);
        // Keys that type nothing go on to the editor unfiltered.
        if (keyAscii == 0) return false;
        txtEdit_KeyPress(keyAscii);
        return keyAscii == 0;
    }
    if (watched == txtGraphTitle && event->type() == QEvent::FocusOut) {
        txtGraphTitle_LostFocus();
        // The event must go on, or the box would not learn that it lost the focus.
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != txtLabel[i]) continue;
        if (event->type() == QEvent::FocusOut) {
            txtLabel_LostFocus(i);
        } else if (event->type() == QEvent::KeyPress) {
            int keyAscii = KeyAsciiOf(static_cast<QKeyEvent*>(event));
            // Of the keys typed in a label box only the semicolon is passed on for a decision; the
            // others reach the box directly.
            if (keyAscii == ';') {
                txtLabel_KeyPress(i, keyAscii);
                return keyAscii == 0;
            }
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void frmChartora::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The window has no use for the focus itself, so the grid takes it and typing goes to the
    // current cell.
    if (DataGrid->isVisible()) DataGrid->setFocus();
}

void frmChartora::dragEnterEvent(QDragEnterEvent* event) {
    // With false the data is only checked, so dragging over the window loads nothing; dropEvent
    // passes true.
    if (HandleOLEDrop(event->mimeData(), false)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void frmChartora::dragMoveEvent(QDragMoveEvent* event) {
    if (HandleOLEDrop(event->mimeData(), false)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void frmChartora::dropEvent(QDropEvent* event) {
    if (HandleOLEDrop(event->mimeData(), true)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool frmChartora::HandleOLEDrop(const QMimeData* data, bool drop) {
    if (data == nullptr || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    // Several files at once, or one that is not local, are refused whole.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return false;
    const QString path = urls.front().toLocalFile();
    // Case does not matter: a name ending in "TBH" is accepted too.
    if (path.right(3).toLower() != QLatin1String("tbh")) return false;
    // AskToSave comes first because loading replaces the document. The result is true even when
    // the user cancels or loading fails: it tells that the data was of the right kind, not that it
    // was loaded.
    if (drop && AskToSave()) LoadFile(path);
    return true;
}

QString frmChartora::WriteDragFile() {
    // Without this test an empty folder name would give "/Graph.emf", a path in the root folder.
    if (General::TempPath.isEmpty()) {
        throw AppError(RuntimeError::kPathFileAccess,
                       QStringLiteral("There is no temporary folder for the dragged graph."));
    }
    const QString path = General::TempPath + QStringLiteral("/Graph.emf");
    objGraph->ExportGraph(path);
    return path;
}

void frmChartora::picGraph_OLEStartDrag() {
    // Written before any drag object exists, so an AppError leaves nothing to clean up.
    const QString path = WriteDragFile();
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    // The drag takes ownership of the data and has the picture box as its parent, so neither is
    // deleted here.
    auto* drag = new QDrag(picGraph);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}
