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

  private:
    Database* db_;
    QString name_;
    bool open_ = true;
};

}  // namespace jet
