// The child frame of a string table (CChildFrame): maximised, with the type pane docked at its
// left and the list view in the middle. It restores the pane's layout flags when it is created and
// stores the layout when it goes; it handles the text export and import commands and shows or
// hides the type pane; it serves the main frame (new type, refreshing the type list, the search,
// through IStringTableFrame) and the compare dialog (the table's path, through ICompareTable).
#pragma once

#include <optional>
#include <string>

#include "compare/compare_table.h"
#include "editor/find_engine.h"
#include "editor/string_table_frame.h"
#include "platform/child_frame.h"
#include "platform/doc_template.h"

namespace tvl {

class CResTypeViewBar;
class IImportDialogs;
class IItemNamePrompt;
class CTVLResEditorDoc;
class CTVLResEditorView;

class CChildFrame : public ChildFrame, public IStringTableFrame, public ICompareTable {
  Q_OBJECT
 public:
  CChildFrame(DocTemplate& tmpl, Document& doc);
  ~CChildFrame() override;

  bool OnCreate() override;

  // Binds the type pane to the document and the view; the first successful call marks the view
  // attached. Returns the pane's result.
  bool AttachView(CTVLResEditorDoc* doc, CTVLResEditorView* view);
  bool IsViewAttached() const { return m_bViewAttached; }
  CTVLResEditorView* GetView() const;
  // The bound view's table path (empty for a table never saved); none without a bound view
  // (ICompareTable).
  std::optional<std::string> GetDocumentPath() const override;

  CResTypeViewBar* TypeBar() const { return m_wndTypeBar; }
  // The item-name dialog of the new type and of a search without text; by default the real one
  // (tests script it).
  void SetItemNamePrompt(IItemNamePrompt* prompt) { m_pNamePrompt = prompt; }
  // The item-selection and overwrite dialogs of the import-items command; by default the real
  // ones (tests script them).
  void SetImportDialogs(IImportDialogs* dialogs) { m_pImportDialogs = dialogs; }

  // IStringTableFrame. StartFind runs a new search in the type pane (an empty text asks for it)
  // and enables find next only when it found something.
  int StartFind(const std::string& text, bool byName) override;
  void NewType() override;
  void RefreshTypeList(bool selectFirst) override;
  // Shows the item at a document position in its own type (type pane entry and row); the search
  // stays as it was. False when there is no such item.
  bool ShowItem(int pos);

  // The frame's commands.
  void OnImportText();
  void OnExportText();
  void OnTypeBar();
  // Import items (32795): chosen records of an import file into the table, then the type list
  // rebuilt and the last record's item shown.
  void OnImportItems();
  // Find next (32803) and find previous (32802): the running search, one step.
  void OnFindNext();
  void OnFindPrev();

 protected:
  void OnClose() override;
  void OnDestroy() override;
  // The counts pane shows the table of the active frame, even when the focus went to the type
  // pane rather than the list.
  void OnSetFocus() override;

 private:
  CResTypeViewBar* m_wndTypeBar = nullptr;
  IItemNamePrompt* m_pNamePrompt = nullptr;
  IImportDialogs* m_pImportDialogs = nullptr;
  bool m_bViewAttached = false;
  // The kind of the running search and which directions are enabled.
  FindCommands m_find;
};

}  // namespace tvl
