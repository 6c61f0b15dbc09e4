#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "chart/engine/Graph.h"

class QPrinter;

// The printed page of a plotter graph, apart from the window: the graph's picture with, when
// asked, a table of its data beside it (landscape) or below it (portrait), recorded into one
// metafile that is then played onto the printer page, scaled to fit.
namespace GraphPrintout {

// What the table shows: the axis-label boxes' texts and the grid's first two data columns of
// rows 1 to 40.
struct Table {
    QString Heading0;
    QString Heading1;
    std::vector<std::pair<QString, QString>> Rows;
};

// Row pitch of the table in drawing units: min(24, floor(room / items)) with 288 units of room
// below a portrait graph and 480 beside a landscape one; 0 without items (no table then).
int32_t RowPitch(bool portrait, int32_t items);

// Records the page: the graph's picture at the top left (nothing for a graph without data) and
// the table when printData is set and the graph has items.
MetaFileHandle Record(Graph& graph, bool portrait, bool printData, const Table& table);

// Plays the recorded page onto the printer's first page, from its top left corner, scaled to
// the printable area with the aspect kept. Errors of the printer raise AppError.
void Print(QPrinter& printer, const MetaFilePicture& page);

}  // namespace GraphPrintout
