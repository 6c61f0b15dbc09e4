/*
 * Builds a printable page in two stages. Record plays the graph's picture into a new metafile and,
 * if asked, sets the data table next to it through RecordTable; Print then scales the finished
 * metafile to the printer. RowPitch links the parts: a pitch of 0 means that the page is neither
 * enlarged nor given a table.
 */
#include "plotter/windows/GraphPrintout.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "chart/engine/MetaFile.h"
#include "chart/engine/MetaFilePicture.h"
#include "chart/engine/MetaFilePlayer.h"
#include "platform/base/AppError.h"
#include "platform/text/SharedFunctions.h"

namespace GraphPrintout {
namespace {

constexpr double kFrameUnitsPerPixel = 26.45833333333;  // 0.01 mm per pixel at 96 dpi
constexpr int32_t kSolidPen = 0;
constexpr int32_t kTopLeft = 0;

// Measures before it paints: the second column starts 20 units right of the widest text found in
// the first. Rows with both texts empty are dropped and the others close up, so a line's place
// need not match its grid row. With no row left, not even the headings are drawn.
void RecordTable(MetaFile& mf, const QString& font, int32_t x, int32_t y, int32_t pitch,
                 const Table& table) {
    mf.SetFontName(font);
    // The font takes two thirds of the pitch, rounded down: 24 gives 16, and 10 gives 6.
    mf.SetFontSize(static_cast<int32_t>(std::floor(pitch * 2.0 / 3.0)));
    mf.SetFontBold(false);
    int32_t w1 = mf.GetTextWidth(table.Heading0);
    std::vector<const std::pair<QString, QString>*> counted;
    for (const auto& row : table.Rows) {
        if (row.first.isEmpty() && row.second.isEmpty()) continue;
        w1 = General::NearestInt(General::Max(w1, mf.GetTextWidth(row.first)));
        counted.push_back(&row);
    }
    if (counted.empty()) return;
    for (size_t k = 1; k <= counted.size(); ++k) {
        // The extra 4 units keep the first row clear of the heading line, which is drawn at y +
        // pitch + 2.
        const int32_t rowY = y + pitch * static_cast<int32_t>(k) + 4;
        mf.PaintTextMF(counted[k - 1]->first, x, rowY, kTopLeft);
        mf.PaintTextMF(counted[k - 1]->second, x + w1 + 20, rowY, kTopLeft);
    }
    mf.SetFontBold(true);
    mf.PaintTextMF(table.Heading0, x, y, kTopLeft);
    mf.PaintTextMF(table.Heading1, x + w1 + 20, y, kTopLeft);
    mf.SetPenStyle(kSolidPen);
    mf.SetPenWidth(2);
    const int32_t w2 = mf.GetTextWidth(table.Heading1);
    mf.LineMF(x, y + pitch + 2, x + w1 + w2 + 20, y + pitch + 2);
}

}  // namespace

int32_t RowPitch(bool portrait, int32_t items) {
    if (items <= 0) return 0;
    const int32_t room = portrait ? 288 : 480;
    // In portrait 10 items would allow 28 and get 24, 30 items get 9, and more than 288 get 0,
    // which drops the table.
    return std::min<int32_t>(24, room / items);
}

MetaFileHandle Record(Graph& graph, bool portrait, bool printData, const Table& table) {
    // The picture first: it may record the graph anew, which fixes its size.
    const MetaFileHandle picture = graph.GraphHasData() ? graph.hMF() : nullptr;
    const int32_t width = graph.Width();
    const int32_t height = graph.Height();
    const int32_t pitch = printData ? RowPitch(portrait, graph.NoOfItems()) : 0;

    MetaFile mf;
    mf.SetWidth(width);
    mf.SetHeight(height);
    int32_t x = 0;
    int32_t y = 0;
    // The page doubles along one side to make room: a 400 x 300 graph becomes 400 x 600 in
    // portrait with the table at (20, 320), or 800 x 300 in landscape with the table at (420, 20).
    if (pitch > 0) {
        if (portrait) {
            mf.SetHeight(2 * height);
            x = 20;
            y = height + 20;
        } else {
            mf.SetWidth(2 * width);
            x = width + 20;
            y = 20;
        }
    }
    mf.OpenMF();
    // Without a picture its area stays blank, but the table keeps the same place.
    if (picture) mf.PlayPictureMF(*picture, QRectF(0, 0, width, height));
    if (pitch > 0) RecordTable(mf, graph.GraphFont(), x, y, pitch, table);
    mf.CloseMF();
    return mf.hMF();
}

void Print(QPrinter& printer, const MetaFilePicture& page) {
    const RectL& frame = page.Frame();
    const int32_t w = General::NearestInt((frame.Right - frame.Left) / kFrameUnitsPerPixel);
    const int32_t h = General::NearestInt((frame.Bottom - frame.Top) / kFrameUnitsPerPixel);
    QPainter painter;
    // A painter that did not begin cannot draw, so the failure is raised before anything is
    // played.
    if (!painter.begin(&printer)) {
        throw AppError(482, QStringLiteral("The printer could not be started."));
    }
    if (w > 0 && h > 0) {
        const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
        // A frame of 800 x 600 pixels on a printable area of 4000 x 5000 gives the ratios 5 and
        // 8.33; the smaller one makes it 4000 x 3000.
        const double s = General::Min(static_cast<double>(printable.width()) / w,
                                      static_cast<double>(printable.height()) / h);
        MetaFilePlayer::Play(painter, page,
                             QRectF(0, 0, General::NearestInt(s * w), General::NearestInt(s * h)));
    }
    // Ended by hand because the painter's destructor could not report a failure.
    if (!painter.end()) throw AppError(482, QStringLiteral("The page could not be printed."));
}

}  // namespace GraphPrintout
