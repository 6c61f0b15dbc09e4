#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/text/DelimitedTextReader.h"

// A delimited text file read record by record, for the card import: fields ended by a
// separator ("," unless set), in double quotes when they hold the separator, quotes or line
// breaks (the rules of DelimitedTextReader), and an optional first record of field labels.
// The file's bytes are read as UTF-8 when they are valid UTF-8, else as Windows-1252. The
// class shows no message: failures are AppErrors with the run-time error numbers.
//
// The import's order: OpenFile, then SetFirstRowIsLabels(true), which reads the labels, so
// that GetRecords starts at the second record.
class DelimitedFile {
  public:
    // The largest file an import reads: half the two gigabytes a card file can hold, as the
    // text is read whole and held twice its size while it is read.
    static constexpr int64_t kMaxFileBytes = int64_t{1} << 30;

    DelimitedFile() = default;
    DelimitedFile(const DelimitedFile&) = delete;
    DelimitedFile& operator=(const DelimitedFile&) = delete;

    // The separator is its first character; empty means none (each record one field). The
    // counts already made stay as they were.
    void SetSeparator(const QString& separator);
    const QString& Separator() const { return separator_; }
    // True while a file is open reads its first record as the labels, the next read being the
    // second record; false leaves the labels and the place of the next read as they are.
    void SetFirstRowIsLabels(bool labels);
    bool FirstRowIsLabels() const { return firstRowIsLabels_; }

    // The records of the file, less the labels' record when the first row is labels.
    int32_t NumberOfRecords() const;
    // The fields of the file's first record.
    int32_t NumberOfFields() const { return numberOfFields_; }
    // The label of field index (from 0); empty outside the labels read.
    QString FieldLabel(int32_t index) const;

    // Opens the file (closing one open before) and counts its records and the fields of its
    // first record. Raises 53 for a file that does not exist, 75 for one that cannot be read,
    // 62 for an empty file.
    void OpenFile(const QString& fileName);
    // The next record's fields, one entry each (what fields held before is gone); false at the
    // end of the file, fields untouched. Raises 52 when no file is open.
    bool GetRecords(QStringList& fields);
    // The line, from 1, on which the record read last begins.
    int32_t RecordLine() const;
    void CloseFile();

  private:
    void ReadFieldLabels();

    QString separator_ = QStringLiteral(",");
    bool firstRowIsLabels_ = false;
    std::optional<DelimitedTextReader> reader_;
    QStringList labels_ = {QString()};
    // The records after the first, as the file was read at opening, until they are counted:
    // an import that never asks for the count reads the file once.
    mutable std::optional<DelimitedTextReader> uncounted_;
    mutable int32_t recordCount_ = 0;
    int32_t numberOfFields_ = 0;
};
