#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class frmGridora;

// The Copy Cell window: a small tool window of its sheet in which the first and last cell of a
// range in one row or one column are clicked; OK copies the sheet's current cell into it.
// Unloading hides the window, forgets the cells and releases the sheet's toolbar button.
class frmCopyCell : public QWidget {
    Q_OBJECT

  public:
    explicit frmCopyCell(frmGridora* owner);

    QLabel* lblInstructions = nullptr;
    std::array<QLabel*, 2> Label{};
    std::array<QLabel*, 2> lblCell{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void ShowWindow();
    void Unload();
    bool Loaded() const { return loaded_; }

    // A cell of the sheet was clicked (its name, such as A1).
    void Cell_Click(const QString& name);
    void cmdOK_Click();
    void cmdCancel_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Form_Load();
    void Form_Unload();

    QPointer<frmGridora> owner_;
    bool loaded_ = false;
};
