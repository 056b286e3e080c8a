// The item commands as the string-table list view holds them: the commands' logic with a host
// that reaches the main frame's services through the installed editor host (item clipboard,
// conversion option and table), the view's child frame (search, type list) and the two dialogs.
#pragma once

#include <functional>
#include <memory>

#include "editor/item_commands.h"

namespace tvl {

class CTVLResEditorView;

class ViewItemCommandHost : public IItemCommandHost {
 public:
  explicit ViewItemCommandHost(CTVLResEditorView& view) : view_(view) {}

  void SetClipItem(const CResItem& item) override;
  bool GetClipItem(CResItem* out) const override;
  void ClearClipItem() override;
  bool IsClipFull() const override;
  void SetClipPlace(const ItemPlace& place) override;
  std::optional<ItemPlace> GetClipPlace() const override;
  bool IsAutoTraditional() const override;
  const ConversionTable& GetConversionTable() const override;
  bool ShowItem(int pos) override;
  void RefreshTypeList(bool selectFirst) override;
  bool RunItemEdit(ItemEditForm& form) override;
  bool RunPasteContent(PasteContentForm& form) override;
  void SetSortEnabled(bool on) override;

  // What the header-sort switch does in the view.
  std::function<void(bool)> onSortEnabled;
  // Stand-ins for the two dialogs (tests); when empty the dialogs themselves run.
  std::function<bool(ItemEditForm&)> runItemEdit;
  std::function<bool(PasteContentForm&)> runPasteContent;

 private:
  CTVLResEditorView& view_;
};

// The commands of one list view, registered in the view's command map.
class ViewItemCommands {
 public:
  explicit ViewItemCommands(CTVLResEditorView& view);

  ItemCommands& Commands() { return commands_; }
  ViewItemCommandHost& Host() { return host_; }

 private:
  ViewItemCommandHost host_;
  ItemCommands commands_;
};

}  // namespace tvl
