#pragma once

#include <QString>

namespace jet {

class Database;

// A transaction on a database that rolls back unless Commit is called. Transactions nest:
// an inner one commits into the outer one, and rolling back an inner one keeps the outer one.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();
    // True when the engine gave the transaction up by itself, as it does on a full disk or a
    // failed read or write in the middle of a statement: nothing of it is left to commit.
    bool Lost() const;

  private:
    Database* db_;
    QString name_;
    bool open_ = true;
};

}  // namespace jet
