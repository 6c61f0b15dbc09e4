#pragma once

#include <QString>

class QWidget;

namespace Cp1252 {

// Asks, before a save, whether to go on although text (the first text of the document that
// Windows-1252 cannot hold; place names it, such as "Cell B2") has characters the file cannot
// keep. Names the place, the first such character and the text; each such character would be
// written as "?". Yes and No with the exclamation icon, through the MessageBox facade; true for
// Yes.
bool AskToSaveUnkept(QWidget* parent, const QString& place, const QString& text);

}  // namespace Cp1252
