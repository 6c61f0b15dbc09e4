// The card window's queries: applying and releasing them, the changes of the list, and the
// list's fate when the file is opened again or the window closes. The Create Query dialog and
// the queries window open through the satellite factory (frmRecordiaSatellites.cpp).
#include "cards/model/FieldCaptions.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;

namespace {

constexpr int32_t kNotSaved = 1115;

}  // namespace

void frmRecordia::CreateSubset(const QString& condition, const QString& name, int32_t queryType) {
    tbQuery query;
    query.SetSQLQuery(condition);
    query.SetQueryName(name);
    query.SetQueryType(queryType);
    queries_.push_back(query);
    queriesUnsaved_ = true;
    SetQueryApplied(queries_.size() - 1, true);
    emit QueriesChanged();
}

bool frmRecordia::SetQueryApplied(size_t index, bool applied) {
    if (index >= queries_.size()) return false;
    if (!SettlePendingCard()) return false;
    tbQuery& query = queries_[index];
    query.SetApplied(applied);
    try {
        OpenMainRecordSet();
    } catch (const AppError& error) {
        // The card set opens the new cards before it lets the old ones go: they are still
        // the ones shown.
        query.SetApplied(!applied);
        // Told with the names the card shows its fields by.
        QString problem = FieldCaptions::ConditionProblem(MainTableDef(), query.SQLQuery());
        if (problem.isEmpty()) problem = error.Description();
        MessageBox::Show(
            DialogParent(this),
            QStringLiteral("The query '%1' cannot be applied.\n%2").arg(query.QueryName(), problem),
            MessageBox::kExclamation);
        return false;
    }
    GetRecordData();
    RefreshKeywordCount();
    return true;
}

// An applied query goes only once the pending card is settled, so that the list and the
// cards shown never disagree.
void frmRecordia::RemoveQuery(size_t index) {
    if (index >= queries_.size()) return;
    const bool applied = queries_[index].Applied();
    if (applied && !SettlePendingCard()) return;
    queries_.erase(queries_.begin() + static_cast<std::ptrdiff_t>(index));
    queriesUnsaved_ = true;
    if (applied) {
        OpenMainRecordSet();
        GetRecordData();
        RefreshKeywordCount();
    }
    emit QueriesChanged();
}

void frmRecordia::RenameQuery(size_t index, const QString& name) {
    if (index >= queries_.size()) return;
    queries_[index].SetQueryName(name);
    queriesUnsaved_ = true;
    emit QueriesChanged();
}

bool frmRecordia::ReopenDatabase(bool exclusive) {
    if (!SettlePendingCard()) return false;
    OpenDatabase(cardFilePath_, exclusive);
    GetRecordData();
    RefreshKeywordCount();
    return true;
}

bool frmRecordia::AskToSaveQueries() {
    // A file open read-only cannot keep them: there is nothing to ask.
    if (!queriesUnsaved_ || !cardFile_ || readOnlyFile_) return true;
    const int answer = MessageBox::Show(
        DialogParent(this),
        QStringLiteral("The queries of %1 have changed since they were last saved.\n"
                       "Do you want to save them?")
            .arg(cardFileTitle_),
        MessageBox::kYesNoCancel | MessageBox::kQuestion);
    if (answer == MessageBox::kCancel) return false;
    if (answer != MessageBox::kYes) return true;
    QString reason;
    try {
        if (SaveQueries()) return true;
    } catch (const AppError& error) {
        reason = QLatin1Char('\n') + error.Description();
    }
    MessageBox::Show(DialogParent(this), General::LoadResText(kNotSaved) + reason,
                     MessageBox::kExclamation);
    return false;
}
