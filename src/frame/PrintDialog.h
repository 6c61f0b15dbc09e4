#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The family of print dialogs (one per tool): the printer list, OK and Cancel, and where the
// tool needs it an orientation choice. The tool sets FormOwner before each showing; OK calls
// the tool's print member, which reads the dialog's own options while it prints, then hides
// the dialog (its options stay for the next showing). Cancel unloads it, so the next showing
// starts from the defaults. Choosing a printer makes it the program's current printer at once,
// and it stays current after Cancel.
class PrintDialog : public QDialog {
    Q_OBJECT

  public:
    // The tool window that is to print.
    void SetFormOwner(QWidget* owner) { formOwner_ = owner; }
    QWidget* FormOwner() const { return formOwner_; }

    QComboBox* cmbPrinters = nullptr;
    QLabel* lblPrinters = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* fraOrientation = nullptr;  // only where the dialog has an orientation choice
    QRadioButton* optPortrait = nullptr;
    QRadioButton* optLandscape = nullptr;

    bool PortraitSelected() const;

    void cmbPrinters_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

  signals:
    // Raised when Cancel unloads the dialog (its single instance is then gone).
    void Unloaded();

  protected:
    // captionId: the dialog's caption text; withOrientation adds the orientation frame with
    // Landscape selected. A dialog with a parent window centres on it.
    PrintDialog(int captionId, bool withOrientation, QWidget* parent = nullptr);

    // The area below the printer list where a tool's dialog puts its own options.
    QVBoxLayout* OptionsLayout() const { return options_; }

    // Runs the owner's print member; errors are the print member's to report.
    virtual void PrintOwner() = 0;

    // Applies the captions of every control with a Tag and fills the printer list; derived
    // dialogs call it at the end of their constructor, after adding their own controls.
    void Form_Load();

  private:
    void connectSignals();
    void PutButtonsLastInTabOrder();

    int captionId_;
    QPointer<QWidget> formOwner_;
    QVBoxLayout* options_ = nullptr;
};

// The single instance of a print dialog, made (and so loaded) on first use and gone when Cancel
// unloads it.
template <typename Dialog>
Dialog& PrintDialogInstance() {
    static QPointer<Dialog> instance;
    if (!instance) {
        instance = new Dialog();
        QObject::connect(instance.data(), &PrintDialog::Unloaded, instance.data(),
                         &QObject::deleteLater);
    }
    return *instance;
}
