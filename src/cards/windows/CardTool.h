#pragma once

// Registers the cards tool's window with the document opener.
void RegisterCardTool();
