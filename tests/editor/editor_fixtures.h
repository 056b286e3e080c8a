// Stand-ins for the editor's seams, and small tables built in the tests.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "editor/editor_host.h"
#include "editor/type_list.h"
#include "platform/random_source.h"

namespace tvltest {

// Records what the editor asks of the main frame.
class RecordingHost : public tvl::IEditorHost {
 public:
  void SetCountsText(const std::string& text) override { counts.push_back(text); }
  void SetOutputText(const std::string& text) override { output.push_back(text); }
  void ClearOutputIfNoDocument() override { ++clears; }
  void SetNewTypeEnabled(bool enabled) override { newType = enabled; }

  std::vector<std::string> counts;
  std::vector<std::string> output;
  int clears = 0;
  std::optional<bool> newType;
};

// Answers the item-name dialog from a script: each entry fills the form and says OK (true) or
// Cancel (false). Records the forms as the dialog received them.
class ScriptedPrompt : public tvl::IItemNamePrompt {
 public:
  struct Answer {
    bool ok = true;
    std::string typeName;
    std::string itemName;
  };
  bool Run(tvl::ItemNameForm& form) override {
    received.push_back(form);
    if (answers.empty()) return false;
    const Answer a = answers.front();
    answers.pop_front();
    if (!a.ok) return false;
    // OK goes through the form's own check, as the dialog's button does.
    return form.OnOK(a.itemName, a.typeName);
  }
  std::deque<Answer> answers;
  std::vector<tvl::ItemNameForm> received;
};

// An item with its values (first value current).
inline tvl::CResItem Item(std::string name, std::vector<std::string> values = {""},
                          std::vector<std::string> extras = {}) {
  tvl::CResItem item;
  item.m_strName = std::move(name);
  for (std::size_t i = 0; i < values.size(); ++i)
    item.AppendValue(values[i], i < extras.size() ? extras[i] : std::string());
  item.m_nOp = tvl::ITEM_STATE_READ;
  return item;
}

// Loads the items into the document as a table read from a file, the edit-information label at
// `editInfoAt` (modulo the count). Returns false when the table cannot be written or read.
inline bool LoadItems(tvl::CTVLResEditorDoc& doc, std::vector<tvl::CResItem> items,
                      int editInfoAt = 0) {
  for (std::size_t i = 0; i < items.size(); ++i) items[i].m_nPos = static_cast<int>(i);
  tvl::Bytes bytes;
  if (!tvl::WriteCsf(items, tvl::CsfHeader{}, bytes)) return false;
  tvl::FixedRandom random;
  random.values = {editInfoAt};
  tvl::IRandomSource& previous = tvl::Random();
  tvl::SetRandomSource(&random);
  const bool ok = doc.LoadFromBytes(bytes);
  tvl::SetRandomSource(&previous);
  return ok;
}

// Appends items to a table as edits (no edit-information label; the table counts as new).
inline void AppendItems(tvl::CTVLResEditorDoc& doc, std::vector<tvl::CResItem> items) {
  for (auto& item : items) {
    item.m_nOp = tvl::ITEM_APPEND;
    item.m_nPos = doc.GetItemCount();
    doc.ApplyItemOp(item);
  }
}

}  // namespace tvltest
