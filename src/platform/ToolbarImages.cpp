/*
 * Gives a null icon whatever the index.
 */
#include "platform/ToolbarImages.h"

namespace General {

QIcon ToolbarImage(int index) {
    (void)index;
    return {};
}

}  // namespace General
