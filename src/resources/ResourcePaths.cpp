#include "resources/ResourcePaths.h"

#include <QtGlobal>

void Resources::EnsureResources() {
    // qt_add_resources links the resource object into every user of the library; this function
    // exists so that the library always has one translation unit to anchor it.
}
