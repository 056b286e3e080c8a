// File names are bytes on disk and text on screen: the two directions between them.
#pragma once

#include <string>
#include <string_view>

namespace tvl {

// File names are bytes; these turn a path into text to show and back. Each name in the path is
// decoded on its own (UTF-8 when valid, else the legacy code page), since a folder made by one
// program may hold names made by another.
std::string PathForDisplay(std::string_view path);
// The inverse for a path as the user saw or typed it (UTF-8): each name takes the bytes under
// which it exists on disk, its UTF-8 form first, then its legacy form; a name that exists in
// neither form (a new file) keeps its UTF-8 form.
std::string PathFromDisplay(std::string_view shown);

}  // namespace tvl
