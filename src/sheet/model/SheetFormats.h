#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>

class SheetModel;

// The rectangle of cells between two corners given in any order (rows and columns from 1).
struct CellRect {
    int Top = 1;
    int Left = 1;
    int Bottom = 1;
    int Right = 1;

    static CellRect FromCorners(int row1, int col1, int row2, int col2);
    bool CoversAllColumns() const;
};

// A text style: font and text colour of cells.
struct TextStyleChoice {
    QString FontName;
    double FontSize = 10.0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeThrough = false;
    int32_t Colour = 0;  // colour reference, red in the low byte
};

// Number formats, cell colours and row heights of a sheet, apart from any window.
namespace SheetFormats {

// The number formats offered by the number-format dialog, in order.
const QStringList& OfferedNumberFormats();
// What the number-format dialog stores for a chosen text: "General" is the empty format.
QString StoredNumberFormat(const QString& chosen);
// What it shows for a cell's own format: the empty format reads "General".
QString ShownNumberFormat(const QString& stored);

// Font sizes the text style allows, in points.
inline constexpr int kMinFontSize = 6;
inline constexpr int kMaxFontSize = 72;
double HeldFontSize(double points);

// Cell colour codes: 0 follows the grid's own colour, 1 stands for black.
inline constexpr int32_t kGridColour = 0;
inline constexpr int32_t kBlackCode = 1;
inline constexpr int32_t kBlack = 0;
// The background code stored for a chosen colour.
int32_t StoredBackColour(int32_t chosen, int32_t gridBackColour);
// The colour a background code stands for.
int32_t ShownBackColour(int32_t stored, int32_t gridBackColour);
// The text-colour code stored for a chosen colour (black is kept apart from the default).
int32_t StoredForeColour(int32_t chosen);
// The colour a text-colour code stands for.
int32_t ShownForeColour(int32_t stored, int32_t gridForeColour);

// Row heights follow font sizes at 30 twips per point.
inline constexpr int kTwipsPerPoint = 30;
// The height of a row after a text style. A range over every data column gives every row the
// size just chosen (rows may shrink); otherwise a row grows to its largest cell font and never
// shrinks. cellFontSize(col) gives the font size of the row's cell in data column col.
template <typename FontSizeOf>
int AutoRowHeight(int currentHeight, bool coversAllColumns, double chosenSize,
                  FontSizeOf&& cellFontSize);

// The sheet default: every number of the used extent is shown with it again.
void SetDefaultNumberFormat(SheetModel& cells, const QString& format);
// The cells' own format: each number in the rectangle is shown with it again.
void SetCellNumberFormat(SheetModel& cells, const CellRect& rect, const QString& format);
void SetCellLocked(SheetModel& cells, const CellRect& rect, bool locked);

int NearestWhole(double value);

}  // namespace SheetFormats

template <typename FontSizeOf>
int SheetFormats::AutoRowHeight(int currentHeight, bool coversAllColumns, double chosenSize,
                                FontSizeOf&& cellFontSize) {
    int size = NearestWhole(chosenSize);
    if (!coversAllColumns) {
        size = NearestWhole(static_cast<double>(currentHeight) / kTwipsPerPoint);
        for (int col = 1; col <= 26; ++col) {
            size = NearestWhole(std::max<double>(size, cellFontSize(col)));
        }
    }
    return size * kTwipsPerPoint;
}
