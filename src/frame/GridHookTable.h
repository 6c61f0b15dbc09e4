#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

// One entry of the spreadsheet's grid-hook table: the sheet window whose grid is watched, the
// grid's previous handler (kept for the record; 0 when none), and the two flags the sheet keeps
// while the mouse is down over the grid and while a cell move is pending.
struct GridHook {
    QPointer<QWidget> Window;
    int32_t PreviousProc = 0;
    bool MouseDown = false;
    bool Pending = false;
};

namespace General {

// Indexed from 0; InitGlobals creates it with the single entry 0 and does nothing else with it.
extern std::vector<GridHook> GridHooks;

}  // namespace General
