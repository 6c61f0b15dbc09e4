#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QMimeData;
class QRubberBand;

// The forms runtime's manual drag of a control, begun in code when the mouse goes down on
// it: the control's outline follows the pointer, and when the button comes up the control is
// dropped on the widget under the pointer as a Qt drop whose data is of the in-process type
// kMimeType, carrying the control and the point at which it was grabbed. The drop goes, as
// Qt's own drops do, to the first widget from the one under the pointer up through its
// parents that accepts drops and the drag's entering. A release before the pointer has moved
// the platform's drag distance drops nothing; Esc ends the drag without a drop.
class ControlDrag : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kMimeType = "application/x-tabulon-control";

    // Follows the pointer from a press on source at grab (source's pixels), until the button
    // that pressed comes up.
    static void Start(QWidget* source, const QPoint& grab, Qt::MouseButton button);
    static bool IsActive();

    // The control a drop's data carries; nullptr for data of any other kind (also data of
    // this type from another program) and for a control that is gone.
    static QWidget* SourceOf(const QMimeData* data);
    // Where the control was grabbed, in its own pixels.
    static QPoint GrabPointOf(const QMimeData* data);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ControlDrag(QWidget* source, const QPoint& grab, Qt::MouseButton button);
    ~ControlDrag() override;

    void Follow(const QPoint& global);
    void Drop(const QPoint& global, Qt::KeyboardModifiers modifiers);
    void Finish();

    QPointer<QWidget> source_;
    QPoint grab_;
    Qt::MouseButton button_;
    QPoint pressedAt_;  // global
    bool moving_ = false;
    QRubberBand* outline_ = nullptr;
};
