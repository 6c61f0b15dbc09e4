#include "frame/DialogFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>

namespace {

// How long after a dialog closes the window manager's activation of the frame is awaited.
constexpr int kActivationWaitMs = 1000;

}  // namespace

DialogFocusReturn::DialogFocusReturn(QMainWindow& frame, QMdiArea& documents)
    : QObject(&frame), frame_(frame), documents_(&documents) {
    qApp->installEventFilter(this);
}

bool DialogFocusReturn::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) {
        return false;
    }
    if (type == QEvent::WindowActivate && watched == &frame_) {
        KeepKeyboardInDocument();
        if (closed_) FrameActivated();
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || documents_ == nullptr) return false;
    if (type == QEvent::Show && IsDocumentWindow(*widget)) {
        // A document window shown again by the dialog's outcome (a new card file's window once
        // its name has been given) keeps the keyboard it takes as it shows.
        closed_.reset();
        return false;
    }
    if (!widget->isWindow() || widget == &frame_) return false;
    if (type == QEvent::Show && widget->isModal()) Remember(widget);
    if (type != QEvent::Hide && !widget->isModal() && TakesTheKeyboard(*widget)) {
        // A window the dialog's outcome shows or brings forward (a report, say, new or already
        // open) keeps the keyboard it asks for.
        closed_.reset();
    }
    if (type == QEvent::Hide) DialogClosed(widget);
    return false;
}

bool DialogFocusReturn::TakesTheKeyboard(const QWidget& window) {
    switch (window.windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return false;
        default:
            return !window.testAttribute(Qt::WA_ShowWithoutActivating);
    }
}

bool DialogFocusReturn::IsDocumentWindow(const QWidget& widget) const {
    const auto* sub = qobject_cast<const QMdiSubWindow*>(&widget);
    return sub != nullptr && sub->mdiArea() == documents_;
}

void DialogFocusReturn::Remember(QWidget* dialog) {
    for (const Opener& opener : open_) {
        if (opener.dialog == dialog) return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->window() == dialog) focus = nullptr;
    open_.push_back({dialog, documents_->activeSubWindow(), focus});
}

void DialogFocusReturn::DialogClosed(QWidget* dialog) {
    const auto found = std::find_if(open_.begin(), open_.end(), [dialog](const Opener& opener) {
        return opener.dialog == dialog;
    });
    if (found == open_.end()) return;
    const Opener opener = *found;
    open_.erase(found);
    ReturnTo(opener);
    closed_ = opener;
    closedDeadline_.setRemainingTime(kActivationWaitMs);
    documentsAtClose_ = documents_->subWindowList();
}

void DialogFocusReturn::FrameActivated() {
    // The document area acts on the same activation; the return comes after it.
    QTimer::singleShot(0, this, [this] {
        if (!closed_) return;
        const Opener opener = *closed_;
        closed_.reset();
        if (closedDeadline_.hasExpired() || !open_.empty() || documents_ == nullptr) return;
        // Another window has taken the keyboard since.
        if (QApplication::activeWindow() != &frame_) return;
        if (documents_->subWindowList() != documentsAtClose_) return;
        ReturnTo(opener);
    });
}

void DialogFocusReturn::ReturnTo(const Opener& opener) {
    if (opener.document != nullptr && documents_ != nullptr &&
        documents_->activeSubWindow() != opener.document) {
        documents_->setActiveSubWindow(opener.document);
    }
    QWidget* focus = opener.focus;
    if (focus == nullptr || !focus->isVisible() || !focus->isEnabled()) {
        if (opener.document == nullptr || opener.document->widget() == nullptr) return;
        focus = KeyboardTarget(*opener.document->widget());
    }
    if (QWidget* window = focus->window(); !window->isActiveWindow()) window->activateWindow();
    focus->setFocus(Qt::ActiveWindowFocusReason);
}

void DialogFocusReturn::KeepKeyboardInDocument() {
    if (documents_ == nullptr) return;
    QWidget* kept = frame_.focusWidget();
    if (TakesKeys(kept) && qobject_cast<QMenuBar*>(kept) == nullptr) return;
    QMdiSubWindow* document = documents_->currentSubWindow();
    if (document == nullptr || document->widget() == nullptr) return;
    // The frame is the active window already: the control takes the keyboard, and Qt keeps it
    // there.
    KeyboardTarget(*document->widget())->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget* DialogFocusReturn::KeyboardTarget(QWidget& document) {
    if (QWidget* last = document.focusWidget(); TakesKeys(last) && last != &document) return last;
    for (QWidget* next = document.nextInFocusChain(); next != &document;
         next = next->nextInFocusChain()) {
        if (document.isAncestorOf(next) && TakesKeys(next) && (next->focusPolicy() & Qt::TabFocus))
            return next;
    }
    return &document;
}

bool DialogFocusReturn::TakesKeys(const QWidget* control) {
    return control != nullptr && control->isVisible() && control->isEnabled();
}
