#pragma once

struct sqlite3;

namespace jet {

// Registers on a connection the function through which conditions read rich text:
//   tb_plaintext(text)   the text a rich-text value shows (a value that is no RTF, as it is)
void RegisterRichTextFunctions(sqlite3* db);

}  // namespace jet
