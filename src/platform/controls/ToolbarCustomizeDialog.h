#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QToolBar;

// Lets the user choose which buttons of a toolbar show and in which order: one row per button,
// checked when shown, rows dragged or moved up and down to reorder.
class ToolbarCustomizeDialog : public QDialog {
    Q_OBJECT

  public:
    ToolbarCustomizeDialog(const QToolBar* toolbar, QWidget* parent = nullptr);

    // The layout the rows describe, in the form of ToolbarLayout::Describe.
    QString Layout() const;
    QListWidget* Buttons() const { return list_; }

    void MoveCurrent(int by);

  private:
    QListWidget* list_ = nullptr;
};
