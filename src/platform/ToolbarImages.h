#pragma once

#include <QIcon>

// The 24 shared toolbar pictures, indexed from 1 in their fixed order (open, save, print, bar
// chart, pie chart, line graph, scattergram, make 3-D, first/previous/next/last record, count
// window, text style, cell style, number format, create formula, copy cell, options, picture
// library, refresh database, find card, create query, queries window).
namespace General {

inline constexpr int kToolbarImageCount = 24;

// Picture index (1..24); an empty icon for any other index.
QIcon ToolbarImage(int index);

}  // namespace General
