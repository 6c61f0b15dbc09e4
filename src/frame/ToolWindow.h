#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class Graph;
class QWidget;

// What the document opener needs of a tool window (the plotter, card and sheet windows), so
// that it can create, caption and show one without knowing its class.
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

    // Write-only: empty starts a new document, any other text loads that file.
    virtual void SetFileName(const QString& fileName) = 0;

    // The plotter window's graph; the card tool's Make Graph fills it. Others have none.
    virtual Graph* GraphObject() { return nullptr; }
    // Copies the graph's title, labels and cells into the plotter window's controls.
    virtual void GetDataFromGraphObject() {}
};

// Creates a new tool window for a document kind (see DocumentType).
using ToolWindowFactory = std::function<ToolWindow*(int32_t docType)>;
