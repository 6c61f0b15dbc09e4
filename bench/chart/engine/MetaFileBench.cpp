/*
 * Times recording a chart-like drawing into a MetaFile, turning the record into EMF bytes, both in
 * one go, and playing the record into an image. The four benchmarks use the same picture, so their
 * times can be set against one another. Each starts the application first, then records once
 * outside the timed loop, which gives the write and play loops something to read.
 */
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "ChartBench.h"
#include "chart/engine/EmfWriter.h"
#include "chart/engine/MetaFile.h"
#include "chart/engine/MetaFilePlayer.h"

namespace {

constexpr int kPolygons = 2000;
constexpr int kTexts = 500;

// A busy chart: 2,000 outlined polygons in six colours and 500 labels, a fifth of them turned
// to run downward, over a 1280 x 960 frame.
void RecordBusyPicture(MetaFile& mf) {
    mf.SetWidth(1280);
    mf.SetHeight(960);
    mf.OpenMF(0);
    mf.SetPenStyle(0);
    mf.SetPenColour(0);
    mf.SetFontName("Arial");
    mf.SetFontSize(10);
    static constexpr int32_t kColours[] = {0xFFFF00, 0x0000FF, 0x00FFFF,
                                           0x00FF00, 0xFF0000, 0xFF00FF};
    for (int i = 0; i < kPolygons; ++i) {
        // The colour changes after 50 polygons and the six repeat after 300: i = 49 takes the
        // first, i = 50 the second, i = 300 the first again.
        mf.SetBrushColour(kColours[(i / 50) % 6]);
        // The factors scatter the shapes and the remainders keep them in the frame: i = 40 gives x
        // = 1480 % 1240 = 240 and y = 2120 % 920 = 280. The furthest corner is at most 1269 by
        // 949.
        const int32_t x = (i * 37) % 1240;
        const int32_t y = (i * 53) % 920;
        mf.ParallelogramMF(x, y + 30, x + 20, y + 30, x + 30, y);
    }
    for (int i = 0; i < kTexts; ++i) {
        mf.SetFontOrientation(i % 5 == 0 ? 2700 : 0);
        mf.PaintTextMF(QString("Label %1").arg(i), (i * 71) % 1200, (i * 29) % 900, -1, 2, -1);
    }
    mf.CloseMF();
}

void RecordAndWriteEmf(benchmark::State& state) {
    ChartBench::EnsureApplication();
    MetaFile mf;
    RecordBusyPicture(mf);  // warms the text-metrics cache, as an earlier paint would
    size_t bytes = 0;
    for (auto _ : state) {
        RecordBusyPicture(mf);
        bytes = size_t(EmfWriter::ToBytes(*mf.hMF()).size());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["emf_bytes"] = double(bytes);
}
BENCHMARK(RecordAndWriteEmf)->Unit(benchmark::kMillisecond);

void Record(benchmark::State& state) {
    ChartBench::EnsureApplication();
    MetaFile mf;
    RecordBusyPicture(mf);
    for (auto _ : state) RecordBusyPicture(mf);
}
BENCHMARK(Record)->Unit(benchmark::kMillisecond);

void WriteEmf(benchmark::State& state) {
    ChartBench::EnsureApplication();
    MetaFile mf;
    RecordBusyPicture(mf);
    for (auto _ : state) benchmark::DoNotOptimize(EmfWriter::ToBytes(*mf.hMF()));
}
BENCHMARK(WriteEmf)->Unit(benchmark::kMillisecond);

void PlayIntoImage(benchmark::State& state) {
    ChartBench::EnsureApplication();
    MetaFile mf;
    RecordBusyPicture(mf);
    QImage image(1280, 960, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Wiping the image is part of the timed work. The painter ends with each pass, so the next
        // fill finds no painter active on the image.
        image.fill(Qt::white);
        QPainter painter(&image);
        MetaFilePlayer::Play(painter, *mf.hMF(), QRectF(0, 0, 1280, 960));
    }
}
BENCHMARK(PlayIntoImage)->Unit(benchmark::kMillisecond);

}  // namespace
