// The card window's keyword lookups.
#include "cards/model/KeywordDictionary.h"
#include "cards/windows/frmRecordia.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"

QString frmRecordia::GetKeywordString(const QVariant& keyId) {
    if (!keywordTable_) return {};
    return KeywordDictionary(*keywordTable_).TextOf(keyId);
}

int32_t frmRecordia::GetKeywordIDFromKeywordString(const QString& text) {
    if (!keywordTable_) throw jet::MakeError(jet::Error::kNoCurrentRecord);
    return KeywordDictionary(*keywordTable_).IdOf(text);
}

// Raises "Cannot add keyword ..." when the keyword cannot be added: the save then fails
// instead of storing a number no keyword has.
int32_t frmRecordia::AddKeyword(const QString& text) {
    if (!keywordTable_) throw jet::MakeError(jet::Error::kItemNotFound, QStringLiteral("KeyWords"));
    const int32_t id = KeywordDictionary(*keywordTable_).Add(text);
    DataBase()->Idle();
    return id;
}
