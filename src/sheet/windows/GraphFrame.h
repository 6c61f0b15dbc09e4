#pragma once

#include <QWidget>
#include <cstdint>

class QPainter;

// A graph's frame over the sheet's grid: a bordered box that takes the focus and hands its
// paint, focus, key and mouse events to the sheet window. Mouse positions are given in frame
// coordinates: twips from the whole frame's inner top-left corner, so ScaleLeft and ScaleTop
// (the parts scrolled out of view at the left and top) are added to what the window sees.
class GraphFrame : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kBorderPixels = 1;

    GraphFrame(int index, QWidget* parent);

    int Index() const { return index_; }
    int32_t ScaleLeft = 0;
    int32_t ScaleTop = 0;

    // Frame coordinates (twips) of a point of the widget (pixels).
    QPointF FramePoint(const QPointF& pixel) const;
    // Pixels of the widget of a point in frame coordinates.
    QPointF WidgetPoint(const QPointF& twips) const;

  signals:
    // The painter is set up for the inside of the border, its origin at the visible part's
    // top-left corner.
    void Paint(QPainter& painter);
    void Resized();
    void GotFocus();
    void LostFocus();
    void KeyUp(int keyCode);
    void Click();
    void DblClick();
    // button: 1 left, 2 right; x, y in frame coordinates.
    void MouseDown(int button, float x, float y);
    void MouseMove(int button, float x, float y);
    void MouseUp(int button, float x, float y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    int index_;
};
