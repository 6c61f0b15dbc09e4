#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "cards/model/QueryBuilder.h"
#include "cards/model/tbQuery.h"

class QObject;

namespace jet {
class Recordset;
}  // namespace jet

// What the Create Query dialog and the queries window need of the card window they serve:
// its view, fields and keywords, and its list of queries with the operations that change it.
// Every operation that changes the list announces it to the handlers given to
// OnQueriesChanged; applying or releasing a query does not.
class QueryOwner {
  public:
    virtual ~QueryOwner() = default;

    // The view the card window shows: 2 picture view, 3 card view, 4 find view.
    virtual int32_t OwnerView() const = 0;
    // The user fields (names beginning with "Field") in the order of the card table.
    virtual std::vector<QueryField> QueryFields() const = 0;
    // The keyword table (KeyID, KeyText, KeyPicture); nullptr when the file has none. It is
    // shared: whoever seeks on it sets its index first.
    virtual jet::Recordset* KeywordTable() const = 0;
    // The KeyID of the keyword with that text; AppError 3021 when no keyword has it.
    virtual int32_t GetKeywordIDFromKeywordString(const QString& text) = 0;

    virtual const std::vector<tbQuery>& Queries() const = 0;
    // True when a query of the list has the name, letter case ignored.
    virtual bool QueryNameExists(const QString& name) const = 0;
    // Appends the query applied and shows the cards it lets through. A condition the card
    // file cannot apply leaves the query in the list, not applied, with a message, and the
    // cards as they were.
    virtual void CreateSubset(const QString& condition, const QString& name, int32_t queryType) = 0;
    // Applies or releases the query at index and shows the cards the applied ones let
    // through. False, with a message and the query and the cards as they were, when the
    // card file cannot apply its condition.
    virtual bool SetQueryApplied(size_t index, bool applied) = 0;
    // Removes the query at index; the cards are read again when it was applied.
    virtual void RemoveQuery(size_t index) = 0;
    virtual void RenameQuery(size_t index, const QString& name) = 0;
    // Writes the list into the card file: false when the file is open read-only; an engine
    // error reaches the caller.
    virtual bool SaveQueries() = 0;

    // Opens the Create Query dialog for this card window and returns when it has closed.
    virtual void OpenCreateQueryDialog() = 0;
    // The user closed the queries window.
    virtual void QueriesWindowClosing() = 0;
    // Runs handler each time the list changes, for as long as context lives.
    virtual void OnQueriesChanged(QObject* context, std::function<void()> handler) = 0;
};
