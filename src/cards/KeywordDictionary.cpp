/*
 * Translates between KeyIDs and keyword texts by seeking in one shared table-type recordset. Each
 * lookup first picks the index it needs, then seeks, then reads from the row the seek landed on,
 * so a call moves the position for whoever else uses the recordset. Adding is a seek, an insert if
 * needed and a second seek, retried while other users are in the way.
 */
#include "cards/KeywordDictionary.h"

#include "platform/AppError.h"
#include "platform/SharedFunctions.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"

namespace {

// Choosing an index reads the table's order again: only when it changes.
void UseIndex(jet::Recordset& table, const QString& index) {
    if (table.Index().compare(index, Qt::CaseInsensitive) != 0) table.SetIndex(index);
}

}  // namespace

QString KeywordDictionary::TextOf(const QVariant& keyId) {
    UseIndex(table_, QStringLiteral("KeyID"));
    table_.Seek(QStringLiteral("="), keyId);
    if (table_.NoMatch()) return {};
    return table_.Value(QStringLiteral("KeyText")).toString();
}

int32_t KeywordDictionary::IdOf(const QString& text) {
    UseIndex(table_, QStringLiteral("KeyText"));
    table_.Seek(QStringLiteral("="), text);
    return table_.Value(QStringLiteral("KeyID")).toInt();
}

int32_t KeywordDictionary::Add(const QString& text) {
    for (int attempt = 1;; ++attempt) {
        try {
            UseIndex(table_, QStringLiteral("KeyText"));
            table_.Seek(QStringLiteral("="), text);
            if (table_.NoMatch()) {
                table_.AddNew();
                table_.SetValue(QStringLiteral("KeyText"), text);
                table_.Update();
                // Update does not make the new row current; seeking it again does, so that its
                // KeyID can be read.
                table_.Seek(QStringLiteral("="), text);
            }
            return table_.Value(QStringLiteral("KeyID")).toInt();
        } catch (const AppError& error) {
            // An AddNew left pending by the failure is dropped before the next attempt.
            if (table_.EditMode() != 0) table_.CancelUpdate();
            // Only another user's hold passes; anything else would fail again.
            const bool held = error.Number() == jet::Error::kLocked ||
                              error.Number() == jet::Error::kLockedBySession ||
                              error.Number() == jet::Error::kWriteConflict ||
                              error.Number() == jet::Error::kDuplicateKey;
            // A duplicate key means another user added the same text between the Seek and the
            // Update: the next attempt finds that row and returns its KeyID.
            if (!held) {
                throw AppError(jet::Error::kLocked, QStringLiteral("Cannot add keyword ") + text);
            }
            General::Pause(2);
            if (attempt >= kAttempts) {
                throw AppError(jet::Error::kLocked, QStringLiteral("Cannot add keyword ") + text);
            }
        }
    }
}
