// The card window's file: opening, closing, properties, stored queries and the card set.
#include <QMessageBox>

#include "cards/model/CardFile.h"
#include "cards/model/CardLayout.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmPictureLibrary.h"
#include "cards/windows/frmRecordia.h"
#include "frame/Documents.h"
#include "platform/base/AppError.h"
#include "platform/controls/MessageBox.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;

jet::Database* frmRecordia::DataBase() const {
    return cardFile_ ? &cardFile_->DataBase() : nullptr;
}

jet::TableDef frmRecordia::MainTableDef() const {
    if (!cardFile_) throw jet::MakeError(jet::Error::kObjectClosed);
    return cardFile_->MainTableDef();
}

jet::Field frmRecordia::MainField(int ordinal) const {
    return MainTableDef().FieldAt(ordinal);
}

// Opens the card file (read-only when it cannot be written; the older layout upgraded) and
// prepares the keyword table, the queries, the card set and the field controls. Once the
// file is open a step that fails is left out and the window goes on with the rest.
void frmRecordia::OpenDatabase(const QString& file, bool exclusive) {
    readOnlyFile_ = false;
    sortField_ = QStringLiteral("CardName");
    CloseDatabase();
    cardFile_ = CardFile::OpenDatabase(file, exclusive);
    readOnlyFile_ = cardFile_->IsReadOnly();
    if (const QString& warning = cardFile_->DataBase().SchemaWarning(); !warning.isEmpty())
        MessageBox::Show(DialogParent(this), warning, MessageBox::kExclamation);
    try {
        keywordTable_ = cardFile_->OpenKeywordTable();
    } catch (const AppError&) {
        keywordTable_.reset();
    }
    try {
        ReadStoredQueries();
    } catch (const AppError&) {
        queries_.clear();
    }
    try {
        OpenMainRecordSet();
    } catch (const AppError&) {
        CloseMainRecordSet();
    }
    CreateFieldControls();
}

// Every recordset goes before the file closes.
void frmRecordia::CloseDatabase() {
    if (cardFile_) emit CardFileClosing();
    CloseMainRecordSet();
    keywordTable_.reset();
    cardFile_.reset();
}

void frmRecordia::ReadStoredQueries() {
    if (queriesUnsaved_) {
        // The file opened again (for design work): the queries not yet saved stay, none
        // applied.
        for (tbQuery& query : queries_) query.SetApplied(false);
    } else {
        queries_ = cardFile_->ReadStoredQueries();
    }
    emit QueriesChanged();
}

void frmRecordia::CreateNewDataBase(const QString& file) {
    const DocumentSlot* slot = General::SlotOf(*this);
    const int32_t view = CardLayout::ViewFor(slot != nullptr ? slot->DocType : docType_).Code;
    CardFile::CreateNewDataBase(file, static_cast<int16_t>(view));
    OpenDatabase(file, false);
    if (MainTable() != nullptr) MainTable()->AddNew();
    GetRecordData();
}

QVariant frmRecordia::TableProperty(const QString& name) const {
    return cardFile_ ? cardFile_->TableProperty(name) : QVariant();
}

void frmRecordia::SetTableProperty(const QString& name, const QVariant& value) {
    CloseMainRecordSet();
    cardFile_->SetTableProperty(name, value);
    OpenMainRecordSet();
}

bool frmRecordia::SaveQueries() {
    if (!cardFile_ || !cardFile_->SaveQueries(queries_)) return false;
    queriesUnsaved_ = false;
    return true;
}

void frmRecordia::RefreshDatabase() {
    if (!SettlePendingCard()) return;
    if (jet::Recordset* cards = MainTable()) cards->Requery();
    GetRecordData();
    RefreshKeywordCount();
    if (auto* library = satellites_.Existing<frmPictureLibrary>(Satellite::PictureLibrary))
        library->BuildPictureLibrary();
}

void frmRecordia::BeginTransaction() {
    if (cardFile_) cardFile_->BeginTransaction();
}

void frmRecordia::CommitTransaction() {
    if (cardFile_) cardFile_->CommitTransaction();
}

void frmRecordia::RollbackTransaction() {
    if (cardFile_) cardFile_->RollbackTransaction();
}

bool frmRecordia::QueryNameExists(const QString& name) const {
    return std::any_of(queries_.begin(), queries_.end(), [&](const tbQuery& query) {
        return query.QueryName().compare(name, Qt::CaseInsensitive) == 0;
    });
}

void frmRecordia::OpenMainRecordSet() {
    if (!cardFile_) {
        CloseMainRecordSet();
        return;
    }
    const bool noCards = cardSet_.Open(cardFile_->DataBase(), queries_, sortField_, sortOrder_);
    emit CardSetOpened();
    if (noCards)
        MessageBox::Show(DialogParent(this), General::LoadResText(851), MessageBox::kInformation);
}

void frmRecordia::CloseMainRecordSet() {
    cardSet_.Close();
}
