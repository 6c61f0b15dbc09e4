#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

namespace jet {
class Recordset;
}

// The keyword dictionary KeyWords of a card file, through the card window's table-type
// recordset over it: a card's keyword slots hold KeyIDs, the dictionary their texts (at most
// 20 characters, unique without regard to case). Each call sets the index it seeks on; the
// recordset stays on the row found.
//
// Writes that meet another user's lock on the file (kLocked) are tried again after a
// two-second pause (General::Pause, which tests shorten); every other failure, a conflict
// included, ends the write at once.
class KeywordDictionary {
  public:
    explicit KeywordDictionary(jet::Recordset& table) : table_(table) {}

    // The text of a KeyID; "" for null or a number no keyword has.
    QString TextOf(const QVariant& keyId);
    // The KeyID of a keyword text; raises 3021 when no keyword has it.
    int32_t IdOf(const QString& text);
    // Positions the table on a keyword by text or by KeyID; false when none has it.
    bool SeekText(const QString& text);
    bool SeekId(int32_t keyId);
    // Whether the current keyword carries a picture (more than 7 bytes).
    bool HasPicture() const;

    // The KeyID of a keyword text, adding the keyword when missing. A keyword another user
    // added meanwhile is found again at once; a lock is waited for ten times in all. Then,
    // or at once for any other failure, AppError "Cannot add keyword <text>" (3260 for the
    // lock), and nothing was added.
    int32_t Add(const QString& text);
    // Deletes the keyword of that text, if there is one, with the same retries; then AppError
    // "Cannot delete keyword <text>". Cards keep the number, which then names nothing.
    void Remove(const QString& text);

    // Changes the current keyword under a pessimistic lock: the edit starts (a row another
    // user changed since it was read is read again at once; a lock is waited for ten times),
    // change fills it, and the update is tried again while another user keeps it out.
    enum class Outcome { Stored, HeldByOthers, Failed };
    Outcome EditLocked(const std::function<void(jet::Recordset&)>& change);

    static constexpr int kAttempts = 10;
    static constexpr int kPauseSeconds = 2;

  private:
    jet::Recordset& table_;
};
