#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jet {
class Recordset;
class TableDef;
}  // namespace jet

// The cards of a table view, read-only: one row per card of a recordset, in its order, and one
// column per field shown (the card name, then the user fields in the card table's order), each
// cell the field's value as its display format shows it. Rows are read from the file only as
// the view asks for them; the texts of the rows read last are kept, so that painting a page
// again reads nothing.
class CardTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    struct Column {
        QString Name;     // the card table's field
        QString Caption;  // the header: "Card Name", or the user field's label
        QString Format;   // the display format of its values
    };

    // The columns the card table shows: CardName captioned "Card Name", and each field whose
    // name begins with "Field" (letter case as written) under its label, with its format (an
    // on/off field's values as "Yes" and "No"). The free text, the picture, the keyword slots,
    // web addresses and linked files are not shown.
    static std::vector<Column> ColumnsOf(const jet::TableDef& cardTable);

    explicit CardTableModel(QObject* parent = nullptr);
    ~CardTableModel() override;

    // Shows the rows of a recordset (taken over) in the columns; a column whose field the
    // recordset lacks stays empty.
    void SetRows(std::unique_ptr<jet::Recordset> rows, std::vector<Column> columns);
    // Lets the recordset go: the model shows no row, its columns stay.
    void Release();
    bool HoldsRows() const { return static_cast<bool>(rows_); }
    const Column& ColumnAt(int column) const { return columns_[static_cast<size_t>(column)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Never raises: a row the file cannot give (the file closed, the row deleted) shows empty.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    // The texts of a row, read when they are not kept.
    const QStringList& RowTexts(int row) const;
    QStringList ReadRow(int row) const;

    // Reading moves the recordset's position, which the model alone uses.
    mutable std::unique_ptr<jet::Recordset> rows_;
    std::vector<Column> columns_;
    std::vector<int> fieldIndexes_;  // by column: the recordset's field, -1 for none
    int rowCount_ = 0;
    mutable std::unordered_map<int, QStringList> kept_;
};
