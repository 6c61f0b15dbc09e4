#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <map>

#include "../cards/model/BenchCards.h"

#include "cards/model/CardFile.h"
#include "cards/model/FieldKind.h"
#include "cards/model/KeywordDictionary.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"

// The card files the on-screen scenarios open, one per size, made once per run: names in a
// scrambled order, a line of free text, two keywords, six text fields ("value i.n") and a
// number field (Field7), all in one transaction. With TABULON_ONSCREEN_FILES naming a folder,
// the files are kept there and used again by later runs (and can be opened in the program).
namespace OnScreenCards {

inline constexpr int16_t kFindView = 4;

inline QString NameOf(int i, int cards) {
    return QStringLiteral("Card %1").arg((static_cast<int64_t>(i) * 7919) % cards, 6, 10,
                                         QLatin1Char('0'));
}

inline const QString& CardsFile(int cards) {
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    if (const auto found = files.find(cards); found != files.end()) return found->second;
    const QString kept = qEnvironmentVariable("TABULON_ONSCREEN_FILES");
    const QString file = QDir(kept.isEmpty() ? folder.path() : kept)
                             .filePath(QStringLiteral("cards%1.tbr").arg(cards));
    if (!kept.isEmpty() && QFileInfo::exists(file)) return files.emplace(cards, file).first->second;
    const QString numberField = QStringLiteral("Field7");
    CardFile::CreateNewDataBase(file, kFindView);
    {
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
            AddBrowsingCard(*rs, keywords, i, NameOf(i, cards));
            rs->SetValue(numberField, ((i * 7919) % cards) / 100.0);
            rs->Update();
        }
        transaction.Commit();
    }
    return files.emplace(cards, file).first->second;
}

}  // namespace OnScreenCards
