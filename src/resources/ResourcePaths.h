#pragma once

#include <QString>

// Paths of the files compiled into the program as Qt resources, and the folder of the data
// files that are installed beside it.
namespace Resources {

// The interface string table: "id<TAB>text" lines, UTF-8, escapes \t \n \\.
inline constexpr const char* kStringTable = ":/strings.tsv";
// The "Colours.ini" shipped with the program; copied beside the executable by the build.
inline constexpr const char* kDefaultColours = ":/Colours.ini";

// The folder of the program's data files ("Colours.ini"), for a program in programFolder: that
// folder itself when it holds "Colours.ini" (a build tree, or a copy kept beside the program),
// else share/tabulon of the installed layout beside bin/, else the first "tabulon" folder of the
// XDG data folders that holds it; programFolder when none does.
QString DataFolder(const QString& programFolder);

// Makes sure the resources of this library are registered (static libraries need the call).
void EnsureResources();

}  // namespace Resources
