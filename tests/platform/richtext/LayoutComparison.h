#pragma once

#include <QString>
#include <vector>

class QTextBlock;
class QTextDocument;

// How a document's paragraphs are laid out, for comparing two layouts of the same text.

// Each line of a block laid out (asked for its rectangle first, as the text cursor asks):
// where it starts and ends in the text, where it stands and how wide and high it is.
std::vector<QString> LaidOutLines(const QTextBlock& block);

// Where the cursor stands before each character of a laid-out block (tab stops included).
std::vector<double> CursorXs(const QTextBlock& block);

// Every paragraph of the two documents: its rectangle, its lines and its cursor positions,
// one line of text a paragraph; two documents laid out alike describe alike.
QString DescribeLayout(const QTextDocument& document);
