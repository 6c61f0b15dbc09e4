#pragma once

#include <QString>
#include <cstdint>

namespace jet {
class Recordset;
}  // namespace jet

// The searches of the card window's Find commands: the conditions they look for, in the
// engine's condition text, and the move to the next card that satisfies one.
namespace CardSearch {

// Where a Find Card text is looked for: 0 the card's name, 1 its free text (as the text it
// shows, never its markup); any other value the name.
inline constexpr int32_t kLookInName = 0;
inline constexpr int32_t kLookInFreeText = 1;

// The condition of a Find Card text and the texts it looks for.
struct TextSearch {
    QString Condition;
    // The first text looked for (the part before OR or AND, or the whole text), and the second
    // (empty without OR or AND).
    QString First;
    QString Second;
};

// The cards whose field contains the text, letter case ignored. The first " OR " in the text
// (letter case ignored), or else the first " AND ", splits it in two trimmed texts, either of
// which (or both of which) the field must contain; the rest of the text stays part of the
// second. Every character is looked for as itself: "*", "?", "#" and "[" are no wildcards
// here, and quotes are doubled in the literal.
TextSearch FindCardCondition(const QString& text, int32_t lookIn);

// Moves to the next row after the current one that satisfies the condition, or else the first
// from the start (which may be the current row again); without a current row, the first from
// the start. True when a row was found; otherwise the recordset stays on the row it was on.
// An engine error (a condition it cannot read) reaches the caller, with the row unchanged.
bool FindNextWrapping(jet::Recordset& rows, const QString& condition);

}  // namespace CardSearch
