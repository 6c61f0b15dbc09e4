/*
 * Creates, opens and converts card files, and reads and writes their stored queries and layout
 * properties. A card file holds a card table and a keyword table, and the kind, label and place of
 * each card field are kept as properties on its column. OpenDatabase checks the version, converts
 * an older layout through UpgradeDatabase and returns a CardFile that owns the database. Creation
 * and conversion share SetDefaultFieldProperties, so user fields get the same default places
 * either way. Both run in a transaction, as does SaveQueries.
 */
#include "cards/model/CardFile.h"

#include <QFile>
#include <QFileInfo>

#include "cards/model/FieldKind.h"
#include "platform/base/FileReading.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Transaction.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/NumberText.h"

namespace Error = jet::Error;
using jet::FieldSpec;
using jet::IndexSpec;
using jet::JetType;

const QString CardFile::kCardTable = QStringLiteral("Tabulon_Card");
const QString CardFile::kKeywordTable = QStringLiteral("KeyWords");
// SaveQueries puts this in front of each condition, and ReadStoredQueries finds the condition
// again by looking for WHERE.
const QString CardFile::kQueryPrefix = QStringLiteral("SELECT * FROM Tabulon_Card WHERE ");

namespace {

constexpr int kNameLength = 30;  // the name box's maximum length
constexpr int kKeywordLength = 20;
// Counts both the keyword columns and the user's own fields, so a change here alters both groups.
constexpr int kUserFields = 6;
constexpr int32_t kLabelText = 862;  // "Field Label"

using namespace FieldKind;

// The columns are the name, the free text and the picture, then Keyword1 to Keyword6 and Field1 to
// Field6, 15 in all. CreateNewDataBase and HasOlderLayout look columns up by these names, so a
// renamed column must be changed there too.
jet::TableSpec CardTableSpec() {
    jet::TableSpec spec;
    spec.Name = CardFile::kCardTable;
    spec.Fields.push_back({QStringLiteral("CardName"), JetType::Text, kNameLength, true, false});
    spec.Fields.push_back({QStringLiteral("FreeText"), JetType::Memo});
    spec.Fields.push_back({QStringLiteral("Picture"), JetType::LongBinary});
    for (int n = 1; n <= kUserFields; ++n) {
        spec.Fields.push_back({QStringLiteral("Keyword%1").arg(n), JetType::Long});
    }
    for (int n = 1; n <= kUserFields; ++n) {
        spec.Fields.push_back({QStringLiteral("Field%1").arg(n), JetType::Text, 50, false, true});
    }
    spec.Indexes.push_back(
        {QStringLiteral("CardID"), {QStringLiteral("CardName")}, true, true, true});
    return spec;
}

// The card table's keyword columns are Long, the same type as KeyID here.
jet::TableSpec KeywordTableSpec() {
    jet::TableSpec spec;
    spec.Name = CardFile::kKeywordTable;
    spec.Fields.push_back({QStringLiteral("KeyID"), JetType::Long, 0, false, false, true});
    spec.Fields.push_back({QStringLiteral("KeyText"), JetType::Text, kKeywordLength});
    spec.Fields.push_back({QStringLiteral("KeyPicture"), JetType::LongBinary});
    spec.Indexes.push_back({QStringLiteral("KeyID"), {QStringLiteral("KeyID")}, true, true, true});
    spec.Indexes.push_back(
        {QStringLiteral("KeyText"), {QStringLiteral("KeyText")}, false, true, true});
    return spec;
}

// The width of the value decides the stored type: StorageTypeOf makes a 16-bit value an Integer
// property and a 32-bit one a Long. The cast does not check the range, so the value must lie
// between -32768 and 32767.
QVariant Integer(int value) {
    return QVariant::fromValue(static_cast<qint16>(value));
}
QVariant Long(int32_t value) {
    return QVariant::fromValue(static_cast<qint32>(value));
}

void SetFieldType(const jet::Field& field, int32_t kind) {
    CardFile::SetProperty(field.FieldProperties(), QStringLiteral("FieldType"), Long(kind));
}

// An empty label is never stored.
void SetFieldLabel(const jet::Field& field, const QString& label) {
    if (!label.isEmpty())
        CardFile::SetProperty(field.FieldProperties(), QStringLiteral("FieldLabel"), label);
}

// Removes the file itself and then the side files named as SQLite names them. One that does not
// exist is passed over, since the result of remove is ignored.
void RemoveFileAndCompanions(const QString& file) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(file + suffix);
    }
}

// Chooses the type for a property that has to be created. A null value or a type not listed, such
// as a date or a 64-bit integer, gives None.
JetType StorageTypeOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Short:
            return JetType::Integer;
        case QMetaType::Int:
            return JetType::Long;
        case QMetaType::Float:
            return JetType::Single;
        case QMetaType::Double:
            return JetType::Double;
        case QMetaType::QString:
            return JetType::Text;
        case QMetaType::QByteArray:
            return JetType::LongBinary;
        case QMetaType::Bool:
            return JetType::Boolean;
        default:
            return JetType::None;
    }
}

}  // namespace

// Tries to overwrite first and creates the property only when the error says it does not exist;
// other errors go to the caller. An empty text is not used to create a property, but it can still
// be written over one that exists.
void CardFile::SetProperty(jet::Properties properties, const QString& name, const QVariant& value) {
    try {
        properties.SetValue(name, value);
        return;
    } catch (const AppError& error) {
        if (error.Number() != Error::kPropertyNotFound) throw;
    }
    const JetType type = StorageTypeOf(value);
    if (type == JetType::Text && value.toString().isEmpty()) return;
    properties.Append(name, type, value);
}

// A missing property and a failed read both come back as a null value, so callers cannot tell them
// apart.
QVariant CardFile::GetProperty(const jet::Properties& properties, const QString& name) {
    try {
        return properties.Value(name);
    } catch (...) {
        return QVariant();
    }
}

// Throws kInvalidDataType when the kind's type name leads to no storage type, so a column without
// a type is not returned.
jet::FieldSpec CardFile::ColumnSpecFor(const QString& name, int32_t kind) {
    jet::FieldSpec spec;
    spec.Name = name;
    spec.Type = jet::JetTypeFromName(TypeName(kind));
    if (spec.Type == JetType::None) throw jet::MakeError(Error::kInvalidDataType, name);
    if (spec.Type == JetType::Text) {
        // Texts, web addresses and file paths may be emptied; only texts have a size.
        spec.Size = kind == kText || kind == kList ? 50 : 0;
        spec.AllowZeroLength = true;
    }
    return spec;
}

// Places user field i, counted from 0, on its own row 480 twips below the one before. Field1 has
// its box at 3720 and Field6 at 6120; that one ends at 6495, inside the form height of 6600. The
// label starts 60 lower than the box because it is 120 less high, which puts both on the same
// centre line.
void CardFile::SetDefaultFieldProperties(const jet::Field& field, int i) {
    const jet::Properties properties = field.FieldProperties();
    SetFieldLabel(field, General::LoadResText(kLabelText));
    SetFieldType(field, kText);
    SetProperty(properties, QStringLiteral("LabelLeft"), Integer(120));
    SetProperty(properties, QStringLiteral("LabelTop"), Long(3780 + 480 * i));
    SetProperty(properties, QStringLiteral("LabelWidth"), Integer(2655));
    SetProperty(properties, QStringLiteral("LabelHeight"), Integer(255));
    SetProperty(properties, QStringLiteral("FieldLeft"), Integer(2880));
    SetProperty(properties, QStringLiteral("FieldTop"), Long(3720 + 480 * i));
    SetProperty(properties, QStringLiteral("FieldWidth"), Integer(4935));
    SetProperty(properties, QStringLiteral("FieldHeight"), Integer(375));
    SetProperty(properties, QStringLiteral("FieldVisible"), true);
}

void CardFile::CreateNewDataBase(const QString& file, int16_t viewType) {
    // Stays outside the try block: the handler below deletes the file, and an existing card file
    // must not be lost that way.
    if (QFileInfo::exists(file)) throw jet::MakeError(Error::kDatabaseExists, file);
    try {
        // The database and the transaction are local to the try block, so both are destroyed
        // before the handler removes the file.
        auto db = jet::Database::Create(file);
        jet::Transaction transaction(*db);
        jet::TableDef card = db->CreateTableDef(CardTableSpec());
        const jet::Properties table = card.TableProperties();
        SetProperty(table, QStringLiteral("FormWidth"), Integer(8190));
        SetProperty(table, QStringLiteral("FormHeight"), Integer(6600));
        SetFieldType(card.FieldByName(QStringLiteral("CardName")), kCardName);
        SetFieldType(card.FieldByName(QStringLiteral("FreeText")), kFreeText);
        SetFieldType(card.FieldByName(QStringLiteral("Picture")), kPicture);
        for (int n = 1; n <= kUserFields; ++n) {
            SetFieldType(card.FieldByName(QStringLiteral("Keyword%1").arg(n)), kKeyword);
        }
        for (int n = 1; n <= kUserFields; ++n) {
            SetDefaultFieldProperties(card.FieldByName(QStringLiteral("Field%1").arg(n)), n - 1);
        }
        // Names the type itself, because an int16_t becomes a QVariant holding an int, for which
        // SetProperty would create a Long.
        jet::Properties(table).Append(QStringLiteral("ViewType"), JetType::Integer, viewType);
        db->CreateTableDef(KeywordTableSpec());
        db->DatabaseProperties().Append(QStringLiteral("TBVersion"), JetType::Integer,
                                        kCurrentVersion);
        transaction.Commit();
    } catch (...) {
        RemoveFileAndCompanions(file);
        throw;
    }
}

// A file without the property, or one whose property cannot be read, counts as version 0.
int16_t CardFile::Version(jet::Database& db) {
    const QVariant version = GetProperty(db.DatabaseProperties(), QStringLiteral("TBVersion"));
    return version.isNull() ? 0 : static_cast<int16_t>(version.toInt());
}

// False has two meanings: the file is already current, or it lacks the tables or columns of a card
// file. Callers that need to tell them apart must ask Version first, as OpenDatabase does.
bool CardFile::HasOlderLayout(jet::Database& db) {
    if (Version(db) >= kCurrentVersion || !db.HasTable(kCardTable) || !db.HasTable(kKeywordTable)) {
        return false;
    }
    const jet::TableDef card = db.TableDefByName(kCardTable);
    for (const char* name : {"CardName", "FreeText", "Picture"}) {
        if (!card.HasField(QLatin1String(name))) return false;
    }
    return true;
}

// Converts one column by the first five letters of its name, ignoring case. Resou and Keywo are
// therefore cut short on purpose, while URL matches only a column of exactly that name. A column
// that matches none of them, such as CardName, is left as it is; UpgradeDatabase sets the kinds of
// the fixed columns itself.
void CardFile::UpgradeField(jet::TableDef& table, const jet::Field& field) {
    const QString name = field.Name();
    const QString prefix = name.left(5);
    auto is = [&](const char* word) {
        return prefix.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    const jet::Properties properties = field.FieldProperties();
    // The user's texts, web addresses and file paths may be emptied.
    if ((is("Field") || is("URL") || is("Resou")) && jet::IsTextType(field.Type()))
        table.SetAllowZeroLength(name, true);
    if (is("Field")) {
        // Only the last character of the name counts: Field3 gives n = 3 and row 2, so its label
        // is placed at 3780 + 960 = 4740.
        const int n = static_cast<int>(General::Val(name.right(1)));
        // The defaults come before the old label: once FieldLabel exists, SetProperty can
        // overwrite it even with an empty text, which it would not create.
        SetDefaultFieldProperties(field, n - 1);
        const QString oldLabelName = QStringLiteral("FieldLabel%1").arg(n);
        const QVariant oldLabel = GetProperty(table.TableProperties(), oldLabelName);
        // The old label, or the empty text when the file kept none.
        SetProperty(properties, QStringLiteral("FieldLabel"), oldLabel.toString());
        // The label now belongs to the column, so the table's copy goes.
        if (!oldLabel.isNull()) table.TableProperties().Delete(oldLabelName);
        // The old layout is given its field kinds from the storage type; this must follow the
        // defaults, which set every user field to text.
        switch (field.Type()) {
            case JetType::Currency:
                SetFieldType(field, kCurrency);
                SetProperty(properties, QStringLiteral("FieldFormat"), QStringLiteral("Currency"));
                break;
            case JetType::Long:
                SetFieldType(field, kWholeNumber);
                break;
            case JetType::Double:
                SetFieldType(field, kDecimalNumber);
                break;
            default:
                SetFieldType(field, kText);
                break;
        }
        return;
    }
    const bool webAddress = name.compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0;
    if (webAddress || is("Resou")) {
        SetFieldType(field, webAddress ? kWebAddress : kLinkedFile);
        // The two buttons stand side by side: the first runs from 6480 to 7050, the second starts
        // at 7200.
        SetProperty(properties, QStringLiteral("FieldLeft"), Integer(webAddress ? 6480 : 7200));
        SetProperty(properties, QStringLiteral("FieldTop"), Integer(720));
        SetProperty(properties, QStringLiteral("FieldWidth"), Integer(570));
        SetProperty(properties, QStringLiteral("FieldHeight"), Integer(570));
        SetProperty(properties, QStringLiteral("FieldVisible"), true);
        return;
    }
    if (is("Keywo")) SetFieldType(field, kKeyword);
}

// Throws kNotCardFile before anything is changed if the layout is not an older one. All changes
// are committed together at the end, so an error on the way never reaches Commit.
void CardFile::UpgradeDatabase(jet::Database& db) {
    if (!HasOlderLayout(db)) throw jet::MakeError(Error::kNotCardFile, db.Path());
    jet::Transaction transaction(db);
    jet::TableDef table = db.TableDefByName(kCardTable);
    SetProperty(table.TableProperties(), QStringLiteral("FormWidth"), Integer(8190));
    SetProperty(table.TableProperties(), QStringLiteral("FormHeight"), Integer(6600));
    SetFieldType(table.FieldByName(QStringLiteral("CardName")), kCardName);
    SetFieldType(table.FieldByName(QStringLiteral("FreeText")), kFreeText);
    SetFieldType(table.FieldByName(QStringLiteral("Picture")), kPicture);
    for (const jet::Field& field : table.Fields()) UpgradeField(table, field);
    // Written last: a file that reads as version 350 has the whole new layout.
    SetProperty(db.DatabaseProperties(), QStringLiteral("TBVersion"), Integer(kCurrentVersion));
    transaction.Commit();
}

// The database returned may be read-only although writing was asked for, so callers must check
// IsReadOnly before they write. If the second attempt fails too, its error is the one the caller
// gets.
std::unique_ptr<jet::Database> CardFile::OpenWithFallback(const QString& file, bool exclusive,
                                                          bool readOnly) {
    const auto mode = exclusive ? jet::Database::Mode::Exclusive : jet::Database::Mode::Shared;
    if (readOnly) return jet::Database::Open(file, mode, true);
    try {
        return jet::Database::Open(file, mode, false);
    } catch (const AppError& error) {
        // Opening read-only cannot help when the file is missing or is no card file, so these two
        // errors are passed on at once.
        if (error.Number() == Error::kNotCardFile || error.Number() == Error::kFileNotFound) throw;
    }
    return jet::Database::Open(file, mode, true);
}

std::unique_ptr<CardFile> CardFile::OpenDatabase(const QString& file, bool exclusive,
                                                 bool readOnly) {
    // A FIFO or a device would be taken for an empty card file, or never give its bytes.
    if (QFileInfo::exists(file)) General::CheckRegularFile(file);
    std::unique_ptr<jet::Database> db = OpenWithFallback(file, exclusive, readOnly);
    if (Version(*db) >= kCurrentVersion)
        return std::unique_ptr<CardFile>(new CardFile(std::move(db)));
    if (!HasOlderLayout(*db)) throw jet::MakeError(Error::kNotCardFile, file);
    // Covers both a caller that asked for read-only and a fallback to it; in either case the
    // conversion could not be written.
    if (db->IsReadOnly()) {
        throw AppError(Error::kReadOnly,
                       QStringLiteral("The card file '%1' has an older layout and cannot be "
                                      "converted, because it cannot be written.")
                           .arg(file),
                       QStringLiteral("Tabulon"));
    }
    UpgradeDatabase(*db);
    // Closed first so that this connection does not itself keep the file in use while it is
    // compacted onto its own name.
    db->Close();
    try {
        jet::CompactDatabase(file, file);
    } catch (const AppError& error) {
        // Another connection holds the file: the upgraded file is whole, only not compacted.
        if (error.Number() != Error::kFileInUse) throw;
    }
    db = OpenWithFallback(file, false, false);
    // Reads the version again from the reopened file, so a CardFile is handed out only if the
    // conversion is really in it.
    if (Version(*db) < kCurrentVersion) {
        throw AppError(
            Error::kNotCardFile,
            QStringLiteral("The card file '%1' could not be converted to the current layout.")
                .arg(file),
            QStringLiteral("Tabulon"));
    }
    return std::unique_ptr<CardFile>(new CardFile(std::move(db)));
}

// Queries without a WHERE are left out of the result.
std::vector<tbQuery> CardFile::ReadStoredQueries() const {
    std::vector<tbQuery> queries;
    for (const jet::QueryDef& definition : db_->QueryDefs()) {
        const QString& text = definition.Sql;
        const qsizetype where = text.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
        if (where < 0) continue;
        // The condition starts after "WHERE" and one blank, and stops before ";" CR LF.
        const qsizetype start = where + 6;
        // With "SELECT * FROM Tabulon_Card WHERE A=1;" CR LF, WHERE is at 27, the condition starts
        // at 33 and the length is 39 - 33 - 3 = 3, giving "A=1". The lower bound of 0 matters for
        // short texts, since mid takes a negative length as the whole rest.
        const qsizetype length = std::max<qsizetype>(0, text.size() - start - 3);
        tbQuery query;
        query.SetQueryName(definition.Name);
        query.SetSQLQuery(text.mid(start, length));
        queries.push_back(query);
    }
    return queries;
}

// Replaces the whole stored set, so an empty list removes every query. A read-only file gives
// false and stays untouched; database errors are thrown instead.
bool CardFile::SaveQueries(const std::vector<tbQuery>& queries) {
    if (IsReadOnly()) return false;
    jet::Transaction transaction(*db_);
    // The list is read afresh after each deletion, and the loop ends when none is left.
    for (std::vector<jet::QueryDef> stored = db_->QueryDefs(); !stored.empty();
         stored = db_->QueryDefs()) {
        db_->DeleteQueryDef(stored.front().Name);
    }
    for (const tbQuery& query : queries)
        db_->CreateQueryDef(query.QueryName(), kQueryPrefix + query.SQLQuery());
    transaction.Commit();
    return true;
}

// Also gives null when looking up the card table itself fails with an AppError, which GetProperty
// would not catch because the lookup happens before it is called.
QVariant CardFile::TableProperty(const QString& name) {
    try {
        return GetProperty(MainTableDef().TableProperties(), name);
    } catch (const AppError&) {
        return QVariant();
    }
}

// Unlike TableProperty, this lets errors through to the caller.
void CardFile::SetTableProperty(const QString& name, const QVariant& value) {
    SetProperty(MainTableDef().TableProperties(), name, value);
}
