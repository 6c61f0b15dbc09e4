#include "cards/model/KeywordDictionary.h"

#include "cards/model/StoredPicture.h"
#include "platform/base/AppError.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/text/SharedFunctions.h"

namespace Error = jet::Error;

namespace {

// Choosing an index reads the table's order again: only when it changes.
void UseIndex(jet::Recordset& table, const QString& index) {
    if (table.Index().compare(index, Qt::CaseInsensitive) != 0) table.SetIndex(index);
}

void CancelPending(jet::Recordset& table) {
    try {
        if (table.EditMode() != jet::Recordset::kEditNone) table.CancelUpdate();
    } catch (const AppError&) {
    }
}

// Runs attempt until it succeeds: a lock held by another user is waited for and tried again,
// kAttempts attempts in all; any other failure, and the last lock, raise failure + text.
template <typename Attempt>
auto WithLockRetries(jet::Recordset& table, const QString& failure, Attempt attempt) {
    for (int made = 1;; ++made) {
        try {
            return attempt();
        } catch (const AppError& error) {
            CancelPending(table);
            if (error.Number() != Error::kLocked) {
                throw AppError(error.Number(),
                               failure + QStringLiteral(". ") + error.Description());
            }
            General::Pause(KeywordDictionary::kPauseSeconds);
            if (made >= KeywordDictionary::kAttempts) throw AppError(Error::kLocked, failure);
        }
    }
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

bool KeywordDictionary::SeekText(const QString& text) {
    UseIndex(table_, QStringLiteral("KeyText"));
    table_.Seek(QStringLiteral("="), text);
    return !table_.NoMatch();
}

bool KeywordDictionary::SeekId(int32_t keyId) {
    UseIndex(table_, QStringLiteral("KeyID"));
    table_.Seek(QStringLiteral("="), keyId);
    return !table_.NoMatch();
}

bool KeywordDictionary::HasPicture() const {
    return StoredPicture::HoldsPicture(
        table_.FieldSize(table_.FieldIndex(QStringLiteral("KeyPicture"))));
}

int32_t KeywordDictionary::Add(const QString& text) {
    const QString failure = QStringLiteral("Cannot add keyword ") + text;
    return WithLockRetries(table_, failure, [&] {
        if (!SeekText(text)) {
            table_.AddNew();
            table_.SetValue(QStringLiteral("KeyText"), text);
            try {
                table_.Update();
            } catch (const AppError& error) {
                // Another user added the same text since the seek: that keyword is the one.
                if (error.Number() != Error::kDuplicateKey) throw;
                table_.CancelUpdate();
            }
            if (!SeekText(text)) throw jet::MakeError(Error::kNoCurrentRecord);
        }
        return table_.Value(QStringLiteral("KeyID")).toInt();
    });
}

void KeywordDictionary::Remove(const QString& text) {
    const QString failure = QStringLiteral("Cannot delete keyword ") + text;
    WithLockRetries(table_, failure, [&] {
        if (SeekText(text)) table_.Delete();
    });
}

KeywordDictionary::Outcome KeywordDictionary::EditLocked(
    const std::function<void(jet::Recordset&)>& change) {
    int lockFailures = 0;
    int conflicts = 0;
    for (;;) {
        try {
            if (table_.EditMode() == jet::Recordset::kEditNone) {
                table_.SetLockEdits(true);
                table_.Edit();
                change(table_);
            }
            table_.Update();
            table_.SetLockEdits(false);
            return Outcome::Stored;
        } catch (const AppError& error) {
            if (error.Number() == Error::kWriteConflict && ++conflicts < 100) {
                CancelPending(table_);  // read again and start over, uncounted
                continue;
            }
            if (error.Number() != Error::kLocked) {
                CancelPending(table_);
                table_.SetLockEdits(false);
                return Outcome::Failed;
            }
            // A lock met at the edit leaves nothing pending; one met at the update keeps the
            // change, to be written on the next try.
            if (++lockFailures > kAttempts) {
                CancelPending(table_);
                table_.SetLockEdits(false);
                return Outcome::HeldByOthers;
            }
            General::Pause(kPauseSeconds);
        }
    }
}
