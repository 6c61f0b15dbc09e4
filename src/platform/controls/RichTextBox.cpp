/*
 * Edits a QTextDocument that can be loaded and saved as RTF or plain text, and exchanges RTF with
 * the clipboard. Changes made by the program run through ProgramChange, which holds back the
 * signals of the single steps and emits one Change at the end; user edits emit Change as they
 * happen. Layout is left to a LazyDocumentLayout, which a timer refines in short slices while the
 * box is visible, correcting the scroll position as heights above the view become known.
 */
#include "platform/controls/RichTextBox.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "platform/base/AppError.h"
#include "platform/base/FileSaving.h"
#include "platform/richtext/LazyDocumentLayout.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/Cp1252.h"
#include "platform/text/SharedFunctions.h"

namespace {

// A twip is 1/1440 inch, so this assumes 96 pixels to the inch; the 720 twips of a default tab
// stop come to 48 pixels.
constexpr double kTwipsPerPixel = 15.0;
// RTF's default tab stops, every half inch.
constexpr double kDefaultTabStopPixels = 720 / kTwipsPerPixel;
// How long the box lays out at a time while the program waits for the user.
constexpr std::chrono::microseconds kRefineSlice{4000};

QString WithLineFeeds(QString text) {
    // The pairs must go first: replacing single carriage returns first would turn each "\r\n" into
    // two line feeds.
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The MIME type under which some programs offer RTF instead of text/rtf.
constexpr const char* kRtfApplicationMimeType = "application/rtf";

QString RtfFormatOf(const QMimeData* source) {
    if (source->hasFormat(RichTextBox::kRtfMimeType)) return RichTextBox::kRtfMimeType;
    if (source->hasFormat(kRtfApplicationMimeType)) return kRtfApplicationMimeType;
    return {};
}

enum class Style { Bold, Italic, Underline };

// The style a formatting key switches, if the key is one.
std::optional<Style> FormattingKey(const QKeyEvent& event) {
    // Ctrl must be the only modifier, apart from the keypad flag: Ctrl+Shift+B is not a formatting
    // key.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return std::nullopt;
    switch (event.key()) {
        case Qt::Key_B:
            return Style::Bold;
        case Qt::Key_I:
            return Style::Italic;
        case Qt::Key_U:
            return Style::Underline;
        default:
            return std::nullopt;
    }
}

bool HasStyle(const QTextCharFormat& format, Style style) {
    switch (style) {
        case Style::Bold:
            return format.fontWeight() >= QFont::Bold;
        case Style::Italic:
            return format.fontItalic();
        case Style::Underline:
            return format.fontUnderline();
    }
    return false;
}

// The format holds just the one property, so merging it leaves font, size, colour and the other
// styles as they are.
QTextCharFormat StyleChange(Style style, bool on) {
    QTextCharFormat change;
    switch (style) {
        case Style::Bold:
            change.setFontWeight(on ? QFont::Bold : QFont::Normal);
            break;
        case Style::Italic:
            change.setFontItalic(on);
            break;
        case Style::Underline:
            change.setFontUnderline(on);
            break;
    }
    return change;
}

// True when every character of the cursor's selection has the style.
bool SelectionHasStyle(const QTextCursor& cursor, Style style) {
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = cursor.document()->findBlock(start);
         block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = fragment.position();
            // The selection is half open: for 5 to 9, a fragment covering 0 to 5 ends where the
            // selection starts and is skipped, as is one starting at 9.
            if (from >= end || from + fragment.length() <= start) continue;
            if (!HasStyle(fragment.charFormat(), style)) return false;
        }
    }
    return true;
}

// Switches the style for the selection, or for what is typed next.
void SwitchStyle(QTextEdit& box, Style style) {
    const QTextCursor cursor = box.textCursor();
    // A partly bold selection becomes bold throughout; only one that is bold throughout loses it.
    const bool on = cursor.hasSelection() ? !SelectionHasStyle(cursor, style)
                                          : !HasStyle(box.currentCharFormat(), style);
    box.mergeCurrentCharFormat(StyleChange(style, on));
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);  // RTF comes through insertFromMimeData, other rich text as text
    // A zero interval fires whenever the event loop has handled its waiting events, so refining
    // gives way to input.
    refining_.setInterval(0);
    connect(&refining_, &QTimer::timeout, this, &RichTextBox::RefineLayout);
    // The box's own document takes its fonts at the viewport's resolution, as QTextEdit sets it.
    InstallLayout(*document(), viewport());
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(kDefaultTabStopPixels);
    document()->setDefaultTextOption(option);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!quiet_) emit Change();
    });
}

void RichTextBox::InstallLayout(QTextDocument& document, QPaintDevice* device) {
    // Looks for the layout among the children because documentLayout() would create a default one
    // if none existed.
    auto* layout = document.findChild<LazyDocumentLayout*>(QString(), Qt::FindDirectChildrenOnly);
    if (layout == nullptr) {
        // The cursor keeps the width the text control gave the layout before.
        int cursorWidth = 1;
        if (const auto* old = document.findChild<QAbstractTextDocumentLayout*>(
                QString(), Qt::FindDirectChildrenOnly)) {
            bool ok = false;
            const int width = old->property("cursorWidth").toInt(&ok);
            if (ok) cursorWidth = width;
        }
        layout = new LazyDocumentLayout(&document);
        layout->setPaintDevice(device);
        layout->SetCursorWidth(cursorWidth);
        // The document deletes its former layout here, so the cursor width has to be read before.
        document.setDocumentLayout(layout);
    }
    // A document given a second time keeps its layout; the unique connection stops StartRefining
    // from being connected twice.
    connect(layout, &LazyDocumentLayout::Unsettled, this, &RichTextBox::StartRefining,
            Qt::UniqueConnection);
}

void RichTextBox::StartRefining() {
    // A hidden box does no layout work; showEvent starts the timer again.
    if (isVisible()) refining_.start();
}

void RichTextBox::SetDocument(QTextDocument* document) {
    // A document given keeps the reference resolution, as QTextEdit leaves it.
    InstallLayout(*document, nullptr);
    // The lazy layout is installed first, so the edit takes up the document with it already in
    // place.
    setDocument(document);
    StartRefining();
}

void RichTextBox::showEvent(QShowEvent* event) {
    QTextEdit::showEvent(event);
    // Started without asking whether work is left: if the layout is settled, the first tick of
    // RefineLayout stops the timer.
    refining_.start();
}

void RichTextBox::hideEvent(QHideEvent* event) {
    refining_.stop();
    QTextEdit::hideEvent(event);
}

// The paragraphs above the view that grow or shrink as they are laid out move what shows; the
// view moves with them, and is drawn anew where it stands.
void RichTextBox::RefineLayout() {
    auto* layout = qobject_cast<LazyDocumentLayout*>(document()->documentLayout());
    if (layout == nullptr || layout->Settled() || !isVisible()) {
        refining_.stop();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // The bar holds whole pixels, so the fraction is carried to the next slice. If Refine returns
    // 112.7, the bar gets 112 and 0.7 is kept; dropping it each time would let the view drift.
    const double before = bar->value() + scrollCarry_;
    const double after = layout->Refine(before, kRefineSlice);
    if (after != before) {
        const double value = std::floor(after);
        scrollCarry_ = after - value;
        // With its signals blocked the bar does not make the scroll area shift its contents, hence
        // the full viewport update below.
        const QSignalBlocker quiet(bar);
        bar->setValue(static_cast<int>(value));
        viewport()->update();
    }
    if (layout->Settled()) refining_.stop();
}

// Runs edit with the textChanged handler silenced, then reports once. The guard lifts the silence
// even if edit throws, in which case no Change is emitted. The inner block ends before the signal,
// so edits made by a Change handler are reported as well.
template <typename Edit>
void RichTextBox::ProgramChange(Edit edit) {
    {
        quiet_ = true;
        const auto loud = qScopeGuard([this] { quiet_ = false; });
        edit();
    }
    emit Change();
}

QString RichTextBox::TextRTF() const {
    return Rtf::Write(*document());
}

void RichTextBox::SetTextRTF(const QString& rtf) {
    ProgramChange([&] {
        Rtf::Read(rtf, *document());
        moveCursor(QTextCursor::Start);
    });
}

QString RichTextBox::Text() const {
    return toPlainText();
}

void RichTextBox::SetText(const QString& text) {
    ProgramChange([&] {
        document()->setPlainText(WithLineFeeds(text));
        // Clears a style left switched on for typing, so that it does not carry over to the new
        // text.
        setCurrentCharFormat(QTextCharFormat());
        moveCursor(QTextCursor::Start);
    });
}

int RichTextBox::SelStart() const {
    return textCursor().selectionStart();
}

void RichTextBox::SetSelStart(int start) {
    QTextCursor cursor = textCursor();
    // characterCount() includes the final paragraph mark, so the last valid position is one less:
    // "abc" counts 4 and allows 0 to 3. Setting the position also drops the selection, so
    // SetSelStart must be called before SetSelLength.
    cursor.setPosition(std::clamp(start, 0, document()->characterCount() - 1));
    setTextCursor(cursor);
}

int RichTextBox::SelLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::SetSelLength(int length) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = document()->characterCount() - 1;
    cursor.setPosition(start);
    // The anchor is put at the selection's start first, whichever way it was made. In "abc" with
    // start 1, a length of 10 is cut to 2 and a negative one to 0.
    cursor.setPosition(start + std::clamp(length, 0, end - start), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString RichTextBox::SelText() const {
    QString text = textCursor().selectedText();
    for (QChar& c : text) {
        // Qt gives paragraph and line breaks in a selection as U+2029 and U+2028. Each is replaced
        // by a single character, so the length still agrees with SelLength.
        if (c.unicode() == 0x2029 || c.unicode() == 0x2028) {
            c = QLatin1Char('\n');
        } else if (c.unicode() == 0x00A0) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

void RichTextBox::SetSelText(const QString& text) {
    ProgramChange([&] {
        QTextCursor cursor = textCursor();
        // Replaces the selection if there is one; the cursor then stands after the inserted text.
        cursor.insertText(WithLineFeeds(text));
        setTextCursor(cursor);
    });
}

void RichTextBox::SetLocked(bool locked) {
    setReadOnly(locked);
    // Must follow setReadOnly, which sets the interaction flags itself; this adds selecting by
    // keyboard. Unlocking needs no such step, as setReadOnly(false) brings back the editing flags.
    if (locked) {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

// Zero or less turns wrapping off. Otherwise the margin becomes a wrap width in pixels: 7200 twips
// give 480, and a tiny margin that rounds to 0 is raised to 1.
void RichTextBox::SetRightMargin(int twips) {
    if (twips <= 0) {
        setLineWrapMode(QTextEdit::NoWrap);
        return;
    }
    // The same width again lays nothing out again.
    const int width = std::max(1, General::NearestInt(twips / kTwipsPerPixel));
    if (lineWrapMode() == QTextEdit::FixedPixelWidth && lineWrapColumnOrWidth() == width) return;
    setLineWrapColumnOrWidth(width);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
}

void RichTextBox::SaveFile(const QString& path, FileFormat format) const {
    // The text is fully encoded before the path is passed on, so a failure while encoding leaves
    // the file untouched. Plain text gets its line feeds turned into "\r\n".
    const QByteArray bytes =
        format == FileFormat::Rtf
            ? TextRTF().toLatin1()
            : Cp1252::EncodeForExport(Text().replace(QLatin1Char('\n'), QLatin1StringView("\r\n")));
    General::SaveFileBytes(path, bytes);
}

bool RichTextBox::event(QEvent* event) {
    // The formatting keys belong to the box while it has the focus, before any shortcut of
    // the window it is in.
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly() &&
        FormattingKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent then handles. A read-only box leaves it to the window's shortcuts.
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    const std::optional<Style> style = FormattingKey(*event);
    if (!style || isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    SwitchStyle(*this, *style);
    event->accept();
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return !RtfFormatOf(source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    const QString format = RtfFormatOf(source);
    if (!format.isEmpty()) {
        // The RTF is read into a separate document, so a read that fails midway leaves the box's
        // text unchanged. Only AppError falls through to the plain-text path; other exceptions
        // leave the method.
        QTextDocument inserted;
        inserted.setDefaultFont(document()->defaultFont());
        try {
            // Clipboard RTF is bytes; any byte above 127 stands in the ANSI code page.
            Rtf::Read(Cp1252::Decode(source->data(format)), inserted);
            textCursor().insertFragment(QTextDocumentFragment(&inserted));
            ensureCursorVisible();
            return;
        } catch (const AppError&) {
            // Too long to read as RTF: taken as plain text below, when there is any.
        }
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData* RichTextBox::createMimeDataFromSelection() const {
    const QTextDocumentFragment fragment = textCursor().selection();
    // Rtf::Write takes a whole document, so the selection is copied into a temporary one with the
    // box's default font. The caller owns the returned data, which offers the selection as plain
    // text, HTML and RTF.
    QTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    QTextCursor(&selection).insertFragment(fragment);
    auto* data = new QMimeData;
    data->setText(fragment.toPlainText());
    data->setHtml(fragment.toHtml());
    data->setData(kRtfMimeType, Rtf::Write(selection).toLatin1());
    return data;
}

// Drags carrying URLs, such as files, are refused even if they also hold text. Ignoring the event
// lets a parent widget take the drag.
void RichTextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void RichTextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

// Repeats the test of the drag handlers, so URLs never reach QTextEdit's own drop handling, which
// could insert them as text.
void RichTextBox::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}
