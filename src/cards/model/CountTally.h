#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "cards/model/CountTextIndex.h"

// How the count window reads the values it is given (its DataType).
namespace CountDataType {
inline constexpr int32_t kText = 0;
inline constexpr int32_t kNumber = 1;
inline constexpr int32_t kDate = 2;
inline constexpr int32_t kCurrency = 3;
}  // namespace CountDataType

// How dates are grouped (DateGroup).
namespace DateGrouping {
inline constexpr int32_t kWeekday = 0;
inline constexpr int32_t kMonth = 1;
inline constexpr int32_t kYear = 2;
}  // namespace DateGrouping

// The count window's settings as its owner writes them; they take effect at the next Clear.
struct CountSettings {
    bool ShowZeroCounts = false;
    int32_t DataType = CountDataType::kText;
    bool Group = false;
    int32_t DateGroup = DateGrouping::kWeekday;
    double BottomOfRange = 0;
    double SizeOfInterval = 0;
    int32_t NumberOfGroups = 0;
    int32_t NumberOfDecimalPlaces = 0;
    QString FormatString;
};

// The groups a tally counts into, as the last Clear made them.
enum class GroupKind {
    None,      // one entry per distinct value
    Ranges,    // numbers or amounts: equal ranges from BottomOfRange
    Weekdays,  // Monday to Sunday
    Months,    // January to December
    Years,     // equal spans of whole years
};

// One counted value: its text (as first met, or the label of a group) and how many times it
// was added less how many times it was removed. Beside the text each entry keeps the number
// it stands for, so that sorting and finding never read a formatted text back.
struct TallyEntry {
    QString Text;
    int32_t Count = 0;
    // The entry's number (a date's day number from 30 December 1899); nothing for a text, and
    // for a value that does not read as the tally's type.
    std::optional<double> Number;
    // Numbers, dates and amounts counted one entry per value: each distinct value counted into
    // the entry, with how often it is counted now.
    std::map<double, int32_t> Values;
};

// The kept bounds of a group: a range or year group holds Lower <= v < Upper (years compared
// as years); a weekday group holds the day Lower (Monday 1 to Sunday 7), a month group the
// month Lower (1 to 12).
struct CountGroup {
    double Lower = 0;
    double Upper = 0;
};

// The count window's tally: entries in the order they were made until sorted, grouped or
// not. Entries are indexed from 0 by their place in that order; sorting moves no entry, only
// their places. Widget-free; the window shows it (frmCount).
//
// Reading values: a number is the text read as a number in the locale (else the number the
// text begins with), a date the text read as a date, an amount the text read as money. A value
// that does not read so is counted one entry per text when ungrouped (sorting before every
// number) and not at all into groups.
class CountTally {
  public:
    // Empties the tally and puts settings into effect; with Group on it makes every group with
    // a count of 0 (seven weekdays, twelve months, or NumberOfGroups ranges of numbers, amounts
    // or whole years).
    void Clear(const CountSettings& settings);
    // Empties the tally for counting keywords: texts, one entry each, never grouped, whatever
    // the settings say.
    void ClearForKeywords();

    // Counts a text once (+1) or uncounts it (-1). split: a text tally counts each
    // comma-separated part, trimmed, by itself (empty parts not at all). An empty text changes
    // nothing; removing a text that has no entry changes nothing.
    void AddItem(const QString& text, bool split) { TallyText(text, +1, split); }
    void RemoveItem(const QString& text, bool split) { TallyText(text, -1, split); }
    // Counts a field's value as the card set gives it (a number, a date-time, null), shown as
    // text: the number is kept as it stands, never read back from the text. The text is only
    // needed while NeedsText(); a null value changes nothing.
    void AddValue(const QVariant& value, const QString& text) { TallyValue(value, text, +1); }
    void RemoveValue(const QVariant& value, const QString& text) { TallyValue(value, text, -1); }

    // Sorts the entries ascending (texts in the locale's order with case ignored, the others
    // by number, unreadable ones first) when the tally is not grouped; nothing when it is.
    void SortKeywords();

    GroupKind Grouping() const { return grouping_; }
    int32_t DataType() const { return dataType_; }
    // False while values go into groups: their texts are never shown then.
    bool NeedsText() const { return grouping_ == GroupKind::None; }

    int EntryCount() const { return static_cast<int>(entries_.size()); }
    // The entry at a place.
    const TallyEntry& Entry(int index) const {
        return entries_[static_cast<size_t>(entryAt_.at(static_cast<size_t>(index)))];
    }
    // The kept bounds of a group entry; nothing for an ungrouped tally.
    std::optional<CountGroup> Group(int index) const;
    // The entry whose text equals text, letter case ignored beyond ASCII too; -1 for none.
    int FindText(const QString& text) const;
    // The entry a field's value counts into (AddValue's rule); -1 when it counts in none.
    int EntryOfValue(const QVariant& value, const QString& text) const;

    // The number of a value as this tally reads it; nothing for a null or unreadable value.
    std::optional<double> NumberOf(const QVariant& value) const;
    std::optional<double> NumberOfText(const QString& text) const;

  private:
    void Reset(int32_t dataType, GroupKind grouping);
    // amounts: the bounds lowered to four decimals.
    void MakeRangeGroups(double bottom, double size, int32_t groups, int32_t decimals,
                         const QString& format, bool amounts);
    // Makes entry the last; the number it was made as.
    int Append(TallyEntry entry);
    void TallyText(const QString& text, int delta, bool split);
    void TallyValue(const QVariant& value, const QString& text, int delta);
    // Counts into the entry of text, made when missing (for an addition only).
    void TallyUngrouped(const QString& text, std::optional<double> number, int delta);
    // The group of a number; -1 when it falls into none.
    int GroupOf(double number) const;
    int RangeOf(double value) const;
    // The places in the order of their entries' texts: the place whose entry comes first, then
    // the next...
    std::vector<size_t> TextOrder() const;
    void Arrange(const std::vector<size_t>& order);

    std::vector<TallyEntry> entries_;  // in the order they were made
    std::vector<int> entryAt_;         // place -> entry made
    std::vector<int> placeOf_;         // entry made -> place
    CountTextIndex textIndex_;         // text -> entry made, ungrouped only
    std::vector<CountGroup> groups_;   // by entry, grouped only (never sorted)
    std::vector<double> bounds_;       // range and year groups: lower bounds and the top
    int32_t dataType_ = CountDataType::kText;
    GroupKind grouping_ = GroupKind::None;
};
