#pragma once

#include <QIcon>

// Pictures of the card tool, drawn in code: the report display window's icon,
//   131 a page with lines of text,
// and the pictures of the web-address and linked-file buttons:
//   133 a globe with red points joined by lines (a web address)
//   134 the globe under a red prohibition sign (no web address)
//   135 a blank page under a red prohibition sign (no linked file, or one that is gone)
//   136 a yellow folder (a linked folder)
//   141 a page with a chain of two links (a new linked-file field, in the edit-fields palette)
// Any other id gives an empty icon.
namespace CardIcons {

QIcon Icon(int id);

}  // namespace CardIcons
