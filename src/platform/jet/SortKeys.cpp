#include "platform/jet/SortKeys.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/jet/Catalogue.h"
#include "platform/jet/Collation.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Statement.h"
#include "platform/jet/Transaction.h"

namespace jet::sortkeys {
namespace {

int32_t FileStamp(Database& db) {
    Statement version(db.Handle(), QStringLiteral("PRAGMA user_version"));
    return version.Step() ? static_cast<int32_t>(version.Int64(0)) : 0;
}

void SetFileStamp(Database& db, int32_t stamp) {
    db.NoteKeyStampWrite();
    Statement(db.Handle(), QStringLiteral("PRAGMA user_version = %1").arg(stamp)).Run();
}

// Makes the keys of the rows whose key is null, or of every row.
void FillKeys(Database& db, const QString& table, const QString& field, bool everyRow) {
    const QString key = QuoteIdentifier(KeyColumn(field));
    Statement(db.Handle(),
              QStringLiteral("UPDATE %1 SET %2 = tb_sortkey(%3)%4")
                  .arg(QuoteIdentifier(table), key, QuoteIdentifier(field),
                       everyRow ? QString() : QStringLiteral(" WHERE %1 IS NULL").arg(key)))
        .Run();
}

bool HasMissingKeys(Database& db, const QString& table, const QString& field) {
    const QString key = QuoteIdentifier(KeyColumn(field));
    Statement find(db.Handle(), QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1")
                                    .arg(QuoteIdentifier(table), key));
    return find.Step();
}

// Makes every key of the file again under this connection's collation.
void RebuildEveryKey(Database& db) {
    Transaction transaction(db);
    for (const QString& table : db.TableNames()) {
        for (const FieldSpec& field : catalogue::Fields(db.Handle(), table)) {
            if (IsKeyed(db, table, field.Name) && HasKeyColumn(db, table, field.Name))
                FillKeys(db, table, field.Name, true);
        }
    }
    SetFileStamp(db, db.TextOrder().Stamp());
    transaction.Commit();
}

// Runs a repair; false when the file refuses it (locked, read-only media, full disk).
template <typename Repair>
bool TryRepair(Database& db, Repair repair) {
    if (db.IsReadOnly()) return false;
    try {
        repair();
        return true;
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace

QString KeyColumn(const QString& field) {
    return QStringLiteral("tbk_") + field;
}

bool IsKeyed(Database& db, const QString& table, const QString& field) {
    const auto spec = catalogue::FieldOf(db.Handle(), table, field);
    if (!spec || !IsTextType(spec->Type)) return false;
    const std::vector<IndexSpec> indexes = catalogue::Indexes(db.Handle(), table);
    return std::any_of(indexes.begin(), indexes.end(), [&](const IndexSpec& index) {
        return index.Fields.size() == 1 &&
               index.Fields.front().compare(spec->Name, Qt::CaseInsensitive) == 0;
    });
}

bool HasKeyColumn(Database& db, const QString& table, const QString& field) {
    Statement find(db.Handle(),
                   QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"));
    find.BindText(1, table);
    find.BindText(2, KeyColumn(field));
    return find.Step();
}

void CreateKeyColumn(Database& db, const QString& table, const QString& field) {
    const QString key = QuoteIdentifier(KeyColumn(field));
    const QString name = QStringLiteral("tbk_%1_%2").arg(table, field);
    Transaction transaction(db);
    Statement(db.Handle(),
              QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 BLOB").arg(QuoteIdentifier(table), key))
        .Run();
    Statement(db.Handle(), QStringLiteral("CREATE INDEX %1 ON %2(%3)")
                               .arg(QuoteIdentifier(name), QuoteIdentifier(table), key))
        .Run();
    // Plain SQL only, so that a program without Tabulon's functions can still rename a row.
    Statement(db.Handle(),
              QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN UPDATE %3 SET %4 "
                             "= NULL WHERE rowid = NEW.rowid; END")
                  .arg(QuoteIdentifier(name + QStringLiteral("_stale")), QuoteIdentifier(field),
                       QuoteIdentifier(table), key))
        .Run();
    if (FileStamp(db) == 0) SetFileStamp(db, db.TextOrder().Stamp());
    FillKeys(db, table, field, true);
    transaction.Commit();
}

bool Ready(Database& db, const QString& table, const QString& field) {
    if (!IsKeyed(db, table, field)) return false;
    if (!HasKeyColumn(db, table, field) &&
        !TryRepair(db, [&] { CreateKeyColumn(db, table, field); })) {
        return false;
    }
    if (FileStamp(db) != db.TextOrder().Stamp() && !TryRepair(db, [&] { RebuildEveryKey(db); })) {
        return false;
    }
    if (HasMissingKeys(db, table, field) &&
        !TryRepair(db, [&] { FillKeys(db, table, field, false); })) {
        return false;
    }
    return true;
}

KeyWriter::KeyWriter(Database& db, const QString& table, const QString& field)
    : db_(db),
      stamp_(db.Handle(), QStringLiteral("PRAGMA user_version")),
      update_(db.Handle(), QStringLiteral("UPDATE %1 SET %2 = tb_sortkey(%3) WHERE rowid = ?")
                               .arg(QuoteIdentifier(table), QuoteIdentifier(KeyColumn(field)),
                                    QuoteIdentifier(field))),
      clear_(db.Handle(), QStringLiteral("UPDATE %1 SET %2 = NULL WHERE rowid = ?")
                              .arg(QuoteIdentifier(table), QuoteIdentifier(KeyColumn(field)))) {}

// The stamp read last still holds while this connection holds the file in a transaction (no
// other connection can write it meanwhile), the file's data version as it was then and no
// stamp written since by this connection: rows added one after another in a transaction read
// it once.
bool KeyWriter::Current() {
    const bool held = sqlite3_txn_state(db_.Handle(), "main") != SQLITE_TXN_NONE;
    if (!held || !fileStamp_ || DataVersion() != dataVersion_ ||
        db_.KeyStampWrites() != stampWrites_) {
        stamp_.Reset();
        fileStamp_ = stamp_.Step() ? static_cast<int32_t>(stamp_.Int64(0)) : 0;
        stamp_.Reset();
        dataVersion_ = DataVersion();
        stampWrites_ = db_.KeyStampWrites();
    }
    return *fileStamp_ == db_.TextOrder().Stamp();
}

// Changes with every commit to the file, by this connection or another, but not within a
// transaction.
uint32_t KeyWriter::DataVersion() const {
    unsigned int version = 0;
    sqlite3_file_control(db_.Handle(), "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

void KeyWriter::Write(int64_t rowId) {
    // The file's triggers never run here: the key is made, or cleared for the next Ready, by
    // this statement alone.
    Statement& write = Current() ? update_ : clear_;
    write.Reset();
    write.BindInt64(1, rowId);
    write.Run();
}

}  // namespace jet::sortkeys
