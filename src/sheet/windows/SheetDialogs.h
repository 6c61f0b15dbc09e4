#pragma once

#include <functional>

class QDialog;

// Modal showing of the sheet's own dialogs. Tests install a responder that receives the
// loaded dialog and works its controls as a user would; the dialog is not run modally then.
namespace SheetDialogs {

void ShowModal(QDialog& dialog);

using Responder = std::function<void(QDialog&)>;
// An empty function restores modal showing.
void SetResponder(Responder responder);

// Installs a responder for the lifetime of the object.
class ScopedResponder {
  public:
    explicit ScopedResponder(Responder responder) { SetResponder(std::move(responder)); }
    ~ScopedResponder() { SetResponder({}); }
    ScopedResponder(const ScopedResponder&) = delete;
    ScopedResponder& operator=(const ScopedResponder&) = delete;
};

}  // namespace SheetDialogs
