/*
 * Calls a sheet's ColumnRowResized at the first repaint of its grid after a left button release,
 * once the grid has dealt with the mouse. HookGrid claims an entry of the shared
 * General::GridHooks table and puts an event filter on the grid's viewport. The filter finds that
 * entry again by comparing viewports and keeps the state of the button there, not in itself.
 * UnhookGrid deletes the filter and frees the entry.
 */
#include "sheet/windows/GridHandlers.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <algorithm>

#include "frame/GridHookTable.h"
#include "platform/controls/FlexGrid.h"
#include "sheet/windows/frmGridora.h"

namespace {

// Marks a GridHooks entry as taken; Qt keeps no window procedure to remember.
constexpr int32_t kWatching = 1;
const char* const kFilterName = "GridHookFilter";

FlexGrid* GridOf(const GridHook& hook) {
    auto* sheet = qobject_cast<frmGridora*>(hook.Window.data());
    return sheet != nullptr ? sheet->DataGrid : nullptr;
}

GridHook* HookWatching(const QObject* watched) {
    for (GridHook& hook : General::GridHooks) {
        if (hook.PreviousProc == 0) continue;
        const FlexGrid* grid = GridOf(hook);
        if (grid != nullptr && grid->viewport() == watched) return &hook;
    }
    return nullptr;
}

bool IsLeftButton(const QEvent* event) {
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

// Watches the mouse and the repaints of a sheet's grid. It only observes: every event goes on
// to the grid.
class GridHookFilter : public QObject {
  public:
    explicit GridHookFilter(QObject* parent) : QObject(parent) {
        setObjectName(QLatin1String(kFilterName));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        GridHook* hook = HookWatching(watched);
        if (hook == nullptr) return false;
        const QEvent::Type type = event->type();
        if (hook->MouseDown && type == QEvent::MouseButtonRelease && IsLeftButton(event)) {
            hook->MouseDown = false;
            hook->Pending = true;
        }
        // A new press drops a repaint still awaited from the last click, so nothing is reported
        // while the button is held down.
        if (!hook->MouseDown && type == QEvent::MouseButtonPress && IsLeftButton(event)) {
            hook->MouseDown = true;
            hook->Pending = false;
        }
        // Pending is cleared before the call, so a repaint that ColumnRowResized sets off cannot
        // enter it a second time.
        if (hook->Pending && type == QEvent::Paint) {
            auto* sheet = qobject_cast<frmGridora*>(hook->Window.data());
            hook->Pending = false;
            if (sheet != nullptr) sheet->ColumnRowResized();
        }
        return false;
    }
};

}  // namespace

namespace mHandlers {

void HookGrid(frmGridora* frm) {
    auto& hooks = General::GridHooks;
    auto free = std::find_if(
        hooks.begin(), hooks.end(),
        // an entry whose window has gone is free as well
        [](const GridHook& hook) { return hook.PreviousProc == 0 || hook.Window.isNull(); });
    if (free == hooks.end()) {
        hooks.emplace_back();
        // Growing the table may invalidate iterators, the old end included, so free is taken
        // afresh.
        free = hooks.end() - 1;
    }
    free->Window = frm;
    free->PreviousProc = kWatching;
    free->MouseDown = false;
    free->Pending = false;
    QWidget* viewport = frm->DataGrid->viewport();
    // The viewport owns the filter, which therefore dies with it if UnhookGrid is not called
    // first.
    viewport->installEventFilter(new GridHookFilter(viewport));
}

void UnhookGrid(frmGridora* frm) {
    auto& hooks = General::GridHooks;
    const auto hook = std::find_if(hooks.begin(), hooks.end(), [frm](const GridHook& entry) {
        return entry.Window == frm && entry.PreviousProc != 0;
    });
    if (hook == hooks.end()) return;
    // The table holds no pointer to the filter, so it is found by its object name among the
    // viewport's direct children. Deleting it also ends its watch, and deleting null does nothing.
    if (frm->DataGrid != nullptr) {
        delete frm->DataGrid->viewport()->findChild<QObject*>(QLatin1String(kFilterName),
                                                              Qt::FindDirectChildrenOnly);
    }
    hook->PreviousProc = 0;
    hook->Window = nullptr;
}

}  // namespace mHandlers
