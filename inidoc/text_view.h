// The text view (CTVLResTextView): the text document's text in an edit control that fills the
// view, with the edit commands, the find box, the find and replace dialogs and the text-editing
// context menu. The edit control holds the text: every character that stands in for bytes of the
// file, and every line end of the file, carries those bytes in its character format, and only
// the edits themselves move them (typing, deleting, the clipboard, drag and drop, replace, undo
// and redo). The views of one document share one edit text, so an edit costs what it changes.
#pragma once

#include <QPlainTextEdit>
#include <string>

#include "inidoc/text_codec.h"
#include "inidoc/text_view_logic.h"
#include "platform/view.h"

class CTVLResTextDoc;

namespace tvl {

class SharedTextBuffer;

class CTVLResTextView : public QPlainTextEdit, public View {
  Q_OBJECT
 public:
  explicit CTVLResTextView(QWidget* parent = nullptr);
  ~CTVLResTextView() override;

  QWidget* GetWidget() override { return this; }
  // Shows the document's text: the text another view of it already edits, or the file's.
  void OnInitialUpdate() override;

  CTVLResTextDoc* GetTextDocument() const;

  // The control's text: UTF-16 units, lines ending in '\n', positions as the cursor counts them.
  std::u16string EditText() const;
  // The pieces of the units [start, end) of the control's text (all of it by default).
  TextPieces Pieces(int start = 0, int end = -1) const;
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
  // A typed character, line break or input-method text is new, whatever stands next to it.
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // Copy, cut and drag give other programs the characters (each stand-in as the character it
  // stands for), and text views the pieces with the bytes they carry; a paste or drop into a file
  // in the same encoding inserts those pieces, into another the characters they are, and from
  // elsewhere the characters as new ones.
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  // A drop inserts as a paste does; a move within the text is one edit, and onto itself none.
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void RegisterCommands();
  // Puts pieces in at the cursor, over its selection: the one way text gets into the control.
  // `oneStep`: one step of undo, never joined to the one before.
  void InsertAtCursor(const TextPieces& pieces, bool oneStep);
  // Inserts new characters at the cursor, over its selection.
  void InsertTyped(const QString& text);
  // The pieces that data brings here: with their bytes from a text view of a file in this
  // encoding, else the characters as new ones.
  bool ReadData(const QMimeData* source, TextPieces& pieces) const;
  // Whether a drop moves a selection within this text (from this window or another of it), and
  // which.
  bool MovedHere(const QDropEvent& event, TextRange& moved) const;
  int DropPosition(const QDropEvent& event) const;
  // What the private clipboard format is tagged with: pieces carry bytes of this encoding.
  std::string ClipboardTag() const;

  SharedTextBuffer* buffer_ = nullptr;  // held by a child of the view
  bool closing_ = false;
};

}  // namespace tvl
