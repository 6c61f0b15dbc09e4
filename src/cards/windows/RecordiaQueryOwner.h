/*
 * Adapts a frmRecordia to the QueryOwner interface, so that code written against the interface
 * needs no knowledge of the card window's class; the one thing it holds is a reference to that
 * window.
 */
#pragma once

#include "cards/model/QueryOwner.h"

class frmRecordia;

// A card window as its Create Query dialog and queries window see it.
class RecordiaQueryOwner : public QueryOwner {
  public:
    explicit RecordiaQueryOwner(frmRecordia& window) : window_(window) {}

    int32_t OwnerView() const override;
    std::vector<QueryField> QueryFields() const override;
    jet::Recordset* KeywordTable() const override;
    int32_t GetKeywordIDFromKeywordString(const QString& text) override;
    const std::vector<tbQuery>& Queries() const override;
    bool QueryNameExists(const QString& name) const override;
    void CreateSubset(const QString& condition, const QString& name, int32_t queryType) override;
    bool SetQueryApplied(size_t index, bool applied) override;
    void RemoveQuery(size_t index) override;
    void RenameQuery(size_t index, const QString& name) override;
    bool SaveQueries() override;
    void OpenCreateQueryDialog() override;
    void QueriesWindowClosing() override;
    void OnQueriesChanged(QObject* context, std::function<void()> handler) override;

  private:
    // Not owned: the card window must outlive this adapter, and the reference cannot be pointed at
    // another window later.
    frmRecordia& window_;
};
