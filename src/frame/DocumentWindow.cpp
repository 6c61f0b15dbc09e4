/*
 * Keeps a document window's title, modified mark and slot in step, and brings the window forward.
 * Titles are stored escaped with a placeholder at the end, so the functions that set and read them
 * must change together.
 */
#include "frame/DocumentWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "frame/Documents.h"

namespace General {

namespace {

const QString kPlaceholder = QStringLiteral("[*]");

}  // namespace

void SetDocumentCaption(QWidget& window, const QString& caption) {
    // Qt shows a doubled placeholder as the text "[*]".
    QString escaped = caption;
    escaped.replace(kPlaceholder, kPlaceholder + kPlaceholder);
    window.setWindowTitle(escaped + kPlaceholder);
}

QString DocumentCaption(const QWidget& window) {
    QString caption = window.windowTitle();
    // The caption "a[*]" is stored as "a[*][*][*]"; chopping the end leaves "a[*][*]", which the
    // replacement turns back into "a[*]".
    if (caption.endsWith(kPlaceholder)) caption.chop(kPlaceholder.size());
    caption.replace(kPlaceholder + kPlaceholder, kPlaceholder);
    return caption;
}

void SetDocumentModified(ToolWindow& window, bool modified) {
    if (DocumentSlot* slot = SlotOf(window)) slot->Modified = modified;
    if (QWidget* widget = window.Widget()) widget->setWindowModified(modified);
}

void BringDocumentToFront(QWidget& window) {
    // A window without a sub-window as parent skips this step and only has its top-level window
    // raised.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget())) {
        if (sub->isMinimized()) sub->showNormal();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
    QWidget* top = window.window();
    if (top->isActiveWindow()) return;
    top->raise();
    top->activateWindow();
}

}  // namespace General
