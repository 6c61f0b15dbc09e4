/*
 * Makes the sheet's graphs, keeps them in a fixed set of slots and shows each in a frame floating
 * over the grid. MakeGraph fills a free slot, links it to the cells, draws it through RefreshGraph
 * and shows its frame through PositionGraphs, which also runs on every scroll. Graph numbers start
 * at 1 and array positions at 0, so each access subtracts 1. Mouse handlers share DragRect and the
 * four drag flags: a press sets them, moves change the rectangle, and the release stores it in the
 * slot. ConnectGraphs has to run first, since it gives the slots their graph objects.
 */
#include <QCheckBox>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>

#include "chart/engine/Graph.h"
#include "chart/engine/MetaFilePicture.h"
#include "chart/engine/MetaFilePlayer.h"
#include "platform/base/AppError.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"
#include "sheet/windows/DragBand.h"
#include "sheet/windows/GraphFrame.h"
#include "sheet/windows/GraphFrameGeometry.h"
#include "sheet/windows/SheetDialogs.h"
#include "sheet/windows/SheetGraphs.h"
#include "sheet/windows/frmGridora.h"
#include "sheet/windows/frmGridoraGraph.h"

namespace {

const QString kTitle = QStringLiteral("Tabulon");
// Compared with the key codes that GraphFrame::KeyUp reports, which are not Qt::Key values.
constexpr int kDeleteKey = 46;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// The value 0 fails here, which is how SelectedGraph and PopupGraph say that there is no graph.
bool IsGraphNumber(int32_t g) {
    return g >= 1 && g <= SheetGraphs::kGraphCount;
}

}  // namespace

// Geometry shared by the graph frames, the fill handle and printing -------------------------

void frmGridora::DrawDragRect() {
    // The band is created on first use. The drag handlers call this in pairs, once to show the
    // outline and once more with the same DragRect to take it away, so DragRect must not change
    // between the two calls.
    if (DragDC == nullptr) DragDC = new DragBand(picGridContainer);
    ::DrawDragRect(*DragDC, DragRect, ScrollX, ScrollY);
}

CellRef frmGridora::CellFromPoint(float x, float y) const {
    return SheetGeometry::CellFromPoint(*DataGrid, x, y);
}

int32_t frmGridora::SumColWidths(int32_t n) const {
    return SheetGeometry::SumColWidths(*DataGrid, n);
}

int32_t frmGridora::SumRowHeights(int32_t n) const {
    return SheetGeometry::SumRowHeights(*DataGrid, n);
}

// Wiring ------------------------------------------------------------------------------------

void frmGridora::ConnectGraphs() {
    for (int g = 1; g <= SheetGraphs::kGraphCount; ++g) {
        const auto k = static_cast<size_t>(g - 1);
        // The slot only borrows the pointer; objGraph keeps ownership.
        Graphs[k].Graph = objGraph[k].get();
        // A change made in the graph's own tools is part of the sheet's file.
        connect(objGraph[k].get(), &Graph::RedrawGraph, this, [this] { Cells_Modified(); });
        GraphFrame* frame = picPicture[k];
        // Not wrapped in RunGuarded like the handlers below: picPicture_Paint deals with drawing
        // errors itself.
        connect(frame, &GraphFrame::Paint, this,
                [this, g](QPainter& painter) { picPicture_Paint(g, painter); });
        // Turns a member function into a callable that runs under RunGuarded. The handler is
        // captured by value, so the result does not depend on this local helper staying alive.
        const auto guarded = [this](auto handler) {
            return [this, handler](auto... args) {
                RunGuarded(this, [&] { (this->*handler)(args...); });
            };
        };
        connect(frame, &GraphFrame::Resized, this,
                [this, g] { RunGuarded(this, [&] { picPicture_Resize(g); }); });
        connect(frame, &GraphFrame::GotFocus, this,
                [this, g] { RunGuarded(this, [&] { picPicture_GotFocus(g); }); });
        connect(frame, &GraphFrame::LostFocus, this,
                [this, g] { RunGuarded(this, [&] { picPicture_LostFocus(g); }); });
        connect(frame, &GraphFrame::KeyUp, this,
                [this, g](int key) { RunGuarded(this, [&] { picPicture_KeyUp(g, key); }); });
        connect(frame, &GraphFrame::DblClick, this,
                [this, g] { RunGuarded(this, [&] { picPicture_DblClick(g); }); });
        connect(frame, &GraphFrame::Click, this,
                [this, g] { RunGuarded(this, [&] { picPicture_Click(g); }); });
        connect(frame, &GraphFrame::MouseDown, this, [guarded, g](int button, float x, float y) {
            guarded (&frmGridora::picPicture_MouseDown)(g, button, x, y);
        });
        connect(frame, &GraphFrame::MouseMove, this, [guarded, g](int button, float x, float y) {
            guarded (&frmGridora::picPicture_MouseMove)(g, button, x, y);
        });
        connect(frame, &GraphFrame::MouseUp, this, [guarded, g](int button, float x, float y) {
            guarded (&frmGridora::picPicture_MouseUp)(g, button, x, y);
        });
    }
    connect(&Cells, &SheetModel::GraphRefreshNeeded, this,
            [this](int g) { RunGuarded(this, [&] { RefreshGraph(g); }); });
    // After the sheet's own scroll handler has worked out the new scroll amounts.
    connect(DataGrid, &FlexGrid::Scroll, this,
            [this] { RunGuarded(this, [&] { PositionGraphs(); }); });
    connect(mnuSubPopup, &QAction::triggered, this,
            [this] { RunGuarded(this, [&] { mnuSubPopup_Click(); }); });
}

// Making and refilling ----------------------------------------------------------------------

void frmGridora::MakeGraphDialog() {
    frmGridoraGraph dialog(this);
    dialog.SetFormOwner(this);
    const SheetGraphs::ChooserSetup setup = SheetGraphs::PrepareChoosers(
        DataGrid->Row(), DataGrid->Col(), DataGrid->RowSel(), DataGrid->ColSel());
    // The range goes in before the values, because a QSpinBox forces any value it is given into
    // its current range. Setting the values also updates the column letters through the change
    // signals.
    for (QSpinBox* chooser : dialog.UpDown) chooser->setRange(setup.Minimum, setup.Maximum);
    dialog.UpDown[0]->setValue(setup.LabelColumn);
    dialog.UpDown[1]->setValue(setup.ValueColumn);
    // Ticking the box fires its toggled signal, which switches the dialog's controls over to
    // counting.
    if (setup.Count) dialog.chkCount->setChecked(true);
    SheetDialogs::ShowModal(dialog);
}

void frmGridora::MakeGraph(int32_t labelColumn, int32_t valueColumn, bool showLabels,
                           bool& countMode, int16_t& groups) {
    // Row 1 merely stands in for a row here; the test is about the columns. It comes before a slot
    // is taken, so a wrong column leaves the sheet untouched.
    if (!SheetModel::IsCell(1, labelColumn) || !SheetModel::IsCell(1, valueColumn)) {
        throw AppError(RuntimeError::kInvalidProcedureCall,
                       QStringLiteral("Invalid procedure call or argument"), kTitle);
    }
    // Finds the lowest free number: with graphs 1 and 3 in use, the new one becomes 2. If no slot
    // is free, g ends one past kGraphCount and the user is told the limit.
    int g = 1;
    while (g <= SheetGraphs::kGraphCount && Graphs[static_cast<size_t>(g - 1)].InUse) ++g;
    if (g > SheetGraphs::kGraphCount) {
        MessageBox::Show(this,
                         General::LoadResText(1282) + QString::number(SheetGraphs::kGraphCount) +
                             General::LoadResText(1283),
                         MessageBox::kInformation, kTitle);
        return;
    }
    GraphSlot& slot = Graphs[static_cast<size_t>(g - 1)];
    // Set before the calls below, since RefreshGraph and PositionGraphs skip a slot that is not in
    // use.
    slot.InUse = true;
    picPicture[static_cast<size_t>(g - 1)]->raise();
    // A slot's graph object outlives a deleted graph and is used again, so it is reset before the
    // new settings go in.
    slot.Graph->InitialiseVariables();
    SheetGraphs::SetUpSlot(slot, labelColumn, valueColumn, showLabels, countMode, groups,
                           SheetGraphs::GraphRows(DataGrid->Row(), DataGrid->RowSel()), ScrollX,
                           ScrollY);
    // Works from the columns and rows that SetUpSlot has just stored; deleting the graph undoes it
    // with UnlinkCells.
    SheetGraphs::LinkCells(Cells, slot, g);
    // A new graph is part of the sheet's file: closing must not lose it without a question.
    Cells_Modified();
    RefreshGraph(g);
    // Makes the new frame visible, which nothing before this does.
    PositionGraphs();
}

// Also called when the model reports changed cells, so a number out of range or a slot no longer
// in use is passed over silently.
void frmGridora::RefreshGraph(int32_t g) {
    if (!IsGraphNumber(g)) return;
    GraphSlot& slot = Graphs[static_cast<size_t>(g - 1)];
    if (!slot.InUse || slot.Graph == nullptr) return;
    // A group count read from a file is held to what the counting table can take.
    slot.Groups = SheetGraphs::ClampGroups(slot.Groups);
    // Returns the number of an interface text to show, or 0 when there is nothing to report. The
    // repaint is requested before the message, so the frame can be redrawn while the box is open.
    const int32_t message = SheetGraphs::RefreshGraph(slot, Cells, *slot.Graph, FilePath);
    picPicture[static_cast<size_t>(g - 1)]->update();
    if (message != 0) {
        MessageBox::Show(this, General::LoadResText(message), MessageBox::kExclamation, kTitle);
    }
}

// Frames over the grid ----------------------------------------------------------------------

void frmGridora::PositionGraphs() {
    // Slots, scroll amounts and placements are in twips, while widgets are measured in pixels;
    // sizes are converted on the way in and again on the way out.
    const int32_t gridWidth = SheetGeometry::ToTwips(DataGrid->width());
    const int32_t gridHeight = SheetGeometry::ToTwips(DataGrid->height());
    for (size_t k = 0; k < Graphs.size(); ++k) {
        const GraphSlot& slot = Graphs[k];
        if (!slot.InUse) continue;
        GraphFrame* frame = picPicture[k];
        const GraphFrameGeometry::FramePlacement placement =
            GraphFrameGeometry::PlaceFrame(slot.Rect(), ScrollX, ScrollY, DataGrid->ColWidth(0),
                                           DataGrid->RowHeight(0), gridWidth, gridHeight);
        // The sheet coordinates of the frame's upper left corner. Painting subtracts them from
        // sheet positions: with ScaleLeft 2400, a handle at 3000 is drawn 600 twips into the
        // frame.
        frame->ScaleLeft = placement.ScaleLeft;
        frame->ScaleTop = placement.ScaleTop;
        if (!placement.Visible) {
            frame->hide();
            continue;
        }
        // The frame is placed in its parent's coordinates, so the grid's own offset is added.
        const int x = DataGrid->x() + SheetGeometry::ToPixels(placement.Left);
        const int y = DataGrid->y() + SheetGeometry::ToPixels(placement.Top);
        frame->setGeometry(x, y, SheetGeometry::ToPixels(placement.Width),
                           SheetGeometry::ToPixels(placement.Height));
        frame->show();
        frame->update();
    }
}

void frmGridora::picPicture_Paint(int index, QPainter& painter) {
    if (!IsGraphNumber(index)) return;
    const GraphSlot& slot = Graphs[static_cast<size_t>(index - 1)];
    const GraphFrame& frame = *picPicture[static_cast<size_t>(index - 1)];
    if (slot.Graph != nullptr) {
        try {
            // A graph without a picture gives a null handle, and only the selection handles can
            // then appear.
            if (const MetaFileHandle picture = slot.Graph->hMF()) {
                const QRect target = GraphFrameGeometry::PictureRect(
                    slot.Rect(), slot.Graph->Width(), slot.Graph->Height(), frame.ScaleLeft,
                    frame.ScaleTop);
                if (!target.isEmpty()) MetaFilePlayer::Play(painter, *picture, target);
            }
        } catch (const AppError&) {
            // A graph that cannot be drawn leaves its frame blank; the paint must not fail.
        }
    }
    // The handles come after the picture so that they lie on top of it, and they are drawn even if
    // the picture failed.
    if (SelectedGraph != index) return;
    const int size = SheetGeometry::ToPixels(GraphFrameGeometry::kHandleSize);
    for (const QPointF& corner : GraphFrameGeometry::HandleCorners(slot.Rect())) {
        const QRect handle(SheetGeometry::ToPixels(corner.x() - frame.ScaleLeft),
                           SheetGeometry::ToPixels(corner.y() - frame.ScaleTop), size, size);
        painter.fillRect(handle, QColor(0, 0, 128));
    }
}

void frmGridora::picPicture_Resize(int index) {
    if (IsGraphNumber(index)) picPicture[static_cast<size_t>(index - 1)]->update();
}

void frmGridora::picPicture_GotFocus(int index) {
    // Focus is what selects a graph: this number turns on the handles and lets
    // picPicture_MouseMove respond.
    SelectedGraph = index;
    GraphFrame* frame = picPicture[static_cast<size_t>(index - 1)];
    frame->setCursor(Qt::SizeAllCursor);
    frame->update();
}

void frmGridora::picPicture_LostFocus(int index) {
    // Cleared without looking at which graph lost focus. This works because Qt reports the loss on
    // the old widget before the gain on the new one, so the new selection is set afterwards.
    SelectedGraph = 0;
    GraphFrame* frame = picPicture[static_cast<size_t>(index - 1)];
    frame->setCursor(Qt::ArrowCursor);
    frame->update();
}

void frmGridora::picPicture_KeyUp(int index, int keyCode) {
    if (keyCode != kDeleteKey) return;
    GraphSlot& slot = Graphs[static_cast<size_t>(index - 1)];
    if (!slot.InUse) return;
    picPicture[static_cast<size_t>(index - 1)]->hide();
    // Given up before the cells are unlinked, so that a refresh requested meanwhile ignores this
    // graph. The slot keeps its columns and rows, which UnlinkCells can still use.
    slot.InUse = false;
    SheetGraphs::UnlinkCells(Cells, slot, index);
    // Hiding the frame may already have cleared the selection through its loss of focus; this
    // covers the case where it had not.
    if (SelectedGraph == index) SelectedGraph = 0;
    Cells_Modified();
}

void frmGridora::picPicture_DblClick(int index) {
    GraphSlot& slot = Graphs[static_cast<size_t>(index - 1)];
    // Changes made in the tools come back through RedrawGraph, which marks the sheet as modified.
    if (slot.InUse && slot.Graph != nullptr) slot.Graph->ShowGraphTools();
}

void frmGridora::picPicture_Click(int) {
    DragLeft = DragRight = DragTop = DragBottom = false;
}

void frmGridora::picPicture_MouseDown(int index, int button, float x, float y) {
    if (button != kLeftButton) return;
    const GraphSlot& slot = Graphs[static_cast<size_t>(index - 1)];
    // The point against which DraggedRect measures the movement. It is in sheet coordinates, like
    // the slot's rectangle, so the two can be compared directly.
    PressX = General::NearestInt(x);
    PressY = General::NearestInt(y);
    const auto edges =
        GraphFrameGeometry::EdgesForFlags(GraphFrameGeometry::HitTestFrame(slot.Rect(), x, y));
    DragLeft = edges.Left;
    DragRight = edges.Right;
    DragTop = edges.Top;
    DragBottom = edges.Bottom;
    picPicture[static_cast<size_t>(index - 1)]->raise();
    // Dragging works on a copy; the slot keeps its old place until the button is released.
    DragRect = slot.Rect();
    DrawDragRect();
}

void frmGridora::picPicture_MouseMove(int index, int, float x, float y) {
    if (index != SelectedGraph) return;
    const GraphSlot& slot = Graphs[static_cast<size_t>(index - 1)];
    const GraphFrameGeometry::DragEdges edges{DragLeft, DragRight, DragTop, DragBottom};
    // With no edge held, the pointer is just passing over, and only the cursor changes to show
    // what a press there would grab.
    if (!edges.Any()) {
        picPicture[static_cast<size_t>(index - 1)]->setCursor(GraphFrameGeometry::CursorForFlags(
            GraphFrameGeometry::HitTestFrame(slot.Rect(), x, y)));
        return;
    }
    // The old outline has to go before DragRect changes, or it would stay behind on the screen.
    DrawDragRect();
    DragRect = GraphFrameGeometry::DraggedRect(slot.Rect(), DragRect, edges, x, y, PressX, PressY);
    DrawDragRect();
}

void frmGridora::picPicture_MouseUp(int index, int button, float x, float y) {
    // Remembered before the flags are cleared, so the drag is over whatever the rest of the
    // handler does.
    const bool dragging = DragLeft || DragRight || DragTop || DragBottom;
    DragLeft = DragRight = DragTop = DragBottom = false;
    if (button == kLeftButton && dragging) {
        DrawDragRect();
        GraphSlot& slot = Graphs[static_cast<size_t>(index - 1)];
        // A press and release without movement leaves the rectangle equal and does not mark the
        // sheet as modified.
        if (!(slot.Rect() == DragRect)) {
            slot.SetRect(DragRect);
            // The frame's place is part of the sheet's file.
            Cells_Modified();
        }
        PositionGraphs();
    } else if (button == kRightButton) {
        // The menu command does not say which graph it belongs to, and popup() returns at once, so
        // the number is kept for mnuSubPopup_Click.
        PopupGraph = index;
        GraphFrame* frame = picPicture[static_cast<size_t>(index - 1)];
        mnuPopup->popup(frame->mapToGlobal(frame->WidgetPoint(QPointF(x, y)).toPoint()));
    }
}

void frmGridora::mnuSubPopup_Click() {
    const int32_t g = PopupGraph;
    // Used up on reading, so a later trigger without a new right click finds 0 and does nothing.
    // The slot is tested again below, because the graph may have gone since the menu opened.
    PopupGraph = 0;
    if (!IsGraphNumber(g)) return;
    GraphSlot& slot = Graphs[static_cast<size_t>(g - 1)];
    if (slot.InUse && slot.Graph != nullptr) slot.Graph->ExportGraph(QString());
}
