#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// A private-profile (".ini") text: section and key names match without regard to case, blanks
// around the value are trimmed, one pair of enclosing quotes is dropped, the first key wins,
// CR LF and LF both end a line (a lone CR too), lines starting with ";" are comments. Text is
// Windows-1252. Values come back whole; callers that read through a fixed buffer cut them.
class IniFile {
  public:
    static IniFile Parse(const QByteArray& bytes);
    // Nothing when the file cannot be read.
    static std::optional<IniFile> Load(const QString& path);

    bool HasSection(const QString& section) const;
    // Nothing when the section or key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;

  private:
    void AddLine(const QString& line, QString& section);

    QHash<QString, QString> values_;  // folded section + '\n' + folded key -> value
    QSet<QString> sections_;          // folded
};
