#pragma once

#include <QIcon>
#include <cstdint>

// The 24 shared toolbar pictures, indexed from 1 in their fixed order (open, save, print, bar
// chart, pie chart, line graph, scattergram, make 3-D, first/previous/next/last record, count
// window, text style, cell style, number format, create formula, copy cell, options, picture
// library, refresh database, find card, create query, queries window).
namespace General {

inline constexpr int kToolbarImageCount = 24;

// Picture index (1..24); an empty icon for any other index.
QIcon ToolbarImage(int index);

// The picture of a document kind (1 graph, 2 card picture view, 3 card view, 4 card find view,
// 5 spreadsheet), as the new-file chooser shows it; an empty icon for any other kind.
QIcon DocumentIcon(int32_t docType);

}  // namespace General
