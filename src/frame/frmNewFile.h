#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QToolButton;

// The new-file chooser: one button opens an existing file through the frame's open dialog,
// five start a new document of each kind through the document opener. Shown modally by the
// frame; every button closes it before it acts, and its close box closes it doing nothing.
class frmNewFile : public QDialog {
    Q_OBJECT

  public:
    explicit frmNewFile(QWidget* owner = nullptr);

    // The document kind that button index (1 to 5) starts; 0 for the open button.
    static int32_t DocumentTypeOfButton(int index);

    QLabel* lblSelect = nullptr;
    QList<QToolButton*> Command1;

    void Command1_Click(int index);

  private:
    void createControls();
    void connectSignals();
    void Form_Load();
};
