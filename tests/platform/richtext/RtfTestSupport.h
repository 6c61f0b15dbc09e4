#pragma once

#include <QString>
#include <string>

class QTextDocument;

// A line per paragraph describing what shows: its format, then each run of text with its
// effective font (the document's default filled in), size, style and colour, adjacent runs
// that look the same taken together. Two documents that look the same describe the same.
//   P(centre li=720 ri=0 fi=-360 sb=0 sa=0 tabs=R1440,L2880)
//   [Liberation Sans 10 b i u s #ff0000]"text"
QString DescribeDocument(const QTextDocument& document);

// The same of one paragraph's runs only, for checks of the character formatting.
QString DescribeRuns(const QTextDocument& document, int block);

// A text as gtest prints it readably in a failure message.
inline std::string Str(const QString& text) {
    return text.toStdString();
}
