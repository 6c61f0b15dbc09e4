#pragma once

#include <QString>

#include "frame/ToolWindow.h"

class QWidget;

// What every document window shares about how it shows its document: the caption with the
// desktop's modified mark, the mark itself kept with the slot's Modified flag, and coming to the
// front before it asks about its document. The opener gives each window its tool's icon.
namespace General {

// Sets the caption of a document window with the placeholder of Qt's modified mark ("[*]"), so
// that the mark shows while the document is modified. A "[*]" of the caption itself stays text.
void SetDocumentCaption(QWidget& window, const QString& caption);

// The caption as set, without the placeholder.
QString DocumentCaption(const QWidget& window);

// Marks the document modified or not: the window's slot (when it has one) and its modified mark.
void SetDocumentModified(ToolWindow& window, bool modified);

// Brings a document window to the front of the frame (restoring it when minimised) and the
// frame to the front of the desktop, so that a question about the document shows which it is.
void BringDocumentToFront(QWidget& window);

}  // namespace General
