#include "editor/item_commands_view.h"

#include "app/main_frame.h"
#include "editor/child_frame.h"
#include "editor/item_edit_dialog.h"
#include "editor/list_view.h"
#include "editor/paste_content_dialog.h"
#include "res/command_ids.h"

namespace tvl {
namespace {

CChildFrame* FrameOf(const CTVLResEditorView& view) {
  return dynamic_cast<CChildFrame*>(view.GetParentFrame());
}

}  // namespace

void ViewItemCommandHost::SetClipItem(const CResItem& item) {
  if (CMainFrame* main = CMainFrame::Instance()) main->SetClipItem(item);
}

bool ViewItemCommandHost::GetClipItem(CResItem* out) const {
  const CMainFrame* main = CMainFrame::Instance();
  return main && main->GetClipItem(out);
}

void ViewItemCommandHost::ClearClipItem() {
  if (CMainFrame* main = CMainFrame::Instance()) main->ClearClipItem();
}

bool ViewItemCommandHost::IsClipFull() const {
  const CMainFrame* main = CMainFrame::Instance();
  return main && main->IsClipFull();
}

bool ViewItemCommandHost::IsAutoTraditional() const {
  const CMainFrame* main = CMainFrame::Instance();
  return !main || main->IsAutoTraditional() != 0;
}

const ConversionTable& ViewItemCommandHost::GetConversionTable() const {
  static const ConversionTable none;
  const CMainFrame* main = CMainFrame::Instance();
  return main ? main->GetConversionTable() : none;
}

bool ViewItemCommandHost::ShowItem(int pos) {
  CChildFrame* frame = FrameOf(view_);
  return frame && frame->ShowItem(pos);
}

void ViewItemCommandHost::RefreshTypeList(bool selectFirst) {
  if (CChildFrame* frame = FrameOf(view_)) frame->RefreshTypeList(selectFirst);
}

bool ViewItemCommandHost::RunItemEdit(ItemEditForm& form) {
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
  if (onSortEnabled) onSortEnabled(on);
}

ViewItemCommands::ViewItemCommands(CTVLResEditorView& view)
    : host_(view), commands_(view.List(), host_) {
  commands_.Register(view);
}

}  // namespace tvl
