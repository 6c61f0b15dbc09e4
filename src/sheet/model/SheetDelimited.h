#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "sheet/model/SheetDocument.h"

class AppError;
class SheetModel;

// Comma- or tab-separated text exchanged with other programs, one sheet row per line.
//
// Reading: CR, LF and CR LF each end a line. A field that starts with a double quote runs to
// the next single quote character; a doubled quote inside it stands for one quote, and a line
// end inside it belongs to the field when a closing quote follows later in the text (else the
// field ends with its line). Text directly after a closing quote starts a new field.
// Writing: a field holding the separator, a quote, CR or LF is quoted with its quotes doubled,
// and every line ends with CR LF, so that written text reads back to the same fields.
namespace SheetDelimited {

// The separator of the file dialog's filter: the comma for the first type, else the tab.
QChar SeparatorForFilter(int filterIndex);

// The fields of each line of text. Empty text has no lines; an empty line has one empty field.
std::vector<QStringList> ParseText(const QString& text, QChar separator);

// The field as written: quoted (inner quotes doubled) when it needs to be, else unchanged.
QString QuoteField(const QString& field, QChar separator);

// The lines of rows, each ending with CR LF.
QString FormatRows(const std::vector<QStringList>& rows, QChar separator);

// Where an import stopped: Complete, or the first field that lies beyond the sheet.
struct ImportOutcome {
    bool Complete = true;
    int Row = 0;
    int Col = 0;
};

// Enters every field into the sheet from A1 on as if typed. A failing entry is passed to
// entryFailed and the import goes on with the next field; a field beyond the sheet's last row
// or column ends the import there.
ImportOutcome Import(SheetModel& cells, const std::vector<QStringList>& rows,
                     const std::function<void(const AppError&)>& entryFailed);

// The shown texts of rows 1 to LastRow and columns 1 to LastCol.
std::vector<QStringList> ExportRows(const SheetModel& cells);

// The largest file the import reads: the sheet's every cell as the longest text a cell holds,
// each of its characters a doubled quote, with its separator. A larger file holds more than
// the sheet takes in.
inline constexpr int64_t kMaxFileBytes =
    int64_t{SheetDocument::kRows} * SheetDocument::kCols * (2 * 65535 + 3);

// The file's fields, its bytes read as UTF-8 when valid, else Windows-1252. An unreadable file,
// no regular file and a file larger than kMaxFileBytes raise AppError.
std::vector<QStringList> ReadFile(const QString& path, QChar separator);

// Writes rows in Windows-1252, or in UTF-8 after a byte-order mark when a character needs it,
// through a temporary file that replaces path only when complete;
// a failure raises AppError and leaves path as it was.
void WriteFile(const QString& path, const std::vector<QStringList>& rows, QChar separator);

}  // namespace SheetDelimited
