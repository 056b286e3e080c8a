// HeaderTemplate and Language INI files: every input is read as either kind. What the writer
// makes of a file reads back as the same items (no item appears or goes), and writing that again
// gives the same bytes. Then the document opens the file and the user edits every cell the list
// lets them edit (fonts with blanks, sizes, bold, values with blanks, as the in-place editors
// and the font toolbar hand them over); the saved file reads back as the edited items, and is
// itself a file the writer gives back as read.

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_check.h"
#include "inidoc/gnrl_document.h"
#include "inidoc/gnrl_format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"

using namespace tvl;
namespace fs = std::filesystem;

namespace {

// The text typed into a cell of column `col`, chosen by `pick`.
std::string Typed(int col, std::size_t pick) {
  static const char* const kFonts[] = {"Arial Unicode MS", "Times New Roman", "宋体", " Lead",
                                       "Trail ", "a=b", "Tab\there", "Arial", ""};
  static const char* const kPoints[] = {"24", " 8", "72pt", "-3", "0", "2147483647"};
  static const char* const kValues[] = {"1", "two words", " x ", "", "中文", "a=b", "\tt"};
  switch (col) {
    case CTVLResGNRLDoc::kColFont:
      return kFonts[pick % std::size(kFonts)];
    case CTVLResGNRLDoc::kColPoint:
      return kPoints[pick % std::size(kPoints)];
    case CTVLResGNRLDoc::kColStyle:
      return LoadResString(pick % 2 ? IDS_STYLE_BOLD : IDS_STYLE_REGULAR);
    default:
      return kValues[pick % std::size(kValues)];
  }
}

void WriteUnchanged(int kind, std::string_view input) {
  const GNRLFile file = ReadGNRLFile(kind, input);
  FUZZ_CHECK(file.kind == kind);
  for (const GNRLLine& line : file.lines)
    FUZZ_CHECK(line.item < static_cast<int>(file.items.size()));
  std::string out;
  if (!WriteGNRLFile(file, file.items, out)) {
    FUZZ_CHECK(file.lines.empty() && out.empty());
    return;
  }
  const GNRLFile again = ReadGNRLFile(kind, out);
  FUZZ_CHECK(again.items == file.items);
  FUZZ_CHECK(again.bom == file.bom);
  std::string twice;
  FUZZ_CHECK(WriteGNRLFile(again, again.items, twice));
  FUZZ_CHECK(twice == out);
}

void EditAndSave(const std::string& name, std::string_view input) {
  const std::string path = (tvlfuzz::WorkDir() / name).string();
  FUZZ_CHECK(WriteFileAtomic(path, AsBytes(input)));
  CTVLResGNRLDoc doc;
  FUZZ_CHECK(doc.OnOpenDocument(path));
  const int kind = doc.GetKind();
  const std::size_t items = doc.GetItems().size();
  for (std::size_t i = 0; i < items && i < 32; ++i) {
    for (const int col : {CTVLResGNRLDoc::kColFont, CTVLResGNRLDoc::kColPoint,
                          CTVLResGNRLDoc::kColStyle, CTVLResGNRLDoc::kColValue}) {
      const int index = static_cast<int>(i);
      if (doc.CellText(index, col) == CTVLResGNRLDoc::kNotAvailable) continue;
      const std::size_t pick = i * 7 + static_cast<std::size_t>(col) * 3 + input.size();
      doc.ApplyCellText(index, col, Typed(col, pick));
    }
  }
  if (!doc.OnSaveDocument(path)) {
    FUZZ_CHECK(doc.GetLines().empty());
    return;
  }
  Bytes saved;
  FUZZ_CHECK(ReadWholeFile(path, saved));
  const std::string_view text(reinterpret_cast<const char*>(saved.data()), saved.size());
  FUZZ_CHECK(ReadGNRLFile(kind, text).items == doc.GetItems());
  // And the saved file is one like any other. (Saved again, its bytes may differ in blanks: an
  // edited line is written in the writer's layout and read back trimmed.)
  WriteUnchanged(kind, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecordingMessageBoxes boxes;
  static ScopedMessageBoxService scope(&boxes);
  boxes.shown.clear();
  const std::string_view input = tvlfuzz::AsText(data, size);
  for (const int kind : {kGnrlHeaderTemplate, kGnrlLanguage}) WriteUnchanged(kind, input);
  EditAndSave("HeaderTemplate.ini", input);
  EditAndSave("Language.ini", input);
  return 0;
}
