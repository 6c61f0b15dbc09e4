#include "cards/model/CountTally.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>

#include "cards/model/CountGrouping.h"
#include "platform/base/AppError.h"
#include "platform/base/ParallelParts.h"
#include "platform/jet/JetType.h"
#include "platform/jet/LocaleSortKeys.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"

namespace {

// A tally this long or longer has its texts' collation keys made by more than one thread.
constexpr size_t kTextsPerThread = 10000;
// The entries whose keys mark out the ranges that the threads sort, for each range.
constexpr size_t kSamplesPerRange = 64;

// No count makes more groups than this, whatever it is told.
constexpr int32_t kMostGroups = 10000;

// Day numbers of 1 January 100 and 31 December 9999: the dates the count reads.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;

std::optional<QDate> DateOf(double dayNumber) {
    if (!(dayNumber >= kFirstDay && dayNumber < kLastDay)) return std::nullopt;
    return jet::DayNumberToDate(dayNumber).date();
}

// Day numbers in the order of time: before day 0 the time of day is kept as a positive
// fraction after a negative day (-1.25 is 29 December 1899, 06:00), so it is turned round.
double InTimeOrder(double dayNumber) {
    if (dayNumber >= 0) return dayNumber;
    const double day = std::trunc(dayNumber);
    return day + std::fabs(dayNumber - day);
}

// True when the text, blanks aside, begins with a number the leading-number reading takes.
bool StartsWithNumber(const QString& text) {
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n')) ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    skipBlanks();
    if (i >= text.size()) return false;
    if (text[i].isDigit()) return true;
    if (text[i] == u'.' && i + 1 < text.size() && text[i + 1].isDigit()) return true;
    return text[i] == u'&' && i + 1 < text.size() && QStringLiteral("HhOo").contains(text[i + 1]);
}

}  // namespace

void CountTally::Reset(int32_t dataType, GroupKind grouping) {
    // A count made again mostly finds as many values as the last: the index is made that
    // large at once rather than grown step by step.
    const size_t lastCount = textIndex_.Size();
    entries_.clear();
    entryAt_.clear();
    placeOf_.clear();
    textIndex_.Clear(lastCount);
    groups_.clear();
    bounds_.clear();
    dataType_ = dataType;
    grouping_ = grouping;
}

void CountTally::ClearForKeywords() {
    Reset(CountDataType::kText, GroupKind::None);
}

void CountTally::Clear(const CountSettings& settings) {
    Reset(settings.DataType, GroupKind::None);
    if (!settings.Group) return;
    const QLocale locale;
    if (settings.DataType == CountDataType::kNumber ||
        settings.DataType == CountDataType::kCurrency) {
        grouping_ = GroupKind::Ranges;
        // Amounts are kept at four decimals, and so are the bounds that part them (lowered, so
        // that the first still holds the smallest amount): the count then agrees with a search
        // of the file even for amounts another program stored finer.
        MakeRangeGroups(settings.BottomOfRange, settings.SizeOfInterval, settings.NumberOfGroups,
                        settings.NumberOfDecimalPlaces, settings.FormatString,
                        settings.DataType == CountDataType::kCurrency);
    } else if (settings.DataType == CountDataType::kDate &&
               settings.DateGroup == DateGrouping::kWeekday) {
        grouping_ = GroupKind::Weekdays;
        for (int day = 1; day <= 7; ++day) {
            Append({locale.dayName(day), 0, std::nullopt, {}});
            groups_.push_back({double(day), double(day)});
        }
    } else if (settings.DataType == CountDataType::kDate &&
               settings.DateGroup == DateGrouping::kMonth) {
        grouping_ = GroupKind::Months;
        for (int month = 1; month <= 12; ++month) {
            Append({locale.monthName(month), 0, std::nullopt, {}});
            groups_.push_back({double(month), double(month)});
        }
    } else if (settings.DataType == CountDataType::kDate &&
               settings.DateGroup == DateGrouping::kYear) {
        // Whole years, labelled as plain numbers.
        grouping_ = GroupKind::Years;
        MakeRangeGroups(std::floor(settings.BottomOfRange),
                        std::max(1.0, std::round(settings.SizeOfInterval)), settings.NumberOfGroups,
                        0, QString(), false);
    } else {
        // Texts, or dates by an unknown rule: grouped into nothing, so nothing counts.
        grouping_ = GroupKind::Ranges;
    }
}

void CountTally::MakeRangeGroups(double bottom, double size, int32_t groups, int32_t decimals,
                                 const QString& format, bool amounts) {
    if (!std::isfinite(bottom) || !std::isfinite(size) || size <= 0 || groups < 1) return;
    bounds_ = CountGrouping::RangeBounds(bottom, size, std::min(groups, kMostGroups));
    if (amounts) {
        for (double& bound : bounds_) bound = CountGrouping::LoweredToAmount(bound);
    }
    const QStringList labels = CountGrouping::RangeLabels(bounds_, decimals, format);
    for (qsizetype k = 0; k < labels.size(); ++k) {
        Append({labels[k], 0, std::nullopt, {}});
        groups_.push_back({bounds_[static_cast<size_t>(k)], bounds_[static_cast<size_t>(k) + 1]});
    }
}

std::optional<CountGroup> CountTally::Group(int index) const {
    if (grouping_ == GroupKind::None || index < 0 || index >= static_cast<int>(groups_.size())) {
        return std::nullopt;
    }
    return groups_[static_cast<size_t>(index)];
}

int CountTally::Append(TallyEntry entry) {
    const int made = EntryCount();
    entries_.push_back(std::move(entry));
    entryAt_.push_back(made);
    placeOf_.push_back(made);
    return made;
}

int CountTally::FindText(const QString& text) const {
    if (grouping_ == GroupKind::None) {
        const int made = textIndex_.Find(text);
        return made < 0 ? -1 : placeOf_[static_cast<size_t>(made)];
    }
    // Group labels: few, and never two alike.
    for (int i = 0; i < EntryCount(); ++i) {
        if (Entry(i).Text.compare(text, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

std::optional<double> CountTally::NumberOfText(const QString& text) const {
    switch (dataType_) {
        case CountDataType::kNumber:
            if (const std::optional<double> number = General::TextToNumber(text)) return number;
            if (StartsWithNumber(text)) return General::Val(text);
            return std::nullopt;
        case CountDataType::kDate:
            return General::TextToDateSerial(text);
        case CountDataType::kCurrency:
            try {
                return General::TextToCurrency(text);
            } catch (const AppError&) {
                return std::nullopt;  // beyond the range of money
            }
        default:
            return std::nullopt;
    }
}

std::optional<double> CountTally::NumberOf(const QVariant& value) const {
    if (dataType_ == CountDataType::kText || value.isNull() || !value.isValid()) {
        return std::nullopt;
    }
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return jet::DateToDayNumber(value.toDateTime());
        case QMetaType::QDate:
            return jet::DateToDayNumber(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
        case QMetaType::QString:
            return NumberOfText(value.toString());
        case QMetaType::Bool:
            return std::nullopt;
        default: {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok || !std::isfinite(number)) return std::nullopt;
            return number;
        }
    }
}

int CountTally::RangeOf(double value) const {
    const int groups = static_cast<int>(bounds_.size()) - 1;
    if (groups < 1 || !(value >= bounds_.front() && value < bounds_.back())) return -1;
    // The quotient gives the group but for rounding; the kept bounds decide.
    const double size = (bounds_.back() - bounds_.front()) / groups;
    const double guess = std::floor((value - bounds_.front()) / size);
    int k = static_cast<int>(std::clamp(guess, 0.0, double(groups - 1)));
    while (k > 0 && value < bounds_[static_cast<size_t>(k)]) --k;
    while (k < groups - 1 && value >= bounds_[static_cast<size_t>(k) + 1]) ++k;
    return k;
}

int CountTally::GroupOf(double number) const {
    switch (grouping_) {
        case GroupKind::Ranges:
            return RangeOf(number);
        case GroupKind::Weekdays:
            if (const auto date = DateOf(number)) return date->dayOfWeek() - 1;
            return -1;
        case GroupKind::Months:
            if (const auto date = DateOf(number)) return date->month() - 1;
            return -1;
        case GroupKind::Years:
            if (const auto date = DateOf(number)) return RangeOf(date->year());
            return -1;
        case GroupKind::None:
            break;
    }
    return -1;
}

int CountTally::EntryOfValue(const QVariant& value, const QString& text) const {
    if (grouping_ != GroupKind::None) {
        const std::optional<double> number = NumberOf(value);
        return number ? GroupOf(*number) : -1;
    }
    return value.isNull() || text.isEmpty() ? -1 : FindText(text);
}

void CountTally::TallyText(const QString& text, int delta, bool split) {
    if (text.isEmpty()) return;
    if (grouping_ != GroupKind::None) {
        if (const std::optional<double> number = NumberOfText(text)) {
            const int k = GroupOf(*number);
            if (k >= 0) entries_[static_cast<size_t>(k)].Count += delta;
        }
        return;
    }
    if (split && dataType_ == CountDataType::kText && text.contains(u',')) {
        QString rest = text;
        for (const QString& part : General::SplitCommaList(rest)) {
            if (!part.isEmpty()) TallyUngrouped(part, std::nullopt, delta);
        }
        return;
    }
    TallyUngrouped(text, NumberOfText(text), delta);
}

void CountTally::TallyValue(const QVariant& value, const QString& text, int delta) {
    if (value.isNull() || !value.isValid()) return;
    if (grouping_ != GroupKind::None) {
        if (const std::optional<double> number = NumberOf(value)) {
            const int k = GroupOf(*number);
            if (k >= 0) entries_[static_cast<size_t>(k)].Count += delta;
        }
        return;
    }
    if (!text.isEmpty()) TallyUngrouped(text, NumberOf(value), delta);
}

void CountTally::TallyUngrouped(const QString& text, std::optional<double> number, int delta) {
    int found = -1;
    if (delta < 0) {
        found = textIndex_.Find(text);
        if (found < 0) return;  // never counted: nothing to take away
    } else {
        const auto [made, added] = textIndex_.Add(text);
        // The index numbers the texts as the entries are made.
        found = added ? Append({text, 0, number, {}}) : made;
    }
    TallyEntry& entry = entries_[static_cast<size_t>(found)];
    entry.Count += delta;
    if (number) {
        int32_t& times = entry.Values[*number];
        times += delta;
        if (times <= 0) entry.Values.erase(*number);
    }
}

void CountTally::SortKeywords() {
    if (grouping_ != GroupKind::None) return;
    if (dataType_ == CountDataType::kText) {
        Arrange(TextOrder());
        return;
    }
    const bool dates = dataType_ == CountDataType::kDate;
    const auto key = [dates](double number) { return dates ? InTimeOrder(number) : number; };
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [this, &key](size_t i, size_t j) {
        const std::optional<double>& a = Entry(static_cast<int>(i)).Number;
        const std::optional<double>& b = Entry(static_cast<int>(j)).Number;
        if (!a || !b) return !a && b;
        return key(*a) < key(*b);
    });
    Arrange(order);
}

// Texts in the locale's order with case ignored, entries whose texts compare equal in their
// order: each text's sort key is made once, into a block of keys of its part of the tally, and
// the keys compared. A long tally is cut into parts whose keys several threads make side by
// side; then each thread puts its part's entries into ranges of the order that keys of a
// sample of the entries mark out, and each range is sorted by a thread of its own, the ranges
// one after another making the whole order.
std::vector<size_t> CountTally::TextOrder() const {
    const size_t count = entries_.size();
    std::vector<std::string_view> keys(count);
    const auto before = [&keys](size_t a, size_t b) {
        const int compared = keys[a].compare(keys[b]);
        return compared < 0 || (compared == 0 && a < b);
    };
    const QLocale locale;
    const size_t parts = General::PartsFor(count, kTextsPerThread);
    std::vector<std::string> blocks(parts);
    General::RunInParts(parts, count, [&](size_t part, size_t begin, size_t end) {
        const jet::LocaleSortKeys sortKeys(locale);
        std::string& block = blocks[part];
        std::vector<size_t> ends;
        ends.reserve(end - begin);
        for (size_t i = begin; i < end; ++i) {
            sortKeys.AppendKey(Entry(static_cast<int>(i)).Text, block);
            ends.push_back(block.size());
        }
        // The views are made once the block has stopped growing.
        size_t from = 0;
        for (size_t i = begin; i < end; ++i) {
            keys[i] = std::string_view(block).substr(from, ends[i - begin] - from);
            from = ends[i - begin];
        }
    });
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    if (parts == 1) {
        std::sort(order.begin(), order.end(), before);
        return order;
    }
    // The bounds between the ranges: entries of a sample spread over the tally, sorted, taken
    // at even steps. No two entries are equal in the order (the place breaks a tie), so each
    // entry falls into one range.
    std::vector<size_t> sample;
    const size_t sampled = std::min(count, parts * kSamplesPerRange);
    for (size_t k = 0; k < sampled; ++k) sample.push_back(k * count / sampled);
    std::sort(sample.begin(), sample.end(), before);
    std::vector<size_t> bounds;
    for (size_t range = 1; range < parts; ++range)
        bounds.push_back(sample[range * sampled / parts]);
    // ranges[part][range]: the entries of a part that fall into a range.
    std::vector<std::vector<std::vector<size_t>>> ranges(parts,
                                                         std::vector<std::vector<size_t>>(parts));
    General::RunInParts(parts, count, [&](size_t part, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const auto bound = std::upper_bound(bounds.begin(), bounds.end(), i, before);
            ranges[part][static_cast<size_t>(bound - bounds.begin())].push_back(i);
        }
    });
    std::vector<size_t> starts(parts + 1, 0);
    for (size_t range = 0; range < parts; ++range) {
        starts[range + 1] = starts[range];
        for (size_t part = 0; part < parts; ++part) starts[range + 1] += ranges[part][range].size();
    }
    General::RunInParts(parts, parts, [&](size_t, size_t first, size_t last) {
        for (size_t range = first; range < last; ++range) {
            auto at = order.begin() + static_cast<ptrdiff_t>(starts[range]);
            for (size_t part = 0; part < parts; ++part)
                at = std::copy(ranges[part][range].begin(), ranges[part][range].end(), at);
            std::sort(order.begin() + static_cast<ptrdiff_t>(starts[range]), at, before);
        }
    });
    return order;
}

// The entries in their new places, order[k] being the place of the entry that moves to place
// k; the entries themselves stay where they were made.
void CountTally::Arrange(const std::vector<size_t>& order) {
    std::vector<int> entryAt(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        entryAt[k] = entryAt_[order[k]];
        placeOf_[static_cast<size_t>(entryAt[k])] = static_cast<int>(k);
    }
    entryAt_ = std::move(entryAt);
}
