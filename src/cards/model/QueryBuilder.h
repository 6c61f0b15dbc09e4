#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

// A user field that a query condition can compare: its column, its label in the field list and
// its kind (FieldKind.h).
struct QueryField {
    int Ordinal = -1;
    QString Name;
    QString Label;
    int32_t Kind = 3;
};

// The query the Create Query dialog builds, without a widget: one condition, or two joined by
// AND or OR. In the picture and card views a condition says that the card carries a keyword;
// in the find view it compares a user field with a value. The builder gives the condition text
// handed to the card window, the query in words and the prompt for the next step.
//
// States, and what each allows:
//   first condition, incomplete          nothing
//   first condition complete             AND, OR, Create  (a keyword chosen, or a value entered)
//   second condition, incomplete         nothing          (after AND or OR)
//   second condition complete            Create
// Choosing another field, criterion, keyword or value replaces the earlier choice of the
// condition being built and keeps the state. A value entered stays the condition's value when
// the field or the criterion changes afterwards, and the words always show it.
//
// The condition keeps the engine's words AND, OR, LIKE and its literal forms whatever the
// interface's language; only the words shown come from the string table.
class QueryBuilder {
  public:
    enum class Conjunction { None = 0, Or = 1, And = 2 };
    // The criteria, by their index in the criteria list.
    enum Operator { kEquals = 0, kNotEqual, kSmaller, kGreater, kIncludes, kNotIncludes };

    // The string ids of the criteria offered for a field of the kind, in list order: equals,
    // does not equal, is smaller than, is greater than for numbers, currency and dates; equals
    // and does not equal for on/off and list fields; for texts and every other kind also
    // comes before, comes after, includes and does not include.
    static std::vector<int32_t> CriteriaTextIds(int32_t kind);
    // The criterion selected when a field of the kind is chosen: includes for texts, else equals.
    static int DefaultCriterion(int32_t kind);

    // "(Keyword1 = id OR Keyword2 = id ... OR Keyword6 = id)".
    static QString KeywordCondition(int32_t keyId);
    // The field in brackets, then the comparison with the value: a text (typed) or a QDateTime
    // (picked). Numbers are written with "." as the point. A date compared with equals, does
    // not equal, is smaller than or is greater than stands for the whole day for date fields
    // and the whole minute for time and date-and-time fields, so "equals" finds every time on
    // that day. Raises AppError 13 for a currency value that is no amount.
    static QString FieldCondition(const QueryField& field, int criterion, const QVariant& value);
    // The value as the condition reads it, in words: numbers as the number read, dates and
    // times in the locale's short forms, amounts in the currency format, texts as typed.
    static QString ValueWords(int32_t kind, const QVariant& value);
    // The locale's short pattern of a date (7), time (8) or date and time (9).
    static QString DatePattern(int32_t kind);

    // A new query in a view: 2 picture view, 3 card view, 4 find view (no condition in any
    // other).
    explicit QueryBuilder(int32_t view = 0);

    int32_t View() const { return view_; }
    Conjunction CurrentConjunction() const { return conjunction_; }

    // A field in the find view, a keyword in the picture and card views; nothing elsewhere.
    void ChooseField(const QueryField& field);
    void ChooseCriterion(int criterion);
    // A typed text or a picked QDateTime; an empty text counts as a value.
    void EnterValue(const QVariant& value);
    void ChooseKeyword(const QString& text, int32_t keyId);
    // AND or OR: the first condition is finished and the second one starts.
    void Extend(Conjunction conjunction);

    bool CanExtend() const;
    bool CanCreate() const;
    // The field, criterion and value of the condition being built.
    const std::optional<QueryField>& Field() const { return Current().field; }
    int Criterion() const { return Current().criterion; }
    bool HasValue() const { return Current().value.has_value(); }

    // The query in words: the finished condition, a line break and the conjunction, then what
    // has been chosen for the condition being built.
    QString Description() const;
    // The string id of the prompt for the next step; 0 for none.
    int32_t PromptId() const { return prompt_; }
    // The condition for the card window; the empty text in a view without conditions. Raises
    // as FieldCondition.
    QString Condition() const;

  private:
    struct Part {
        std::optional<QueryField> field;
        int criterion = 0;
        std::optional<QVariant> value;
        std::optional<int32_t> keyId;
        QString keyword;
    };

    Part& Current() { return parts_[conjunction_ == Conjunction::None ? 0 : 1]; }
    const Part& Current() const { return parts_[conjunction_ == Conjunction::None ? 0 : 1]; }
    bool IsComplete(const Part& part) const;
    QString Words(const Part& part) const;
    QString PartCondition(const Part& part) const;
    int32_t StartPrompt() const;

    int32_t view_;
    Conjunction conjunction_ = Conjunction::None;
    Part parts_[2];
    QString finished_;  // the first condition's words, a line break, the conjunction and a blank
    int32_t prompt_;
};
