// The logic of the paste-content dialog (CPasteContentDlg): a plan of the target item's new value
// list, built from its own values and values of the source (the item on the item clipboard)
// added, inserted or laid over its own. The target's own values are never removed or reordered.
// After OK with m_bChanged set, m_target is the rebuilt item with operation code 8.
#pragma once

#include <string>
#include <vector>

#include "csf/res_item.h"

namespace tvl {

// One entry of the plan: (-1, t) the target's own value t; (s, -1) source value s added or
// inserted; (s, t) the target's value t overwritten by source value s.
struct IndexPair {
  int nSource = -1;
  int nTarget = -1;
  bool operator==(const IndexPair&) const = default;
};

// The dialog's controls as its logic reads and sets them.
class IPasteContentControls {
 public:
  virtual ~IPasteContentControls() = default;
  // List 1055: the source's values.
  virtual void AddSourceRow(const std::string& text) = 0;
  virtual int GetSourceSel() const = 0;
  virtual void SetSourceSel(int row) = 0;
  // List 1057: the planned values of the target.
  virtual void AddTargetRow(const std::string& text) = 0;
  virtual void InsertTargetRow(int row, const std::string& text) = 0;
  virtual void SetTargetRowText(int row, const std::string& text) = 0;
  virtual void RemoveTargetRow(int row) = 0;
  virtual int GetTargetSel() const = 0;
  virtual void SetTargetSel(int row) = 0;
  // Edits 1059 and 1058: the selected source value and the selected plan entry's value.
  virtual void SetSourceText(const std::string& text) = 0;
  virtual void SetTargetText(const std::string& text) = 0;
  // Button 1054.
  virtual void EnableDelete(bool on) = 0;
};

class PasteContentForm {
 public:
  // Set by OK: the plan holds at least one source value.
  int m_bChanged = 0;
  // The clipboard's item; only read.
  CResItem m_source;
  // The selected item; the rebuilt item after OK.
  CResItem m_target;
  std::string m_strSourceText;
  std::string m_strTargetText;
  // One entry per row of list 1057, in row order.
  std::vector<IndexPair> m_map;

  void OnInitDialog(IPasteContentControls& controls);
  void OnSelChangeSource();
  void OnSelChangeTarget();
  void OnAddContent();
  void OnInsertContent();
  void OnOverwriteContent();
  void OnDeleteContent();
  // Rebuilds m_target from the plan when it holds a source value. The dialog then closes.
  void OnOK();

  // Either list has no selection.
  bool HasNoSelection() const;

 private:
  IPasteContentControls* ctl_ = nullptr;
};

}  // namespace tvl
