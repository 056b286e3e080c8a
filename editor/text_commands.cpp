/*
 * Builds a table's text file name and wraps the document's text export and import in dialogs and
 * messages. Export uses the name made from the table's path, and opens a save dialog only for a
 * table never saved. It then shows the notice and asks before replacing an existing file, and only
 * then lets the document write. Import opens a dialog that starts at that same name, and tells the
 * views only after the document read the file. Any cancel or failure returns false.
 */
#include "editor/text_commands.h"

#include <filesystem>

#include "csf/resource_doc.h"
#include "platform/file_dialogs.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {
constexpr std::string_view kTextExtension = "TXT";
}  // namespace

std::optional<std::string> TextFileName(std::string_view tablePath) {
  if (tablePath.empty()) return std::nullopt;
  // Only the file's own name counts: a '.' in a folder name is no extension.
  const auto slash = tablePath.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const auto dot = tablePath.rfind('.');
  std::string out;
  if (dot != std::string_view::npos && dot >= nameStart)
    out.assign(tablePath.substr(0, dot + 1));
  else
    out.assign(tablePath).push_back('.');
  out += kTextExtension;
  return out;
}

bool ExportTextCommand(CTVLResEditorDoc& doc) {
  std::optional<std::string> path = TextFileName(doc.GetPathName());
  if (!path) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = LoadResString(IDS_SAVE_AS_TITLE);
    request.filter = LoadResString(IDS_TEXT_FILTER);
    request.defaultExt = kTextExtension;
    path = FileDialogs().Run(request);
    // An empty path from the dialog counts as a cancel.
    if (!path || path->empty()) return false;
  }
  const std::string shown = PathForDisplay(*path);
  ShowMessage(Format(LoadResString(IDS_EXPORT_NOTICE), shown), LoadResString(IDS_CAPTION_INFO),
              MbIcon::Information);
  std::error_code ec;
  // With the error_code overload a failed check returns false, so the export goes ahead without
  // asking.
  if (std::filesystem::exists(*path, ec)) {
    const MbAnswer answer =
        ShowMessage(Format(LoadResString(IDS_EXPORT_OVERWRITE), shown),
                    LoadResString(IDS_CAPTION_WARNING), MbIcon::Warning, MbButtons::YesNo);
    if (answer != MbAnswer::Yes) return false;
  }
  return doc.ExportText(*path);
}

bool ImportTextCommand(CTVLResEditorDoc& doc) {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.title = LoadResString(IDS_OPEN_FILE_TITLE);
  request.filter = LoadResString(IDS_TEXT_FILTER);
  request.initialPath = TextFileName(doc.GetPathName()).value_or("");
  const std::optional<std::string> path = FileDialogs().Run(request);
  if (!path || path->empty()) return false;
  if (!doc.ImportText(*path)) return false;
  doc.UpdateAllViews();
  return true;
}

}  // namespace tvl
