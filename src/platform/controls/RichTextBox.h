#pragma once

#include <QString>
#include <QTextEdit>
#include <QTimer>

class QKeyEvent;
class QMimeData;
class QPaintDevice;

// The rich-text box: a QTextEdit whose rich text is read and written as RTF by Tabulon's own
// reader and writer. Text and selection are counted in characters of Text(), where each
// paragraph break is one "\n", the same positions as the text cursor's.
//
// Change() is raised once for each change of the content: by the user (typing, deleting,
// pasting, formatting) and by the program setting TextRTF, Text or SelText. Setting the text
// clears the undo history, so that an undo never brings back an earlier text.
//
// Files dragged onto the box are left to the window that holds it (the drag goes on to the
// parent); dragged and pasted text is taken, RTF with its formatting, other text as plain text.
// Copying puts the selection on the clipboard as RTF besides plain text.
//
// Ctrl+B, Ctrl+I and Ctrl+U switch bold, italic and underline: for the whole selection (on,
// unless every selected character has it already), or, with nothing selected, for what is
// typed next.
//
// The box lays its documents out with a layout of Tabulon's own (LazyDocumentLayout), its own
// document and every one given to SetDocument: only what shows is laid out at once, the rest
// a few milliseconds at a time while the program waits for the user, so that a document of any
// length shows at once and never makes the box stop answering (Qt's own layout never returns
// once a document grows past about 8.39 million pixels).
class RichTextBox : public QTextEdit {
    Q_OBJECT

  public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // Shows the document, which stays its owner's (QTextEdit::setDocument), laid out by the
    // box's own layout. Documents are given to the box through this only.
    void SetDocument(QTextDocument* document);

    QString TextRTF() const;
    // Raises AppError for a text too long to read; the box is then unchanged.
    void SetTextRTF(const QString& rtf);

    QString Text() const;
    // CR LF, CR and LF each end a paragraph; the text takes the box's font.
    void SetText(const QString& text);

    // The caret's position, from 0. Setting it (clamped to the text) clears the selection.
    int SelStart() const;
    void SetSelStart(int start);
    // The selection's length from SelStart; setting it (clamped to the text) selects that far.
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection with the text, or inserts it at the caret, and leaves the caret
    // after it.
    void SetSelText(const QString& text);

    // A locked box takes no edits, but its text can still be selected and copied with the
    // keyboard and the mouse.
    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool locked);

    // Lines wrap this many twips from the text's left edge; 0 leaves lines unwrapped.
    void SetRightMargin(int twips);

    enum class FileFormat { Rtf, PlainText };
    // Saves the contents as a complete RTF document, or as the plain text with CR LF line ends
    // (Windows-1252 when every character fits, else UTF-8 after a byte-order mark). The file is
    // written beside the target and put in its place only when complete; raises AppError 75,
    // leaving any old file as it was, when it cannot be written.
    void SaveFile(const QString& path, FileFormat format) const;

    // The MIME type under which RTF is exchanged on the clipboard and in drags.
    static constexpr const char* kRtfMimeType = "text/rtf";

  signals:
    void Change();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Runs a change made by the program, with one Change() after it.
    template <typename Edit>
    void ProgramChange(Edit edit);
    void InstallLayout(QTextDocument& document, QPaintDevice* device);
    // Lays out a few more paragraphs whose heights are estimated, keeping what shows in place.
    void RefineLayout();
    void StartRefining();

    bool quiet_ = false;  // set while the program changes the content
    QTimer refining_;
    double scrollCarry_ = 0;  // the part of a pixel the text has moved and the view has not
};
