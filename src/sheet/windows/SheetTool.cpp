/*
 * Supplies a factory that creates a new frmGridora per call, ignoring its argument.
 */
#include "sheet/windows/SheetTool.h"

#include "frame/Documents.h"
#include "sheet/windows/frmGridora.h"

void RegisterSheetTool() {
    General::RegisterToolWindowFactory(kSpreadsheet,
                                       [](int32_t) -> ToolWindow* { return new frmGridora; });
}
