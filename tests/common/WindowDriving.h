#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <vector>

#include "platform/controls/FlexGrid.h"

// Driving a shown window as a user does, shared by the window tests.
namespace WindowDriving {

// The regions of the paint events a widget receives from its making on.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRegion> regions;
    QRegion Painted() const {
        QRegion painted;
        for (const QRegion& region : regions) painted |= region;
        return painted;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

// The offscreen platform can leave a closed menu the active window, where a window manager
// would give the activation back to the window the user clicks or types into.
inline void ActivateWindowOf(QWidget& widget) {
    QWidget* top = widget.window();
    if (QApplication::activeWindow() == top &&
        QGuiApplication::focusWindow() == top->windowHandle())
        return;
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
}

// A click in the middle of a grid cell, in the window that holds the grid.
inline void ClickGridCell(FlexGrid& grid, int row, int col) {
    ActivateWindowOf(grid);
    const QPoint centre((grid.ColPos(col) + grid.ColWidth(col) / 2) / FlexGrid::kTwipsPerPixel,
                        (grid.RowPos(row) + grid.RowHeight(row) / 2) / FlexGrid::kTwipsPerPixel);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    // On a display the click gives the grid the focus; the offscreen platform does not always.
    if (!grid.hasFocus()) grid.setFocus(Qt::MouseFocusReason);
}

}  // namespace WindowDriving
