/*
 * RegisterSheetTool has an empty body, so calling it changes nothing.
 */
#include "sheet/SheetTool.h"

void RegisterSheetTool() {}
