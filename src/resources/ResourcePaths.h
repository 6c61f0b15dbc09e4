#pragma once

// Paths of the files compiled into the program as Qt resources.
namespace Resources {

// The interface string table: "id<TAB>text" lines, UTF-8, escapes \t \n \\.
inline constexpr const char* kStringTable = ":/strings.tsv";
// The "Colours.ini" shipped with the program; copied beside the executable by the build.
inline constexpr const char* kDefaultColours = ":/Colours.ini";

// Makes sure the resources of this library are registered (static libraries need the call).
void EnsureResources();

}  // namespace Resources
