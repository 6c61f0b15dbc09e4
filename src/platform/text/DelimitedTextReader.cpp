/*
 * Splits text into records and fields in one forward pass. Next and Skip share ReadRecord, which
 * picks a quoted or plain reader for each field and goes on until one reports the end of the
 * record. With a null list the same walk builds no strings, so counting and reading agree on where
 * records end. The position and line number carry over from call to call.
 */
#include "platform/text/DelimitedTextReader.h"

#include <utility>

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kCr = QLatin1Char('\r');
constexpr QChar kLf = QLatin1Char('\n');

bool IsLineEnd(QChar ch) {
    return ch == kCr || ch == kLf;
}

}  // namespace

// Members are initialised in the order they are declared, so text_ must stay ahead of chars_,
// size_ and lastQuote_, which are taken from it.
DelimitedTextReader::DelimitedTextReader(QString text, std::optional<QChar> separator)
    : text_(std::move(text)),
      chars_(text_.constData()),
      size_(text_.size()),
      separator_(separator),
      lastQuote_(text_.lastIndexOf(kQuote)) {}

void DelimitedTextReader::Rewind() {
    pos_ = 0;
    line_ = 1;
    recordLine_ = 0;
}

QStringList DelimitedTextReader::Next() {
    QStringList fields;
    Next(fields);
    return fields;
}

void DelimitedTextReader::Next(QStringList& fields) {
    fields.clear();
    ReadRecord(&fields);
}

void DelimitedTextReader::Skip() {
    ReadRecord(nullptr);
}

void DelimitedTextReader::ReadRecord(QStringList* fields) {
    if (AtEnd()) return;
    recordLine_ = line_;
    After after = After::NextField;
    // The body runs at least once, and again after a separator that ends the text, so "a," gives a
    // and an empty field.
    do {
        QString field;
        QString* into = fields != nullptr ? &field : nullptr;
        after = AtQuote() ? QuotedField(into) : PlainField(into);
        if (fields != nullptr) fields->append(std::move(field));
    } while (after == After::NextField);
}

bool DelimitedTextReader::AtQuote() const {
    return !AtEnd() && chars_[pos_] == kQuote;
}

// The CR of a CR LF is passed over here, since its LF counts when pos_ reaches it.
void DelimitedTextReader::CountLineEnd() {
    if (chars_[pos_] == kLf || pos_ + 1 >= size_ || chars_[pos_ + 1] != kLf) ++line_;
}

DelimitedTextReader::After DelimitedTextReader::EndOfField() {
    if (AtEnd()) return After::RecordEnd;
    const QChar ch = chars_[pos_];
    if (IsSeparator(ch)) {
        ++pos_;
        return After::NextField;
    }
    if (IsLineEnd(ch)) {
        ++pos_;
        if (ch == kCr && !AtEnd() && chars_[pos_] == kLf) ++pos_;
        ++line_;
        return After::RecordEnd;
    }
    // Nothing is consumed here; the character is neither a separator, a line end nor a quote, so
    // PlainField takes at least one and the loop moves on.
    return After::NextField;  // text right after a closing quote: a field of its own
}

DelimitedTextReader::After DelimitedTextReader::PlainField(QString* field) {
    const qsizetype start = pos_;
    while (!AtEnd() && !IsSeparator(chars_[pos_]) && !IsLineEnd(chars_[pos_])) ++pos_;
    if (field != nullptr) *field = QString(chars_ + start, pos_ - start);
    return EndOfField();
}

// The characters between quotes, and between a doubled quote and the next, are taken a run
// at a time.
DelimitedTextReader::After DelimitedTextReader::QuotedField(QString* field) {
    ++pos_;  // the opening quote
    qsizetype run = pos_;
    const auto takeRun = [&] {
        if (field != nullptr) field->append(chars_ + run, pos_ - run);
    };
    while (!AtEnd()) {
        const QChar ch = chars_[pos_];
        if (ch == kQuote) {
            if (pos_ + 1 < size_ && chars_[pos_ + 1] == kQuote) {
                // For "a""b" the first run is a and one quote, and the next run starts at b.
                ++pos_;
                takeRun();  // one of the two quotes
                run = ++pos_;
                continue;
            }
            takeRun();
            ++pos_;  // the closing quote
            return EndOfField();
        }
        if (IsLineEnd(ch)) {
            // A line end belongs to the field only when a closing quote is still to come.
            if (lastQuote_ < pos_) {
                // The line end is left for EndOfField to consume and count. In "ab LF cd the last
                // quote is at 0 and the LF at 3, so ab ends its record and cd begins another.
                takeRun();
                return EndOfField();
            }
            CountLineEnd();
        }
        ++pos_;
    }
    takeRun();
    return After::RecordEnd;
}
