#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "frame/ToolWindow.h"

// The kinds of document; the three card codes are also the card file's view codes.
enum DocumentType : int32_t {
    kGraphPlotter = 1,
    kCardPictureView = 2,
    kCardCardView = 3,
    kCardFindView = 4,
    kSpreadsheet = 5,
};

// One entry of the table of open documents.
struct DocumentSlot {
    int32_t DocType = 0;
    ToolWindow* Form = nullptr;  // not owned: the window deletes itself and clears this
    bool Free = true;
    bool Modified = false;
};

namespace General {

// The table of open documents, indexed from 0; slot 0 exists free from start-up.
extern std::vector<DocumentSlot> Documents;

// Each tool registers the factory of its window for its kinds at start-up.
void RegisterToolWindowFactory(int32_t docType, ToolWindowFactory factory);

// Takes the lowest free slot (or a new one), creates the tool window for docType, gives it its
// Tag, first caption ("<tool>- Untitled:<n>"), shows it and sets its FileName. Returns the
// slot number. Errors reach the caller; the slot is given back when the window failed.
int32_t OpenDocumentWindow(int32_t docType, const QString& fileName);

// The slot of a window, from its Tag; nullptr for a window without a slot.
DocumentSlot* SlotOf(const ToolWindow& window);

}  // namespace General
