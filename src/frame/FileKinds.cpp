/*
 * Picks the document kind from a path's last three characters; a path shorter than that matches
 * nothing.
 */
#include "frame/FileKinds.h"

#include "frame/Documents.h"

namespace General {

int32_t DocumentTypeOfFile(const QString& path) {
    const QString ext = path.right(3).toLower();
    if (ext == QLatin1String("tbh")) return kGraphPlotter;
    if (ext == QLatin1String("tbr")) return kCardCardView;
    if (ext == QLatin1String("tbg")) return kSpreadsheet;
    return 0;
}

}  // namespace General
