#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Helpers shared by the test suites.
namespace TestSupport {

// Path of a fixture in tests/data.
QString DataPath(const QString& name);
// Folder for files a test leaves behind for people to look at (PNG renderings, PDFs); made
// on first use.
QString ArtefactPath(const QString& name);
QByteArray ReadFile(const QString& path);
// Empty when equal; else a description naming the first differing byte offset.
QString DescribeDifference(const QByteArray& expected, const QByteArray& actual);

}  // namespace TestSupport

// Readable QString values in test failure messages (gtest looks this up beside QString).
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
