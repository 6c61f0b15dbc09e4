#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "platform/base/AppError.h"

class QWidget;

// Shows the message of an error caught at a handler's edge ("Error n: description").
void ShowHandlerError(QWidget* parent, const AppError& error);
void ShowHandlerError(QWidget* parent, const std::exception& error);

// Runs a handler body so that no exception crosses the Qt event loop: an AppError or other
// exception is shown to the user and the window stays usable. Returns false when one was caught.
template <typename Body>
bool RunGuarded(QWidget* parent, Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const AppError& error) {
        ShowHandlerError(parent, error);
    } catch (const std::exception& error) {
        ShowHandlerError(parent, error);
    } catch (...) {
        ShowHandlerError(parent, AppError(0, QStringLiteral("Unexpected error")));
    }
    return false;
}
