#pragma once

#include <QString>

#include "cards/model/CountGrouping.h"
#include "cards/model/CountTally.h"
#include "cards/model/KeywordDictionary.h"
#include "platform/jet/Recordset.h"

// What the card benchmarks share: a card as the browsing and job benchmarks store it, and the
// ten groups they count numbers from 0 to 999.99 in.

// Adds a card named name: a line of free text, two keywords and six text fields, all made
// from its number i.
inline void AddBrowsingCard(jet::Recordset& cards, KeywordDictionary& keywords, int i,
                            const QString& name) {
    cards.AddNew();
    cards.SetValue(QStringLiteral("CardName"), name);
    cards.SetValue(QStringLiteral("FreeText"),
                   QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Card "
                                  "{\\b %1} of the file\\par}")
                       .arg(i));
    cards.SetValue(QStringLiteral("Keyword1"), keywords.Add(QStringLiteral("kw %1").arg(i % 50)));
    cards.SetValue(QStringLiteral("Keyword2"), keywords.Add(QStringLiteral("kw %1").arg(i % 7)));
    for (int n = 1; n <= 6; ++n) {
        cards.SetValue(QStringLiteral("Field%1").arg(n),
                       QStringLiteral("value %1.%2").arg(i).arg(n));
    }
}

inline CountSettings TenGroups() {
    const CountGrouping::Bounds bounds =
        CountGrouping::Propose(0, 999.99, 10, QStringLiteral("Fixed"), false);
    CountSettings settings;
    settings.DataType = CountDataType::kNumber;
    settings.Group = true;
    settings.NumberOfGroups = bounds.NumberOfGroups;
    settings.BottomOfRange = bounds.MinValue;
    settings.SizeOfInterval = bounds.SizeOfInterval;
    settings.NumberOfDecimalPlaces = bounds.NumberOfDecimalPlaces;
    settings.FormatString = QStringLiteral("Fixed");
    return settings;
}
