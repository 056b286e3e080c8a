/*
 * Runs the string-table child frame. The constructor binds each command to its handler, and
 * OnCreate docks the type pane and applies its stored layout flags. AttachView then binds the pane
 * to the document and the list. Until one attach has succeeded, the text import and export, import
 * items, OnClose and OnSetFocus do nothing, and GetDocumentPath gives nothing. Searches, new types
 * and item display go through the pane, using a prompt or dialog set by a test in place of the
 * real one built on the stack. OnDestroy stores the layout and unbinds the pane and the list.
 */
#include "editor/child_frame.h"

#include "compare/import_item_dialog.h"
#include "convert/conversion_table.h"
#include "csf/resource_doc.h"
#include "editor/editor_host.h"
#include "editor/item_name_dialog.h"
#include "editor/list_view.h"
#include "editor/text_commands.h"
#include "editor/type_pane.h"
#include "platform/image_painter.h"
#include "res/command_ids.h"
#include "res/resource_data.h"

namespace tvl {
namespace {

// The width the docked type pane is resized to along the horizontal, in the pixels resizeDocks
// takes.
constexpr int kPaneWidth = 150;

}  // namespace

CChildFrame::CChildFrame(DocTemplate& tmpl, Document& doc) : ChildFrame(tmpl, doc) {
  On(ID_IMPORT_TEXT, [this] { OnImportText(); });
  On(ID_EXPORT_TEXT, [this] { OnExportText(); });
  On(ID_TYPE_BAR, [this] { OnTypeBar(); });
  On(ID_IMPORT_ITEMS, [this] { OnImportItems(); });
  // Find next and find previous are enabled only as far as the running search allows.
  On(ID_FIND_NEXT, [this] { OnFindNext(); },
     [this](CommandUi& ui) { ui.enabled = m_find.IsNextEnabled(); });
  On(ID_FIND_PREV, [this] { OnFindPrev(); },
     [this](CommandUi& ui) { ui.enabled = m_find.IsPrevEnabled(); });
  // Find (Ctrl+F) asks for the text; the find box searches for its own (always enabled).
  On(ID_EDIT_FIND, [] { EditorHost().FindInActiveFrame({}); },
     [](CommandUi& ui) { ui.enabled = true; });
  // GetFindText(true) runs the search on the box's text; its empty result is not used.
  On(IDC_FIND_BOX, [] { EditorHost().GetFindText(true); },
     [](CommandUi& ui) { ui.enabled = true; });
}

CChildFrame::~CChildFrame() = default;

bool CChildFrame::OnCreate() {
  m_wndTypeBar = new CResTypeViewBar(this);
  // The layout is loaded before the flags below are read: flag 1 turns on auto-hide, and a cleared
  // flag 0 hides the pane.
  m_wndTypeBar->Core().LoadLayout();
  m_wndTypeBar->setWindowIcon(ImageIcon(IDB_PANE_ICONS + 0));
  // Both left corners go to the left dock area, so the pane runs the frame's full height beside
  // any top or bottom docks.
  setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  addDockWidget(Qt::LeftDockWidgetArea, m_wndTypeBar);
  resizeDocks({m_wndTypeBar}, {kPaneWidth}, Qt::Horizontal);
  if (m_wndTypeBar->Core().GetLayoutFlag(1)) m_wndTypeBar->SetAutoHide(true);
  if (!m_wndTypeBar->Core().GetLayoutFlag(0)) m_wndTypeBar->hide();
  return true;
}

bool CChildFrame::AttachView(CTVLResEditorDoc* doc, CTVLResEditorView* view) {
  if (!m_wndTypeBar || !view) return false;
  const bool result = m_wndTypeBar->Core().Attach(doc, &view->List());
  // The flag only ever turns true: a later failed attach keeps an earlier success.
  if (!m_bViewAttached) m_bViewAttached = result;
  return result;
}

CTVLResEditorView* CChildFrame::GetView() const {
  return dynamic_cast<CTVLResEditorView*>(GetActiveView());
}

std::optional<std::string> CChildFrame::GetDocumentPath() const {
  // GetView is not consulted before an attach has succeeded, so such a frame reports no path.
  const CTVLResEditorView* view = m_bViewAttached ? GetView() : nullptr;
  if (!view || !view->GetDocument()) return std::nullopt;
  return view->GetDocument()->GetPathName();
}

int CChildFrame::StartFind(const std::string& text, bool byName) {
  if (!m_wndTypeBar) return FIND_NONE;
  // The content search also finds the text's traditional form, made with the program's table.
  static const ConversionTable kNoConversion;
  const ConversionTable* conversion = EditorHost().GetConversion();
  const ConversionTable& table = conversion ? *conversion : kNoConversion;
  // The real dialog is built on every call but used only when no prompt has been set.
  DialogItemNamePrompt dialog(this);
  return m_find.StartFind(m_wndTypeBar->Finder(), text, byName,
                          m_pNamePrompt ? *m_pNamePrompt : dialog, table);
}

// After a search the keys go on in the list, whichever bar or menu started it.
void CChildFrame::OnFindNext() {
  if (m_wndTypeBar) m_find.OnFindNext(m_wndTypeBar->Finder());
  // The focus goes back to the list even when there is no pane.
  FocusView();
}

void CChildFrame::OnFindPrev() {
  if (m_wndTypeBar) m_find.OnFindPrev(m_wndTypeBar->Finder());
  FocusView();
}

void CChildFrame::NewType() {
  if (!m_wndTypeBar) return;
  DialogItemNamePrompt dialog(this);
  m_wndTypeBar->Core().NewType(m_pNamePrompt ? *m_pNamePrompt : dialog);
}

void CChildFrame::RefreshTypeList(bool selectFirst) {
  if (m_wndTypeBar) m_wndTypeBar->Core().RefreshTypeList(selectFirst);
}

bool CChildFrame::ShowItem(int pos) {
  return m_wndTypeBar && m_wndTypeBar->Core().ShowItemAt(pos);
}

void CChildFrame::OnImportText() {
  CTVLResEditorView* view = m_bViewAttached ? GetView() : nullptr;
  if (CTVLResEditorDoc* doc = view ? view->GetResDocument() : nullptr) ImportTextCommand(*doc);
}

void CChildFrame::OnExportText() {
  CTVLResEditorView* view = m_bViewAttached ? GetView() : nullptr;
  if (CTVLResEditorDoc* doc = view ? view->GetResDocument() : nullptr) ExportTextCommand(*doc);
}

void CChildFrame::OnImportItems() {
  CTVLResEditorView* view = m_bViewAttached ? GetView() : nullptr;
  CTVLResEditorDoc* doc = view ? view->GetResDocument() : nullptr;
  if (!doc) return;
  DialogImportPrompts dialogs(this);
  const ImportSummary summary =
      ImportItems(*doc, m_pImportDialogs ? *m_pImportDialogs : dialogs);
  // The list is rebuilt even when nothing was imported; false keeps the first type from being
  // selected.
  RefreshTypeList(false);
  // The last record's own item, by its position: the search stays the user's.
  if (!summary.label.empty()) ShowItem(summary.pos);
}

void CChildFrame::OnTypeBar() {
  if (!m_wndTypeBar) return;
  // A hidden pane is shown and a visible one hidden.
  m_wndTypeBar->ShowPane(m_wndTypeBar->isHidden(), false);
}

void CChildFrame::OnClose() {
  if (!m_bViewAttached) return;
  // Tells the list that its frame is closing.
  if (CTVLResEditorView* view = GetView()) view->List().OnFrameClose();
}

void CChildFrame::OnSetFocus() {
  if (!m_bViewAttached) return;
  if (CTVLResEditorView* view = GetView()) {
    // The counts and the output pane show this table from now on.
    view->List().UpdateStatusText();
    view->List().OnSetFocus();
  }
}

void CChildFrame::OnDestroy() {
  if (!m_wndTypeBar) return;
  // The layout is stored before Detach unbinds the pane.
  m_wndTypeBar->Core().SaveLayout(m_wndTypeBar->CurrentLayout());
  // The document may go right after the frame: stop following it now.
  m_wndTypeBar->Core().Detach();
  // The list is cut from the document even when no view was ever attached.
  if (CTVLResEditorView* view = GetView()) view->List().SetDocument(nullptr);
}

}  // namespace tvl
