#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "cards/model/CardReport.h"
#include "platform/controls/RichTextBox.h"

class QAction;
class QMenu;
class RtfParagraphs;
class QMenuBar;
class QToolBar;

// The report display window: shows the report or export the Create Report dialog has just
// made, saves it (a report as rich text or plain text, an export as a ".csv" file) and prints
// it. One window serves the whole program and outlives the card window that filled it; each new
// report or export replaces its text, and closing it discards the text. Wrap and ExportType
// keep their values while the program runs, the window closed and shown again included.
//
// The text is for reading, selecting and copying; it takes no edits, so that an export is
// saved exactly as it was made.
class QTextDocument;

class frmReportDisplay : public QWidget {
    Q_OBJECT

  public:
    // The program's window, made on first use (owned by the frame when there is one).
    static frmReportDisplay& Instance();
    // The window if it has been made; nullptr otherwise.
    static frmReportDisplay* Existing();

    explicit frmReportDisplay(QWidget* parent = nullptr);
    ~frmReportDisplay() override;

    // True: lines wrap 8 twips short of the window's inner width (label layout); false: lines
    // are not wrapped (table layout).
    void SetWrap(bool wrap);
    bool Wrap() const { return wrap_; }
    // 0 report, 1 comma-separated export: decides the save dialog and the saved form.
    void SetExportType(int32_t exportType) { exportType_ = exportType; }
    int32_t ExportType() const { return exportType_; }

    // The text to show: report markup, or an export's plain text, which a save writes as it
    // stands.
    void SetReportMarkup(const QString& markup);
    // A report of any number of cards, read piece after piece.
    void SetReportPieces(CardReport::ReportPieces report);
    void SetExportText(const QString& text);

    // The text shown, set aside while a new text is made to replace it: each piece of a report,
    // or an export's text, packed small where it can be, and kept as it is where it cannot.
    // Unless the new text is committed, the text set aside is shown again, as it was, when the
    // guard goes, whatever ended the making.
    class TextSetAside {
      public:
        TextSetAside() = default;
        ~TextSetAside();
        TextSetAside(const TextSetAside&) = delete;
        TextSetAside& operator=(const TextSetAside&) = delete;

        // The new text is shown: the one set aside goes for good.
        void Commit() noexcept;

        // A piece as it was (UTF-8), or packed by qCompress.
        struct Piece {
            QByteArray bytes;
            bool packed = false;
        };

      private:
        friend class frmReportDisplay;

        QPointer<frmReportDisplay> display_;
        std::vector<Piece> pieces_;
        Piece exportText_;
        bool isExport_ = false;
        bool wrap_ = false;
        bool holding_ = false;  // the text is here, no longer in the display
    };
    // Lets the text shown go into aside, its document and that document's layout with it, and
    // gives the memory back to the system; the box shows an empty text. What cannot be packed
    // stays as it is; a failure on the way leaves the text with the display or with aside,
    // never in neither.
    void SetTextAside(TextSetAside& aside);

    QMenuBar* MenuBar = nullptr;
    QToolBar* Toolbar = nullptr;
    QAction* Buttons[3] = {};  // by button index 1 (Save) and 2 (Print)
    RichTextBox* txtRichText = nullptr;
    QMenu* mnuFile = nullptr;
    QList<QAction*> mnuSubFile;

    // Writes what is shown to the file: a report as rich text or as its plain text, an export
    // as it stands.
    void SaveReport(const QString& path, RichTextBox::FileFormat format) const;

    void mnuSubFile_Click(int index);
    void Toolbar_ButtonClick(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateControls();
    void connectSignals();
    void Form_Load();
    void Form_Resize();
    void ApplyWrap();
    // Shows a text set aside again, as it was; throws when it cannot.
    void TakeTextBack(TextSetAside& text);
    // Shows the markup pieces, read one after another into a new document.
    void SetReport(std::vector<QByteArray> pieces);
    // The report's pieces read a batch at a time, each batch handed on in turn until take says
    // to stop: by default a batch of a few pieces for each of several threads, else
    // piecesPerBatch pieces.
    void ReadReport(const std::function<bool(const std::vector<RtfParagraphs>& batch)>& take,
                    size_t piecesPerBatch = 0) const;
    // The report's pieces read into a document, in the font given.
    void ReadReport(QTextDocument& document, const QFont& font) const;
    // Shows a new document that fill makes, in the box's font.
    void ShowDocument(const std::function<void(QTextDocument& shown, const QFont& font)>& fill);
    void SaveReportAs();
    void PrintReport();
    // The client area below the menu bar, in twips.
    double InnerWidth() const;
    double InnerHeight() const;

    bool wrap_ = false;
    int32_t exportType_ = 0;
    QString exportText_;
    std::vector<QByteArray> reportPieces_;  // the report shown, as SetReport read it, in UTF-8
};
