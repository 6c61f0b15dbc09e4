#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class LimitedLineEdit;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QMimeData;
class QScrollBar;
class frmRecordia;

// The picture library of one card window: every keyword of the card file that carries a key
// picture, in a grid of three columns, each picture above an editable name box. Here the user
// adds key pictures from files (the Pictures menu or a dropped file), renames a keyword by
// editing its name (a name another keyword has merges the two), deletes keywords, double-clicks
// a picture to find the next card carrying it, drags a picture onto a key-picture slot of the
// card window, and presses F5 to refresh. Closing the window hides it.
//
// Units are twips (15 to a pixel of the reference screen). The window's height is the grid's
// (rows x 1200 + 750) up to 5550, which shows four rows; a scroll bar reaches the rest.
class frmPictureLibrary : public QWidget {
    Q_OBJECT

  public:
    // The drag of a library picture: the image control is the drag's source.
    static constexpr const char* kKeyPictureMimeType = "application/x-tabulon-keypicture";
    static constexpr int kClientWidth = 5955;
    static constexpr int kScrollBarWidth = 255;
    static constexpr int kRowHeight = 1200;
    static constexpr int kTallest = 5550;

    explicit frmPictureLibrary(QWidget* parent = nullptr);
    ~frmPictureLibrary() override;

    int32_t NoOfPictures() const { return noOfPictures_; }
    // The owning card window; set once, before the window is used. Loads the window.
    void SetOwner(frmRecordia* owner);
    // Rebuilds the grid from the keyword table. A picture that cannot be shown is left out
    // and named in one message after the rebuild.
    void BuildPictureLibrary();
    // Shows the window (centred on its owner the first time) and brings it to the front.
    void Show();

    // The one picture file a drag offers, when its name ends in bmp, dib, gif, jpg, wmf, emf,
    // ico or cur (letter case aside); empty otherwise.
    static QString DroppedPictureFile(const QMimeData* data);

    int32_t ContentHeight() const { return contentHeight_; }
    int32_t ScrollOffset() const { return scrollOffset_; }
    // The window's height in twips (the menu bar included).
    int32_t OuterHeight() const;

    // Controls; element 0 of each array is its template.
    QMenuBar* menuBar = nullptr;
    QMenu* PicturesMenu = nullptr;
    QList<QAction*> SubPicturesMenu;
    QScrollBar* VScroll = nullptr;
    QWidget* picArea = nullptr;  // the grid's area below the menu bar
    QList<QLabel*> imgKeyPicture;
    QList<LimitedLineEdit*> lblKeyPicture;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();
    void Form_Resize();
    void VScroll_Change(int value);
    void PicturesMenu_Click();
    void SubPicturesMenu_Click(int index);
    // The drop effect for the data; on add the file is added.
    bool CheckDroppedFile(const QMimeData* data, bool add);
    // Adds or replaces the key picture of the keyword named after the file; false, with the
    // reason, when nothing was stored.
    bool AddPicture(const QString& file, QString* reason = nullptr);
    void DeletePicture(int32_t keyId);
    // The name commit of name box n (losing the focus).
    void lblKeyPicture_LostFocus(int n);
    void lblKeyPicture_GotFocus(int n);
    void imgKeyPicture_DblClick(int n);
    // Renames onto another keyword's name: the target takes the picture and the name as typed,
    // the cards carrying the renamed keyword carry the target, and the renamed one goes, all
    // in one transaction.
    bool MergeKeyword(int32_t ownId, int32_t targetId, const QString& name);
    // After a change: the card shown, the library and the counts.
    void Refresh();
    void AddEntry(int n, int32_t keyId, const QString& text, const QImage& image,
                  const QSize& naturalTwips);
    void ClearEntries();
    int ColumnCentre(int column) const;
    void SetHeightTwips(int twips);
    int IndexOfImage(const QObject* object) const;
    int IndexOfNameBox(const QObject* object) const;

    QPointer<frmRecordia> owner_;
    bool loaded_ = false;
    bool shownBefore_ = false;
    bool rebuilding_ = false;
    bool committing_ = false;
    int32_t noOfPictures_ = 0;
    int32_t gridWidth_ = kClientWidth - kScrollBarWidth;
    int32_t contentHeight_ = 0;
    int32_t scrollOffset_ = 0;
    QPoint pressAt_;
    int pressed_ = -1;
};
