#include "cards/CardTool.h"

#include "cards/frmRecordia.h"
#include "frame/DatabaseCompaction.h"
#include "frame/Documents.h"
#include "platform/jet/Database.h"

void RegisterCardTool() {
    for (const int32_t view : {kCardPictureView, kCardCardView, kCardFindView}) {
        General::RegisterToolWindowFactory(
            view, [](int32_t docType) -> ToolWindow* { return new frmRecordia(docType); });
    }
    // The frame's Compact Database command compacts card files through the card file layer.
    General::CompactionEngine = [](const QString& source, const QString& destination) {
        jet::CompactDatabase(source, destination);
    };
}
