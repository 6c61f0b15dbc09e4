#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

struct SheetRect;

// The rubber band of a drag over the sheet: a dotted rectangle drawn over the grid and the
// graph frames alike. It is an overlay that lets every mouse event through; drawing a
// rectangle that is on show takes it away again, so the band is erased by drawing it twice.
class DragBand : public QWidget {
    Q_OBJECT

  public:
    explicit DragBand(QWidget* parent);

    // Shows rect (pixels of the parent) unless it is on show already, in which case it goes.
    void Toggle(const QRect& rect);
    // The rectangles on show, in the order they were drawn.
    const std::vector<QRect>& Shown() const { return shown_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<QRect> shown_;
};

// Draws dragRect (sheet coordinates) as the rubber band of the grid scrolled by (scrollX,
// scrollY); drawing it a second time at the same place erases it.
void DrawDragRect(DragBand& band, const SheetRect& dragRect, int32_t scrollX, int32_t scrollY);
