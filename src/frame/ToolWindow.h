#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class Graph;
class QMenu;
class QWidget;

// What the document opener and the frame need of a tool window (the plotter, card and sheet
// windows), so that they can create, caption, show, switch menus for and close one without
// knowing its class.
//
// Ownership: the ToolWindow lives as long as its Widget() (usually they are one object, a
// QWidget subclass that also derives from ToolWindow). The opener puts the widget into a
// QMdiSubWindow that deletes itself, and so the widget, when it closes; deleting the widget
// must end the ToolWindow too. A tool window frees its slot when it goes (see
// General::FreeSlot); the frame also frees it when the sub-window is destroyed, so a window that
// forgets cannot leave a slot taken.
//
// Closing: the frame asks QueryUnload() before the window closes, both for the window's own
// close box and, for every child first, when the frame itself closes (the first that answers
// false cancels the whole closing). Put the save question there, not in closeEvent; but give up
// nothing there (an edit, the modified mark): a window asked later may still cancel the frame's
// closing, and the window must then be as it was. What No throws away goes when the window does.
// A tool window closes itself (its Close or Exit command) with Widget()->close(): the frame asks
// it and then closes its sub-window too. (window() of a child is the frame: do not close that.)
//
// Menus: while the window is the active child, the frame shows Menus() in its menu bar in place
// of its own File, Utilities and Help menus. The menus stay owned by the tool (parent them to
// the tool's widget); an empty list keeps the frame's menus.
class ToolWindow {
  public:
    virtual ~ToolWindow() = default;

    // The window itself, shown as a child of the frame.
    virtual QWidget* Widget() = 0;

    // The slot number as decimal text; empty for a window without a slot. Setting it is the
    // window's first touch: the window runs its own load then, if it has not yet.
    virtual QString Tag() const = 0;
    virtual void SetTag(const QString& tag) = 0;

    virtual void SetCaption(const QString& caption) = 0;

    // Write-only: empty starts a new document, any other text loads that file. A file that
    // cannot be loaded raises AppError (without a message of the window's own): the opener then
    // closes the window, frees its slot and passes the error on to the caller, which names the
    // file in its message.
    virtual void SetFileName(const QString& fileName) = 0;

    // Asked before the window closes (alone or with the frame); false cancels the closing.
    virtual bool QueryUnload() { return true; }

    // The menus shown in the frame's menu bar while this window is active; see above.
    virtual QList<QMenu*> Menus() { return {}; }

    // The plotter window's graph; the card tool's Make Graph fills it. Others have none.
    virtual Graph* GraphObject() { return nullptr; }
    // Copies the graph's title, labels and cells into the plotter window's controls.
    virtual void GetDataFromGraphObject() {}
};

// Creates a new tool window for a document kind (see DocumentType).
using ToolWindowFactory = std::function<ToolWindow*(int32_t docType)>;
