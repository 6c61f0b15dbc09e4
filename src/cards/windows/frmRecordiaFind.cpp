// Finding cards: the next card that carries a keyword or a count row's value, and the next card
// whose name or free text contains a text.
#include "cards/model/CardSearch.h"
#include "cards/model/QueryBuilder.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;

namespace {

constexpr int32_t kKeywordNotFound = 846;
constexpr int32_t kNoCardsFound = 847;

// Where the first of the texts occurs in the shown text, letter case ignored: its start and
// length; a start of -1 when none does.
std::pair<qsizetype, qsizetype> FirstOccurrence(const QString& shown,
                                                std::initializer_list<QString> texts) {
    for (const QString& text : texts) {
        if (text.isEmpty()) continue;
        const qsizetype at = shown.indexOf(text, 0, Qt::CaseInsensitive);
        if (at >= 0) return {at, text.size()};
    }
    return {-1, 0};
}

}  // namespace

QString frmRecordia::FindFieldCondition(const QString& item) {
    switch (viewType_) {
        case 2:
        case 3:
            return QueryBuilder::KeywordCondition(GetKeywordIDFromKeywordString(item));
        case 4:
            return CountItemCondition(item);
        default:
            return {};
    }
}

void frmRecordia::FindField(const QString& item) {
    try {
        if (!SettlePendingCard()) return;
        jet::Recordset* cards = MainTable();
        if (cards == nullptr || cards->AbsolutePosition() < 0) return;
        const QString condition = FindFieldCondition(item);
        if (condition.isEmpty()) return;
        if (!CardSearch::FindNextWrapping(*cards, condition)) {
            MessageBox::Show(DialogParent(this), General::LoadResText(kKeywordNotFound),
                             MessageBox::kExclamation);
        }
        GetRecordData();
    } catch (const AppError&) {
        // A keyword the dictionary does not hold, or a condition the file cannot apply: the
        // search ends and the card shown stays.
    }
}

void frmRecordia::FindCard(QString& text, int32_t lookIn) {
    if (!SettlePendingCard()) return;
    jet::Recordset* cards = MainTable();
    if (cards == nullptr) return;
    const CardSearch::TextSearch search = CardSearch::FindCardCondition(text, lookIn);
    if (!CardSearch::FindNextWrapping(*cards, search.Condition)) {
        MessageBox::Show(DialogParent(this), General::LoadResText(kNoCardsFound),
                         MessageBox::kInformation);
        GetRecordData();
        return;
    }
    text = search.First;
    GetRecordData();
    // The text found is selected: the first text when the card holds it, else the second.
    if (lookIn == CardSearch::kLookInFreeText) {
        const auto [at, length] =
            FirstOccurrence(txtFreeText->Text(), {search.First, search.Second});
        if (at < 0) return;
        txtFreeText->SetSelStart(static_cast<int>(at));
        txtFreeText->SetSelLength(static_cast<int>(length));
    } else {
        const auto [at, length] = FirstOccurrence(txtName->text(), {search.First, search.Second});
        if (at >= 0) txtName->setSelection(static_cast<int>(at), static_cast<int>(length));
    }
}
