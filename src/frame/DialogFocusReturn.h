#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>
#include <vector>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Gives the keyboard back to the window that opened a modal dialog once the dialog closes: the
// document window that was active is active again, with the focus on the control that had it.
// Every modal window of the program is watched (message boxes, file, colour and font boxes,
// the tools' own dialogs), so no caller needs to do this itself. A window manager activates the
// frame again a moment after the dialog has gone, and the frame's document area then activates
// a document of its own choosing; that activation is set right once more, unless a document was
// opened, shown again or brought forward in between, or another window shown (the dialog's own
// outcome, as a report made by it).
//
// Whenever the frame becomes the active window (a dialog, a document's tool window or palette
// gone, the user back from another window), the keyboard goes to a control of the document that
// was active when the frame has no control to give it to: Qt would give it to the menu bar, which
// keeps the frame's focus after a menu was opened by its key from another window and then takes
// keys outside its keyboard mode, or, when the control that had it was deleted, hidden or
// disabled meanwhile, to the first control of the first document, activating that document.
class DialogFocusReturn : public QObject {
  public:
    DialogFocusReturn(QMainWindow& frame, QMdiArea& documents);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Opener {
        QPointer<QWidget> dialog;
        QPointer<QMdiSubWindow> document;  // active when the dialog opened
        QPointer<QWidget> focus;           // had the keyboard then
    };

    void Remember(QWidget* dialog);
    void DialogClosed(QWidget* dialog);
    void ReturnTo(const Opener& opener);
    void FrameActivated();
    // Before Qt gives the activated frame's keyboard to the control it kept.
    void KeepKeyboardInDocument();
    // A control of the document that can take the keyboard: the one that had it last, else the
    // first in the tab order; the document itself when none can.
    static QWidget* KeyboardTarget(QWidget& document);
    static bool TakesKeys(const QWidget* control);
    // A window shown that asks for the keyboard: not a menu, tool tip or splash picture.
    static bool TakesTheKeyboard(const QWidget& window);
    bool IsDocumentWindow(const QWidget& widget) const;

    QMainWindow& frame_;
    QPointer<QMdiArea> documents_;  // goes before the frame's end
    std::vector<Opener> open_;      // the innermost dialog last
    // The last dialog closed, until the window system's activation of the frame that follows.
    std::optional<Opener> closed_;
    QDeadlineTimer closedDeadline_;
    QList<QMdiSubWindow*> documentsAtClose_;
};
