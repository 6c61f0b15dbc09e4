/*
 * Defines the shared grid-hook table, which starts with one default entry.
 */
#include "frame/GridHookTable.h"

namespace General {

std::vector<GridHook> GridHooks{GridHook{}};

}  // namespace General
