#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <QWidget>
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
        box->activateWindow();
        (void)QTest::qWaitForWindowActive(box);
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

}  // namespace WindowDriving
