/*
 * Loads a delimited text file whole, decodes it and hands out its records through a
 * DelimitedTextReader. OpenFile checks the file, counts the first record's fields and sets up two
 * readers: reader_ serves GetRecords and the labels, while uncounted_ waits until NumberOfRecords
 * needs the total. Reading the labels rewinds reader_, so SetFirstRowIsLabels(true) in mid-file
 * restarts the reading at the second record.
 */
#include "cards/model/DelimitedFile.h"

#include <QDir>
#include <QFileInfo>

#include "platform/base/AppError.h"
#include "platform/base/FileReading.h"
#include "platform/text/Cp1252.h"

namespace {

std::optional<QChar> SeparatorChar(const QString& separator) {
    if (separator.isEmpty()) return std::nullopt;
    return separator.front();
}

}  // namespace

void DelimitedFile::SetSeparator(const QString& separator) {
    separator_ = separator;
    if (reader_) reader_->SetSeparator(SeparatorChar(separator_));
}

void DelimitedFile::SetFirstRowIsLabels(bool labels) {
    firstRowIsLabels_ = labels;
    ReadFieldLabels();
}

int32_t DelimitedFile::NumberOfRecords() const {
    // Counted when first asked for, as the file was read at opening.
    if (uncounted_) {
        // recordCount_ starts at 1 for the record OpenFile consumed: a file of four records skips
        // three here and gives 4, or 3 when the first holds labels.
        while (!uncounted_->AtEnd()) {
            uncounted_->Skip();
            ++recordCount_;
        }
        uncounted_.reset();
    }
    return firstRowIsLabels_ ? recordCount_ - 1 : recordCount_;
}

QString DelimitedFile::FieldLabel(int32_t index) const {
    if (index < 0 || index >= labels_.size()) return {};
    return labels_[index];
}

void DelimitedFile::OpenFile(const QString& fileName) {
    // Closing first means that a failure below leaves no file open, and GetRecords then raises its
    // error.
    CloseFile();
    if (!QFileInfo::exists(fileName)) {
        throw AppError(
            RuntimeError::kFileNotFound,
            QStringLiteral("The file %1 was not found.").arg(QDir::toNativeSeparators(fileName)));
    }
    const QByteArray bytes = General::ReadFileBytes(fileName, kMaxFileBytes);
    // Text never holds a NUL byte; a card file, a picture or a program would be read as rows
    // of garbage.
    if (bytes.contains('\0')) {
        throw AppError(RuntimeError::kTypeMismatch,
                       QStringLiteral("The file %1 is not a text file.")
                           .arg(QDir::toNativeSeparators(fileName)));
    }
    DelimitedTextReader reader(Cp1252::DecodeImported(bytes), SeparatorChar(separator_));
    if (reader.AtEnd()) {
        throw AppError(
            RuntimeError::kInputPastEndOfFile,
            QStringLiteral("The file %1 is empty.").arg(QDir::toNativeSeparators(fileName)));
    }
    numberOfFields_ = static_cast<int32_t>(reader.Next().size());
    recordCount_ = 1;
    // Copied before the rewind, so this reader stands at the second record.
    uncounted_ = reader;  // sharing the text
    reader.Rewind();
    reader_ = std::move(reader);
    ReadFieldLabels();
}

void DelimitedFile::ReadFieldLabels() {
    if (!reader_ || !firstRowIsLabels_) return;
    reader_->Rewind();
    labels_ = reader_->Next();
    // Holds the list at one entry more than the fields counted at opening, cutting or padding it
    // when the separator has changed since; three fields give four entries.
    labels_.resize(numberOfFields_ + 1);
}

bool DelimitedFile::GetRecords(QStringList& fields) {
    if (!reader_) {
        throw AppError(RuntimeError::kBadFileName, QStringLiteral("Bad file name or number"));
    }
    if (reader_->AtEnd()) return false;
    reader_->Next(fields);
    return true;
}

int32_t DelimitedFile::RecordLine() const {
    return reader_ ? reader_->Line() : 0;
}

void DelimitedFile::CloseFile() {
    reader_.reset();
    uncounted_.reset();
    recordCount_ = 0;
    numberOfFields_ = 0;
}
