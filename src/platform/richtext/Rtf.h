#pragma once

#include <QString>
#include <cstdint>

class QTextDocument;

// Rich text as RTF, through Tabulon's own reader and writer (RtfParser, RtfWriter).
namespace Rtf {

// The longest text the reader takes, in UTF-16 units.
inline constexpr qsizetype kMaxLength = 16 * 1024 * 1024;
// The error number of a text too long to read.
inline constexpr int32_t kTooLongError = 7;

// The document as a complete RTF document (pure ASCII).
QString Write(const QTextDocument& document);

// Replaces the document's content with what the text holds: RTF when it begins with "{\"
// (a complete document or a fragment such as report markup), else plain text. Never crashes
// or hangs on a damaged or hostile text: it reads what it can. Raises AppError kTooLongError,
// leaving the document as it was, for a text longer than kMaxLength. The undo history is
// cleared.
void Read(const QString& rtf, QTextDocument& document);

// The text without its formatting, as the rich-text box's Text gives it after reading it:
// paragraphs and line breaks end with "\n", a non-breaking space is a blank. Raises as Read.
QString PlainText(const QString& rtf);

// Text to put into RTF markup as it stands: a backslash becomes two backslashes, a brace gets
// a backslash before it, and each line end (CR LF, CR or LF) becomes "\line ". Every other
// character is kept as it is; the reader takes it as text.
QString Escape(const QString& text);
// Escape's text appended to out.
void AppendEscaped(QString& out, const QString& text);

}  // namespace Rtf
