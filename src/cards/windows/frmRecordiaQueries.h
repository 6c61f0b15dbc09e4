#pragma once

#include <QWidget>

class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QueryOwner;
class frmRecordia;

// The queries window of one card window: the card window's queries with a check box each.
// Ticking a query applies it, so the card window shows only the cards that every ticked query
// lets through; clearing the tick releases it. Add opens the Create Query dialog, Delete and
// Rename change the list, Ctrl+S saves the whole list into the card file.
//
// One per card window, made on first showing and kept: closing it hides it and tells the card
// window, which deletes it when it closes itself. The list follows the card window's changes
// also while hidden.
class frmRecordiaQueries : public QWidget {
    Q_OBJECT

  public:
    explicit frmRecordiaQueries(QWidget* parent = nullptr);
    ~frmRecordiaQueries() override;

    // The card window served; the list follows its queries from then on. Set before every
    // showing.
    void SetFormOwner(QueryOwner* owner);
    // The same for the card window itself, as its window factory hands it over.
    void SetFormOwner(frmRecordia* window);

    QListWidget* lstQueries = nullptr;
    // 0 Add, 1 Delete, 2 Rename.
    QPushButton* cmdButton[3] = {};

    // Refills the list from the owner's queries without applying or releasing any.
    void RefreshQueryList();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void connectSignals();
    bool Form_KeyPress(const QKeyEvent* event);
    void lstQueries_Click();
    void lstQueries_ItemCheck(QListWidgetItem* item);
    void cmdButton_Click(int index);
    void RenameSelectedQuery(int row);
    void SaveQueries();
    void Form_Resize();

    QueryOwner* owner_ = nullptr;
    bool loading_ = false;
};
