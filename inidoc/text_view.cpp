#include "inidoc/text_view.h"

#include <QContextMenuEvent>
#include <QDataStream>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "inidoc/inidoc_host.h"
#include "inidoc/text_document.h"
#include "inidoc/text_view_find_dialog.h"
#include "platform/command_bars.h"
#include "platform/text.h"
#include "res/command_ids.h"

namespace tvl {
namespace {

// Text crosses between the document and the control (UTF-16) unit for unit.
QString ToQString(std::u16string_view units) {
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

std::u16string_view Units(QStringView s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

// The character formats that carry bytes: a stand-in character's, and a line end's (the format
// of the block separator that ends the line). A character or line end without one is new.
constexpr int kKeptBytes = QTextFormat::UserProperty + 1;
constexpr int kLineEndBytes = QTextFormat::UserProperty + 2;

// The clipboard format that carries pieces, with their bytes, from one text view to another: the
// number of the selection given out, the tag of the encoding the bytes are in, then the pieces.
const QString kPiecesMimeType = QStringLiteral("application/x-tvlreseditor-text-pieces");

// The selection last given out as data, to the clipboard or to a drag: a drop of that data that
// moves it within its own text is known by the number, random so that no other program's data
// has it.
struct GivenSelection {
  quint64 number = 0;
  QPointer<const CTVLResTextView> view;
  TextRange range;
};
GivenSelection& LastGiven() {
  static GivenSelection given;
  return given;
}

QByteArray WritePieces(quint64 number, const std::string& tag, const TextPieces& pieces) {
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  out << number << QByteArray::fromStdString(tag) << static_cast<quint32>(pieces.size());
  for (const TextPiece& piece : pieces) {
    out << static_cast<quint8>(piece.kind) << ToQString(piece.shown)
        << QByteArray::fromStdString(piece.bytes);
  }
  return data;
}

// The pieces of clipboard data, with the tag of the encoding their bytes are in.
bool ReadPieces(const QByteArray& data, std::string& tag, TextPieces& pieces) {
  QDataStream in(data);
  quint64 number = 0;
  QByteArray dataTag;
  quint32 count = 0;
  in >> number >> dataTag >> count;
  if (in.status() != QDataStream::Ok) return false;
  tag = dataTag.toStdString();
  pieces.clear();
  for (quint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k) {
    quint8 kind = 0;
    QString shown;
    QByteArray bytes;
    in >> kind >> shown >> bytes;
    if (kind > static_cast<quint8>(TextPiece::Kind::LineEnd)) return false;
    pieces.push_back({static_cast<TextPiece::Kind>(kind), std::u16string(Units(shown)),
                      bytes.toStdString()});
  }
  return in.status() == QDataStream::Ok;
}

// Walks the text from `start` to `end` (positions of the control's text) in pieces: runs of
// characters as they are, each stand-in with its bytes, each line end with its bytes or none.
template <class Sink>
void WalkText(const QTextDocument& text, int start, int end, Sink& sink) {
  for (QTextBlock block = text.findBlock(start); block.isValid() && block.position() < end;
       block = block.next()) {
    const int at = block.position();
    const QString line = block.text();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const int from = std::max(fragment.position(), start);
      const int to = std::min(fragment.position() + fragment.length(), end);
      if (from >= to) continue;
      const QStringView chars = QStringView(line).mid(from - at, to - from);
      const QTextCharFormat format = fragment.charFormat();
      if (format.hasProperty(kKeptBytes)) {
        const QByteArray bytes = format.property(kKeptBytes).toByteArray();
        for (QChar c : chars) sink.Kept(c, bytes);
      } else {
        sink.Text(chars);
      }
    }
    const int separator = at + block.length() - 1;
    const QTextBlock next = block.next();
    if (next.isValid() && separator >= start && separator < end)
      sink.LineEnd(next.charFormat().property(kLineEndBytes).toByteArray());
  }
}

std::string_view ByteView(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

// The edit text of one document, shared by its views: the views show it and edit it, the
// document asks it for the text when it saves. It lives as long as the document or a view.
class SharedTextBuffer : public TextContentSource {
 public:
  SharedTextBuffer(CTVLResTextDoc& doc, const QFont& font, const QColor& standInColor)
      : doc_(&doc), standIn_(standInColor) {
    text_.setDefaultFont(font);
    text_.setDocumentLayout(new QPlainTextDocumentLayout(&text_));
    // Loading is no step the user can undo.
    text_.setUndoRedoEnabled(false);
    QTextCursor cursor(&text_);
    cursor.beginEditBlock();
    Insert(cursor, doc.GetPieces());
    cursor.endEditBlock();
    text_.setUndoRedoEnabled(true);
    text_.setModified(false);
    // Every change of the text marks the document modified (an undo too); a save clears the mark.
    QObject::connect(&text_, &QTextDocument::contentsChanged, &text_, [this] {
      if (doc_) doc_->SetModifiedFlag(true);
    });
  }

  QTextDocument& Text() { return text_; }

  // Inserts pieces at the cursor, over its selection: each with the format that says what it is,
  // whatever the format around it.
  void Insert(QTextCursor& cursor, const TextPieces& pieces) const {
    for (const TextPiece& piece : pieces) {
      switch (piece.kind) {
        case TextPiece::Kind::Text:
          cursor.insertText(ToQString(piece.shown), QTextCharFormat());
          break;
        case TextPiece::Kind::Kept:
          cursor.insertText(ToQString(piece.shown), Carrying(kKeptBytes, piece.bytes));
          break;
        case TextPiece::Kind::LineEnd:
          cursor.insertBlock(QTextBlockFormat(), piece.bytes.empty()
                                                     ? QTextCharFormat()
                                                     : Carrying(kLineEndBytes, piece.bytes));
          break;
      }
    }
  }

  TextPieces Pieces(int start, int end) const {
    struct Sink {
      TextPieces out;
      void Text(QStringView chars) {
        if (out.empty() || out.back().kind != TextPiece::Kind::Text) out.push_back({});
        out.back().shown += Units(chars);
      }
      void Kept(QChar c, const QByteArray& bytes) {
        out.push_back({TextPiece::Kind::Kept, std::u16string(1, c.unicode()), bytes.toStdString()});
      }
      void LineEnd(const QByteArray& bytes) {
        out.push_back({TextPiece::Kind::LineEnd, {}, bytes.toStdString()});
      }
    } sink;
    WalkText(text_, start, end, sink);
    return std::move(sink.out);
  }

  void WriteText(TextFileWriter& writer) const override {
    struct Sink {
      TextFileWriter& writer;
      void Text(QStringView chars) { writer.Text(Units(chars)); }
      void Kept(QChar, const QByteArray& bytes) { writer.Kept(ByteView(bytes)); }
      void LineEnd(const QByteArray& bytes) {
        if (bytes.isEmpty()) {
          writer.NewLineEnd();
        } else {
          writer.Kept(ByteView(bytes));
        }
      }
    } sink{writer};
    WalkText(text_, 0, text_.characterCount() - 1, sink);
  }

  void MarkSaved() override { text_.setModified(false); }
  void DetachDocument() override { doc_ = nullptr; }

 private:
  QTextCharFormat Carrying(int property, const std::string& bytes) const {
    QTextCharFormat format;
    format.setProperty(property, QByteArray::fromStdString(bytes));
    if (property == kKeptBytes) format.setForeground(standIn_);
    return format;
  }

  CTVLResTextDoc* doc_;
  QColor standIn_;
  QTextDocument text_;
};

namespace {

// Holds a view's share of the edit text as the view's last child, so that the text outlives the
// view's edit control.
class BufferHolder : public QObject {
 public:
  BufferHolder(QObject* parent, std::shared_ptr<SharedTextBuffer> buffer)
      : QObject(parent), buffer_(std::move(buffer)) {}

 private:
  std::shared_ptr<SharedTextBuffer> buffer_;
};

}  // namespace

CTVLResTextView::CTVLResTextView(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("textView"));
  // The edit view scrolls sideways instead of wrapping lines.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
  // Whatever gets in at the caret without a format of its own is new: the caret never takes the
  // format of a stand-in or a line end next to it. Only the caret's own format is set: with a
  // selection the format would go onto the selected text.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (closing_) return;
    const QTextCursor c = textCursor();
    if (c.hasSelection()) return;
    const QTextCharFormat format = c.charFormat();
    if (format.hasProperty(kKeptBytes) || format.hasProperty(kLineEndBytes))
      setCurrentCharFormat(QTextCharFormat());
  });
  RegisterCommands();
}

CTVLResTextView::~CTVLResTextView() {
  closing_ = true;
  CTextFindDialog::CloseFor(this);
}

CTVLResTextDoc* CTVLResTextView::GetTextDocument() const {
  return dynamic_cast<CTVLResTextDoc*>(GetDocument());
}

void CTVLResTextView::OnInitialUpdate() {
  CTVLResTextDoc* doc = GetTextDocument();
  if (!doc || buffer_) return;
  auto shared = std::dynamic_pointer_cast<SharedTextBuffer>(doc->GetSource());
  if (!shared) {
    shared = std::make_shared<SharedTextBuffer>(*doc, font(),
                                                palette().color(QPalette::Disabled, QPalette::Text));
    doc->SetSource(shared);
  }
  buffer_ = shared.get();
  new BufferHolder(this, shared);
  setDocument(&shared->Text());
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
  moveCursor(QTextCursor::Start);
  setCurrentCharFormat(QTextCharFormat());
}

std::u16string CTVLResTextView::EditText() const {
  // The raw text keeps every character as the control holds it; only the block breaks are
  // paragraph separators.
  QString raw = document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return std::u16string(Units(raw));
}

TextPieces CTVLResTextView::Pieces(int start, int end) const {
  if (!buffer_) return {};
  const int last = document()->characterCount() - 1;
  if (end < 0 || end > last) end = last;
  return buffer_->Pieces(std::clamp(start, 0, end), end);
}

std::string CTVLResTextView::ClipboardTag() const {
  const CTVLResTextDoc* doc = GetTextDocument();
  return EncodingTag(doc ? doc->GetForm() : TextFileForm{});
}

QMimeData* CTVLResTextView::createMimeDataFromSelection() const {
  const QTextCursor c = textCursor();
  const TextPieces pieces = Pieces(c.selectionStart(), c.selectionEnd());
  auto* data = new QMimeData;
  // Other programs get the characters: each stand-in as the character it stands for, each line
  // end as a line break.
  const CTVLResTextDoc* doc = GetTextDocument();
  data->setText(ToQString(CharactersOf(pieces, doc ? doc->GetForm() : TextFileForm{})));
  GivenSelection& given = LastGiven();
  given = {QRandomGenerator::global()->generate64() | 1,
           this,
           {c.selectionStart(), c.selectionEnd()}};
  data->setData(kPiecesMimeType, WritePieces(given.number, ClipboardTag(), pieces));
  return data;
}

bool CTVLResTextView::ReadData(const QMimeData* source, TextPieces& pieces) const {
  std::string tag;
  TextFileForm from;
  if (source && source->hasFormat(kPiecesMimeType) &&
      ReadPieces(source->data(kPiecesMimeType), tag, pieces)) {
    if (tag == ClipboardTag()) return true;
    // From a file in another encoding (or code page): the characters, a stand-in the control
    // cannot hold as it is with its bytes in this file's.
    const CTVLResTextDoc* doc = GetTextDocument();
    if (doc && FormOfEncodingTag(tag, from)) {
      pieces = RecodePieces(pieces, from, doc->GetForm());
      return true;
    }
  }
  if (!source || !source->hasText()) return false;
  // Characters from elsewhere are new; the line breaks among them become new line ends.
  pieces = {{TextPiece::Kind::Text, std::u16string(Units(source->text())), {}}};
  return true;
}

bool CTVLResTextView::canInsertFromMimeData(const QMimeData* source) const {
  // Pieces go in whatever their plain text is (a lone U+FEFF there reads as no text at all).
  return source &&
         (source->hasFormat(kPiecesMimeType) || QPlainTextEdit::canInsertFromMimeData(source));
}

void CTVLResTextView::insertFromMimeData(const QMimeData* source) {
  TextPieces pieces;
  if (!buffer_ || !ReadData(source, pieces)) return;
  InsertAtCursor(pieces, true);
}

void CTVLResTextView::InsertAtCursor(const TextPieces& pieces, bool oneStep) {
  QTextCursor c = textCursor();
  if (oneStep) c.beginEditBlock();
  buffer_->Insert(c, pieces);
  if (oneStep) c.endEditBlock();
  setTextCursor(c);
  ensureCursorVisible();
}

void CTVLResTextView::InsertTyped(const QString& text) {
  // Keys typed one after another may join into one step of undo, as the control's own do.
  InsertAtCursor({{TextPiece::Kind::Text, std::u16string(Units(text)), {}}}, false);
}

namespace {

// Whether the edit control types the text of a key: a character it can show, a format or
// private-use character, a tab; a key with Ctrl (or Ctrl+Shift) is a command, unless it types a
// format character, as some keyboards do.
bool TypesText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  const QChar c = text.at(0);
  if (c.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
    return false;
  return c.isPrint() || c.category() == QChar::Other_PrivateUse || c == u'\t' ||
         (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

}  // namespace

void CTVLResTextView::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && buffer_) {
    // Every key that types goes in as new characters, whatever stands next to the caret; Shift+
    // Enter, a line break inside the line for the control, is Enter: the file's usual line end.
    if (event->matches(QKeySequence::InsertParagraphSeparator) ||
        event->matches(QKeySequence::InsertLineSeparator)) {
      InsertTyped(QStringLiteral("\n"));
      event->accept();
      return;
    }
    if (TypesText(*event)) {
      InsertTyped(event->text());
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void CTVLResTextView::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly() || !buffer_ ||
      (event->commitString().isEmpty() && event->replacementLength() == 0)) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // The committed text goes in as new characters, over the selection or over the text the input
  // method replaces; the rest of the event (the text being composed) is the control's.
  QTextCursor c = textCursor();
  c.beginEditBlock();
  c.removeSelectedText();
  QTextCursor at = c;
  if (event->replacementLength() > 0 || event->replacementStart() != 0) {
    const int last = document()->characterCount() - 1;
    const int from = std::clamp(c.position() + event->replacementStart(), 0, last);
    at.setPosition(from);
    at.setPosition(std::min(from + event->replacementLength(), last), QTextCursor::KeepAnchor);
  }
  buffer_->Insert(at, {{TextPiece::Kind::Text, std::u16string(Units(event->commitString())), {}}});
  c.endEditBlock();
  setTextCursor(c);
  ensureCursorVisible();
  QInputMethodEvent rest(event->preeditString(), event->attributes());
  QPlainTextEdit::inputMethodEvent(&rest);
  event->accept();
}

bool CTVLResTextView::MovedHere(const QDropEvent& event, TextRange& moved) const {
  if (event.dropAction() != Qt::MoveAction) return false;
  const QMimeData* data = event.mimeData();
  quint64 number = 0;
  if (data && data->hasFormat(kPiecesMimeType)) {
    QDataStream in(data->data(kPiecesMimeType));
    in >> number;
  }
  const GivenSelection& given = LastGiven();
  if (number == 0 || number != given.number || !given.view ||
      given.view->document() != document() || given.view->Selection() != given.range)
    return false;
  moved = given.range;
  return true;
}

int CTVLResTextView::DropPosition(const QDropEvent& event) const {
  return cursorForPosition(event.position().toPoint()).position();
}

void CTVLResTextView::dragMoveEvent(QDragMoveEvent* event) {
  QPlainTextEdit::dragMoveEvent(event);
  // Text moved onto itself is refused, as the drop would be.
  TextRange moved;
  if (event->isAccepted() && MovedHere(*event, moved)) {
    const int at = DropPosition(*event);
    if (at >= moved.start && at <= moved.end) event->ignore();
  }
}

void CTVLResTextView::dropEvent(QDropEvent* event) {
  // The drag is over here whatever happens to the drop: the control stops scrolling and drops
  // the caret it showed.
  const auto over = [this] {
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
  };
  TextPieces pieces;
  if (isReadOnly() || !buffer_ || !ReadData(event->mimeData(), pieces)) {
    event->ignore();
    over();
    return;
  }
  const int at = DropPosition(*event);
  // A move within the text (in this window or another of the same text) is one edit: the text
  // goes in at the drop and out of its place together, and nothing is left for the drag's source
  // to remove. A move onto itself changes nothing.
  TextRange moved;
  const bool moving = MovedHere(*event, moved);
  if (moving && at >= moved.start && at <= moved.end) {
    event->ignore();
    over();
    return;
  }
  QTextCursor gone(document());
  if (moving) {
    gone.setPosition(moved.start);
    gone.setPosition(moved.end, QTextCursor::KeepAnchor);
  }
  QTextCursor c(document());
  c.setPosition(at);
  c.beginEditBlock();
  buffer_->Insert(c, pieces);
  if (moving) gone.removeSelectedText();
  c.endEditBlock();
  over();
  setTextCursor(c);
  ensureCursorVisible();
  if (moving) event->setDropAction(Qt::CopyAction);
  event->accept();
}

TextRange CTVLResTextView::Selection() const {
  const QTextCursor c = textCursor();
  return {c.selectionStart(), c.selectionEnd()};
}

void CTVLResTextView::SetSelection(TextRange range) {
  QTextCursor c = textCursor();
  c.setPosition(range.start);
  c.setPosition(range.end, QTextCursor::KeepAnchor);
  setTextCursor(c);
  ensureCursorVisible();
}

bool CTVLResTextView::FindText(const std::u16string& find, bool forward, bool matchCase) {
  const auto hit = FindInEditText(EditText(), Selection(), find, forward, matchCase);
  if (!hit) return false;
  SetSelection(*hit);
  return true;
}

void CTVLResTextView::OnTextNotFound(const std::u16string& find) {
  ShowTextNotFound(Utf16ToUtf8(find));
}

void CTVLResTextView::OnFindNext() {
  const TextFindState& state = SharedTextFindState();
  if (!FindText(state.find, state.forward, state.matchCase)) OnTextNotFound(state.find);
}

void CTVLResTextView::OnReplaceSel() {
  const TextFindState& state = SharedTextFindState();
  if (SameAsSelected(EditText(), Selection(), state.find, state.matchCase)) {
    QTextCursor c = textCursor();
    // The replacement is the text typed in the dialog, whatever the format before it.
    c.insertText(ToQString(std::u16string_view(state.replace)), QTextCharFormat());
    setTextCursor(c);
  }
  if (!FindText(state.find, true, state.matchCase)) OnTextNotFound(state.find);
}

void CTVLResTextView::OnReplaceAll() {
  const TextFindState& state = SharedTextFindState();
  const auto result = ReplaceAllInEditText(EditText(), state.find, state.replace, state.matchCase);
  if (!result) {
    OnTextNotFound(state.find);
    return;
  }
  // One change, one undo step; each match is replaced on its own, from the last one back so that
  // the positions before it stay, and the text between matches is not touched.
  const QString replace = ToQString(std::u16string_view(state.replace));
  QTextCursor c(document());
  c.beginEditBlock();
  for (auto m = result->matches.rbegin(); m != result->matches.rend(); ++m) {
    c.setPosition(m->start);
    c.setPosition(m->end, QTextCursor::KeepAnchor);
    c.insertText(replace, QTextCharFormat());
  }
  c.endEditBlock();
  c.setPosition(result->caret);
  setTextCursor(c);
  ensureCursorVisible();
}

void CTVLResTextView::contextMenuEvent(QContextMenuEvent* event) {
  if (CommandManager* commands = CommandManager::Instance())
    commands->ShowContextMenu(IDR_TEXT_MENU, event->globalPos(), this, this);
  event->accept();
}

void CTVLResTextView::RegisterCommands() {
  const auto hasSelection = [this](CommandUi& ui) { ui.enabled = textCursor().hasSelection(); };
  const auto hasText = [this](CommandUi& ui) { ui.enabled = !document()->isEmpty(); };

  On(ID_EDIT_CLEAR, [this] {
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
  }, hasSelection);
  On(ID_EDIT_CLEAR_ALL, [this] {
    selectAll();
    ensureCursorVisible();
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
  }, hasText);
  On(ID_EDIT_COPY, [this] { copy(); }, hasSelection);
  On(ID_EDIT_CUT, [this] { cut(); }, hasSelection);
  On(ID_EDIT_PASTE, [this] { paste(); }, [](CommandUi& ui) { ui.enabled = true; });
  On(ID_EDIT_SELECT_ALL, [this] {
    selectAll();
    ensureCursorVisible();
  }, hasText);
  On(ID_EDIT_UNDO, [this] { undo(); },
     [this](CommandUi& ui) { ui.enabled = document()->isUndoAvailable(); });

  On(IDC_FIND_BOX, [this] {
    const std::string text = IniDocHost().GetFindText(false);
    std::u16string find;
    // The find box quietly stops at the end of the text.
    if (!text.empty() && Utf8ToUtf16(text, find)) FindText(find, true, false);
  }, hasText);
  On(ID_EDIT_FIND, [this] { CTextFindDialog::Open(this, false); }, hasText);
  On(ID_EDIT_REPLACE, [this] { CTextFindDialog::Open(this, true); }, hasText);
  // Find next and previous belong to the string tables.
  const auto off = [](CommandUi& ui) { ui.enabled = false; };
  OnUpdate(ID_FIND_NEXT, off);
  OnUpdate(ID_FIND_PREV, off);
}

}  // namespace tvl
