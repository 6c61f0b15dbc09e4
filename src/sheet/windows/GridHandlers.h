#pragma once

class frmGridora;

// The watch over each sheet's grid (the GridHooks table): after a left click on the grid, a
// column or row border dragged in a header included, the grid's next repaint tells the sheet
// to place its fill handle again.
namespace mHandlers {

// Takes the first free GridHooks entry (or a new one) for the sheet and starts watching its
// grid.
void HookGrid(frmGridora* frm);
// Stops watching the sheet's grid and frees its entry for the next sheet.
void UnhookGrid(frmGridora* frm);

}  // namespace mHandlers
