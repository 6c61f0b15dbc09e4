#pragma once

#include <QString>
#include <cstdint>

// One saved or applied query of a card window: a name and the condition that follows WHERE.
// Applied and QueryType are never stored in the card file.
class tbQuery {
  public:
    void SetSQLQuery(const QString& condition) { sqlQuery_ = condition; }
    void SetQueryName(const QString& name) { queryName_ = name; }
    void SetApplied(bool applied) { applied_ = applied; }
    // Throws AppError Overflow (6) for a value outside the 16-bit range.
    void SetQueryType(int32_t type);

    const QString& SQLQuery() const { return sqlQuery_; }
    const QString& QueryName() const { return queryName_; }
    bool Applied() const { return applied_; }
    int32_t QueryType() const { return queryType_; }

  private:
    QString sqlQuery_;
    QString queryName_;
    bool applied_ = false;
    int16_t queryType_ = 0;
};
