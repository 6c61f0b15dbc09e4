/*
 * Moves a control by watching the whole application's events while the mouse button is down. Start
 * makes the one drag that can be active and installs it as an event filter. Mouse moves go to
 * Follow, which shows and moves an outline; the release goes to Drop, which sends the widget under
 * the pointer an entering and, when that is accepted, a drop. A release, Esc, a control that is
 * gone or a new Start ends in Finish.
 */
#include "platform/controls/ControlDrag.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRubberBand>

namespace {

ControlDrag* active = nullptr;

// The drop's data: the control and its grab point, for this program only.
class ControlMimeData : public QMimeData {
  public:
    ControlMimeData(QWidget* source, const QPoint& grab) : source_(source), grab_(grab) {}

    QStringList formats() const override { return {QLatin1String(ControlDrag::kMimeType)}; }
    bool hasFormat(const QString& type) const override {
        return type == QLatin1String(ControlDrag::kMimeType);
    }

    QWidget* Source() const { return source_; }
    QPoint Grab() const { return grab_; }

  protected:
    // The bytes only stand for the type: SourceOf and GrabPointOf go by the class of the data
    // object and read the control from it directly.
    QVariant retrieveData(const QString& type, QMetaType) const override {
        return hasFormat(type) ? QVariant(QByteArray("control")) : QVariant();
    }

  private:
    QPointer<QWidget> source_;
    QPoint grab_;
};

}  // namespace

void ControlDrag::Start(QWidget* source, const QPoint& grab, Qt::MouseButton button) {
    if (active != nullptr) active->Finish();
    active = new ControlDrag(source, grab, button);
}

bool ControlDrag::IsActive() {
    return active != nullptr;
}

QWidget* ControlDrag::SourceOf(const QMimeData* data) {
    const auto* control = dynamic_cast<const ControlMimeData*>(data);
    return control != nullptr ? control->Source() : nullptr;
}

QPoint ControlDrag::GrabPointOf(const QMimeData* data) {
    const auto* control = dynamic_cast<const ControlMimeData*>(data);
    return control != nullptr ? control->Grab() : QPoint();
}

// The application owns the drag, so that a drag still going when the program ends goes too.
ControlDrag::ControlDrag(QWidget* source, const QPoint& grab, Qt::MouseButton button)
    : QObject(qApp),
      source_(source),
      grab_(grab),
      button_(button),
      pressedAt_(source->mapToGlobal(grab)) {
    qApp->installEventFilter(this);
}

ControlDrag::~ControlDrag() {
    delete outline_;
    // By the time the deferred deletion runs, Start may have put a new drag in active, and that
    // one must stay.
    if (active == this) active = nullptr;
}

bool ControlDrag::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
            Follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;  // other buttons while the drag goes on
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != button_) return true;
            Drop(mouse->globalPosition().toPoint(), mouse->modifiers());
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
            Finish();
            return true;
        default:
            return QObject::eventFilter(watched, event);
    }
}

void ControlDrag::Follow(const QPoint& global) {
    if (!source_) return Finish();
    if (!moving_) {
        // With a drag distance of 10, a press at (100, 100) and a pointer now at (104, 105) give 4
        // + 5 = 9, so the drag has not begun.
        if ((global - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
        moving_ = true;
        outline_ = new QRubberBand(QRubberBand::Rectangle);
        outline_->setAttribute(Qt::WA_TransparentForMouseEvents);
        outline_->resize(source_->size());
        outline_->show();
    }
    // Keeps the grab point under the pointer: grabbed at (5, 8) with the pointer at (205, 108),
    // the outline sits at (200, 100).
    outline_->move(global - grab_);
}

void ControlDrag::Drop(const QPoint& global, Qt::KeyboardModifiers modifiers) {
    // The drop may show a message or rebuild the controls: the drag is over before it runs.
    qApp->removeEventFilter(this);
    // The outline lies under the pointer, where widgetAt could find it in place of the target.
    if (outline_ != nullptr) outline_->hide();
    QWidget* target = moving_ && source_ ? QApplication::widgetAt(global) : nullptr;
    if (target != nullptr) {
        // The stack is enough for the data because sendEvent returns after the handlers have run;
        // a handler must not keep the pointer.
        ControlMimeData data(source_, grab_);
        const QPoint local = target->mapFromGlobal(global);
        QDragEnterEvent enter(local, Qt::MoveAction, &data, Qt::NoButton, modifiers);
        QApplication::sendEvent(target, &enter);
        if (enter.isAccepted()) {
            // Qt passes the drop to the widget that took the entering.
            QDropEvent drop(QPointF(local), Qt::MoveAction, &data, Qt::NoButton, modifiers);
            QApplication::sendEvent(target, &drop);
        }
    }
    Finish();
}

void ControlDrag::Finish() {
    qApp->removeEventFilter(this);
    if (active == this) active = nullptr;
    // Finish is reached from this object's own event filter, so the deletion waits for the event
    // loop.
    deleteLater();
}
