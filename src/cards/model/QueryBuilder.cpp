/*
 * Builds a search for cards out of one or two parts, both as an SQL condition and as words for the
 * user. The view decides what a part is: a keyword in views 2 and 3, a field with criterion and
 * value in view 4. The choosing and entering calls fill the current part and move the prompt on;
 * Extend then fixes the words of the first part and opens the second. Condition is put together
 * anew from the parts, while Description adds the current part's words to the fixed ones.
 */
#include "cards/model/QueryBuilder.h"

#include <QLocale>
#include <QStringList>

#include "cards/model/CountCondition.h"
#include "cards/model/FieldKind.h"
#include "cards/model/SqlLiteral.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/NumberText.h"
#include "platform/text/VbFormat.h"

namespace {

// Numbers of interface texts. The prompts are only kept as numbers in prompt_, while the last
// three are loaded here to form the description.
constexpr int32_t kPromptPicture = 953;
constexpr int32_t kPromptKeyword = 954;
constexpr int32_t kPromptField = 955;
constexpr int32_t kPromptCriterion = 949;
constexpr int32_t kPromptValue = 958;
constexpr int32_t kPromptExtendOrCreate = 956;
constexpr int32_t kPromptCreate = 957;
constexpr int32_t kCardContains = 950;
constexpr int32_t kWordAnd = 951;
constexpr int32_t kWordOr = 952;

// The day on which a time of day alone is kept.
const QDate kTimeOnlyDay(1899, 12, 30);

bool IsNumberKind(int32_t kind) {
    return kind == FieldKind::kWholeNumber || kind == FieldKind::kDecimalNumber;
}

// The value of a date field as a date and time: the picked one, or a typed text that reads
// as a date or a time; nothing for a text that does not.
std::optional<QDateTime> DateValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (const std::optional<double> serial = General::TextToDateSerial(value.toString())) {
        const QDateTime when = SerialToDate(*serial);
        // A serial that gives no valid date counts as unreadable text, so the caller falls back to
        // its plain treatment of the value.
        if (when.isValid()) return when;
    }
    return std::nullopt;
}

// The span a picked date stands for: the whole day of a date, the whole minute of a time (on
// the day a time alone is kept) or of a date and time.
std::pair<QDateTime, QDateTime> DateSpan(int32_t kind, const QDateTime& when) {
    if (kind == FieldKind::kDate) {
        // The second value is the first moment after the span: 5 March gives 5 March 00:00 and 6
        // March 00:00.
        const QDateTime day(when.date(), QTime(0, 0), Qt::UTC);
        return {day, day.addDays(1)};
    }
    // A time may arrive with any day attached, so the day is replaced to match the stored times.
    // 14:35:20 becomes 14:35 to 14:36 on 30 December 1899.
    const QDate date = kind == FieldKind::kTime ? kTimeOnlyDay : when.date();
    const QTime time = when.time();
    const QDateTime minute(date, QTime(time.hour(), time.minute()), Qt::UTC);
    return {minute, minute.addSecs(60)};
}

// Each criterion is expressed by the ends of the span, since a plain equality would miss a stored
// value that differs by hours or seconds within it. Greater begins at the end of the span: later
// than 5 March means from 6 March 00:00 on.
QString DateComparison(const QString& field, int32_t kind, int criterion, const QDateTime& when) {
    const auto [first, next] = DateSpan(kind, when);
    const QString from = jet::DateLiteral(first);
    const QString to = jet::DateLiteral(next);
    switch (criterion) {
        case QueryBuilder::kEquals:
            // The parentheses hold the two comparisons together when Condition joins this part to
            // another. All three texts go in with one arg call, so a percent sign in a field name
            // is not taken for a place marker.
            return QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(field, from, to);
        case QueryBuilder::kNotEqual:
            return QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(field, from, to);
        case QueryBuilder::kSmaller:
            return QStringLiteral("%1 < %2").arg(field, from);
        default:
            return QStringLiteral("%1 >= %2").arg(field, to);
    }
}

}  // namespace

// The position in the list is the criterion number: Words indexes the list with it and
// FieldCondition compares by it. A change of order here must therefore be matched by the criterion
// constants and the comparison table.
std::vector<int32_t> QueryBuilder::CriteriaTextIds(int32_t kind) {
    if (kind >= FieldKind::kWholeNumber && kind <= FieldKind::kDateTime)
        return {945, 946, 947, 948};
    if (kind == FieldKind::kOnOff || kind == FieldKind::kList) return {945, 946};
    return {945, 946, 943, 944, 941, 942};
}

int QueryBuilder::DefaultCriterion(int32_t kind) {
    // The length of the list serves as the test for text-like kinds, so giving another kind six
    // criteria would also change its default to kIncludes.
    return CriteriaTextIds(kind).size() == 6 ? kIncludes : kEquals;
}

// A card may hold the keyword in any of its six slots, so all are asked about. The parentheses
// keep the OR terms together when an AND follows.
QString QueryBuilder::KeywordCondition(int32_t keyId) {
    QStringList terms;
    for (int slot = 1; slot <= 6; ++slot)
        terms << QStringLiteral("Keyword%1 = %2").arg(slot).arg(keyId);
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString QueryBuilder::FieldCondition(const QueryField& field, int criterion,
                                     const QVariant& value) {
    // Brackets let Jet accept a column name that contains spaces or is a reserved word.
    const QString name = QLatin1Char('[') + field.Name + QLatin1Char(']');
    if (criterion == kIncludes || criterion == kNotIncludes) {
        return name +
               (criterion == kIncludes ? QStringLiteral(" LIKE ") : QStringLiteral(" NOT LIKE ")) +
               ContainingPattern(value.toString());
    }
    // A text that does not read as a date leaves this block and is compared like any other value
    // below.
    if (FieldKind::IsDate(field.Kind)) {
        if (const std::optional<QDateTime> when = DateValue(value))
            return DateComparison(name, field.Kind, criterion, *when);
    }
    static const char* const comparisons[] = {" = ", " <> ", " < ", " > "};
    // The criterion indexes the array of four, so a number outside it is turned into kEquals
    // first.
    const int index = criterion >= kEquals && criterion <= kGreater ? criterion : kEquals;
    const QString text =
        value.typeId() == QMetaType::QDateTime ? ValueWords(field.Kind, value) : value.toString();
    return name + QLatin1String(comparisons[index]) + General::SqlLiteral(text, field.Kind);
}

QString QueryBuilder::DatePattern(int32_t kind) {
    const QLocale locale;
    if (kind == FieldKind::kTime) return locale.timeFormat(QLocale::ShortFormat);
    if (kind == FieldKind::kDateTime) return locale.dateTimeFormat(QLocale::ShortFormat);
    return locale.dateFormat(QLocale::ShortFormat);
}

// Shows the value as it was understood, not as it was typed: "12 apples" in a number field reads
// 12. A date or an amount that cannot be read is shown as typed.
QString QueryBuilder::ValueWords(int32_t kind, const QVariant& value) {
    if (FieldKind::IsDate(kind)) {
        if (const std::optional<QDateTime> when = DateValue(value))
            return QLocale().toString(*when, DatePattern(kind));
        return value.toString();
    }
    const QString text = value.toString();
    if (IsNumberKind(kind)) return General::GeneralNumber(General::Val(text));
    if (kind == FieldKind::kCurrency) {
        if (const std::optional<double> amount = General::TextToCurrency(text))
            return VbFormat(*amount, QStringLiteral("Currency"));
    }
    return text;
}

QueryBuilder::QueryBuilder(int32_t view) : view_(view), prompt_(StartPrompt()) {}

// Also used by Extend, so that the second part opens with the same question as the first. Views
// without a search of this kind get 0, meaning no prompt.
int32_t QueryBuilder::StartPrompt() const {
    switch (view_) {
        case 2:
            return kPromptPicture;
        case 3:
            return kPromptKeyword;
        case 4:
            return kPromptField;
        default:
            return 0;
    }
}

void QueryBuilder::ChooseField(const QueryField& field) {
    if (view_ != 4) return;
    Part& part = Current();
    part.field = field;
    // Setting the default at once lets a value follow without a call of ChooseCriterion. It also
    // keeps the number within the new kind's list: 5, possible for a text, would lie beyond the
    // two entries of an on/off field.
    part.criterion = DefaultCriterion(field.Kind);
    prompt_ = kPromptCriterion;
}

void QueryBuilder::ChooseCriterion(int criterion) {
    Part& part = Current();
    if (!part.field) return;
    const int count = static_cast<int>(CriteriaTextIds(part.field->Kind).size());
    // Words indexes the list with this number without a check of its own, so a number outside it
    // becomes 0 here.
    part.criterion = criterion >= 0 && criterion < count ? criterion : 0;
    prompt_ = kPromptValue;
}

void QueryBuilder::EnterValue(const QVariant& value) {
    Part& part = Current();
    if (!part.field) return;
    part.value = value;
    // A search has two parts at most, so once the second is filled only creating it is offered.
    prompt_ = conjunction_ == Conjunction::None ? kPromptExtendOrCreate : kPromptCreate;
}

void QueryBuilder::ChooseKeyword(const QString& text, int32_t keyId) {
    if (view_ != 2 && view_ != 3) return;
    Part& part = Current();
    part.keyword = text;
    part.keyId = keyId;
    prompt_ = conjunction_ == Conjunction::None ? kPromptExtendOrCreate : kPromptCreate;
}

void QueryBuilder::Extend(Conjunction conjunction) {
    if (!CanExtend() || conjunction == Conjunction::None) return;
    // The words are taken while the first part is still the current one; after the assignments
    // below they would be those of the empty second part.
    finished_ = Description() + QLatin1Char('\n') +
                General::LoadResText(conjunction == Conjunction::And ? kWordAnd : kWordOr) +
                QLatin1Char(' ');
    conjunction_ = conjunction;
    parts_[1] = Part();
    prompt_ = StartPrompt();
}

// Presence is what counts, not content: an empty text or an off value that was entered completes a
// part.
bool QueryBuilder::IsComplete(const Part& part) const {
    if (view_ == 2 || view_ == 3) return part.keyId.has_value();
    if (view_ == 4) return part.field.has_value() && part.value.has_value();
    return false;
}

bool QueryBuilder::CanExtend() const {
    return conjunction_ == Conjunction::None && IsComplete(parts_[0]);
}

bool QueryBuilder::CanCreate() const {
    // Looking at the current part is enough, because Extend opens the second only when the first
    // is complete.
    return IsComplete(Current());
}

QString QueryBuilder::Words(const Part& part) const {
    if (view_ == 2 || view_ == 3) {
        return part.keyId ? General::LoadResText(kCardContains) + part.keyword : QString();
    }
    // The description grows with the choices: nothing before a field is chosen, then label and
    // criterion, and the value once it is entered.
    if (!part.field) return {};
    const std::vector<int32_t> criteria = CriteriaTextIds(part.field->Kind);
    QString words = part.field->Label + QLatin1Char(' ') +
                    General::LoadResText(criteria[static_cast<size_t>(part.criterion)]);
    if (part.value) words += QLatin1Char(' ') + ValueWords(part.field->Kind, *part.value);
    return words;
}

QString QueryBuilder::Description() const {
    return finished_ + Words(Current());
}

QString QueryBuilder::PartCondition(const Part& part) const {
    // The defaults, KeyID 0 here and an empty text for a field, give an unfinished part a
    // condition as well; CanCreate tells whether the current part is finished.
    if (view_ == 2 || view_ == 3) return KeywordCondition(part.keyId.value_or(0));
    if (view_ == 4 && part.field) {
        return FieldCondition(*part.field, part.criterion,
                              part.value.value_or(QVariant(QString())));
    }
    return {};
}

QString QueryBuilder::Condition() const {
    if (view_ < 2 || view_ > 4) return {};
    QString condition = PartCondition(parts_[0]);
    if (conjunction_ != Conjunction::None) {
        // No parentheses are added around the parts, since each is either a single comparison or
        // already enclosed in its own.
        condition +=
            conjunction_ == Conjunction::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        condition += PartCondition(parts_[1]);
    }
    return condition;
}
