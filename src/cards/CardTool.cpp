#include "cards/CardTool.h"

#include "frame/DatabaseCompaction.h"
#include "platform/jet/Database.h"

void RegisterCardTool() {
    // The frame's Compact Database command compacts card files through the card file layer.
    General::CompactionEngine = [](const QString& source, const QString& destination) {
        jet::CompactDatabase(source, destination);
    };
}
