#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "cards/model/CardFile.h"
#include "cards/model/CountOwner.h"

// Texts printed as texts in failure messages of the count tests.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) *out << ", ";
        PrintTo(texts[i], out);
    }
    *out << '}';
}

// A new card file in a folder of its own, with the six user fields of a new file and the
// fields and cards a test adds.
class CountCardFile {
  public:
    CountCardFile();

    jet::Database& Db() { return file_->DataBase(); }
    CardFile& File() { return *file_; }
    const QString& Path() const { return path_; }

    // Adds a user column of the kind as design work makes it, with its format and label;
    // returns its ordinal position.
    int AddField(const QString& name, int32_t kind, const QString& format = QString(),
                 const QString& label = QStringLiteral("Extra"));
    // Adds a card with a name and, by field name, further values.
    void AddCard(const QString& name, const std::vector<std::pair<QString, QVariant>>& values);
    // The names of the cards a condition finds.
    std::set<QString> Found(const QString& condition);

    // The file is closed, for another program to write it, and opened again.
    void Close() { file_.reset(); }
    void Reopen() { file_ = CardFile::OpenDatabase(path_, false); }

  private:
    QTemporaryDir folder_;
    QString path_;
    std::unique_ptr<CardFile> file_;
};

// The card window's side of the count windows, over a card file: records what the windows
// ask of it.
class FakeCountOwner : public CountOwner {
  public:
    explicit FakeCountOwner(CardFile& file) : file_(&file) {}

    void FindField(const QString& item) override { found.push_back(item); }
    void CountWindowClosing() override { ++closings; }
    jet::Database* DataBase() const override { return &file_->DataBase(); }
    jet::Field MainField(int ordinal) const override;
    int32_t FieldType(const jet::Field& field) const override;
    QString FieldFormat(const jet::Field& field) const override;
    void ReadCountOptions() override {
        ++reads;
        if (onRead) onRead();
    }

    std::vector<QString> found;
    int closings = 0;
    int reads = 0;
    std::function<void()> onRead;

  private:
    CardFile* file_;
};
