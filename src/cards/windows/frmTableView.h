#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class CardTableModel;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;
class QTableView;
class frmRecordia;

// The table view of one card window: its cards as rows of a read-only grid, the card name and
// every user field under the field's label, in the order the file keeps them (the card
// window's sort order does not apply). Two filter lists offer the card window's queries; the
// grid shows every card, the cards of the query chosen in one list, or those of both lists
// joined by AND or OR. The filters are the view's own: they neither follow nor change the
// queries applied in the card window.
//
// One per card window, made on first showing and kept: the user's close hides the view and
// lets its rows go; showing it again reads them afresh with the filters as they stand. The
// filter lists follow the card window's queries also while hidden (and lose their selection
// then, the grid keeping its rows). When the card window opens its cards again (the file
// opened again, a field added or deleted) the grid follows at once; it never reads a file that
// has closed.
class frmTableView : public QWidget {
    Q_OBJECT

  public:
    explicit frmTableView(QWidget* parent = nullptr);
    ~frmTableView() override;

    // The card window served; the view follows its queries and its cards from then on. Set
    // before each showing.
    void SetFormOwner(frmRecordia* owner);
    // The window's caption: the card file's title.
    void SetCaption(const QString& caption);

    QLabel* lblFilters = nullptr;
    QComboBox* cmbFilter[2] = {};
    QRadioButton* optBoolean[2] = {};  // 0 AND, 1 OR
    QFrame* fraGrid = nullptr;         // holds the grid
    QTableView* DBGrid = nullptr;
    CardTableModel* Cards() const { return model_; }

    // The statement the grid shows for the filters chosen: "SELECT * FROM Tabulon_Card",
    // then " WHERE (c1)", " WHERE (c2)" or " WHERE (c1) AND|OR (c2)" for the queries chosen in
    // the lists, with no order asked for; empty while there is no card window.
    QString GridStatement() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void CreateControls();
    void connectSignals();
    void Form_Load();
    void Form_Resize();
    // Refills both lists from the card window's queries, none selected; the grid stays.
    void FillFilters();
    // The conditions of the queries chosen in the lists, in the lists' order.
    QStringList ChosenConditions() const;
    // Reads the grid's rows afresh for the filters chosen. When announce is set (the user
    // chose), filters that leave no card say so.
    void RefreshGrid(bool announce);
    void CloseRecordset();
    void SizeColumns();
    // The card window opened its cards again: a view on screen follows, a hidden one lets its
    // rows go until it shows again.
    void frmOwner_CardSetOpened();

    QPointer<frmRecordia> owner_;
    CardTableModel* model_ = nullptr;
    bool loaded_ = false;
};
