#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/jet/Connection.h"
#include "platform/jet/FileLock.h"
#include "platform/jet/OpenFileRegistry.h"
#include "platform/jet/Properties.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/TableDef.h"

struct sqlite3;

namespace jet {

class Collation;

// A card database file: an SQLite database whose catalogue tables (tb_Columns, tb_Indexes,
// tb_Properties, tb_QueryDefs) keep the engine's schema beside SQLite's own, so that any
// SQLite tool can read the tables while Tabulon sees types, flags, properties and queries.
//
// States: open (shared, exclusive or read-only) until Close or destruction; after Close
// every call but IsOpen throws. An exclusive open holds the lock beside the file alone, so
// it is refused while another connection has the file, and itself refuses later ones.
class Database {
  public:
    enum class Mode { Shared, Exclusive };

    // Creates a new, empty card file (the catalogue only) and opens it exclusively. Throws
    // kDatabaseExists when path exists.
    static std::unique_ptr<Database> Create(const QString& path);
    // Opens a card file. Throws kFileNotFound, kCannotOpen (e.g. a read-write open of a
    // write-protected file), kFileInUse / kOpenedExclusively (lock conflicts) or kNotCardFile.
    // A file whose tables hold what Tabulon cannot work with safely (UnsafeSchemaContent) is
    // opened read-only, SchemaWarning saying why.
    static std::unique_ptr<Database> Open(const QString& path, Mode mode, bool readOnly);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Close();
    bool IsOpen() const { return static_cast<bool>(connection_); }
    // Shared becomes exclusive or back, keeping the connection and everything open on it.
    // Exclusive holds the file itself too, so that no other program reads or writes it until
    // the database is shared again. Refused with kFileInUse while another connection holds
    // the file or has a transaction open on it (for exclusive) and with kReadOnly for a
    // read-only open; the database then stays as it was.
    void Reopen(Mode mode);
    // Expires when the database closes: recordsets check it before they touch the file.
    std::weak_ptr<const int> Life() const { return life_; }
    bool IsReadOnly() const { return readOnly_; }
    // Why the file was opened read-only though it was asked for writing; empty when it was not.
    const QString& SchemaWarning() const { return schemaWarning_; }
    bool IsExclusive() const { return mode_ == Mode::Exclusive; }
    const QString& Path() const { return path_; }

    // Tables (catalogue tables excluded).
    std::vector<QString> TableNames() const;
    bool HasTable(const QString& name) const;
    // Throws kItemNotFound.
    TableDef TableDefByName(const QString& name);
    TableDef CreateTableDef(const TableSpec& spec);

    Properties DatabaseProperties();

    // Query definitions in the order they were saved; Sql ends in ";" CR LF.
    std::vector<QueryDef> QueryDefs() const;
    // Throws kReservedName for a name in use (letter case ignored), kInvalidName.
    void CreateQueryDef(const QString& name, const QString& sql);
    // Throws kItemNotFound.
    void DeleteQueryDef(const QString& name);

    // A dynaset over table: the rows that satisfy condition (the engine's condition text,
    // translated with bound parameters; empty for all rows), in sort order (row order when
    // the field is empty).
    std::unique_ptr<Recordset> OpenDynaset(const QString& table, const QString& condition = {},
                                           const SortOrder& order = {});
    // A table-type recordset over table, for Index and Seek.
    std::unique_ptr<Recordset> OpenTable(const QString& table);
    // A dynaset from a statement in the form the card window writes, and nothing else:
    //   SELECT * FROM table [WHERE condition] [ORDER BY [field] [ASC|DESC]] [;]
    // The condition goes through the translator like any other; kBadCondition otherwise.
    std::unique_ptr<Recordset> OpenRecordset(const QString& statement);
    // Recordsets must be destroyed before the database that opened them.

    // The smallest and largest non-null value of a field, typed as the field gives them; in a
    // number or date field only numbers count (a text stored there reads as null).
    std::pair<QVariant, QVariant> FieldRange(const QString& table, const QString& field);

    // Workspace transactions: Begin nests; Commit and Rollback end the innermost one.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return static_cast<int>(transactions_.size()); }

    // A write that meets another connection's lock is retried retries times, waitMs apart,
    // before it fails with kLocked. LockRetriesMade counts the retries since opening.
    void SetLockRetry(int retries, int waitMs);
    int LockRetriesMade() const { return retriesMade_; }

    // The engine's idle call: nothing to do, since every read sees the file's current state.
    void Idle() {}

    // The text order of this connection: the locale's at opening, letter case ignored.
    const Collation& TextOrder() const { return *collation_; }

    // For the layer's own classes.
    sqlite3* Handle() const;
    void CheckWritable() const;
    QString NextSavepointName();
    // Counts this connection's writes of the file's sort-key stamp, so that a reader of the
    // stamp knows when what it read may be out of date.
    void NoteKeyStampWrite() { ++keyStampWrites_; }
    int64_t KeyStampWrites() const { return keyStampWrites_; }

  private:
    Database(const QString& path, Mode mode, bool readOnly);
    void Configure();
    void HoldFile(bool exclusive);
    void LetFileGo();
    static int OnBusy(void* self, int count);

    QString path_;
    Mode mode_;
    bool readOnly_;
    QString schemaWarning_;
    FileLock lock_;
    OpenFileRegistry::Registration registration_;
    std::unique_ptr<Collation> collation_;  // outlives the connection that calls it
    Connection connection_;
    std::shared_ptr<const int> life_;
    std::vector<QString> transactions_;
    int savepointCounter_ = 0;
    int64_t keyStampWrites_ = 0;
    int retries_ = 50;
    int waitMs_ = 20;
    int retriesMade_ = 0;
};

// Compacts the card file source into destination (which may be the same path): the copy is
// written to a new file in destination's folder and renamed over destination only when it is
// complete. Refused (kFileInUse) while source is open in this program or held by another
// connection; every failure is an AppError and leaves destination as it was.
void CompactDatabase(const QString& source, const QString& destination);

}  // namespace jet
