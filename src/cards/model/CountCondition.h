#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/JetType.h"

class CountTally;

// The counted field as the condition needs it: its column, its kind (FieldKind.h) and how the
// file stores it.
struct CountedField {
    QString Name;
    int32_t Kind = 0;
    jet::JetType Storage = jet::JetType::Text;
};

// The search condition that finds the cards a count entry stands for, in the engine's
// condition text (field names in brackets, literals written by code), to be found with the
// card set's find operations:
//   range groups    [f] >= lower AND [f] < next lower, from the kept bounds (never the
//                   rounded label), so a value between one label's upper end and the next
//                   group's lower end is found by its own group; the bounds are raised to
//                   the next value the column can hold (whole numbers, amounts at four
//                   decimals), so the file's comparison agrees with the count's exactly
//   year groups     from 1 January of the first year to before 1 January after the last
//   weekday, month  DATEPART("w", [f]) = n (Sunday 1 ... Saturday 7), DATEPART("m", [f]) = n
//   ungrouped text  a text field's entry: [f] LIKE '*text*' (containing it, wildcards in the
//                   text taken as themselves); another kind's: [f] = the kind's literal
//   ungrouped numbers, dates and amounts: the values counted into the entry, as ranges
//                   between the neighbouring values of other entries
// Empty when no condition finds the entry: a value that did not read as the tally's type, an
// entry outside the tally, a field name that cannot be bracketed.
QString CountRowCondition(const CountTally& tally, int entry, const CountedField& field);

// The text as a pattern of the engine's LIKE that matches only itself: "*", "?", "#" and "["
// each put in brackets.
QString LikeEscaped(const QString& text);

// The engine's LIKE literal of the texts that contain the text as itself: '*text*', the
// pattern's own characters escaped and quotes doubled.
QString ContainingPattern(const QString& text);
