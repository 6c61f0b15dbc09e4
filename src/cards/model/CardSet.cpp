/*
 * Builds the SELECT statement for the card table, holds the recordset it opens and tracks which
 * field is counted. Conditions from the applied queries go into the WHERE clause, and the opened
 * recordset replaces the previous one only after opening succeeds. The count field is held as an
 * ordinal but carried from one recordset to the next by name, because ordinals belong to the
 * recordset they were read from.
 */
#include "cards/model/CardSet.h"

#include <QStringList>
#include <algorithm>

#include "cards/model/CardFile.h"
#include "cards/model/FieldKind.h"
#include "platform/base/AppError.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

// Defined here because the unique_ptr needs the complete Recordset type, which the header only
// declares.
CardSet::~CardSet() = default;

QString CardSet::Statement(const std::vector<tbQuery>& queries, const QString& sortField,
                           int32_t sortOrder) {
    QStringList conditions;
    for (const tbQuery& query : queries) {
        if (query.Applied()) conditions << query.SQLQuery();
    }
    QString statement = Statement(conditions, QStringLiteral("AND"));
    statement += QStringLiteral(" ORDER BY [%1]").arg(sortField);
    if (sortOrder != 0) statement += QStringLiteral(" DESC");
    return statement;
}

QString CardSet::Statement(const QStringList& conditions, const QString& join) {
    QString statement = QStringLiteral("SELECT * FROM ") + CardFile::kCardTable;
    if (!conditions.isEmpty()) {
        QStringList bracketed;
        // The brackets keep an OR inside one condition from mixing with the word that joins the
        // conditions.
        for (const QString& condition : conditions)
            bracketed << QStringLiteral("(%1)").arg(condition);
        statement +=
            QStringLiteral(" WHERE ") + bracketed.join(QLatin1Char(' ') + join + QLatin1Char(' '));
    }
    return statement;
}

bool CardSet::Open(jet::Database& db, const std::vector<tbQuery>& queries, const QString& sortField,
                   int32_t sortOrder) {
    // Read before Close, which drops both the old recordset and the ordinal.
    const QString countName =
        countField_ >= 0 && cards_ ? cards_->FieldInfo(countField_).Name : QString();
    // The new set opens before the old one goes: a condition the file cannot apply leaves
    // the cards as they were.
    std::unique_ptr<jet::Recordset> opened =
        db.OpenRecordset(Statement(queries, sortField, sortOrder));
    Close();
    cards_ = std::move(opened);
    if (!countName.isEmpty()) {
        try {
            countField_ = cards_->FieldIndex(countName);
        } catch (const AppError&) {
            countField_ = -1;
        }
    }
    // Reached with -1 when there was no count field before or the new set lacks its name.
    if (countField_ < 0) countField_ = FirstUserField();
    const bool applied =
        std::any_of(queries.begin(), queries.end(), [](const tbQuery& q) { return q.Applied(); });
    // An empty table with no query applied gives false, so true means that the conditions left
    // nothing.
    return applied && cards_->RecordCount() == 0;
}

void CardSet::Close() {
    cards_.reset();
    countField_ = -1;
}

std::vector<int> CardSet::UserFields() const {
    std::vector<int> fields;
    if (!cards_) return fields;
    for (int i = 0; i < cards_->FieldCount(); ++i) {
        if (FieldKind::IsUserFieldName(cards_->FieldInfo(i).Name)) fields.push_back(i);
    }
    return fields;
}

int CardSet::FirstUserField() const {
    const std::vector<int> fields = UserFields();
    return fields.empty() ? -1 : fields.front();
}

void CardSet::SetCountField(int ordinal) {
    // An ordinal outside the open set, or any ordinal while it is closed, is stored as -1.
    countField_ = cards_ && ordinal >= 0 && ordinal < cards_->FieldCount() ? ordinal : -1;
}
