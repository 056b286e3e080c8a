// The kind of a file, which decides the document template that opens it.
#pragma once

#include <string_view>

namespace tvl {

enum FileKind : int {
  kFileOther = 0,     // any other extension: the document manager (the string-table template)
  kFileCsf = 1,       // ".csf"
  kFileLanguageIni = 2,  // ".ini" whose name begins with "HeaderTemplate" or "Language"
  kFileTextIni = 3,   // any other ".ini", and ".txt": the text template
  kFileWnd = 4,       // ".wnd": the text template
};

// The kind of `path` by its extension, compared without regard to case with the list of string
// 61284. The file name is the text after the last '/' or '\'; one pair of double quotes around
// the path is removed first.
int GetFileKind(std::string_view path);

}  // namespace tvl
