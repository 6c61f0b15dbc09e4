#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

// Reads delimited text (comma- or tab-separated, as other programs write it) one record at a
// time:
//   - CR, LF and CR LF each end a line; a line end at the very end of the text adds no record,
//     and an empty line is one empty field;
//   - a field that starts with a double quote runs to the next single quote: a doubled quote
//     inside it stands for one quote, and a line end inside it belongs to the field when a
//     closing quote follows later in the text (otherwise the field ends with its line);
//   - a double quote anywhere else is an ordinary character, and text right after a closing
//     quote starts a field of its own.
// So  a,"b, ""c""",d  gives a | b, "c" | d  and  "a","b"  gives a | b.
class DelimitedTextReader {
  public:
    // No separator: every record is one field.
    DelimitedTextReader(QString text, std::optional<QChar> separator);

    bool AtEnd() const { return pos_ >= size_; }
    // The fields of the next record; an empty list at the end of the text.
    QStringList Next();
    // The same into fields, which keep their room for the next record.
    void Next(QStringList& fields);
    // Passes over the next record, as Next without making its fields (for counting).
    void Skip();
    // The line, counted from 1, on which the record read last begins; 0 before the first.
    int Line() const { return recordLine_; }
    // Back to the first record.
    void Rewind();
    // The separator of the records read from here on.
    void SetSeparator(std::optional<QChar> separator) { separator_ = separator; }

  private:
    enum class After { NextField, RecordEnd };

    bool AtQuote() const;
    bool IsSeparator(QChar ch) const { return separator_ && ch == *separator_; }
    // Reads one record, its fields appended to fields unless it is null.
    void ReadRecord(QStringList* fields);
    // Consumes what ends a field at pos_: a separator, a line end or the end of the text.
    After EndOfField();
    // Read a field at pos_ into field, unless it is null.
    After PlainField(QString* field);
    After QuotedField(QString* field);
    // Counts the line that the line-end character at pos_ ends (CR LF once).
    void CountLineEnd();

    QString text_;
    // The text's characters, read without a copy-on-write check at each.
    const QChar* chars_;
    qsizetype size_;
    std::optional<QChar> separator_;
    qsizetype lastQuote_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int recordLine_ = 0;
};
