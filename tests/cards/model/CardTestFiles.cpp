/*
 * Makes and reads card files for the tests. The functions that take a path open the file
 * themselves and close it on return, so they see what is stored; those that take a database work
 * in the caller's open one. The older layout is written table by table, and its single card then
 * goes in through AddCard like any other.
 */
#include "cards/model/CardTestFiles.h"

#include "platform/jet/JetType.h"

using jet::JetType;

// Goes to the database layer directly instead of through CardFile's own creation, so the file gets
// only the tables and properties written here.
void WriteOlderLayoutFile(const QString& path) {
    auto db = jet::Database::Create(path);
    jet::TableSpec card;
    card.Name = QStringLiteral("Tabulon_Card");
    card.Fields = {{"CardName", JetType::Text, 30, true},
                   {"FreeText", JetType::Memo},
                   {"Picture", JetType::LongBinary}};
    for (int n = 1; n <= 6; ++n)
        card.Fields.push_back({QStringLiteral("Keyword%1").arg(n), JetType::Long});
    // The fifth value allows the empty text; fields that leave it out refuse it.
    card.Fields.push_back({"Field1", JetType::Text, 50, false, true});
    card.Fields.push_back({"Field2", JetType::Text, 50});  // zero length not allowed
    card.Fields.push_back({"Field3", JetType::Currency});
    card.Fields.push_back({"Field4", JetType::Long});
    card.Fields.push_back({"Field5", JetType::Double});
    card.Fields.push_back({"Field6", JetType::Text, 50});  // a field without a label
    card.Fields.push_back({"URL", JetType::Text, 255});
    card.Fields.push_back({"Resource1", JetType::Text, 255, false, true});
    // Despite its name, the index CardID is over CardName.
    card.Indexes = {{"CardID", {"CardName"}, true, true, true}};
    jet::TableDef table = db->CreateTableDef(card);
    jet::TableSpec keywords;
    keywords.Name = QStringLiteral("KeyWords");
    keywords.Fields = {{"KeyID", JetType::Long, 0, false, false, true},
                       {"KeyText", JetType::Text, 20},
                       {"KeyPicture", JetType::LongBinary}};
    keywords.Indexes = {{"KeyID", {"KeyID"}, true, true, true},
                        {"KeyText", {"KeyText"}, false, true, true}};
    db->CreateTableDef(keywords);
    // The list counts from 0 and the properties from 1, so FieldLabel1 is "Colour" and FieldLabel5
    // is "Weight".
    const QStringList labels = {"Colour", "Size", "Price", "Count", "Weight"};
    for (int n = 1; n <= labels.size(); ++n) {
        table.TableProperties().Append(QStringLiteral("FieldLabel%1").arg(n), JetType::Text,
                                       labels[n - 1]);
    }
    AddCard(*db, QStringLiteral("Old card"),
            {{"Field3", 12.5}, {"URL", QStringLiteral("http://example.org")}});
}

void AddCard(jet::Database& db, const QString& name,
             const std::vector<std::pair<QString, QVariant>>& values) {
    // The new card is built up between AddNew and Update, and it is Update that stores it.
    auto rs = db.OpenDynaset(CardFile::kCardTable);
    rs->AddNew();
    rs->SetValue(QStringLiteral("CardName"), name);
    rs->SetValue(QStringLiteral("FreeText"), QStringLiteral("{\\rtf1 }"));
    // Set after the defaults, so a value for FreeText replaces the bare RTF document.
    for (const auto& [field, value] : values) rs->SetValue(field, value);
    rs->Update();
}

QStringList CardNamesMatching(jet::Database& db, const QString& condition) {
    auto cards = db.OpenDynaset(CardFile::kCardTable, condition, {"CardName", false});
    QStringList names;
    // Relies on a newly opened set standing on its first card, or at EOF when nothing matches, so
    // an empty result gives an empty list.
    for (; !cards->IsEOF(); cards->MoveNext()) names << cards->Value("CardName").toString();
    return names;
}

int CardCount(const QString& path) {
    auto file = CardFile::OpenDatabase(path, false, true);
    // The count is read straight after opening, without a move to the last card, so it must
    // already be complete then.
    return file->DataBase().OpenDynaset(CardFile::kCardTable)->RecordCount();
}

QVariant StoredValue(const QString& path, const QString& card, const char* field) {
    auto file = CardFile::OpenDatabase(path, false, true);
    // Quotes in the name are doubled to keep the condition whole: O'Neil is compared as 'O''Neil'.
    // The name is copied first because replace changes the string it is called on.
    auto rs = file->DataBase().OpenDynaset(
        CardFile::kCardTable, QStringLiteral("[CardName] = '%1'")
                                  .arg(QString(card).replace(u'\'', QStringLiteral("''"))));
    // A text of its own, so that a missing card cannot be mistaken for a null or empty value.
    if (rs->RecordCount() == 0) return QStringLiteral("(no card)");
    return rs->Value(QLatin1String(field));
}
