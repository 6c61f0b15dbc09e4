#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sheet/model/CellRecord.h"

// Everything a sheet file holds, as a plain value: the sheet window fills it from its grid,
// cell model and graph slots before a save and takes them back from it after a load, so that
// the file format itself needs no window.

// The grid's look where a cell has none of its own. ForeColor is not stored: it is the colour
// that a cell's text colour is compared with.
struct SheetGridDefaults {
    int32_t BackColor = 0x00FFFFFF;
    int32_t ForeColor = 0;
    bool Bold = false;
    bool Italic = false;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10.0;  // points, held to four decimals
    bool StrikeThrough = false;
    bool Underline = false;
};

// How the grid shows one cell. Colours are the grid's colour codes (0: the grid's own); a font
// property without a value is the grid's default.
struct SheetCellStyle {
    int32_t BackColor = 0;
    int32_t ForeColor = 0;
    std::optional<bool> Bold;
    std::optional<bool> Italic;
    std::optional<QString> FontName;
    std::optional<float> FontSize;  // points
    std::optional<bool> StrikeThrough;
    std::optional<bool> Underline;
    int16_t Alignment = 9;  // the grid's general alignment
};

// One cell: the model's record (its Text is the text the grid shows) and its grid style.
struct SheetDocumentCell {
    CellRecord Record;
    SheetCellStyle Style;
};

// The stored fields of one graph over the sheet, with its graph data text.
struct SheetGraphRecord {
    bool InUse = false;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int16_t FirstRow = 1;
    int16_t LastRow = 1;
    int16_t LabelCol = 1;
    int16_t ValueCol = 1;
    bool ShowLabels = false;
    bool CountMode = false;
    int32_t Groups = 0;
    QByteArray GraphData;
};

struct SheetDocument {
    static constexpr int kRows = 256;
    static constexpr int kCols = 26;
    static constexpr int kGraphs = 4;
    static constexpr int kMinStoredWidths = 6;

    SheetDocument();

    SheetGridDefaults Grid;
    int16_t LastRow = 1;
    int16_t LastCol = 1;
    QString DefaultNumberFormat;
    // Widths in twips of columns 1, 2, ... (a column without one keeps the grid's width).
    std::vector<int32_t> ColumnWidths;
    // Graph g is Graphs[g - 1].
    std::array<SheetGraphRecord, kGraphs> Graphs;

    // Rows and columns from 1; every cell of the sheet is present (an untouched cell is empty).
    SheetDocumentCell& Cell(int row, int col);
    const SheetDocumentCell& Cell(int row, int col) const;

  private:
    // Row r - 1 holds the cells of row r once one of them is reached for writing: a small sheet
    // costs only its own rows.
    std::vector<std::vector<SheetDocumentCell>> rows_;
};
