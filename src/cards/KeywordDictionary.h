#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

namespace jet {
class Recordset;
}

// The keyword dictionary KeyWords of a card file, through the card window's table-type
// recordset over it: a card's keyword slots hold KeyIDs, the dictionary their texts (at most
// 20 characters, unique without regard to case). Each call sets the index it seeks on; the
// recordset stays on the row found.
class KeywordDictionary {
  public:
    explicit KeywordDictionary(jet::Recordset& table) : table_(table) {}

    // The text of a KeyID; "" for null or a number no keyword has.
    QString TextOf(const QVariant& keyId);
    // The KeyID of a keyword text; raises 3021 when no keyword has it.
    int32_t IdOf(const QString& text);
    // The KeyID of a keyword text, adding the keyword when missing. An attempt that another
    // user's hold on the dictionary defeats is tried again after a two-second pause, ten times
    // in all; then, or at once for any other failure, AppError 3260 "Cannot add keyword
    // <text>", and nothing was added.
    int32_t Add(const QString& text);

    static constexpr int kAttempts = 10;

  private:
    jet::Recordset& table_;
};
