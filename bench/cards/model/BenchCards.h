#pragma once

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdint>
#include <map>

#include "cards/model/CardFile.h"
#include "cards/model/CountGrouping.h"
#include "cards/model/CountTally.h"
#include "cards/model/FieldKind.h"
#include "cards/model/KeywordDictionary.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"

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

// The sizes the card jobs and windows are timed at, 1,000 to 100,000 cards, each iteration's
// time given by the benchmark itself, in milliseconds.
inline void CardSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The name of card i of cards: the numbers in a scrambled order, six digits wide.
inline QString ScrambledCardName(int i, int cards) {
    return QStringLiteral("Card %1").arg((static_cast<int64_t>(i) * 7919) % cards, 6, 10,
                                         QLatin1Char('0'));
}

// Writes a find-view card file of cards cards, in one transaction: browsing cards named in a
// scrambled order, and a number field (Field7) from 0 to cards / 100 in another order.
inline void WriteJobCardFile(const QString& file, int cards) {
    constexpr int16_t kFindView = 4;
    const QString numberField = QStringLiteral("Field7");
    CardFile::CreateNewDataBase(file, kFindView);
    auto card = CardFile::OpenDatabase(file, false);
    jet::TableDef table = card->MainTableDef();
    table.AppendField(CardFile::ColumnSpecFor(numberField, FieldKind::kDecimalNumber));
    CardFile::SetProperty(table.FieldByName(numberField).FieldProperties(),
                          QStringLiteral("FieldType"),
                          QVariant::fromValue<qint32>(FieldKind::kDecimalNumber));
    jet::Transaction transaction(card->DataBase());
    auto keywordTable = card->OpenKeywordTable();
    KeywordDictionary keywords(*keywordTable);
    auto rs = card->DataBase().OpenDynaset(CardFile::kCardTable);
    for (int i = 0; i < cards; ++i) {
        AddBrowsingCard(*rs, keywords, i, ScrambledCardName(i, cards));
        rs->SetValue(numberField, ((i * 7919) % cards) / 100.0);
        rs->Update();
    }
    transaction.Commit();
}

// The job card file of cards cards, written once per run and size. With TABULON_ONSCREEN_FILES
// naming a folder, the files are kept there and used again by later runs (and can be opened in
// the program).
inline const QString& JobCardsFile(int cards) {
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    if (const auto found = files.find(cards); found != files.end()) return found->second;
    const QString kept = qEnvironmentVariable("TABULON_ONSCREEN_FILES");
    const QString file = QDir(kept.isEmpty() ? folder.path() : kept)
                             .filePath(QStringLiteral("cards%1.tbr").arg(cards));
    if (kept.isEmpty() || !QFileInfo::exists(file)) WriteJobCardFile(file, cards);
    return files.emplace(cards, file).first->second;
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
