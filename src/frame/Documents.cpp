/*
 * Keeps the table of open documents and opens tool windows into it. The opener claims a slot, has
 * the kind's registered factory make the window, stores the pointer, then tags, captions, shows
 * and loads it. The link runs both ways: the window's Tag holds its slot number and the slot's
 * Form points back, and FreeSlot clears an entry only when the two agree. If a step fails, the
 * slot is given back and the error passed on.
 */
#include "frame/Documents.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <map>

#include "frame/frmMDI.h"
#include "platform/base/AppError.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"

namespace General {

std::vector<DocumentSlot> Documents{DocumentSlot{}};

namespace {

// The map is built on the first call, so a factory can be registered even while other global
// objects are still being initialised.
std::map<int32_t, ToolWindowFactory>& Factories() {
    static std::map<int32_t, ToolWindowFactory> factories;
    return factories;
}

// The lowest free slot, after adding one when every slot is taken.
int32_t TakeFreeSlot() {
    // The slot comes back still marked free, so the caller has to claim it before another is asked
    // for. With slots 0 and 2 taken and 1 free the result is 1; with all three taken it is 3.
    for (size_t i = 0; i < Documents.size(); ++i) {
        if (Documents[i].Free) return static_cast<int32_t>(i);
    }
    Documents.push_back(DocumentSlot{});
    return static_cast<int32_t>(Documents.size() - 1);
}

void GiveBack(int32_t slot) {
    DocumentSlot& entry = Documents[static_cast<size_t>(slot)];
    entry.Free = true;
    entry.Modified = false;
    entry.Form = nullptr;
}

// Closes a window that failed while being opened, without asking anything: its slot has been
// given back already, so the window's own clean-up finds nothing of its own to free.
void Discard(ToolWindow* window) {
    QWidget* widget = window->Widget();
    if (widget == nullptr) return;
    // Once shown in the frame the widget sits in a sub-window, and deleting that deletes the
    // widget too. A failure before the showing leaves no sub-window, so the widget is deleted by
    // itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) {
        delete sub;
    } else {
        delete widget;
    }
}

void ShowAsChild(ToolWindow& window) {
    if (frmMDI* frame = MDIForm()) {
        frame->ShowChildWindow(window);
    } else if (QWidget* widget = window.Widget()) {
        widget->show();
    }
}

ToolWindow* MakeWindow(int32_t docType) {
    ToolWindow* window = Factories().at(docType)(docType);
    if (window == nullptr || window->Widget() == nullptr) {
        throw AppError(
            kToolNotAvailable,
            QStringLiteral("The %1 window could not be created.").arg(ToolName(docType)));
    }
    return window;
}

}  // namespace

void ResetDocuments() {
    Documents.assign(1, DocumentSlot{});
}

void RegisterToolWindowFactory(int32_t docType, ToolWindowFactory factory) {
    if (factory) {
        Factories()[docType] = std::move(factory);
    } else {
        Factories().erase(docType);
    }
}

bool HasToolWindowFactory(int32_t docType) {
    return Factories().count(docType) != 0;
}

QString ToolName(int32_t docType) {
    switch (docType) {
        case kGraphPlotter:
            return QStringLiteral("Chartora");
        case kCardPictureView:
            return QStringLiteral("Optora");
        case kCardCardView:
            return QStringLiteral("Recordia");
        case kCardFindView:
            return QStringLiteral("Seekora");
        case kSpreadsheet:
            return QStringLiteral("Gridora");
        default:
            return {};
    }
}

int32_t OpenDocumentWindow(int32_t docType, const QString& fileName) {
    if (!HasToolWindowFactory(docType)) {
        const QString name =
            ToolName(docType).isEmpty() ? QStringLiteral("requested") : ToolName(docType);
        throw AppError(
            kToolNotAvailable,
            QStringLiteral("The %1 tool is not available in this version of Tabulon.").arg(name));
    }
    if (QApplication::activeModalWidget() != nullptr) {
        throw AppError(RuntimeError::kModalFormOpen,
                       QStringLiteral("Can't show non-modal form when modal form is displayed"));
    }
    const int32_t slot = TakeFreeSlot();
    DocumentSlot& entry = Documents[static_cast<size_t>(slot)];
    // Claimed before the factory runs, so that a window opened from inside it would get another
    // slot.
    entry.Free = false;
    entry.Modified = false;
    entry.DocType = docType;

    ToolWindow* window = nullptr;
    try {
        window = MakeWindow(docType);
    } catch (...) {
        GiveBack(slot);
        throw;
    }
    // Indexed afresh instead of through entry: a nested opening in the factory could have grown
    // the vector and left that reference dangling.
    Documents[static_cast<size_t>(slot)].Form = window;
    try {
        window->SetTag(QString::number(slot));
        window->Widget()->setWindowIcon(DocumentIcon(docType));
        // The caption counts from 1, the Tag from 0: slot 0 shows as 1.
        window->SetCaption(ToolName(docType) + LoadResText(1008) + QString::number(slot + 1));
        ShowAsChild(*window);
        window->SetFileName(fileName);
    } catch (...) {
        GiveBack(slot);
        Discard(window);
        throw;
    }
    return slot;
}

void ForgetWindow(const ToolWindow* window) {
    if (window == nullptr) return;
    for (DocumentSlot& slot : Documents) {
        if (slot.Form != window) continue;
        slot.Free = true;
        slot.Modified = false;
        slot.Form = nullptr;
    }
}

DocumentSlot* SlotOf(const ToolWindow& window) {
    bool ok = false;
    // An empty or non-numeric Tag fails the conversion, and with three slots a Tag of 3 is out of
    // range. The returned pointer holds only until the table next grows or is reset.
    const int slot = window.Tag().toInt(&ok);
    if (!ok || slot < 0 || static_cast<size_t>(slot) >= Documents.size()) return nullptr;
    return &Documents[static_cast<size_t>(slot)];
}

void FreeSlot(const ToolWindow& window) {
    DocumentSlot* slot = SlotOf(window);
    // The Tag may name a slot that has since gone to another window; comparing Form leaves that
    // entry alone.
    if (slot == nullptr || slot->Form != &window) return;
    slot->Free = true;
    slot->Modified = false;
    slot->Form = nullptr;
}

}  // namespace General
