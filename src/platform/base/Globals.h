#pragma once

#include <QString>

// Shared state filled once at start-up (see InitGlobals) and read by every tool.
namespace General {

// Settings key (below the user's settings) of the spreadsheet window's toolbar layout.
extern QString RegistryKey;
// The program's private temporary folder (mode 0700); empty when none could be made.
extern QString TempPath;
// Scratch file through which stored card pictures are shown; empty without TempPath.
extern QString TempPictureFile;
// The currency symbol of the user's locale.
extern QString CurrencySymbol;

}  // namespace General
