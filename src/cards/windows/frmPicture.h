#pragma once

#include <QWidget>

class PictureFile;
class QLabel;

// The preview: a card's picture at its natural size in a small fixed-size tool window captioned
// "Preview". One window serves the whole program; closing it unloads it, and the next
// full-size view makes it again.
class frmPicture : public QWidget {
    Q_OBJECT

  public:
    // The program's preview window, made (owned by the frame when there is one) on first use.
    static frmPicture* Instance();
    // The window while it exists; nullptr after it was closed.
    static frmPicture* Existing();

    // Shows the picture at its natural size and sizes the client area to it.
    void SetPicture(const PictureFile& picture);

    QLabel* imgPicture = nullptr;

  private:
    explicit frmPicture(QWidget* parent);
};
