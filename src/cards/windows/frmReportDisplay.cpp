#include "cards/windows/frmReportDisplay.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QTextDocument>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <new>

#include "cards/model/CardIcons.h"
#include "cards/model/CardReport.h"
#include "cards/windows/RecordiaSupport.h"
#include "frame/frmMDI.h"
#include "platform/base/AppError.h"
#include "platform/base/FileSaving.h"
#include "platform/base/FreedMemory.h"
#include "platform/base/ParallelParts.h"
#include "platform/controls/BusyCursor.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/printing/Printer.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/richtext/RichTextPrinting.h"
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfParser.h"
#include "platform/richtext/RtfWriter.h"

using RecordiaSupport::Px;
using RecordiaSupport::Twips;

namespace {

constexpr int kToolbarHeight = 360;
constexpr int kSmallestBox = 50;
constexpr int kWrapShortOfWidth = 8;
constexpr int32_t kSaveDialogFlags = 0x288806;
constexpr int32_t kReportText = 971;

QPointer<frmReportDisplay>& TheWindow() {
    static QPointer<frmReportDisplay> window;
    return window;
}

// Pages are laid out at the reference screen's 96 dots to the inch, 2 cm in from each edge,
// and drawn scaled to the printer's.
constexpr double kReferenceDpi = 96;
constexpr double kPageMargin = 2 / 2.54 * kReferenceDpi;

// A piece of markup kept in UTF-8, half the room of the text it holds; a conversion keeps room
// for three bytes a character, the piece only its own length.
QByteArray Utf8Piece(const QString& markup) {
    QByteArray piece = markup.toUtf8();
    piece.squeeze();
    return piece;
}

// A text set aside while another is made takes a tenth of its room or less at zlib's fastest
// level, and the pieces of a report are packed by several threads.
constexpr int kPackingLevel = 1;

}  // namespace

frmReportDisplay& frmReportDisplay::Instance() {
    QPointer<frmReportDisplay>& window = TheWindow();
    if (!window) window = new frmReportDisplay(MDIForm());
    return *window;
}

frmReportDisplay* frmReportDisplay::Existing() {
    return TheWindow();
}

frmReportDisplay::frmReportDisplay(QWidget* parent) : QWidget(parent) {
    // A window of its own beside the frame, kept off the task bar as a window the frame owns.
    // Not a tool window: Qt lets the shortcuts of a tool window's parent work while the tool
    // window is active, and the frame's menus have keys alike (Alt+F, Ctrl+S, Ctrl+P).
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);
    CreateControls();
    connectSignals();
    Form_Load();
    resize(Px(7695), Px(5340));
    // It first shows over the middle of the frame.
    if (parent != nullptr) move(parent->geometry().center() - rect().center());
}

frmReportDisplay::~frmReportDisplay() {
    General::DisconnectChildren(*this);
}

void frmReportDisplay::CreateControls() {
    MenuBar = new QMenuBar(this);
    mnuFile = MenuBar->addMenu(QString());
    for (int i = 0; i < 4; ++i) mnuSubFile.append(mnuFile->addAction(QString()));
    mnuSubFile[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSubFile[2]->setSeparator(true);
    mnuSubFile[2]->setVisible(false);
    mnuSubFile[3]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuSubFile[3]->setVisible(false);
    mnuSubFile[3]->setEnabled(false);
    // The menu's shortcuts work wherever the focus is in the window.
    addActions(mnuSubFile);

    Toolbar = new QToolBar(this);
    Toolbar->setIconSize(QSize(16, 16));
    Toolbar->setMovable(false);
    for (int index = 1; index <= 2; ++index) {
        Buttons[index] = Toolbar->addAction(QString());
        Buttons[index]->setData(index);
    }
    txtRichText = new RichTextBox(this);
    txtRichText->SetLocked(true);
}

void frmReportDisplay::connectSignals() {
    for (int index = 0; index < mnuSubFile.size(); ++index) {
        connect(mnuSubFile[index], &QAction::triggered, this,
                [this, index] { RunGuarded(this, [this, index] { mnuSubFile_Click(index); }); });
    }
    for (int index = 1; index <= 2; ++index) {
        connect(Buttons[index], &QAction::triggered, this,
                [this, index] { RunGuarded(this, [this, index] { Toolbar_ButtonClick(index); }); });
    }
}

void frmReportDisplay::Form_Load() {
    setWindowTitle(General::LoadResText(kReportText));
    setWindowIcon(CardIcons::Icon(131));
    Buttons[1]->setIcon(General::ToolbarImage(2));
    Buttons[2]->setIcon(General::ToolbarImage(3));
    General::SetToolbarTooltips(Toolbar, 551);
    mnuFile->setTitle(General::LoadResText(400));
    General::LoadMenuCaptions(mnuSubFile, 1071);
}

void frmReportDisplay::SetWrap(bool wrap) {
    wrap_ = wrap;
    ApplyWrap();
}

void frmReportDisplay::SetReportMarkup(const QString& markup) {
    SetReport({Utf8Piece(markup)});
}

// Each piece is made in UTF-8 as its body goes, so that the report is not held twice.
void frmReportDisplay::SetReportPieces(CardReport::ReportPieces report) {
    std::vector<QByteArray> pieces;
    pieces.reserve(report.Bodies.size());
    for (size_t i = 0; i < report.Bodies.size(); ++i) {
        pieces.push_back(Utf8Piece(report.Piece(i)));
        report.Bodies[i] = QString();
    }
    SetReport(std::move(pieces));
}

void frmReportDisplay::SetReport(std::vector<QByteArray> pieces) {
    exportText_.clear();
    reportPieces_ = std::move(pieces);
    ShowDocument([this](QTextDocument& shown, const QFont& font) { ReadReport(shown, font); });
}

// The pieces are read by several threads at once, a batch of a few for each thread at a time;
// each batch read goes to take, in order, and is let go before the next is read, so that what
// is read ahead stays small however long the report is.
void frmReportDisplay::ReadReport(
    const std::function<bool(const std::vector<RtfParagraphs>& batch)>& take,
    size_t piecesPerBatch) const {
    const size_t count = reportPieces_.size();
    const size_t perThread = CardReport::ReportPieces::kPiecesPerThread;
    const size_t batch =
        piecesPerBatch > 0 ? piecesPerBatch : General::PartsFor(count, perThread) * perThread;
    for (size_t first = 0; first < count; first += batch) {
        std::vector<RtfParagraphs> read(std::min(batch, count - first));
        General::RunInParts(
            General::PartsFor(read.size(), perThread), read.size(),
            [&](size_t, size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i) {
                    RtfParser(read[i]).Parse(QString::fromUtf8(reportPieces_[first + i]));
                }
            });
        if (!take(read)) return;
    }
}

// Only the document, which is not shared, is filled piece after piece.
void frmReportDisplay::ReadReport(QTextDocument& document, const QFont& font) const {
    document.setDefaultFont(font);
    RtfDocumentBuilder builder(document);
    ReadReport([&builder](const std::vector<RtfParagraphs>& batch) {
        for (const RtfParagraphs& piece : batch) builder.Append(piece);
        return true;
    });
}

void frmReportDisplay::SetExportText(const QString& text) {
    exportText_ = text;
    reportPieces_.clear();
    // The document takes CR LF, CR and LF each as one line end.
    ShowDocument([&text](QTextDocument& shown, const QFont& font) {
        shown.setDefaultFont(font);
        shown.setPlainText(text);
    });
}

namespace {

using Piece = frmReportDisplay::TextSetAside::Piece;

// A piece packed small, or empty where it cannot be packed: qCompress reports running out of
// memory by an empty result, not by a throw. An empty piece is not packed.
QByteArray Packed(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    QByteArray packed = qCompress(bytes, kPackingLevel);
    packed.squeeze();
    return packed;
}

// A piece as it was. qUncompress too reports running out of memory by an empty result, which
// is thrown here, so that the piece packed is kept.
QByteArray Unpacked(const Piece& piece) {
    if (!piece.packed) return piece.bytes;
    QByteArray bytes = qUncompress(piece.bytes);
    if (bytes.isEmpty()) throw std::bad_alloc();
    return bytes;
}

}  // namespace

frmReportDisplay::TextSetAside::~TextSetAside() {
    if (!holding_ || display_.isNull()) return;
    try {
        display_->TakeTextBack(*this);
        return;
    } catch (...) {
        // Not even the text set aside can be shown again: the window closes rather than show or
        // save a part of it.
    }
    try {
        display_->close();
    } catch (...) {
        // Nothing more can be done in a guard's ending.
    }
}

void frmReportDisplay::TextSetAside::Commit() noexcept {
    holding_ = false;
    pieces_ = std::vector<Piece>();
    exportText_ = Piece();
}

// Each piece is packed beside the piece shown; only once every piece has been tried does the
// display let its pieces go, those packed freed, the others moved as they are, none of it able
// to throw.
void frmReportDisplay::SetTextAside(TextSetAside& aside) {
    aside.display_ = this;
    aside.wrap_ = wrap_;
    aside.isExport_ = !exportText_.isEmpty();
    if (aside.isExport_) {
        QByteArray text = exportText_.toUtf8();
        QByteArray packed = Packed(text);
        aside.exportText_.packed = !packed.isEmpty();
        aside.exportText_.bytes = aside.exportText_.packed ? std::move(packed) : std::move(text);
    } else {
        std::vector<Piece> pieces(reportPieces_.size());
        const size_t perThread = CardReport::ReportPieces::kPiecesPerThread;
        General::RunInParts(General::PartsFor(pieces.size(), perThread), pieces.size(),
                            [&](size_t, size_t begin, size_t end) {
                                for (size_t i = begin; i < end; ++i) {
                                    pieces[i].bytes = Packed(reportPieces_[i]);
                                    pieces[i].packed = !pieces[i].bytes.isEmpty();
                                }
                            });
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].packed) pieces[i].bytes = std::move(reportPieces_[i]);
        }
        aside.pieces_ = std::move(pieces);
    }
    aside.holding_ = true;
    exportText_ = QString();
    reportPieces_ = std::vector<QByteArray>();
    ShowDocument([](QTextDocument& shown, const QFont& font) { shown.setDefaultFont(font); });
    General::ReturnFreedMemory();
}

// Every piece is had back before what was set aside goes.
void frmReportDisplay::TakeTextBack(TextSetAside& text) {
    if (text.isExport_) {
        const QString exported = QString::fromUtf8(Unpacked(text.exportText_));
        text.exportText_ = Piece();
        SetWrap(text.wrap_);
        SetExportText(exported);
        return;
    }
    std::vector<QByteArray> pieces(text.pieces_.size());
    const size_t perThread = CardReport::ReportPieces::kPiecesPerThread;
    General::RunInParts(General::PartsFor(pieces.size(), perThread), pieces.size(),
                        [&](size_t, size_t begin, size_t end) {
                            for (size_t i = begin; i < end; ++i)
                                pieces[i] = Unpacked(text.pieces_[i]);
                        });
    text.pieces_ = std::vector<Piece>();
    SetWrap(text.wrap_);
    SetReport(std::move(pieces));
}

// A report or an export of any number of cards: the text is put into a document of its own,
// which the box lays out only once it has it, and there only as far as it shows at first (the
// rest as it goes); the program's own report is not held to the length limit that guards the
// reading of outside files.
void frmReportDisplay::ShowDocument(
    const std::function<void(QTextDocument& shown, const QFont& font)>& fill) {
    QTextDocument* previous = txtRichText->document();
    auto shown = std::make_unique<QTextDocument>(txtRichText);
    shown->setUndoRedoEnabled(false);
    shown->setDefaultTextOption(previous->defaultTextOption());
    const QFont font = previous->defaultFont();
    // The report shown before goes first, and what it and the report's making freed goes back
    // to the system, so that the new report is not made on top of them.
    if (!previous->isEmpty()) previous->clear();
    General::ReturnFreedMemory();
    fill(*shown, font);
    // The box deletes the document it made itself; an earlier one of this window's goes here.
    const bool earlier = previous->parent() == txtRichText;
    txtRichText->SetDocument(shown.release());
    if (earlier) delete previous;
    txtRichText->moveCursor(QTextCursor::Start);
}

double frmReportDisplay::InnerWidth() const {
    return Twips(width());
}

double frmReportDisplay::InnerHeight() const {
    return Twips(height() - MenuBar->sizeHint().height());
}

void frmReportDisplay::resizeEvent(QResizeEvent*) {
    Form_Resize();
}

void frmReportDisplay::Form_Resize() {
    const int menuHeight = MenuBar->sizeHint().height();
    MenuBar->setGeometry(0, 0, width(), menuHeight);
    Toolbar->setGeometry(0, menuHeight, width(), Px(kToolbarHeight));
    const double boxWidth = std::max<double>(InnerWidth(), kSmallestBox);
    const double boxHeight = std::max<double>(InnerHeight() - kToolbarHeight - 2, kSmallestBox);
    txtRichText->setGeometry(0, menuHeight + Px(kToolbarHeight), Px(boxWidth), Px(boxHeight));
    ApplyWrap();
}

void frmReportDisplay::ApplyWrap() {
    const double margin = std::max<double>(InnerWidth() - kWrapShortOfWidth, 0);
    txtRichText->SetRightMargin(wrap_ ? static_cast<int>(margin) : 0);
}

// Closing discards the text; the window itself stays for the next report.
void frmReportDisplay::closeEvent(QCloseEvent* event) {
    exportText_.clear();
    reportPieces_.clear();
    txtRichText->SetText(QString());
    General::ReturnFreedMemoryWhenIdle();
    QWidget::closeEvent(event);
}

void frmReportDisplay::mnuSubFile_Click(int index) {
    switch (index) {
        case 0:
            SaveReportAs();
            break;
        case 1:
            close();
            break;
        case 3:
            PrintReport();
            break;
        default:
            break;
    }
}

void frmReportDisplay::Toolbar_ButtonClick(int index) {
    if (index == 1) SaveReportAs();
    if (index == 2) PrintReport();
}

// Cancel ends the command; a file that cannot be written is reported and any old file is kept.
void frmReportDisplay::SaveReportAs() {
    CommonDialog& dialog = RecordiaSupport::Dialog();
    dialog.DialogTitle = General::LoadResText(707);
    if (exportType_ == CardReport::kReport) {
        dialog.Filter = General::LoadResText(1081);
        dialog.DefaultExt = QStringLiteral("RTF");
    } else {
        dialog.Filter = QStringLiteral("CSV Files|*.csv");
        dialog.DefaultExt = QStringLiteral("CSV");
    }
    dialog.FilterIndex = 1;
    dialog.Flags = kSaveDialogFlags;
    dialog.FileName = General::LoadResText(kReportText);
    if (!dialog.ShowSave(this)) return;
    SaveReport(dialog.FileName, dialog.FilterIndex == 1 ? RichTextBox::FileFormat::Rtf
                                                        : RichTextBox::FileFormat::PlainText);
}

// A report's rich text is written from the markup it was read from, which the locked box shows
// unchanged, without walking the document.
void frmReportDisplay::SaveReport(const QString& path, RichTextBox::FileFormat format) const {
    if (exportType_ != CardReport::kReport) {
        CardReport::SaveExport(path, exportText_);
    } else if (format == RichTextBox::FileFormat::Rtf && !reportPieces_.empty()) {
        General::SaveFileBytes(
            path, RtfWriter::WriteMarkup(reportPieces_, txtRichText->document()->defaultFont()));
    } else {
        txtRichText->SaveFile(path, format);
    }
}

// The whole text onto the program's current printer, page after page. A report goes onto the
// pages a piece at a time, never held whole a second time.
void frmReportDisplay::PrintReport() {
    std::unique_ptr<QPrinter> printer = Printers::StartPrinter();
    if (!printer) return;  // the PDF file's name was not given
    const BusyCursor busy;
    {
        QPainter painter(printer.get());
        if (!painter.isActive()) return;
        const double scaleX = printer->logicalDpiX() / kReferenceDpi;
        const double scaleY = printer->logicalDpiY() / kReferenceDpi;
        const QRectF page = printer->pageRect(QPrinter::DevicePixel);
        RichTextPrinting::Pages pages(
            painter, QSizeF(page.width() / scaleX, page.height() / scaleY), kPageMargin, scaleX,
            scaleY, [&printer] { return printer->newPage(); });
        const QFont font = txtRichText->document()->defaultFont();
        if (reportPieces_.empty()) {
            QTextDocument text;
            text.setDefaultFont(font);
            text.setPlainText(txtRichText->Text());
            pages.Add(text);
        } else {
            // A piece at a time, read and put onto the pages before the next: printing holds
            // a thousand cards beside the report shown, and lays out far slower than it reads.
            ReadReport(
                [&](const std::vector<RtfParagraphs>& batch) {
                    for (const RtfParagraphs& piece : batch) {
                        QTextDocument part;
                        part.setDefaultFont(font);
                        RtfDocumentBuilder(part).Append(piece);
                        if (!pages.Add(part)) return false;  // no page could be begun
                    }
                    return true;
                },
                1);
        }
    }
    General::ReturnFreedMemoryWhenIdle();
    if (printer->printerState() == QPrinter::Error) {
        throw AppError(482, QStringLiteral("The report could not be printed on %1.")
                                .arg(Printers::CurrentDeviceName()));
    }
}
