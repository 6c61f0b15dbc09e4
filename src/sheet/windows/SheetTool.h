#pragma once

// Registers the sheet tool's window with the document opener.
void RegisterSheetTool();
