// The CSF frame's text export (32806) and import (32807) commands: the text file's name, the
// dialogs and messages around the document's ExportText and ImportText. The file dialogs go
// through the installed file-dialog service (platform/file_dialogs.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tvl {

class CTVLResEditorDoc;

// The text file that belongs to a table: the table's path with the extension of its file name
// replaced by "TXT" (".TXT" added to a name without one). None for a table never saved.
std::optional<std::string> TextFileName(std::string_view tablePath);

// Export: the notice naming the file (after a save dialog for a table never saved), a question
// before an existing file is replaced, then the document writes it. True when it was written.
bool ExportTextCommand(CTVLResEditorDoc& doc);
// Import: the open dialog (starting at the table's text file), then the document reads the chosen
// file and its views are told. True when values were imported.
bool ImportTextCommand(CTVLResEditorDoc& doc);

}  // namespace tvl
