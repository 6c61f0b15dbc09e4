#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "cards/model/tbQuery.h"
#include "platform/jet/Database.h"

// A ".tbr" card file: the card table Tabulon_Card, the keyword dictionary KeyWords, the
// layout properties of the card table and its fields, the version TBVersion and the saved
// queries as query definitions. This class is the file side of the card window: creating a
// file, opening it (read-only when it cannot be written, upgrading the older layout once),
// its properties and its stored queries. It holds no widget.
class CardFile {
  public:
    static constexpr int16_t kCurrentVersion = 350;
    static const QString kCardTable;     // "Tabulon_Card"
    static const QString kKeywordTable;  // "KeyWords"
    static const QString kQueryPrefix;   // "SELECT * FROM Tabulon_Card WHERE "

    // Creates the card file at file (which must not exist) with its tables, indexes and
    // properties, in one transaction; viewType is the view it opens in (2, 3 or 4). On any
    // failure no file is left behind and the error reaches the caller. The blank first card
    // is the card window's.
    static void CreateNewDataBase(const QString& file, int16_t viewType);
    // The column of a user field of that kind as design work makes it: text 50 characters for
    // texts and lists, text without a size for web addresses and linked files (all taking the
    // empty text), and the number, currency, date and on/off types. kInvalidDataType for the
    // fixed kinds.
    static jet::FieldSpec ColumnSpecFor(const QString& name, int32_t kind);
    // The default label, kind and place of the (i + 1)-th of the six user fields.
    static void SetDefaultFieldProperties(const jet::Field& field, int i);

    // Writes a custom property, creating it on first write with the type of value: qint16
    // Integer, qint32 Long, float Single, double Double, QString Text (an empty text creates
    // nothing), QByteArray Long Binary, bool Boolean. A value of any other kind cannot create
    // a property: that failure, like every other, reaches the caller.
    static void SetProperty(jet::Properties properties, const QString& name, const QVariant& value);
    // The property's value; empty when it does not exist or cannot be read.
    static QVariant GetProperty(const jet::Properties& properties, const QString& name);

    // The database's TBVersion as a 16-bit number; 0 when missing.
    static int16_t Version(jet::Database& db);
    // True when the file has the card tables of the layout before version 350.
    static bool HasOlderLayout(jet::Database& db);
    // Converts a file of the older layout in one transaction, writing TBVersion last. Throws
    // kNotCardFile, writing nothing, when the file does not have that layout.
    static void UpgradeDatabase(jet::Database& db);

    // Opens the card file, exclusively when asked; a file that cannot be opened for writing
    // opens read-only. A file of the older layout is upgraded and compacted, then opened
    // again, shared; the upgrade is tried once, and a file that still reads as old, or that
    // could only be opened read-only, is refused with a message. readOnly opens read-only
    // at once.
    static std::unique_ptr<CardFile> OpenDatabase(const QString& file, bool exclusive,
                                                  bool readOnly = false);

    jet::Database& DataBase() { return *db_; }
    bool IsReadOnly() const { return db_->IsReadOnly(); }
    const QString& FilePath() const { return db_->Path(); }
    jet::TableDef MainTableDef() { return db_->TableDefByName(kCardTable); }
    std::unique_ptr<jet::Recordset> OpenKeywordTable() { return db_->OpenTable(kKeywordTable); }

    // The stored query definitions as queries, in the order saved, none applied. A definition
    // without "WHERE" (made by another program) is skipped.
    std::vector<tbQuery> ReadStoredQueries() const;
    // Replaces the stored definitions by queries, in one transaction: false, writing nothing,
    // when the file is read-only; an engine error reaches the caller and the old definitions
    // stay.
    bool SaveQueries(const std::vector<tbQuery>& queries);

    // A custom property of the card table; empty when it does not exist.
    QVariant TableProperty(const QString& name);
    void SetTableProperty(const QString& name, const QVariant& value);

    void BeginTransaction() { db_->BeginTrans(); }
    void CommitTransaction() { db_->CommitTrans(); }
    void RollbackTransaction() { db_->Rollback(); }

  private:
    explicit CardFile(std::unique_ptr<jet::Database> db) : db_(std::move(db)) {}
    static std::unique_ptr<jet::Database> OpenWithFallback(const QString& file, bool exclusive,
                                                           bool readOnly);
    static void UpgradeField(jet::TableDef& table, const jet::Field& field);

    std::unique_ptr<jet::Database> db_;
};
