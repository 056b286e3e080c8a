// The text view (CTVLResTextView): the text document's text in an edit control that fills the
// view, with the edit commands, the find box, the find and replace dialogs and the text-editing
// context menu. The document gets the text as it is edited, so that closing a changed text asks
// whether to save it, and saving writes what the control holds.
#pragma once

#include <QPlainTextEdit>
#include <string>

#include "inidoc/text_view_logic.h"
#include "platform/mdi_frame.h"

class CTVLResTextDoc;

namespace tvl {

class CMainFrame;

class CTVLResTextView : public QPlainTextEdit, public View {
  Q_OBJECT
 public:
  explicit CTVLResTextView(QWidget* parent = nullptr);
  ~CTVLResTextView() override;

  QWidget* GetWidget() override { return this; }
  // Shows the document's text.
  void OnInitialUpdate() override;
  // Another view of the document changed the text.
  void OnDocumentChanged(Document& doc, int hint) override;

  CTVLResTextDoc* GetTextDocument() const;

  // The control's text: UTF-16 units, lines ending in '\n', positions as the cursor counts them.
  std::u16string EditText() const;
  TextRange Selection() const;
  void SetSelection(TextRange range);

  // Selects the next match of `find` (forward or backward, case ignored unless `matchCase`).
  // False, the selection unchanged, when there is none.
  bool FindText(const std::u16string& find, bool forward, bool matchCase);
  // A search of the find or replace dialog found nothing: message 61276.
  virtual void OnTextNotFound(const std::u16string& find);

  // The find and replace dialogs' actions, with the shared find state.
  void OnFindNext();
  void OnReplaceSel();
  void OnReplaceAll();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void RegisterCommands();
  void OnTextChanged();
  // The control's text as the document keeps it.
  std::string DocumentText() const;
  void ShowText(const std::string& docText);

  CMainFrame* m_pMainFrame = nullptr;
  bool loading_ = false;
  bool notifying_ = false;
};

}  // namespace tvl
