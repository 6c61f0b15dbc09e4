#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/controls/FlexGrid.h"
#include "platform/controls/MessageBox.h"

// Driving a shown window as a user does, shared by the window tests.
namespace WindowDriving {

// The regions of the paint events a widget receives from its making on.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRegion> regions;
    QRegion Painted() const {
        QRegion painted;
        for (const QRegion& region : regions) painted |= region;
        return painted;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

// The offscreen platform can leave a closed menu the active window, where a window manager
// would give the activation back to the window the user clicks or types into.
inline void ActivateWindowOf(QWidget& widget) {
    QWidget* top = widget.window();
    if (QApplication::activeWindow() == top &&
        QGuiApplication::focusWindow() == top->windowHandle())
        return;
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
}

// A click in the middle of a grid cell, in the window that holds the grid.
inline void ClickGridCell(FlexGrid& grid, int row, int col) {
    ActivateWindowOf(grid);
    const QPoint centre((grid.ColPos(col) + grid.ColWidth(col) / 2) / FlexGrid::kTwipsPerPixel,
                        (grid.RowPos(row) + grid.RowHeight(row) / 2) / FlexGrid::kTwipsPerPixel);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    // On a display the click gives the grid the focus; the offscreen platform does not always.
    if (!grid.hasFocus()) grid.setFocus(Qt::MouseFocusReason);
}

// Makes a modal window that has just come up the active one, as the window system does for the
// user; the offscreen platform does not always pass the activation on from a window that closed.
inline void TakeKeyboard(QWidget& window) {
    window.activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 1000)) {
        QApplication::setActiveWindow(&window);
    }
    EXPECT_EQ(QApplication::activeWindow(), &window) << "the window did not take the keyboard";
}

// Shows the program's message boxes as real modal boxes and answers them, one after another, with
// keys typed where the box has the keyboard: for each box the keys of one entry of `keys`, the
// last of which should answer it (Esc first, say, then the letter of a button). A box beyond the
// entries fails the test and is answered with Enter. Records what each box asked and whether it
// was still up when its last key came.
class KeyedAnswers : public QObject {
  public:
    struct Seen {
        QString text;
        bool upForLastKey = false;
    };

    explicit KeyedAnswers(std::initializer_list<std::vector<Qt::Key>> keys)
        : keys_(keys), previous_(MessageBox::SetResponder({})) {
        connect(&poll_, &QTimer::timeout, this, &KeyedAnswers::AnswerShownBox);
        poll_.start(10);
    }
    ~KeyedAnswers() override { MessageBox::SetResponder(std::move(previous_)); }
    KeyedAnswers(const KeyedAnswers&) = delete;
    KeyedAnswers& operator=(const KeyedAnswers&) = delete;

    const std::vector<Seen>& Boxes() const { return seen_; }

  private:
    void AnswerShownBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (busy_ || box == nullptr || !box->isVisible() || box == answered_) return;
        busy_ = true;
        answered_ = box;
        TakeKeyboard(*box);
        std::vector<Qt::Key> keys = {Qt::Key_Return};
        if (seen_.size() < keys_.size()) {
            keys = keys_[seen_.size()];
        } else {
            ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
        }
        Seen seen{box->text()};
        for (size_t i = 0; i < keys.size() && !answered_.isNull(); ++i) {
            if (i + 1 == keys.size()) seen.upForLastKey = box->isVisible();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr && box->isAncestorOf(focus) ? focus : box, keys[i]);
            QApplication::processEvents();
        }
        seen_.push_back(seen);
        busy_ = false;
    }

    std::vector<std::vector<Qt::Key>> keys_;
    MessageBox::Responder previous_;
    std::vector<Seen> seen_;
    QPointer<QMessageBox> answered_;
    QTimer poll_;
    bool busy_ = false;
};

// Plays the user in the file dialogs that come up, one after another: for each the steps of one
// entry, which type and choose in it, run once it is up and has the keyboard. A dialog the steps
// leave open is cancelled, and one beyond the entries fails the test and is cancelled, so that no
// test waits on a dialog.
class FileDialogSteps : public QObject {
  public:
    using Steps = std::function<void(QFileDialog&)>;

    explicit FileDialogSteps(std::initializer_list<Steps> steps) : steps_(steps) {
        connect(&poll_, &QTimer::timeout, this, &FileDialogSteps::PlayShownDialog);
        poll_.start(10);
    }
    FileDialogSteps(const FileDialogSteps&) = delete;
    FileDialogSteps& operator=(const FileDialogSteps&) = delete;

    size_t Shown() const { return shown_; }

  private:
    void PlayShownDialog() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (busy_ || dialog == nullptr || !dialog->isVisible() || dialog == played_) return;
        busy_ = true;
        played_ = dialog;
        TakeKeyboard(*dialog);
        if (shown_ < steps_.size()) {
            steps_[shown_](*dialog);
        } else {
            ADD_FAILURE() << "unexpected file dialog: " << dialog->windowTitle().toStdString();
        }
        ++shown_;
        if (!played_.isNull() && played_->isVisible()) {
            ADD_FAILURE() << "the file dialog stayed open";
            played_->reject();
        }
        busy_ = false;
    }

    std::vector<Steps> steps_;
    size_t shown_ = 0;
    QPointer<QFileDialog> played_;
    QTimer poll_;
    bool busy_ = false;
};

// The file dialog's name box.
inline QLineEdit& FileNameBox(QFileDialog& dialog) {
    return *dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Replaces the name in the dialog's name box, key by key: all of it selected, then typed over.
// A name with a folder opens that folder first, as the user would in the folder list: typed in
// the box, a path's folders are picked up as selected items and Enter would open the first.
inline void TypeFileName(QFileDialog& dialog, const QString& name) {
    const QFileInfo file(name);
    if (file.isAbsolute()) dialog.setDirectory(file.path());
    QLineEdit& box = FileNameBox(dialog);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, file.isAbsolute() ? file.fileName() : name);
}

// Chooses entry `index` (from 0) of the dialog's file-type list with the arrow keys.
inline void ChooseFileType(QFileDialog& dialog, int index) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(nullptr, types);
    types->setFocus();
    while (types->currentIndex() != index) {
        const int before = types->currentIndex();
        QTest::keyClick(types, before < index ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(before, types->currentIndex()) << "the file type did not move";
    }
}

// Enter in the name box: the dialog's Save or Open. The list of completions that typing opens is
// closed first with Esc, as a user who means the name typed does.
inline void PressEnter(QFileDialog& dialog) {
    if (QWidget* completions = QApplication::activePopupWidget()) {
        QTest::keyClick(completions, Qt::Key_Escape);
    }
    QTest::keyClick(&FileNameBox(dialog), Qt::Key_Return);
}

}  // namespace WindowDriving
