// What a document template knows of its kind of document (its "document strings"), the file
// filters of the file dialogs, and the path rules of opening a document: the pieces of document
// management that need no display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvl {

// The seven fields of a template's document string, separated by '\n':
// window title, document name, File New name, filter name, filter extension, file type id,
// file type name. Missing fields are empty.
struct DocStrings {
  std::string windowTitle;
  std::string docName;
  std::string fileNewName;
  std::string filterName;
  std::string filterExt;  // ".csf"
  std::string regFileTypeId;
  std::string regFileTypeName;
};
DocStrings ParseDocStrings(std::string_view text);

// One entry of a file dialog's filter list: the text shown and the patterns ("*.BIG").
struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
};
// A filter string "desc|pattern[;pattern]|desc|pattern||" into its entries.
std::vector<FileFilter> ParseFilterString(std::string_view filter);
// Whether a file name matches a pattern ('*' and '?'), ASCII letters compared without regard
// to case; "*.*" matches every name.
bool MatchesPatternNoCase(std::string_view name, std::string_view pattern);

// The file name of a path: the text after its last '/' or '\'.
std::string_view FileNameOf(std::string_view path);
// The extension of a file name, dot included ("" when none).
std::string_view ExtensionOf(std::string_view path);
// The path without one pair of double quotes around it.
std::string StripQuotes(std::string_view path);
// The path of a document as the program compares it: quotes removed, made absolute against the
// current folder, "." and ".." and symbolic links resolved where the file exists. A path with
// '\' separators that names no file is tried with '/' instead. Letter case is kept.
std::string CanonicalDocumentPath(std::string_view path);

// A display form of a long path for the recent-file list: at most `maxChars` characters, with
// folders in the middle replaced by "...".
std::string AbbreviatePath(std::string_view path, std::size_t maxChars);

}  // namespace tvl
