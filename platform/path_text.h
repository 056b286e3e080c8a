// File names are bytes on disk and text on screen: the two directions between them.
#pragma once

#include <string>
#include <string_view>

namespace tvl {

// A path as text to show. Each name in it is decoded on its own, since a folder made by one
// program may hold names made by another: UTF-8 when valid, else the legacy code page character
// by character. A byte that neither decodes becomes a lone surrogate, U+DC00 plus the byte, kept
// in the generalised form of UTF-8 (WTF-8): no decode makes one, so the text maps back to the
// very bytes, and Qt shows it as one replacement mark (see QtText).
std::string PathForDisplay(std::string_view path);

// The inverse for a path as the user saw or typed it (UTF-8, lone surrogates for bytes): each
// name takes the bytes under which it exists on disk, its UTF-8 form first, then its legacy
// form; a name that exists in neither form (a new file) keeps its UTF-8 form. Either way each
// lone surrogate becomes its byte again.
std::string PathFromDisplay(std::string_view shown);

}  // namespace tvl
