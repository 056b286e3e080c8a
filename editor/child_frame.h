// The child frame of a string table (CChildFrame): maximised, with the type pane docked at its
// left and the list view in the middle. It restores the pane's layout flags when it is created and
// stores the layout when it goes; it handles the text export and import commands and shows or
// hides the type pane; it serves the main frame (new type, refreshing the type list, the search)
// and the compare (the table's path).
#pragma once

#include <optional>
#include <string>

#include "app/string_table_frame.h"
#include "platform/mdi_frame.h"

namespace tvl {

class CResTypeViewBar;
class IItemNamePrompt;
class CTVLResEditorDoc;
class CTVLResEditorView;

class CChildFrame : public ChildFrame, public IStringTableFrame {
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
  // The bound view's table path (empty for a table never saved); none without a bound view.
  std::optional<std::string> GetDocumentPath() const;

  CResTypeViewBar* TypeBar() const { return m_wndTypeBar; }
  // The item-name dialog of the new type; by default the real one (tests script it).
  void SetItemNamePrompt(IItemNamePrompt* prompt) { m_pNamePrompt = prompt; }

  // IStringTableFrame. The search by name or content is not built yet: StartFind finds nothing
  // and leaves find next and find previous disabled.
  int StartFind(const std::string& text, bool byName) override;
  void NewType() override;
  void RefreshTypeList(bool selectFirst) override;

  // The frame's commands.
  void OnImportText();
  void OnExportText();
  void OnTypeBar();

 protected:
  void OnClose() override;
  void OnDestroy() override;

 private:
  CResTypeViewBar* m_wndTypeBar = nullptr;
  IItemNamePrompt* m_pNamePrompt = nullptr;
  bool m_bViewAttached = false;
  bool m_bFindByName = false;
  bool m_bPrevEnabled = false;
  bool m_bNextEnabled = false;
};

}  // namespace tvl
