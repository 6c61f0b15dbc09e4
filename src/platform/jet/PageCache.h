#pragma once

struct sqlite3;

namespace jet {

class Database;

// While it lives, the connection keeps up to 32 MiB of the file's pages, so that a job that
// reaches every card in an order other than the file's (an import into the indexes, a report
// in name order) finds the pages in memory however many cards there are; the connection's own
// size comes back after it.
class PageCache {
  public:
    explicit PageCache(Database& db);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

  private:
    sqlite3* db_;
    int before_ = -2000;  // the engine's default: 2,000 KiB
};

}  // namespace jet
