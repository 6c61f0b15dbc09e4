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

// Raised by the opener for a kind whose tool has not registered a window factory.
inline constexpr int32_t kToolNotAvailable = 31001;

// The table of open documents, indexed from 0; slot 0 exists free from start-up.
extern std::vector<DocumentSlot> Documents;

// The table as at start-up: the single free slot 0.
void ResetDocuments();

// Each tool registers the factory of its window for its kinds at start-up.
void RegisterToolWindowFactory(int32_t docType, ToolWindowFactory factory);
bool HasToolWindowFactory(int32_t docType);

// The tool's name in a window's first caption: "Chartora", "Optora", "Recordia", "Seekora",
// "Gridora"; empty for an unknown kind.
QString ToolName(int32_t docType);

// Takes the lowest free slot (or a new one), creates the tool window for docType, gives it its
// Tag, its tool's icon, first caption ("<tool>- Untitled:<n>"), shows it and sets its FileName.
// Returns the slot number. Errors reach the caller; when the window cannot be created, or cannot
// load its file, the window is closed and the slot given back before the error goes on. Raises
// AppError 402 while a modal window is open, as no child window can be shown then.
int32_t OpenDocumentWindow(int32_t docType, const QString& fileName);

// The slot of a window, from its Tag; nullptr for a window without a slot.
DocumentSlot* SlotOf(const ToolWindow& window);

// Frees the window's slot (Free true, Modified false, no Form) when the slot still holds this
// window; does nothing otherwise. Tool windows call it when they go.
void FreeSlot(const ToolWindow& window);

// Frees every slot that still holds window, comparing the pointer only: safe for a window that
// has already been destroyed (the frame calls it when a sub-window goes).
void ForgetWindow(const ToolWindow* window);

}  // namespace General
