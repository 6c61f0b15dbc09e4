#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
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

// Fails the running test on every Qt warning (or worse) issued while it lives, naming it. The
// offscreen platform's notes on window features it lacks ("This plugin does not support
// raise()") and on the test machine's environment are not the program's and pass.
class FailOnQtWarnings {
  public:
    FailOnQtWarnings();
    ~FailOnQtWarnings();
    FailOnQtWarnings(const FailOnQtWarnings&) = delete;
    FailOnQtWarnings& operator=(const FailOnQtWarnings&) = delete;

  private:
    QtMessageHandler previous_;
};

}  // namespace TestSupport

// Readable QString values in test failure messages (gtest looks this up beside QString).
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
