#include "platform/controls/MessageBox.h"

#include <algorithm>
#include <utility>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace MessageBox {
namespace {

Responder& CurrentResponder() {
    static Responder responder;
    return responder;
}

QMessageBox::Icon IconOf(int style) {
    switch (style & 0x70) {
        case kCritical:
            return QMessageBox::Critical;
        case kQuestion:
            return QMessageBox::Question;
        case kExclamation:
            return QMessageBox::Warning;
        case kInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(int style) {
    switch (style & 0x7) {
        case kOkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case kYesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case kYesNo:
            return QMessageBox::Yes | QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

int AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return kYes;
        case QMessageBox::No:
            return kNo;
        case QMessageBox::Cancel:
            return kCancel;
        default:
            return kOk;
    }
}

// Room that a window manager's title bar takes beside the title: the window icon, the
// minimise, maximise and close buttons and the margins between them.
constexpr int kTitleBarRoom = 120;

// A message box sizes itself to its text and buttons only; under a window manager a short text
// then leaves too little room for the title ("Tabulon" shows as "Ta...on"). The box is made
// wide enough for its title in a bold title-bar font, within most of the screen.
void MakeRoomForTitle(QMessageBox& box, const QString& title) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || title.isEmpty()) return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    int width = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarRoom;
    if (const QScreen* screen = box.screen()) {
        width = std::min(width, screen->availableGeometry().width() * 3 / 4);
    }
    const QMargins margins = grid->contentsMargins();
    width -= margins.left() + margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// A box that asks Yes or No must be answered with one of them. Left to itself Qt makes No the
// escape button, so that Esc or the title bar's close answered "No" to "save?" and threw the
// work away. This box has no escape and no close button: it asks the window manager for a title
// bar without one and refuses the window manager's close as well.
class AnswerBox : public QMessageBox {
  public:
    AnswerBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
              QWidget* parent)
        : QMessageBox(icon, title, text, buttons, parent),
          answerRequired_(buttons == (QMessageBox::Yes | QMessageBox::No)) {
        if (answerRequired_) {
            setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        }
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (answerRequired_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (answerRequired_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

  private:
    bool answerRequired_;
};

}  // namespace

int Show(QWidget* parent, const QString& text, int style, const QString& title) {
    if (const Responder& responder = CurrentResponder()) return responder({text, style, title});
    AnswerBox box(IconOf(style), title, text, ButtonsOf(style), parent);
    MakeRoomForTitle(box, title);
    if ((style & kDefaultButton2) != 0 && (style & 0x7) == kYesNo)
        box.setDefaultButton(QMessageBox::No);
    return AnswerOf(box.exec());
}

Responder SetResponder(Responder responder) {
    return std::exchange(CurrentResponder(), std::move(responder));
}

ScopedResponder::ScopedResponder(std::function<int(const Shown&)> answer)
    : answer_(std::move(answer)) {
    previous_ = SetResponder([this](const Shown& shown) {
        boxes_.push_back(shown);
        if (answer_) return answer_(shown);
        switch (shown.style & 0x7) {
            case kYesNoCancel:
            case kYesNo:
                return static_cast<int>(kYes);
            default:
                return static_cast<int>(kOk);
        }
    });
}

ScopedResponder::~ScopedResponder() {
    SetResponder(std::move(previous_));
}

}  // namespace MessageBox
