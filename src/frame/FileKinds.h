#pragma once

#include <QString>
#include <cstdint>

namespace General {

// The document kind a file opens as, from the last three letters of its name in any letter
// case (the dot is not looked at): "tbh" a graph, "tbr" a card file in its card view, "tbg" a
// spreadsheet; 0 for any other name.
int32_t DocumentTypeOfFile(const QString& path);

}  // namespace General
