// The main frame's services that the string-table editor calls: the counts pane of the status
// bar, the output pane, the new-type switch, the item clipboard, the conversion option and table,
// the find box and the edit toolbar. The main frame installs its implementation; tests hand a
// list a recording one. Without a main frame the services after the first four do nothing (the
// clipboard stays empty, there is no conversion table, the conversion option reads on).
#pragma once

#include <optional>
#include <string>

#include "csf/item_place.h"

namespace tvl {

class ConversionTable;
class CResItem;

class IEditorHost {
 public:
  virtual ~IEditorHost() = default;
  // The text of the status bar's counts pane.
  virtual void SetCountsText(const std::string& text) = 0;
  // The output pane's text (the selected value, in display form).
  virtual void SetOutputText(const std::string& text) = 0;
  // Empties the output pane (a string-table frame is being closed).
  virtual void ClearOutputIfNoDocument() = 0;
  // The new-type command (32778) follows the table whose list last got the focus.
  virtual void SetNewTypeEnabled(bool enabled) = 0;

  // The item clipboard that copy item and paste item share across tables.
  virtual void SetClipItem(const CResItem& item) {}
  virtual bool GetClipItem(CResItem* out) const { return false; }
  virtual void ClearClipItem() {}
  virtual bool IsClipFull() const { return false; }
  // Where in its table the clipboard's item was copied from, set after SetClipItem; the next
  // SetClipItem or ClearClipItem drops it.
  virtual void SetClipPlace(const ItemPlace& place) {}
  virtual std::optional<ItemPlace> GetClipPlace() const { return std::nullopt; }
  // The automatic traditional-form option.
  virtual bool IsAutoTraditionalOn() const { return true; }
  // The program's simplified-to-traditional table; none when there is no main frame.
  virtual const ConversionTable* GetConversion() const { return nullptr; }
  // The active string-table frame's search for `text` (empty: the frame asks for it).
  virtual void FindInActiveFrame(const std::string& text) {}
  // The find box's text; with `startSearch` the search runs and the result is empty.
  virtual std::string GetFindText(bool startSearch) { return {}; }
  // Shows the edit toolbar when it is hidden (a string table was opened).
  virtual void ShowEditBar() {}
};

// The installed host; by default one that ignores everything. The main frame installs its own
// when it is created.
IEditorHost& EditorHost();
// Installs a host (nullptr restores the default). The caller keeps ownership.
void SetEditorHost(IEditorHost* host);

}  // namespace tvl
