#pragma once

#include <QString>

namespace General {

// Fills the shared state of start-up, in this order: RegistryKey, ColourTable (from
// "Colours.ini" in the program's data folder, see Resources::DataFolder), Palette, Documents,
// GridHooks, TempPath with TempPictureFile, CurrencySymbol, and the chart engine's projection
// views. Runs once, before any window; a second call starts the state afresh (tests).
void InitGlobals();

// The same, with the data folder and the temporary base folder given (tests).
void InitGlobals(const QString& dataFolder, const QString& tempBase);

// The currency symbol of the current default locale; empty when the locale has none.
QString LocaleCurrencySymbol();

}  // namespace General
