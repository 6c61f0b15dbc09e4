/*
 * Draws a sheet on a printer in up to three passes that share one painter and one page counter:
 * cells, graphs, formulas. Print builds a Printout, which starts the painter, runs the passes in
 * that order and lets Finish end the document and return the count. Cell layout is worked out in
 * twips and turned into device pixels just before drawing. The order matters: a printed graph page
 * changes the unit in which the formula listing measures its margins.
 */
#include "sheet/windows/SheetPrintout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include "chart/engine/MetaFilePicture.h"
#include "chart/engine/MetaFilePlayer.h"
#include "platform/base/AppError.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/SharedFunctions.h"
#include "sheet/model/SheetPrintLayout.h"

namespace SheetPrintout {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kFrameUnitsPerPixel = 26.45833333333;  // 0.01 mm per pixel at 96 dpi
constexpr int32_t kPrinterError = 482;
// The formula listing's start and the room it keeps at the foot of a page, in the unit in
// force (twips, or printer pixels once graph pages were printed).
constexpr double kListingStart = 10;
constexpr double kListingFootRoom = 20;

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColourOf(int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

class Printout {
  public:
    Printout(QPrinter& printer, const Sheet& sheet)
        : printer_(printer),
          sheet_(sheet),
          pixelsPerTwip_(printer.resolution() / kTwipsPerInch),
          printable_(printer.pageLayout().paintRectPixels(printer.resolution())) {
        if (!painter_.begin(&printer_)) {
            throw AppError(kPrinterError, QStringLiteral("The printer could not be started."));
        }
    }

    ~Printout() {
        // After Finish the painter is inactive and nothing happens here. When a pass throws, this
        // ends the painting before the printer goes back to the caller.
        if (painter_.isActive()) painter_.end();
    }
    Printout(const Printout&) = delete;
    Printout& operator=(const Printout&) = delete;

    void SheetPages(bool gridLines);
    void GraphPages();
    void FormulaListing();

    int Finish() {
        if (!painter_.end()) throw AppError(kPrinterError, QStringLiteral("The printout failed."));
        return pages_;
    }

  private:
    // Starts a page: the first is open from the start, every later one is a new page.
    void NewPage() {
        // Starting the painter has already opened page one, so newPage is called from the second
        // page on. The count rises after success, so a refused page is not counted.
        if (pages_ > 0 && !printer_.newPage()) {
            throw AppError(kPrinterError, QStringLiteral("The printer refused a new page."));
        }
        ++pages_;
    }

    int32_t ToPixels(double twips) const { return General::NearestInt(twips * pixelsPerTwip_); }
    double ToTwips(double pixels) const { return pixels / pixelsPerTwip_; }

    void PrintPage(const SheetPrintLayout::Page& page, const std::vector<int32_t>& colOffsets,
                   const std::vector<int32_t>& rowOffsets);
    void PrintCell(int32_t row, int32_t col, int32_t x, int32_t y);
    // The text inside its cell's box (in device pixels), clipped to it as on screen.
    void PrintCellText(const CellLook& cell, int32_t row, int32_t x, int32_t y, int32_t width,
                       const QRect& box);

    QPrinter& printer_;
    const Sheet& sheet_;
    QPainter painter_;
    // Must stay declared before unitPixels_, whose initial value is read from it: members are
    // initialised in order of declaration.
    const double pixelsPerTwip_;
    const QRect printable_;
    QPen outline_;
    // Device pixels per unit of the listing: twips until a graph page switches to pixels.
    double unitPixels_ = pixelsPerTwip_;
    int pages_ = 0;
};

void Printout::SheetPages(bool gridLines) {
    // The breaks are sought in twips, the unit of the column widths. At 600 dpi a pixel is 2.4
    // twips, so a printable width of 4800 pixels becomes 11520.
    const int32_t printableWidth = General::NearestInt(ToTwips(printable_.width()));
    const int32_t printableHeight = General::NearestInt(ToTwips(printable_.height()));
    const std::vector<int32_t> colBreaks =
        SheetPrintLayout::Breaks(sheet_.ColWidths, printableWidth);
    const std::vector<int32_t> rowBreaks =
        SheetPrintLayout::Breaks(sheet_.RowHeights, printableHeight);
    const std::vector<int32_t> colOffsets = SheetPrintLayout::Offsets(sheet_.ColWidths);
    const std::vector<int32_t> rowOffsets = SheetPrintLayout::Offsets(sheet_.RowHeights);
    // Solid outlines one pixel wide, or none: the boxes are filled either way.
    outline_ = gridLines ? QPen(Qt::black, 1) : QPen(Qt::NoPen);
    outline_.setCosmetic(true);
    for (const SheetPrintLayout::Page& page : SheetPrintLayout::Pages(rowBreaks, colBreaks)) {
        NewPage();
        PrintPage(page, colOffsets, rowOffsets);
    }
}

void Printout::PrintPage(const SheetPrintLayout::Page& page, const std::vector<int32_t>& colOffsets,
                         const std::vector<int32_t>& rowOffsets) {
    // Offsets count from the sheet's first cell, so the page's own start is taken off: on a page
    // that begins at offset 4000, a column at offset 5000 is drawn at 1000.
    const int32_t x0 = colOffsets[static_cast<size_t>(page.FirstCol)];
    const int32_t y0 = rowOffsets[static_cast<size_t>(page.FirstRow)];
    for (int32_t r = page.FirstRow; r < page.EndRow; ++r) {
        const int32_t y = rowOffsets[static_cast<size_t>(r)] - y0;
        for (int32_t c = page.FirstCol; c < page.EndCol; ++c) {
            PrintCell(r, c, colOffsets[static_cast<size_t>(c)] - x0, y);
        }
    }
}

void Printout::PrintCell(int32_t row, int32_t col, int32_t x, int32_t y) {
    const CellLook& cell = sheet_.At(row, col);
    const int32_t width = sheet_.ColWidths[static_cast<size_t>(col)];
    const int32_t height = sheet_.RowHeights[static_cast<size_t>(row)];
    const int32_t fill = cell.BackColour != 0 ? cell.BackColour : sheet_.BackColour;
    const int32_t left = ToPixels(x);
    const int32_t top = ToPixels(y);
    // Both edges are rounded, not the width, so that neighbours meet without gap or overlap. At
    // 600 dpi two columns of 1000 twips have edges at 0, 417 and 833 pixels, so their boxes are
    // 417 and 416 wide. A rounded width would put the last edge at 834.
    const QRect box(left, top, ToPixels(x + width) - left, ToPixels(y + height) - top);
    painter_.setPen(outline_);
    painter_.setBrush(ColourOf(fill));
    painter_.drawRect(box);
    if (!cell.Text.isEmpty()) PrintCellText(cell, row, x, y, width, box);
}

void Printout::PrintCellText(const CellLook& cell, int32_t row, int32_t x, int32_t y, int32_t width,
                             const QRect& box) {
    // Measured for the printer, so the advance is in its pixels; it goes back to twips because
    // TextLeft compares it with the column width. Row 0, the header row, is passed on as a case of
    // its own.
    const QFontMetricsF metrics(cell.Font, &printer_);
    const int32_t textWidth = General::NearestInt(ToTwips(metrics.horizontalAdvance(cell.Text)));
    const int32_t left =
        SheetPrintLayout::TextLeft(General::IsNumeric(cell.Text), row == 0, x, width, textWidth);
    const int32_t top = y + SheetPrintLayout::kTextMargin;
    painter_.setFont(cell.Font);
    painter_.setPen(ColourOf(cell.ForeColour != 0 ? cell.ForeColour : sheet_.ForeColour));
    // The clip must not outlive this cell, or the next boxes would be cut off. Font and pen are
    // set before the save and so survive the restore; PrintCell sets its own pen again.
    painter_.save();
    painter_.setClipRect(box);
    painter_.drawText(QPointF(ToPixels(left), ToPixels(top) + metrics.ascent()), cell.Text);
    painter_.restore();
}

void Printout::GraphPages() {
    for (const MetaFileHandle& graph : sheet_.Graphs) {
        if (!graph) continue;
        const RectL& frame = graph->Frame();
        // The frame is in units of 0.01 mm: a width of 5292 comes to 200 pixels.
        const int32_t w = General::NearestInt((frame.Right - frame.Left) / kFrameUnitsPerPixel);
        const int32_t h = General::NearestInt((frame.Bottom - frame.Top) / kFrameUnitsPerPixel);
        if (w <= 0 || h <= 0) continue;  // nothing to scale: no page
        NewPage();
        // From here on the listing's margins count in printer pixels. This is set only once a
        // graph page has been started, so a sheet whose graphs are all skipped keeps twips.
        unitPixels_ = 1.0;
        // The smaller ratio keeps the proportions and fits both sides. A picture of 200 by 100 on
        // a page of 4800 by 6000 gives 24 and 60, so it is drawn at 4800 by 2400.
        const float s = std::min(static_cast<float>(printable_.width()) / static_cast<float>(w),
                                 static_cast<float>(printable_.height()) / static_cast<float>(h));
        MetaFilePlayer::Play(painter_, *graph,
                             QRectF(0, 0, General::NearestInt(s * static_cast<float>(w)),
                                    General::NearestInt(s * static_cast<float>(h))));
    }
}

void Printout::FormulaListing() {
    // The listing's own font, whatever the last printed cell used.
    const QFont font(QStringLiteral("Arial"), 10);
    const QFontMetricsF metrics(font, &printer_);
    bool needPage = true;
    bool firstOnPage = false;
    double y = 0;
    for (const auto& [name, formula] : sheet_.Formulas) {
        // A page is opened when there is a line to put on it, so an empty listing prints no page
        // and a full last page is not followed by a blank one.
        if (needPage) {
            NewPage();
            needPage = false;
            painter_.setFont(font);
            painter_.setPen(Qt::black);
            // At 600 dpi the start of 10 is about 4.2 pixels in twips, and 10 pixels after a graph
            // page.
            y = kListingStart * unitPixels_;
            firstOnPage = true;
        }
        // The first line of a page starts at the margin, the lines after it at the left edge.
        const double x = firstOnPage ? kListingStart * unitPixels_ : 0.0;
        firstOnPage = false;
        // drawText takes the baseline, so the ascent is added to the line's top.
        painter_.drawText(QPointF(x, y + metrics.ascent()), name + QStringLiteral(": ") + formula);
        y += metrics.height();
        if (printable_.height() < y + kListingFootRoom * unitPixels_) needPage = true;
    }
}

}  // namespace

int Print(QPrinter& printer, const Sheet& sheet, const Options& options) {
    Printout printout(printer, sheet);
    printout.SheetPages(options.GridLines);
    if (options.Graphs) printout.GraphPages();
    if (options.Formulas) printout.FormulaListing();
    return printout.Finish();
}

}  // namespace SheetPrintout
