// The text view (CTVLResTextView): the text document's text in an edit control that fills the
// view, with the edit commands, the find box, the find and replace dialogs and the text-editing
// context menu. The document gets the text as it is edited, so that closing a changed text asks
// whether to save it, and saving writes what the control holds. What the control holds is taken
// back by comparing it with the text the file holds (EditTextMap): whatever the user did not
// edit keeps its units, whichever way the edit came (keys, the clipboard, drag and drop, undo,
// find and replace).
#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <vector>

#include "inidoc/text_view_logic.h"
#include "platform/view.h"

class CTVLResTextDoc;

namespace tvl {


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
  // Copy, cut and drag give other programs the characters shown, and a text view the units they
  // stand for; a paste or drop brings back those units when they come from a text view of a file
  // in the same encoding, else the characters.
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void RegisterCommands();
  void OnTextChanged();
  // The control's text in pieces, the stand-ins as their formats tell.
  std::vector<EditPiece> EditPieces() const;
  // The comparison with the text the file holds, made again when a save changed that.
  const EditTextMap& Map() const;
  // The control's text as the document keeps it.
  std::string DocumentText() const;
  void ShowText(const std::string& docText);
  bool LegacyPairs() const;
  // What a paste must match to bring back units: the encoding of the document's file.
  std::string ClipboardTag() const;

  mutable std::optional<EditTextMap> map_;
  bool loading_ = false;
  bool notifying_ = false;
};

}  // namespace tvl
