#pragma once

#include <QWidget>
#include <functional>

class QMimeData;

// A white picture box whose painting, mouse and drop handling belong to its window: the
// window sets the handlers, the box only forwards its events to them.
class PictureBox : public QWidget {
    Q_OBJECT

  public:
    explicit PictureBox(QWidget* parent = nullptr);

    std::function<void(QPainter&)> Paint;
    std::function<void(QMouseEvent*)> MouseDown;
    std::function<void(QMouseEvent*)> MouseMove;
    std::function<void(QMouseEvent*)> MouseUp;
    std::function<bool(const QMimeData*, bool drop)> Drop;  // true: the data is accepted

    // Clears to the white background and paints now.
    void Refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
