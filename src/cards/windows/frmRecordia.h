#pragma once

#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cards/model/CardSet.h"
#include "cards/model/CountOwner.h"
#include "cards/model/tbQuery.h"
#include "cards/windows/RecordiaQueryOwner.h"
#include "cards/windows/SatelliteWindows.h"
#include "frame/ToolWindow.h"
#include "platform/jet/Field.h"
#include "platform/jet/TableDef.h"

class AppError;
class CardFile;
class CountTarget;
class frmCount;
class PictureFile;
class frmPictureLibrary;
class QMimeData;
class frmEditFields;
class DateTimePicker;
class frmRecordiaQueries;
class RichTextBox;
class LimitedLineEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
struct CardPrintRange;
struct FieldPlacement;

namespace jet {
class Database;
class Recordset;
}  // namespace jet

namespace CardPrintout {
struct Page;
}

namespace FieldDesign {
struct NewField;
}  // namespace FieldDesign

// The card window: one card file in a frame child, shown one card at a time in one of three
// views (picture view 2, card view 3, find view 4). The fixed controls show the card's name,
// free text, picture and keywords; the user fields get controls of their kind, built from the
// card table's columns and placed by their properties. The window owns the file (CardFile),
// its card set and keyword table, and writes each card to the file as the user moves on.
//
// The document logic lives in widget-free classes: CardFile (the file, its properties and
// stored queries), CardSet (the cards shown, their statement and the count field), FieldKind,
// SqlLiteral and FieldValues (the kinds of field and their values), FieldLayout and
// CardLayout (where controls go), KeywordDictionary and StoredPicture. The window's source
// files are split by concern:
//   frmRecordia.cpp          life: load, FileName, a new file, closing
//   frmRecordiaControls.cpp  fixed controls, menus, toolbar, captions, enabling
//   frmRecordiaCommands.cpp  Cut, Copy, Paste, Delete Record, the window's keys, the import
//   frmRecordiaSatellites.cpp  the satellite windows and dialogs (SatelliteWindows)
//   frmRecordiaDatabase.cpp  opening, closing, properties, queries, the card set
//   frmRecordiaFields.cpp    field properties and field controls
//   frmRecordiaViews.cpp     the three views and the window's size
//   frmRecordiaRecords.cpp   showing, moving, editing and saving cards
//   frmRecordiaKeywords.cpp  keywords
//   frmRecordiaPictures.cpp  stored pictures
//   frmRecordiaPictureCommands.cpp  the picture commands, key-picture slots, picture library
//   frmRecordiaLinks.cpp     web-address and linked-file buttons
//   frmRecordiaSubsets.cpp   applied queries, the Create Query dialog and the queries window
//   frmRecordiaCounts.cpp    counting: the count window, the count field, Make Graph
//   frmRecordiaEditing.cpp   editing the user fields: key filters, Enter, Delete
//   frmRecordiaDesign.cpp    design mode: placing, adding, deleting and retyping fields
class frmRecordia : public QWidget, public ToolWindow, public CountOwner {
    Q_OBJECT

  public:
    // docType: the view the window opens in (2, 3 or 4), as the opener's slot gives it.
    explicit frmRecordia(int32_t docType = 3, QWidget* parent = nullptr);
    ~frmRecordia() override;

    // ToolWindow -------------------------------------------------------------------------------
    QWidget* Widget() override { return this; }
    QString Tag() const override { return tag_; }
    // The window's first touch: runs Form_Load.
    void SetTag(const QString& tag) override;
    void SetCaption(const QString& caption) override;
    // FileName: empty asks for a new card file (closing the window when the user cancels);
    // any other name opens that file, raising AppError when it cannot.
    void SetFileName(const QString& fileName) override;
    bool QueryUnload() override { return Form_QueryUnload(); }
    QList<QMenu*> Menus() override;

    // The card file ---------------------------------------------------------------------------
    // Nothing (nullptr) while no file is open.
    jet::Database* DataBase() const override;
    jet::Recordset* KeywordTable() const { return keywordTable_.get(); }
    jet::Recordset* MainTable() const { return cardSet_.Cards(); }
    // The definition of Tabulon_Card; AppError 3420 while no file is open.
    jet::TableDef MainTableDef() const;
    // The field at an ordinal position of the card table (the Fields of MainTable).
    jet::Field MainField(int ordinal) const override;
    std::vector<tbQuery>& Queries() { return queries_; }
    bool IsReadOnly() const { return readOnlyFile_; }
    const QString& CardFilePath() const { return cardFilePath_; }
    const QString& CardFileTitle() const { return cardFileTitle_; }
    // A custom property of the card table; empty when it does not exist.
    QVariant TableProperty(const QString& name) const;
    // Writes it, then reopens the card set.
    void SetTableProperty(const QString& name, const QVariant& value);
    bool SaveQueries();
    void RefreshDatabase();
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();

    // Field kinds and properties --------------------------------------------------------------
    QWidget* SelectedControl() const { return selectedControl_; }
    // The field of SelectedControl; nothing without a selection.
    std::optional<jet::Field> SelectedField() const;
    int32_t FieldType(const jet::Field& field) const override;
    QString FieldFormat(const jet::Field& field) const override;
    void SetFieldFormat(const jet::Field& field, const QString& format);
    QString FieldLabel(const jet::Field& field) const;
    void SetFieldLabel(const jet::Field& field, const QString& label);
    QString FieldChoices(const jet::Field& field) const;
    void SetFieldChoices(const jet::Field& field, const QString& choices);
    // The first field, in column order, whose label equals text without regard to case.
    std::optional<jet::Field> FieldWithLabel(const QString& text) const;
    // Appends the user fields (names beginning with "Field"): the label as text, the ordinal
    // position as item data. The list is not cleared first.
    void BuildFieldList(QComboBox* list) const;
    void BuildFieldList(QListWidget* list) const;
    // The first user field of the card set; nothing when there is none.
    std::optional<jet::Field> GetFirstField() const;

    // The card set ----------------------------------------------------------------------------
    const QString& SortField() const { return sortField_; }
    void SetSortField(const QString& field) { sortField_ = field; }
    int32_t SortOrder() const { return sortOrder_; }
    void SetSortOrder(int32_t order) { sortOrder_ = order; }
    bool QueryNameExists(const QString& name) const;
    // Reopens the card set from the applied queries and the order; message 851 when the
    // queries leave no card. The caller shows the card.
    void OpenMainRecordSet();
    void CloseMainRecordSet();
    // The count field by ordinal position; -1 for none.
    int CountField() const { return cardSet_.CountField(); }

    // Showing, moving and saving cards --------------------------------------------------------
    // Shows the current card in the data controls (an empty card without a current row), the
    // record number and the number of cards.
    void GetRecordData();
    bool RecordShown() const { return recordShown_; }
    // 1 first, 2 previous, 3 next (a blank card after the last), 4 last; the pending card is
    // settled first and nothing moves when it cannot be saved.
    void MoveRecord(int32_t where);
    void AddRecord();
    // Writes the data controls into the row being edited or added; false, with the message,
    // when the card cannot be stored.
    bool SaveRecord();
    // Puts the card shown into edit mode at its first change; false while a card is being
    // shown, or when the row cannot be edited.
    bool BeginEdit();
    // What settling does with a new card that has no name, which cannot be stored.
    enum class UnnamedCard {
        Drop,         // it goes, with message 840 when it held something
        DropAndWarn,  // it goes with message 840 (Next on it)
        Keep,         // one that held something stays, with message 840 (a view switch)
    };
    // Settles the pending card before anything moves or reopens the card set: saves it, or
    // deals with a new card without a name as unnamed says; false when the save failed or
    // the card stays, and then nothing may move.
    bool SettlePendingCard(UnnamedCard unnamed = UnnamedCard::Drop);
    // Reads a date part being typed as leaving its box would, before the card is saved or
    // found unchanged, so that what the card stores is what its box shows.
    void SettleDateTyping();

    // Queries: applied subsets and the query windows (frmRecordiaSubsets.cpp) ----------------
    // Appends the query applied and shows the cards that it and the other applied queries let
    // through. A condition the card file cannot apply leaves it in the list, not applied, with
    // a message and the cards as they were.
    void CreateSubset(const QString& condition, const QString& name, int32_t queryType);
    // Applies or releases a query of the list and shows the cards again; false, with the
    // query and the cards as they were, when the card file cannot apply the condition (with a
    // message) or the pending card cannot be saved.
    bool SetQueryApplied(size_t index, bool applied);
    // Removes a query from the list; the cards are read again when it was applied. An
    // applied query stays, still applied, when the pending card cannot be saved.
    void RemoveQuery(size_t index);
    void RenameQuery(size_t index, const QString& name);
    // What the Create Query dialog and the queries window see of this window.
    QueryOwner& QueryWindowsOwner() { return queryOwner_; }
    // Queries were created, removed or renamed since the list was read or saved.
    bool QueriesUnsaved() const { return queriesUnsaved_; }
    // The Create Query dialog for this window, modal over the frame.
    void OpenCreateQueryDialog();
    // The window's queries window, made on first use; its toolbar button goes down.
    void ShowQueriesWindow();
    // The user closed the queries window: its toolbar button goes up.
    void QueriesWindowClosing();
    // Nothing until the window is first shown.
    frmRecordiaQueries* QueriesWindow() const;
    // Opens the file again (exclusively for design work, shared after it), settling the
    // pending card first. Every opening of the file keeps the queries not yet saved, none
    // applied, and reads the stored ones otherwise. False when the pending card cannot be
    // saved.
    bool ReopenDatabase(bool exclusive);

    // Keywords (the count window's tally) -----------------------------------------------------
    // The text of the keyword whose KeyID the value holds; "" for none.
    QString GetKeywordString(const QVariant& keyId);
    // The KeyID of a keyword text; raises 3021 when no keyword has it.
    int32_t GetKeywordIDFromKeywordString(const QString& text);
    // Refills the count window (made when missing) from the card set: the keywords in the
    // picture and card views, the count field's values in the find view; nothing at all
    // without a count field (frmRecordiaCounts.cpp).
    void RebuildKeywordCount();
    // The count window plugs in here (and out, with nullptr, when it goes); the card window
    // keeps its tally up to date as cards are saved.
    void SetCountWindow(CountTarget* window) {
        countWindow_ = window;
        countStale_ = false;
    }
    CountTarget* CountWindow() const { return countWindow_; }

    // Counting (frmRecordiaCounts.cpp) -------------------------------------------------------
    // The count window, made hidden and plugged in on first use (nothing while no count
    // window is registered); it goes with this window.
    frmCount* CountForm();
    // Shows the count window owned by the frame, captioned with the file, button 12 down.
    void ShowCountWindow();
    void CountWindowClosing() override;
    // Opens the count options dialog, filled for this window's count field.
    void ShowCountOptions();
    void ReadCountOptions() override;
    // A field clicked with Shift, Ctrl or Alt held (modifiers of the click) becomes the count
    // field, ungrouped, and is counted; Shift then opens the count options.
    void SetCountField(int ordinal, Qt::KeyboardModifiers modifiers);
    // The selected rows of the count window as the items of a new graph plotter window.
    void MakeCountGraph();
    // The search condition that finds the cards of a count row, the row given as the count
    // window passes it on a double-click (FindField's item); empty when no row stands for it.
    QString CountItemCondition(const QString& item);

    // Finding cards (frmRecordiaFind.cpp) ----------------------------------------------------
    // The pending card is settled first; nothing moves when it cannot be saved. Both searches
    // go through the cards shown, in their order, from the card after the current one and
    // round from the first; a search that finds nothing keeps the card shown.
    // The next card that carries the keyword (picture and card views), or that holds a value
    // the count row stands for (find view; the row as the count window passes it on a
    // double-click). Message 846 when no card does; any error ends the search silently.
    void FindField(const QString& item) override;
    // The next card whose name (lookIn 0) or free text (1) contains the text, letter case
    // ignored; " OR " or " AND " in it looks for either or both of two texts (CardSearch.h).
    // Message 847 when no card does. A card found is shown with the text selected; after OR or
    // AND, text becomes the first of the two.
    void FindCard(QString& text, int32_t lookIn);

    // Stored pictures -------------------------------------------------------------------------
    // Writes the picture of the recordset's current row in that long-binary field to a file.
    void SavePicture(const jet::Recordset& recordset, const QString& fieldName,
                     const QString& file);
    // Stores a picture file in a long-binary field of a row being edited or added.
    void WritePictureToDataBase(jet::Recordset& recordset, int field, const QString& file);

    // Card pictures and key pictures (frmRecordiaPictureCommands.cpp) --------------------------
    // The picture commands of the File and Record menus and of the picture's pop-up menu.
    void LoadCardPicture();
    void ExportCardPicture();
    void RemoveCardPicture();
    void CopyCardPicture();
    void ShowFullSizePicture();
    // The picture the card picture box shows (none: IsNull).
    const PictureFile& CardPicture() const { return *cardPicture_; }
    // Whether the drag data offer exactly one picture file; on the drop the card takes it.
    bool PictureFileDrop(const QMimeData* data, bool drop);
    // A picture-library image dropped on key-picture slot index gives the card its keyword.
    void picKeyPicture_DragDrop(int index, QWidget* source);
    void picKeyPicture_DblClick(int index);
    void picPicture_DblClick();
    void picPicture_MouseDown(Qt::MouseButton button, const QPoint& at);
    void PictureSubMenu_Click(int index);
    // The pop-up menu of the card picture, not shown in the menu bar.
    QMenu* PicturePopupMenu = nullptr;
    QList<QAction*> PictureSubMenu;

    // Keywords and the picture library (frmRecordiaPictureCommands.cpp) ---------------------
    // Deletes the keyword of that text; "Cannot delete keyword ..." when it stays locked.
    void RemoveKeyword(const QString& text);
    // The card window's own picture library, made on first use.
    frmPictureLibrary* PictureLibraryWindow();
    void ShowPictureLibrary();
    void PictureLibraryClosing();

    // Web-address and linked-file buttons -----------------------------------------------------
    void SetURL(QToolButton* button, const QString& address);
    void SetResource(QToolButton* button, const QString& path);

    // Reports, exports and card printing -------------------------------------------------------
    // The Create Report dialog, for a report (0) or a comma-separated export (1).
    void ShowExportDialog(int32_t exportType);
    // The print dialog; message 838 instead when the card set holds no card.
    void ShowPrintDialog();
    // Prints the cards of the range, one to a page, each as the window lays it out: the pending
    // card is settled first and the range read after it; the card shown stays as it is. A
    // failing printer ends the document and raises AppError.
    void PrintCards(const CardPrintRange& range);
    // Before a command that reads every card: saves a pending edit or a new card with a name
    // (showing it with its number); a new card without a name is no card yet and stays as it
    // is. False, after the save's own message, when the card could not be saved.
    bool SettleForReading();
    // A second recordset over the cards of the card set, in its order, on its first card;
    // nullptr while no card set is open. Reading through it leaves the card shown alone.
    std::unique_ptr<jet::Recordset> CardReader() const;

    // Design mode (frmRecordiaDesign.cpp) ----------------------------------------------------
    // Edit Fields: design mode, with the card file held by this window alone and the palette
    // beside it. Refused with a message, nothing changed, while another window or program
    // has the file, or when the pending card cannot be saved.
    void EditFields();
    // The palette while the window is in design mode; nullptr otherwise.
    frmEditFields* EditFieldsForm() const;
    // Gives a field another kind once the user agrees: its column converted, its kind and its
    // format written in one transaction; the field keeps its name, place and properties.
    // False when nothing changed (the same kind, No, or a failure, which is shown).
    bool AlterFieldType(const QString& fieldName, int32_t newKind, int textSize);

    // Field controls and views ----------------------------------------------------------------
    void CreateFieldControls();
    int32_t ViewType() const { return viewType_; }
    void SetView(int32_t view);
    bool DesignMode() const { return designMode_; }
    int32_t HighestFieldNumber() const { return highestFieldNumber_; }
    int32_t HighestURLNumber() const { return highestURLNumber_; }
    int32_t HighestResourceNumber() const { return highestResourceNumber_; }
    // Centre (twips) of key-picture slot k, 0 to 5.
    QPoint KeyPictureCentres(int k) const;

    // Satellite windows ----------------------------------------------------------------------
    // The windows around this card window (count, queries, picture library, table view) and the
    // program's dialogs it opens, all made and shown through this one factory.
    SatelliteWindows& Satellites() { return satellites_; }

    // Controls --------------------------------------------------------------------------------
    QToolBar* dbToolbar = nullptr;
    QAction* Buttons[18] = {};  // by button index 1 to 17 (3, 8, 11 and 15 are separators)
    QLabel* lblCardName = nullptr;
    LimitedLineEdit* txtName = nullptr;
    QLabel* lblRecordNo = nullptr;
    LimitedLineEdit* txtRecordNo = nullptr;
    QLabel* lblNoOfRecords = nullptr;
    RichTextBox* txtFreeText = nullptr;
    QLabel* picPicture = nullptr;
    QLabel* lblKeyPictures = nullptr;
    QLabel* picKeyPicture[6] = {};
    QLabel* lblKeyPicture[6] = {};
    QLabel* lblKeyWords = nullptr;
    LimitedLineEdit* txtKeyWord[6] = {};
    // Control arrays of the user fields; element 0 of each is the hidden template.
    QList<LimitedLineEdit*> txtField;
    QList<DateTimePicker*> DTPicker;
    QList<QCheckBox*> chkField;
    QList<QComboBox*> cmbField;
    QList<QToolButton*> cmdURL;
    QList<QToolButton*> cmdResource;
    QList<QLabel*> lblFieldLabel;
    // Every control bound to a card field; the Tag of each holds the field's ordinal + 1.
    QList<QWidget*> DataControls;

    // Menus -----------------------------------------------------------------------------------
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* RecordMenu = nullptr;
    QMenu* DataMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QMenu* ExportMenu = nullptr;
    QMenu* RemoveMenu = nullptr;
    QList<QAction*> SubFileMenu;
    QList<QAction*> SubExportMenu;
    QList<QAction*> SubEditMenu;
    QList<QAction*> SubViewMenu;
    QList<QAction*> SubRecordMenu;
    QList<QAction*> SubRemoveMenu;
    QList<QAction*> SubDataMenu;
    QList<QAction*> SubHelpMenu;

    // The settings key of the toolbar layout.
    static QString ToolbarLayoutKey();

  signals:
    // The window's stored or applied queries changed; emitting it is the member of that name.
    void QueriesChanged();
    // The card set was opened again: a new order, other applied queries, the file reopened.
    void CardSetOpened();
    // The card file is about to close: recordsets that others opened on it must go first.
    void CardFileClosing();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Every control the window gets shows its keys to the window first.
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Design mode: the selection box, the background's click and the drops of controls.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Life (frmRecordia.cpp).
    void Form_Load();
    void NewDatabase();
    bool Form_QueryUnload();
    void Form_Unload();
    void SetFileTitle();
    // Frees the slot and closes the window without asking anything.
    void Unload();
    // Client size of the window for a closing in the find view (twips).
    QSize ClientTwips() const;
    bool IsInNormalState() const;

    // Controls, menus and toolbar (frmRecordiaControls.cpp).
    void CreateControls();
    void CreateTemplates();
    void CreateMenus();
    void CreateToolbar();
    void connectSignals();
    void SetCaptions();
    // The commands of the menu items and toolbar buttons. An item without a command, or whose
    // window is not registered (SatelliteWindows), stays disabled whatever its rule says; to
    // give an item its command, one line in WireCommands: Wire(item, [window] { ... }).
    struct Command {
        std::function<void()> Run;
        std::optional<Satellite> Needs;  // the window the command opens
    };
    void WireCommands();
    void Wire(QAction* item, std::function<void()> run);
    // A command that opens a window: available once the window is registered.
    void Wire(QAction* item, Satellite needs, std::function<void()> run);
    bool Available(const QAction* item) const;
    void Enable(QAction* item, bool rule);
    // The one state function: every menu item's and button's enabled state from the window's
    // state, each time a menu opens and each time the view is laid out.
    void UpdateCommands();
    void dbToolbar_Change();
    // Connects a data control's change to BeginEdit.
    void ConnectChange(QWidget* control);
    void txtRecordNo_KeyPress(int& keyAscii);

    // Edit commands, Delete Record and the keys (frmRecordiaCommands.cpp).
    // The window's own control that has the focus, or had it last.
    QWidget* ActiveControl() const;
    // The active control when it is one of the card's text boxes.
    LimitedLineEdit* ActiveTextBox() const;
    void EditCut();
    void EditCopy();
    void EditPaste();
    void DeleteRecord();
    bool KeyPreview(QObject* control, const QKeyEvent& key);
    bool Form_KeyDown(const QKeyEvent& key);
    void ImportDelimitedText();

    // Satellite windows (frmRecordiaSatellites.cpp).
    void ShowFindCard();
    void ShowTableView();
    void ShowSortDialog();
    // Toolbar buttons 12 to 14: pressed shows their window, released hides it.
    void ToggleCompanion(Satellite kind);
    // The window goes (made again when next used) and its button is released.
    void UnloadCompanion(Satellite kind);
    void UnloadCompanions();
    QAction* ButtonOf(Satellite kind) const;

    // Database (frmRecordiaDatabase.cpp).
    void OpenDatabase(const QString& file, bool exclusive);
    void CloseDatabase();
    void CreateNewDataBase(const QString& file);
    void ReadStoredQueries();

    // Field controls (frmRecordiaFields.cpp).
    void SelectFieldControl(QWidget* control);
    void SetFieldType(const jet::Field& field, int32_t kind);
    void ClearFieldControls();
    QWidget* CreateFieldControl(const FieldPlacement& field);
    void CreateFieldLabel(const FieldPlacement& field);
    void SetDataControlsReadOnly(bool readOnly);
    // The display format of a user-field control's field, as read when the control was built.
    static QString ControlFormat(const QWidget* control);

    // Views and size (frmRecordiaViews.cpp).
    void ApplyViewLayout();
    void CheckViewItem();
    void ShowFieldControls(bool show);
    void Form_Resize();
    // Sets the client area in twips, converted to pixels of the reference screen.
    void SetClientTwips(const QSize& twips);
    static void KeepInsideFrame(QMdiSubWindow& sub);
    QSize RoomTwips() const;
    QSize FieldsExtentTwips() const;

    // Showing, moving and saving cards (frmRecordiaRecords.cpp).
    void ShowCurrentCard();
    void ShowRecordNumber();
    // A text another program stored beyond its field's size, in a box that shows it: its length,
    // else 0.
    qsizetype OverlongTextIn(QWidget* control, int ordinal) const;
    void ReportOverlongTexts();
    void ShowValue(QWidget* control, int ordinal, const QVariant& value);
    void BlankDataControls();
    struct CountChange {
        QString Text;
        bool Split;
        bool Add;
        QVariant Value = {};  // a number, date or amount, kept beside its text; else null
    };
    void WriteControl(QWidget* control, int ordinal, std::vector<CountChange>& counts);
    void WriteControlNamingTooLong(QWidget* control, int ordinal, std::vector<CountChange>& counts);
    void ReportSaveFailure(const AppError& error);
    // The card shown was deleted by another user: says so and shows a card that exists.
    void RecoverFromDeletedCard();
    // Gives up the card being edited or added, with the picture waiting for it.
    void CancelPendingEdit();
    bool CardHasContent() const;

    // Field editing (frmRecordiaEditing.cpp).
    // Connects a user-field control's keys, clicks and drops to the window's handlers.
    void WatchFieldControl(QWidget* control);
    // The events of the user-field controls that the window handles; true when one is taken.
    bool FieldControlEvent(QObject* watched, QEvent* event);
    // Decides a character typed, pasted or dropped into a field's text box (0 refuses it).
    void txtField_KeyPress(const LimitedLineEdit* box, int& keyAscii);
    void chkField_Click(QCheckBox* box);

    // Design mode (frmRecordiaDesign.cpp).
    // Enters (the file held exclusively first) or leaves design mode; false when refused.
    bool SetEditMode(bool flag);
    void FollowActiveWindow(bool follow);
    void DetachEditFields();
    // Rebuilds the controls for design work after the card table changed.
    void ReloadFields();
    void BeginFieldDrag(QWidget* control, const QMouseEvent* press);
    // A control dropped at a window point (twips), grabbed at grab (twips).
    void DropFieldControl(QWidget* source, const QPoint& twips, const QPoint& grab);
    void AddNewField(const FieldDesign::NewField& created, const QPoint& corner);
    void MoveField(QWidget* control, const QPoint& corner);
    // In design mode asks, then deletes the control's field; nothing otherwise.
    void DeleteField(QWidget* control);
    void ForgetSortField(const QString& fieldName);
    // A control of a user field of this window (not a fixed control).
    bool IsUserFieldControl(const QWidget* control) const;

    // Web-address and linked-file buttons (frmRecordiaLinks.cpp).
    void cmdURL_Click(int index);
    void cmdURL_MouseDown(int index, Qt::MouseButton button);
    void cmdURL_KeyDown(int index, int keyCode);
    void cmdResource_Click(int index);
    void cmdResource_MouseDown(int index, Qt::MouseButton button);
    void cmdResource_KeyDown(int index, int keyCode);
    // Takes the one file of a drop as the button's link; false (no effect) for anything else.
    // A drag over the button only asks (drop false).
    bool ResourceFileDrop(QToolButton* button, const QMimeData* data, bool drop);
    void EnterURL(QToolButton* button);
    void ChooseResource(QToolButton* button);
    // Sets a chosen or dropped path, refused with a message when the field cannot hold it.
    void SetLinkedFile(QToolButton* button, const QString& path);
    void OpenWebAddress(const QString& address);
    void OpenLinkedFile(QToolButton* button);
    // The most characters the button's field holds.
    int LinkLength(const QToolButton* button) const;

    // Card printing (frmRecordiaPrinting.cpp): the page of the card at a position of the
    // cards, laid out as the window lays out the card shown.
    CardPrintout::Page PrintedCard(const jet::Recordset& cards, int position);
    void AddPrintedField(CardPrintout::Page& page, QWidget* control, const QVariant& value,
                         int ordinal);
    void AddPrintedKeyword(CardPrintout::Page& page, int slot, const QString& text);

    // Finding (frmRecordiaFind.cpp): FindField's condition for the view; empty for none.
    QString FindFieldCondition(const QString& item);

    // Keywords and pictures (frmRecordiaKeywords.cpp, frmRecordiaPictures.cpp).
    int32_t AddKeyword(const QString& text);
    // The count changes of a stored card (frmRecordiaCounts.cpp).
    void ApplyCountChanges(const std::vector<CountChange>& changes);
    void ShowKeyPicture(int slot, bool hasKeyword);
    // Shows a picture file's bytes in picPicture, fitted into its box; none when they are no
    // picture the program can read.
    void ShowCardPicture(const QByteArray& bytes);
    // Raises AppError for a file that cannot be read or shown.
    void LoadPictureFile(const QString& file);
    void ShowPicture(const PictureFile& picture);
    // The fitted place of a picture of that natural size in slot k.
    void FitKeyPicture(int slot, const QSize& naturalTwips);
    void CreatePictureMenu();
    bool PictureEvent(QObject* watched, QEvent* event);

    // State -----------------------------------------------------------------------------------
    QString tag_;
    bool loaded_ = false;
    int32_t docType_;
    std::unique_ptr<CardFile> cardFile_;  // DataBase: destroyed after the recordsets below
    std::unique_ptr<jet::Recordset> keywordTable_;
    CardSet cardSet_;  // MainTable and CountField
    std::vector<tbQuery> queries_;
    QString sortField_ = QStringLiteral("CardName");
    int32_t sortOrder_ = 0;
    QString cardFilePath_;
    QString cardFileTitle_;
    QString pendingPicture_;
    int32_t viewType_ = 3;
    bool designMode_ = false;
    QPointer<QWidget> selectedControl_;
    bool restoringToolbar_ = false;
    int32_t highestFieldNumber_ = 0;
    int32_t highestURLNumber_ = 0;
    int32_t highestResourceNumber_ = 0;
    bool recordShown_ = true;
    bool readOnlyFile_ = false;
    bool resizing_ = false;
    bool editRefusalReported_ = false;   // a refused edit is reported once per card shown
    int64_t overlongReportedCard_ = -1;  // the card whose over-long texts were last reported
    bool recovering_ = false;
    CountTarget* countWindow_ = nullptr;  // not owned
    std::unique_ptr<PictureFile> cardPicture_;
    QPointer<frmEditFields> myEditFieldsForm_;
    QMetaObject::Connection activationWatch_;

    // Queries (frmRecordiaSubsets.cpp) --------------------------------------------------------
    // At closing: asks whether to save queries not yet saved; false keeps the window open.
    bool AskToSaveQueries();
    // Shows the cards again after the applied queries changed; a condition the card file
    // cannot apply raises, leaving the cards as they were.
    void ShowAppliedQueries();
    RecordiaQueryOwner queryOwner_{*this};
    bool queriesUnsaved_ = false;

    // Counting (frmRecordiaCounts.cpp).
    // Fields whose clicks with a modifier choose the count field.
    void WatchCountClicks(QWidget* control);
    void CountFieldValues(CountTarget& count, int ordinal);
    void CountKeywords(CountTarget& count);
    // After the card set changed: RebuildKeywordCount where the tally is seen (the count window
    // shown, or a count target plugged in from outside); a hidden count window is only marked
    // stale and counted when it is shown, so that opening a large file counts nothing.
    void RefreshKeywordCount();
    bool countStale_ = false;
    QObject* countClicks_ = nullptr;  // the filter of those clicks, a child of the window
    QHash<const QAction*, Command> commands_;
    SatelliteWindows satellites_{*this};  // goes first: its windows hold this window
};
