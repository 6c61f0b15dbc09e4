/*
 * Answers the QueryOwner calls by turning to one frmRecordia. QueryFields builds its list from the
 * main table and OnQueriesChanged turns a signal into a callback; the other calls go straight
 * through, results included. Nothing is cached here, so an answer reflects the card window at the
 * moment of the call.
 */
#include "cards/windows/RecordiaQueryOwner.h"

#include "cards/model/FieldKind.h"
#include "cards/windows/frmRecordia.h"

int32_t RecordiaQueryOwner::OwnerView() const {
    return window_.ViewType();
}

// The database check comes first: with none open the list is empty and MainTableDef is not called.
// Names that fail IsUserFieldName are left out, so a field's place in the list can differ from its
// OrdinalPosition.
std::vector<QueryField> RecordiaQueryOwner::QueryFields() const {
    std::vector<QueryField> fields;
    if (window_.DataBase() == nullptr) return fields;
    for (const jet::Field& field : window_.MainTableDef().Fields()) {
        if (!FieldKind::IsUserFieldName(field.Name())) continue;
        fields.push_back({field.OrdinalPosition(), field.Name(), window_.FieldLabel(field),
                          window_.FieldType(field)});
    }
    return fields;
}

jet::Recordset* RecordiaQueryOwner::KeywordTable() const {
    return window_.KeywordTable();
}

int32_t RecordiaQueryOwner::GetKeywordIDFromKeywordString(const QString& text) {
    return window_.GetKeywordIDFromKeywordString(text);
}

const std::vector<tbQuery>& RecordiaQueryOwner::Queries() const {
    return window_.Queries();
}

bool RecordiaQueryOwner::QueryNameExists(const QString& name) const {
    return window_.QueryNameExists(name);
}

void RecordiaQueryOwner::CreateSubset(const QString& condition, const QString& name,
                                      int32_t queryType) {
    window_.CreateSubset(condition, name, queryType);
}

bool RecordiaQueryOwner::SetQueryApplied(size_t index, bool applied) {
    return window_.SetQueryApplied(index, applied);
}

void RecordiaQueryOwner::RemoveQuery(size_t index) {
    window_.RemoveQuery(index);
}

void RecordiaQueryOwner::RenameQuery(size_t index, const QString& name) {
    window_.RenameQuery(index, name);
}

bool RecordiaQueryOwner::SaveQueries() {
    return window_.SaveQueries();
}

void RecordiaQueryOwner::OpenCreateQueryDialog() {
    window_.OpenCreateQueryDialog();
}

void RecordiaQueryOwner::QueriesWindowClosing() {
    window_.QueriesWindowClosing();
}

// Passing a context lets Qt drop the connection when either it or the card window is destroyed.
// Each call adds a connection, so registering a handler twice runs it twice per signal.
void RecordiaQueryOwner::OnQueriesChanged(QObject* context, std::function<void()> handler) {
    QObject::connect(&window_, &frmRecordia::QueriesChanged, context, std::move(handler));
}
