#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "chart/engine/Graph.h"
#include "sheet/model/SheetDocument.h"

class SheetModel;

// The sheet file (".tbg"): a flat sequence of tagged records to the end of the file, with no
// header and no count. All integers are little-endian. A record is a signed 32-bit tag and its
// payload; most payloads are one variant value, a 16-bit type code followed by its data:
//
//   2  int16               5  float64                      8   text: uint16 byte count, then
//   3  int32               6  currency: int64, value*10000     that many Windows-1252 bytes
//   4  float32                                             11  Boolean int16: -1 True, 0 False
//
// The reader converts whatever type it finds to what the tag needs.
//
//   tag  payload                          meaning
//   1    variant 2                        format version (310)
//   3    variant 3                        grid background colour
//   4,5  variant 11                       grid default font bold, italic
//   6    variant 8                        grid default font name
//   7    variant 6                        grid default font size, points
//   8,9  variant 11                       grid default font strikethrough, underline
//   10   int16 LastRow, int16 LastCol     used extent
//   11   variant 8                        the sheet's default number format
//   12   variant 3                        width in twips of the next column (the n-th is column n)
//   13   variant 3 g (1-4), then raw:     one graph over the sheet
//        int32 left, top, right, bottom   frame in twips, sheet coordinates
//        int16 first row, int16 last row
//        int32 2                          constant, skipped by the reader
//        int16 label column, int16 value column
//        int16 show labels, int16 count mode (-1 True, 0 False)
//        int32 groups
//        int32 N, then N bytes            the graph data text of the chart engine
//   2    int16 row, int16 column          the cell that the following cell records describe
//   101  variant 8                        cell text as the grid shows it
//   102  variant 3                        cell background colour
//   103  variant 3                        cell text colour
//   104,105 variant 11                    cell font bold, italic
//   106  variant 8                        cell font name
//   107  variant 4                        cell font size, points
//   108,109 variant 11                    cell font strikethrough, underline
//   110  variant 2                        cell alignment code of the grid (0-9)
//   200  variant 3                        Kind
//   201  variant 5                        Value
//   202  variant 8                        Formula, with its "="
//   203  variant 3 n, then n links        Precedents
//   204  variant 3 n, then n links        Dependents
//   205  variant 8                        NumberFormat
//   206  variant 11, always True          the cell is locked
//
// A link is uint8 kind, int16 row, int16 column. Files before version 310 hold the dependents'
// links as 4 bytes (row, column), read as kind 0. A tag of no known meaning is read as the
// tag alone.
//
// Written in this order: 1; 3; 4 to 9; 10; 11; 12 for columns 1 to Max(6, LastCol); 13 for
// each graph in use, g ascending; then for each row of the used extent and each column within
// it, tag 2 and those cell records that apply, in the order 101, 102, 104-109, 103, 110, 200,
// 201, 202, 203, 204, 205, 206. Every cell of the used extent gets its tag 2.
namespace SheetFile {

inline constexpr int16_t kVersion = 310;
// The error number of a file that is not a sound sheet file.
inline constexpr int32_t kBadFileFormat = 321;
inline constexpr int kMaxTextBytes = 65535;

// The longest sheet file: every cell with a text and a formula at their longest, links to every
// cell and graph both ways and its other records, and four graphs of the longest graph data.
// (A file of a cell's every record at its longest is more than two gigabytes; font names and
// number formats are short in any sheet.)
inline constexpr int64_t kMaxFileBytes =
    int64_t{SheetDocument::kRows} * SheetDocument::kCols *
        (2 * (8 + kMaxTextBytes) +
         2 * (14 +
              5 * (int64_t{SheetDocument::kRows} * SheetDocument::kCols + SheetDocument::kGraphs)) +
         256) +
    SheetDocument::kGraphs * (64 + Graph::kMaxDataFileBytes) + 65536;

// Receives the progress from 0 to 100.
using Progress = std::function<void(int percent)>;

// The file's bytes. A text longer than the 16-bit count can hold raises AppError (naming the
// cell for a cell's text); nothing is written then.
QByteArray Write(const SheetDocument& document, const Progress& progress = {});

// The most links a cell of a sound sheet can hold. A formula's text of at most 65,535 bytes
// names a precedent with every two characters at most; a cell's dependents are distinct, one
// for each formula cell and graph that reads it.
inline constexpr int32_t kMaxPrecedents = kMaxTextBytes / 2;
inline constexpr int32_t kMaxDependents =
    SheetDocument::kRows * SheetDocument::kCols + SheetDocument::kGraphs;

struct ReadResult {
    SheetDocument Document;
    int32_t Version = 0;
    // Tag 1 named a version newer than this program's; reading stopped there.
    bool NewerVersion = false;
    // Graphs (1 to 4) whose records were read but cannot be drawn (a value column outside the
    // sheet): they are not in the document, and the sheet opens without them.
    std::vector<int32_t> LeftOutGraphs;
};

// Reads a file's bytes. A file that does not start with the version record is no sheet file;
// every position, count and length is checked against the sheet's bounds and the bytes left; a
// file that breaks them raises AppError kBadFileFormat with a description that says what is
// wrong. A cell with more links than a sound sheet can hold is such a file. A file of no bytes
// is an empty sheet. Time in proportion to the bytes.
ReadResult Read(const QByteArray& bytes, const Progress& progress = {});

// The first text of a document that Windows-1252 cannot hold (a cell's text, formula, number
// format or font name, cells row by row; then the sheet's default number format and font), and
// where it is: "Cell B2", "The default number format", "The grid's font". Nullopt when every
// text fits.
struct UnkeptText {
    QString Place;
    QString Text;
};
std::optional<UnkeptText> FirstUnkeptText(const SheetDocument& document);

// The cell model's part of a document: records, extent and default number format.
void FillFromModel(const SheetModel& model, SheetDocument& document);
// Empties the model and puts the document's cells into it, as stored (nothing is evaluated),
// then checks the links with RepairLinks and drops the links to graphs the document does not
// hold. A formula cell shows its value, whatever text the file gave it (a writer may store the
// formula there, as the cell showed it while current).
void ApplyToModel(const SheetDocument& document, SheetModel& model);

// Checks every precedent and dependent link: each must name a cell of the sheet (or a graph),
// belong to a formula cell, agree with its counterpart and form no cycle. When any does not,
// the links of every formula cell are made again from its formula (a formula that cannot be
// linked keeps none) and true is returned. Graph links that name a graph stay.
bool RepairLinks(SheetModel& model);

}  // namespace SheetFile
