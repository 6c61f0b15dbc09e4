/*
 * Serves a recordset to a Qt table view, reading a row when one of its cells is first asked for.
 * SetRows binds each column to a field index and takes the row count; data then goes through
 * RowTexts, which returns kept texts or calls ReadRow to move the recordset and format the whole
 * row. The kept texts are keyed by row number, so they are cleared whenever the recordset changes.
 */
#include "cards/model/CardTableModel.h"

#include "cards/model/CardFile.h"
#include "cards/model/FieldKind.h"
#include "cards/model/FieldValues.h"
#include "platform/base/AppError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

constexpr int32_t kCardNameCaption = 984;
// Rows whose texts are kept: many pages of the tallest window.
constexpr size_t kRowsKept = 4096;

QString TextProperty(const jet::Field& field, const QString& name) {
    return CardFile::GetProperty(field.FieldProperties(), name).toString();
}

}  // namespace

std::vector<CardTableModel::Column> CardTableModel::ColumnsOf(const jet::TableDef& cardTable) {
    std::vector<Column> columns;
    for (const jet::Field& field : cardTable.Fields()) {
        if (field.Name() == QLatin1String("CardName")) {
            columns.push_back({field.Name(), General::LoadResText(kCardNameCaption), QString()});
        } else if (field.Name().startsWith(QLatin1String("Field"))) {
            // An on/off field gets the fixed "Yes/No" format in place of its own FieldFormat
            // property.
            const int32_t kind =
                CardFile::GetProperty(field.FieldProperties(), QStringLiteral("FieldType")).toInt();
            columns.push_back({field.Name(), TextProperty(field, QStringLiteral("FieldLabel")),
                               kind == FieldKind::kOnOff
                                   ? QStringLiteral("Yes/No")
                                   : TextProperty(field, QStringLiteral("FieldFormat"))});
        }
    }
    return columns;
}

CardTableModel::CardTableModel(QObject* parent) : QAbstractTableModel(parent) {}

CardTableModel::~CardTableModel() = default;

void CardTableModel::SetRows(std::unique_ptr<jet::Recordset> rows, std::vector<Column> columns) {
    // The members change between beginResetModel and endResetModel, so that attached views drop
    // their old indexes and ask again for rows and columns.
    beginResetModel();
    kept_.clear();
    rows_ = std::move(rows);
    columns_ = std::move(columns);
    fieldIndexes_.assign(columns_.size(), -1);
    rowCount_ = 0;
    if (rows_) {
        for (size_t i = 0; i < columns_.size(); ++i) {
            try {
                fieldIndexes_[i] = rows_->FieldIndex(columns_[i].Name);
            } catch (const AppError&) {
                // A missing field leaves -1, which ReadRow turns into an empty cell; the other
                // columns still show.
                fieldIndexes_[i] = -1;
            }
        }
        rowCount_ = rows_->RecordCount();
    }
    endResetModel();
}

void CardTableModel::Release() {
    beginResetModel();
    kept_.clear();
    rows_.reset();
    // With a count of 0, data returns before it reaches the recordset that has gone; columns_
    // stays, so the headers still work.
    rowCount_ = 0;
    endResetModel();
}

int CardTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : rowCount_;
}

int CardTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant CardTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount_ ||
        index.column() >= columnCount()) {
        return {};
    }
    const QStringList& texts = RowTexts(index.row());
    // ReadRow gives an empty list for a row it could not read, so the column is checked against
    // the list and not just against the column count.
    return index.column() < texts.size() ? texts[index.column()] : QString();
}

QVariant CardTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= columnCount()) return {};
    return columns_[static_cast<size_t>(section)].Caption;
}

Qt::ItemFlags CardTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// The reference points into kept_ and holds until the map is next cleared, so a caller must use it
// before asking for another row.
const QStringList& CardTableModel::RowTexts(int row) const {
    if (const auto kept = kept_.find(row); kept != kept_.end()) return kept->second;
    // All kept rows go at once when the 4097th distinct row is asked for; clearing before the
    // insert keeps the new row's reference good.
    if (kept_.size() >= kRowsKept) kept_.clear();
    // An empty list from a failed read is kept too, so that row stays blank until the map is
    // cleared.
    return kept_.emplace(row, ReadRow(row)).first->second;
}

QStringList CardTableModel::ReadRow(int row) const {
    QStringList texts;
    if (!rows_) return texts;
    try {
        // Model rows count from 0 and are passed on unchanged as the recordset position.
        rows_->SetAbsolutePosition(row);
        for (size_t i = 0; i < columns_.size(); ++i) {
            texts << (fieldIndexes_[i] < 0
                          ? QString()
                          : FieldValues::DisplayText(rows_->Value(fieldIndexes_[i]),
                                                     columns_[i].Format));
        }
    } catch (const AppError&) {
        // The file closed or the row went since the rows were counted: nothing to show.
        texts.clear();
    }
    return texts;
}
