#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QTextDocument;

// Reading Tabulon's files with LibreOffice Writer, where it is installed.
namespace LibreOffice {

// The Writer's soffice, or none (with the reason in why) when LibreOffice Writer is not
// installed.
std::optional<QString> Writer(QString& why);

// Converts the bytes, saved as a file of the given name, with `soffice --headless
// --convert-to <format>` in a profile of the test's own; the converted file's bytes, empty
// (with a message in why) when the conversion failed.
QByteArray Convert(const QString& soffice, const QByteArray& bytes, const QString& fileName,
                   const QString& format, QString& why);

// What shows in a flat OpenDocument text, one line per paragraph: each run with its size in
// points, bold, italic, underline, strike-out and colour, adjacent runs that look the same
// taken together:
//   [10 b i u s #cc0000]"text"
QString DescribeFlatText(const QByteArray& fodt);

// The same of a text document, for comparison.
QString DescribeLooks(const QTextDocument& document);

}  // namespace LibreOffice
