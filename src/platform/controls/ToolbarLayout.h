#pragma once

#include <QString>
#include <functional>

class QToolBar;

// Which buttons of a toolbar show, and in which order, kept as text under a settings key.
// Each action of the toolbar (separators included) carries its design number as its data();
// the layout text lists the shown numbers in order, "1,2,3,5".
namespace ToolbarLayout {

QString Describe(const QToolBar* toolbar);
// Shows the listed buttons in that order and hides the others. Text that names a number the
// toolbar lacks, names one twice or is not a list of numbers changes nothing; returns whether
// the layout was applied.
bool Apply(QToolBar* toolbar, const QString& layout);

// Under the user's settings of organisation "Morvane Soft", key as given ("/" separated),
// written through the shared saver. Raises AppError 75 when the settings cannot be written,
// leaving the settings file as it was.
void Save(const QToolBar* toolbar, const QString& key);
// Applies the saved layout, if there is one.
void Restore(QToolBar* toolbar, const QString& key);

// A double-click on the toolbar opens the customising dialog; changed runs after the user
// accepted a different layout.
void EnableCustomizing(QToolBar* toolbar, std::function<void()> changed);

}  // namespace ToolbarLayout
