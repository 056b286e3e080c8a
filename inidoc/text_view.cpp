#include "inidoc/text_view.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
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

std::u16string_view Units(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

// The character format of a stand-in (text_view_logic.h): its symbol and the units it carries.
constexpr int kStandInSymbol = QTextFormat::UserProperty + 1;
constexpr int kStandInKept = QTextFormat::UserProperty + 2;

QTextCharFormat StandInFormat(const EditPiece& piece, const QPalette& palette) {
  QTextCharFormat format;
  format.setProperty(kStandInSymbol, QString(QChar(piece.symbol)));
  format.setProperty(kStandInKept, ToQString(std::u16string_view(piece.kept)));
  format.setForeground(palette.color(QPalette::Disabled, QPalette::Text));
  return format;
}

// The clipboard format that carries, from one text view to another, the document's units of what
// was copied: the file's encoding (ClipboardTag), a line break, then the units as UTF-8.
const QString kUnitsMimeType = QStringLiteral("application/x-tvlreseditor-text-units");

// Inserts pieces at the cursor (over its selection): stand-ins with their formats, plain text with
// none, whatever the format before the cursor.
void InsertPieces(QTextCursor& cursor, const std::vector<EditPiece>& pieces, const QPalette& palette) {
  for (const EditPiece& piece : pieces) {
    cursor.insertText(ToQString(std::u16string_view(piece.shown)),
                      piece.symbol ? StandInFormat(piece, palette) : QTextCharFormat());
  }
}

}  // namespace

CTVLResTextView::CTVLResTextView(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("textView"));
  // The edit view scrolls sideways instead of wrapping lines.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { OnTextChanged(); });
  // What the user types next to a stand-in is plain text, never another stand-in. Only the caret's
  // own format is set: with a selection the format would go onto the selected text.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    const QTextCursor c = textCursor();
    if (!c.hasSelection() && c.charFormat().hasProperty(kStandInSymbol))
      setCurrentCharFormat(QTextCharFormat());
  });
  RegisterCommands();
}

CTVLResTextView::~CTVLResTextView() { CTextFindDialog::CloseFor(this); }

CTVLResTextDoc* CTVLResTextView::GetTextDocument() const {
  return dynamic_cast<CTVLResTextDoc*>(GetDocument());
}

void CTVLResTextView::OnInitialUpdate() {
  if (CTVLResTextDoc* doc = GetTextDocument()) ShowText(doc->GetText());
}

bool CTVLResTextView::LegacyPairs() const {
  const CTVLResTextDoc* doc = GetTextDocument();
  return doc && doc->GetForm().encoding == TextEncoding::Legacy;
}

void CTVLResTextView::ShowText(const std::string& docText) {
  loading_ = true;
  setPlainText(QString());
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  InsertPieces(cursor, ToEditPieces(docText, LegacyPairs()), palette());
  cursor.endEditBlock();
  // Loading is no step the user can undo.
  document()->clearUndoRedoStacks();
  setCurrentCharFormat(QTextCharFormat());
  moveCursor(QTextCursor::Start);
  document()->setModified(false);
  loading_ = false;
}

void CTVLResTextView::OnDocumentChanged(Document& doc, int hint) {
  if (notifying_ || &doc != GetDocument()) return;
  // Another view of the document changed the text: show it, keeping the caret near where it was.
  const int caret = textCursor().position();
  ShowText(GetTextDocument()->GetText());
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::min(caret, document()->characterCount() - 1));
  setTextCursor(cursor);
}

std::u16string CTVLResTextView::EditText() const {
  // The raw text keeps every character as the control holds it; only the block breaks are
  // paragraph separators.
  QString raw = document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return std::u16string(Units(raw));
}

std::vector<EditPiece> CTVLResTextView::EditPieces() const {
  std::vector<EditPiece> pieces;
  const auto plain = [&](std::u16string_view units) {
    if (pieces.empty() || pieces.back().symbol != 0) pieces.push_back({});
    pieces.back().shown += units;
  };
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block != document()->begin()) plain(u"\n");
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QString text = fragment.text();
      const QTextCharFormat format = fragment.charFormat();
      const QString symbol = format.property(kStandInSymbol).toString();
      if (symbol.size() != 1) {
        plain(Units(text));
        continue;
      }
      const QString kept = format.property(kStandInKept).toString();
      pieces.push_back({std::u16string(Units(text)), static_cast<char16_t>(symbol[0].unicode()),
                        std::u16string(Units(kept))});
    }
  }
  return pieces;
}

const EditTextMap& CTVLResTextView::Map() const {
  const CTVLResTextDoc* doc = GetTextDocument();
  static const std::string kNoFile;
  const std::string& fileText = doc ? doc->GetFileText() : kNoFile;
  const bool legacy = LegacyPairs();
  if (!map_ || map_->LegacyPairs() != legacy || map_->FileText() != fileText)
    map_.emplace(fileText, legacy);
  return *map_;
}

std::string CTVLResTextView::DocumentText() const {
  return Utf16ToUtf8(Map().Map(EditPieces()));
}

std::string CTVLResTextView::ClipboardTag() const {
  const CTVLResTextDoc* doc = GetTextDocument();
  // The encoding's name also names the code page.
  return EncodingName(doc ? doc->GetForm().encoding : TextEncoding::Legacy);
}

QMimeData* CTVLResTextView::createMimeDataFromSelection() const {
  const QTextCursor c = textCursor();
  auto* data = new QMimeData;
  data->setText(QTextDocumentFragment(c).toPlainText());
  const std::u16string units =
      Map().MapRange(EditPieces(), static_cast<std::size_t>(c.selectionStart()),
                     static_cast<std::size_t>(c.selectionEnd()));
  data->setData(kUnitsMimeType,
                QByteArray::fromStdString(ClipboardTag() + '\n' + Utf16ToUtf8(units)));
  return data;
}

void CTVLResTextView::insertFromMimeData(const QMimeData* source) {
  if (!source) return;
  std::vector<EditPiece> pieces;
  const std::string ours = source->data(kUnitsMimeType).toStdString();
  const std::string tag = ClipboardTag() + '\n';
  if (ours.compare(0, tag.size(), tag) == 0) {
    pieces = ToEditPieces(std::string_view(ours).substr(tag.size()), LegacyPairs());
  } else if (source->hasText()) {
    pieces.push_back({std::u16string(Units(source->text())), 0, {}});
  } else {
    return;
  }
  QTextCursor c = textCursor();
  c.beginEditBlock();
  InsertPieces(c, pieces, palette());
  c.endEditBlock();
  setTextCursor(c);
  ensureCursorVisible();
}

void CTVLResTextView::OnTextChanged() {
  if (loading_) return;
  CTVLResTextDoc* doc = GetTextDocument();
  if (!doc) return;
  doc->SetText(DocumentText());
  notifying_ = true;
  doc->UpdateAllViews();
  notifying_ = false;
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
