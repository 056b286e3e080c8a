// Text import into a loaded table, two ways over every input.
// - The input as the file: the import either refuses it and changes nothing, or replaces values
//   only (no item, value, name or extra value comes or goes, no undo step), and the table saves
//   and reads back with the values the import put in.
// - The input as a user's session: it says where the edit-information label stood when the
//   table was exported, where it stands when the file comes back, the file's form (complete,
//   complete from an older program without the label's line, or only the edited lines) and the
//   edits made to the lines. Each edited value must land on the very item and value its line was
//   written for, whatever the label did meanwhile; nothing else changes. An older file is refused
//   only where it cannot be placed: the label stood among the items then and is gone now.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_table.h"
#include "platform/message_box.h"
#include "platform/random_source.h"

using namespace tvl;

namespace {

RecordingMessageBoxes& Boxes() {
  static RecordingMessageBoxes boxes;
  static ScopedMessageBoxService scope(&boxes);
  return boxes;
}

// Loads the fuzz table with the label at `place`, or without it when `place` is past the items
// (the user deleted it).
void Load(CTVLResEditorDoc& doc, int place) {
  static FixedRandom random;
  SetRandomSource(&random);
  static const Bytes table = tvlfuzz::ImportTableFile();
  const int labels = static_cast<int>(tvlfuzz::ImportTableItems().size());
  random.values = {place < labels ? place : 0};
  FUZZ_CHECK(doc.LoadFromBytes(table));
  if (place >= labels) {
    CResItem label = doc.GetItems()[0];
    FUZZ_CHECK(label.m_strName == kEditInfoLabel);
    label.m_nOp = ITEM_DELETE;
    FUZZ_CHECK(doc.ApplyItemOp(label) == 0);
  }
}

// The values of the user's items (the label left out), in order.
std::vector<std::vector<std::string>> UserValues(const std::vector<CResItem>& items) {
  std::vector<std::vector<std::string>> out;
  for (const CResItem& item : items)
    if (item.m_strName != kEditInfoLabel) out.push_back(item.m_aValues);
  return out;
}

// Saves the table and reads it back: the values are those in memory.
void CheckSavesAsItIs(const CTVLResEditorDoc& doc) {
  Boxes().shown.clear();
  Bytes saved;
  FUZZ_CHECK(doc.SaveToBytes(saved));
  FUZZ_CHECK(Boxes().shown.empty());
  CsfTable back;
  FUZZ_CHECK(ReadCsf(saved, back) == CSF_OK);
  FUZZ_CHECK(UserValues(back.items) == UserValues(doc.GetItems()));
}

void ImportTheFile(ByteSpan data) {
  CTVLResEditorDoc doc;
  Load(doc, tvlfuzz::kImportTableDraw);
  const std::vector<CResItem> before = doc.GetItems();
  Boxes().shown.clear();
  const bool imported = doc.ImportTextBytes(data, "fuzz.txt");
  const std::vector<CResItem>& after = doc.GetItems();
  FUZZ_CHECK(!doc.CanUndo() && !doc.CanRedo());
  if (!imported) {
    FUZZ_CHECK(after == before);
    FUZZ_CHECK(!Boxes().shown.empty());  // the user is told why
    return;
  }
  FUZZ_CHECK(after.size() == before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    FUZZ_CHECK(after[i].m_strName == before[i].m_strName);
    FUZZ_CHECK(after[i].m_aValues.size() == before[i].m_aValues.size());
    FUZZ_CHECK(after[i].m_aExtras == before[i].m_aExtras);
    FUZZ_CHECK(after[i].m_nPos == before[i].m_nPos);
  }
  CheckSavesAsItIs(doc);
}

class Script {
 public:
  explicit Script(ByteSpan data) : data_(data) {}
  bool AtEnd() const { return at_ >= data_.size(); }
  unsigned Next() { return at_ < data_.size() ? data_[at_++] : 0; }

 private:
  ByteSpan data_;
  std::size_t at_ = 0;
};

// Text a user may type into a line: letters, blanks, a ';', brackets, Chinese, a line break
// (written as the export writes it).
std::string EditedText(Script& script) {
  static const char* const kPieces[] = {"a", "Z", "0", " ", ";", "中", "é", "[", "]", "\n"};
  std::string text;
  for (unsigned n = script.Next() % 8; n > 0; --n)
    text += kPieces[script.Next() % (sizeof kPieces / sizeof kPieces[0])];
  return text;
}

std::string AsLine(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("[TVL_RES]") : std::string(1, c);
  return out;
}

void ReplaySession(ByteSpan data) {
  Script script(data);
  const int labels = static_cast<int>(tvlfuzz::ImportTableItems().size());
  const int placeThen = static_cast<int>(script.Next() % (labels + 1));
  const int placeNow = static_cast<int>(script.Next() % (labels + 1));
  enum Form { kComplete, kOlder, kEditedOnly };
  const auto form = static_cast<Form>(script.Next() % 3);

  CTVLResEditorDoc exported;
  Load(exported, placeThen);
  // The export: header lines up to the label's line, then one line per value in item order.
  const std::string text = exported.ExportTextBytes();
  std::vector<std::string> head, lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    FUZZ_CHECK(end != std::string::npos);
    std::string line = text.substr(at, end - at);
    at = end + 2;
    (lines.empty() && (line.empty() || line[0] == ';') ? head : lines).push_back(line);
  }
  // The header ends with the label's place and the table's record, which an older program wrote
  // neither of.
  const auto isRecord = [](const std::string& line) {
    return line.starts_with(";TVLRes_EditInfo=") || line.starts_with(";TVLRes_Table=");
  };
  FUZZ_CHECK(head.size() >= 2 && head[head.size() - 2].starts_with(";TVLRes_EditInfo=") &&
             head.back().starts_with(";TVLRes_Table="));
  // Which value of which of the user's items (by rank) each line was written for.
  std::vector<std::pair<int, int>> owner;
  int rank = 0;
  for (const CResItem& item : exported.GetItems()) {
    if (item.m_strName == kEditInfoLabel) continue;
    for (int k = 0; k < item.GetValueCount(); ++k) owner.emplace_back(rank, k);
    ++rank;
  }
  FUZZ_CHECK(owner.size() == lines.size());

  std::map<std::size_t, std::string> edits;  // line -> the text typed there
  for (int n = 0; n < 8 && !script.AtEnd(); ++n) {
    const std::size_t line = script.Next() % lines.size();
    edits[line] = EditedText(script);
  }
  std::string file;
  for (const std::string& line : head)
    if (form != kOlder || !isRecord(line)) file += line + "\r\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto edit = edits.find(i);
    if (edit == edits.end()) {
      if (form != kEditedOnly) file += lines[i] + "\r\n";
    } else {
      file += lines[i].substr(0, 10) + AsLine(edit->second) + "\r\n";
    }
  }

  CTVLResEditorDoc doc;
  Load(doc, placeNow);
  const std::vector<CResItem> before = doc.GetItems();
  const bool undoable = doc.CanUndo();
  Boxes().shown.clear();
  const bool imported = doc.ImportTextBytes(AsBytes(file), "session.txt");
  FUZZ_CHECK(doc.CanUndo() == undoable);
  // An older file names the positions of its session; with the label among them then and gone
  // now, the last one lies past the table.
  const bool placeable = form != kOlder || placeThen == labels || placeNow < labels;
  FUZZ_CHECK(imported == placeable);
  if (!imported) {
    FUZZ_CHECK(doc.GetItems() == before);
    FUZZ_CHECK(!Boxes().shown.empty());
    return;
  }
  std::vector<std::vector<std::string>> expected = UserValues(before);
  for (const auto& [line, typed] : edits)
    expected[static_cast<std::size_t>(owner[line].first)]
            [static_cast<std::size_t>(owner[line].second)] = typed;
  FUZZ_CHECK(UserValues(doc.GetItems()) == expected);
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].m_strName == kEditInfoLabel) FUZZ_CHECK(doc.GetItems()[i] == before[i]);
  }
  CheckSavesAsItIs(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteSpan input = tvlfuzz::AsSpan(data, size);
  ImportTheFile(input);
  ReplaySession(input);
  return 0;
}
