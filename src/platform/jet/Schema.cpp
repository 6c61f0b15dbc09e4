/*
 * Decides whether a name can serve for a database object, by length first, then character by
 * character.
 */
#include "platform/jet/Schema.h"

namespace jet {

bool IsValidObjectName(const QString& name) {
    // Length counts UTF-16 units, so an emoji takes two of the 64.
    if (name.isEmpty() || name.size() > 64 || name.front() == QLatin1Char(' ')) return false;
    for (const QChar c : name) {
        if (c.unicode() < 32 || c == QLatin1Char('.') || c == QLatin1Char('!') ||
            c == QLatin1Char('`') || c == QLatin1Char('[') || c == QLatin1Char(']')) {
            return false;
        }
    }
    return true;
}

}  // namespace jet
