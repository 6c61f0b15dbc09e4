#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// A private-profile (".ini") text: section and key names match without regard to case, blanks
// around the value are trimmed, one pair of enclosing quotes is dropped, the first key wins,
// CR LF and LF both end a line, lines starting with ";" are comments. Text is Windows-1252.
class IniFile {
public:
    static IniFile Parse(const QByteArray& bytes);
    // Nothing when the file cannot be read.
    static std::optional<IniFile> Load(const QString& path);

    bool HasSection(const QString& section) const;
    // Nothing when the section or key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;

private:
    struct Entry {
        QString section;  // lower case
        QString key;      // lower case
        QString value;
    };
    std::vector<Entry> entries_;
    std::vector<QString> sections_;  // lower case
};
