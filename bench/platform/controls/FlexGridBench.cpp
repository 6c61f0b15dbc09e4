#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>

#include "platform/controls/FlexGrid.h"

#include "../BenchApplication.h"

namespace {

// Fills every data cell of a sheet-sized grid with text and repaints it once, with the grid
// large enough to show all 256 x 26 cells, painted into an image so that every cell is drawn
// whatever the screen.
void FillAndRepaintWholeGrid(benchmark::State& state) {
    BenchApplication();
    FlexGrid grid(257, 27, 1, 1);
    grid.resize(27 * 80 + 40, 257 * 20 + 40);
    grid.show();
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int r = 1; r <= 256; ++r) {
            for (int c = 1; c <= 26; ++c) {
                grid.SetTextMatrix(r, c, QString::number(r * 100 + c + round));
            }
        }
        grid.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(FillAndRepaintWholeGrid)->Unit(benchmark::kMillisecond);

}  // namespace
