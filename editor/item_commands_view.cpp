/*
 * Implements the item command host by forwarding each request to whichever service holds it:
 * clipboard and conversion calls go to the installed editor host, type-list and show-item calls go
 * to the view's child frame, and the two dialogs run modally unless a test hook is set.
 * ViewItemCommands builds the host over the view, then builds the commands from the view's list
 * and that host, and registers them with the view.
 */
#include "editor/item_commands_view.h"

#include "convert/conversion_table.h"
#include "editor/child_frame.h"
#include "editor/editor_host.h"
#include "editor/item_edit_dialog.h"
#include "editor/list_view.h"
#include "editor/paste_content_dialog.h"
#include "res/command_ids.h"

namespace tvl {
namespace {

// Null when the view's parent frame is not a CChildFrame; callers then do nothing or report false.
CChildFrame* FrameOf(const CTVLResEditorView& view) {
  return dynamic_cast<CChildFrame*>(view.GetParentFrame());
}

}  // namespace

void ViewItemCommandHost::SetClipItem(const CResItem& item) { EditorHost().SetClipItem(item); }

bool ViewItemCommandHost::GetClipItem(CResItem* out) const {
  return EditorHost().GetClipItem(out);
}

void ViewItemCommandHost::ClearClipItem() { EditorHost().ClearClipItem(); }

bool ViewItemCommandHost::IsClipFull() const { return EditorHost().IsClipFull(); }

void ViewItemCommandHost::SetClipPlace(const ItemPlace& place) {
  EditorHost().SetClipPlace(place);
}

std::optional<ItemPlace> ViewItemCommandHost::GetClipPlace() const {
  return EditorHost().GetClipPlace();
}

bool ViewItemCommandHost::IsAutoTraditional() const { return EditorHost().IsAutoTraditionalOn(); }

const ConversionTable& ViewItemCommandHost::GetConversionTable() const {
  // When the editor host has no conversion table, this empty static table is returned, so callers
  // always get a valid reference.
  static const ConversionTable none;
  const ConversionTable* table = EditorHost().GetConversion();
  return table ? *table : none;
}

bool ViewItemCommandHost::ShowItem(int pos) {
  CChildFrame* frame = FrameOf(view_);
  // False when the view has no child frame, as well as when the frame fails to show the item.
  return frame && frame->ShowItem(pos);
}

void ViewItemCommandHost::RefreshTypeList(bool selectFirst) {
  if (CChildFrame* frame = FrameOf(view_)) frame->RefreshTypeList(selectFirst);
}

bool ViewItemCommandHost::RunItemEdit(ItemEditForm& form) {
  // A set hook replaces the modal dialog entirely; its result counts exactly like IDOK.
  if (runItemEdit) return runItemEdit(form);
  CItemEditDlg dlg(form, &view_);
  return dlg.DoModal() == IDOK;
}

bool ViewItemCommandHost::RunPasteContent(PasteContentForm& form) {
  if (runPasteContent) return runPasteContent(form);
  CPasteContentDlg dlg(form, &view_);
  return dlg.DoModal() == IDOK;
}

void ViewItemCommandHost::SetSortEnabled(bool on) {
  // With no handler installed, the sort switch has no effect.
  if (onSortEnabled) onSortEnabled(on);
}

// host_ is declared before commands_, so it is fully built before commands_ is constructed with
// it.
ViewItemCommands::ViewItemCommands(CTVLResEditorView& view)
    : host_(view), commands_(view.List(), host_) {
  commands_.Register(view);
}

}  // namespace tvl
