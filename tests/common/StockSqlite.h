#pragma once

#include <QProcess>
#include <QString>

// The stock sqlite3 program, as another program that has a card file open.
namespace TestSupport {

// True when the program is installed.
bool HasStockSqlite();

// Runs statements with the stock sqlite3 on a file; its output, and in *ok whether it
// succeeded (its error text is the output then).
QString RunStockSqlite(const QString& path, const QString& sql, bool* ok = nullptr);

// The stock sqlite3 holding a read transaction on a file (BEGIN, then a read of table) until
// it is released or destroyed.
class StockSqliteReader {
  public:
    StockSqliteReader(const QString& path, const QString& table);
    ~StockSqliteReader();
    StockSqliteReader(const StockSqliteReader&) = delete;
    StockSqliteReader& operator=(const StockSqliteReader&) = delete;

    // The transaction is open.
    bool Holding() const { return holding_; }
    // Ends the transaction and the program.
    void Release();

  private:
    QProcess process_;
    bool holding_ = false;
};

}  // namespace TestSupport
