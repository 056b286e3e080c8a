/*
 * Keeps the output and info panes read-only while selecting and copying still work. COutputEdit
 * refuses every editing key, pastes nothing, and copies selections with their characters intact.
 * COutputBar hosts the edit in a dock pane and wires the pane's two copy commands, enabled by
 * whether there is a selection or visible text. The edit opens its context menu through the
 * command manager with the bar as target.
 */
#include "app/output_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>

#include "app/main_frame_services.h"
#include "platform/command_bars.h"
#include "platform/edit_text.h"
#include "platform/message_box_widget.h"
#include "res/command_ids.h"

namespace tvl {

COutputEdit::COutputEdit(COutputBar& bar, int controlId, bool wantReturn)
    : QPlainTextEdit(&bar), bar_(bar) {
  setObjectName(QStringLiteral("edit%1").arg(controlId));
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  // Read-only or not, the pane shows its caret so the keyboard can select.
  setCursorWidth(1);
  Q_UNUSED(wantReturn);
}

bool COutputEdit::event(QEvent* e) {
  // The editing keys act on the pane (and are refused there) rather than on the document that
  // the program's accelerators would send them to; Ctrl+C copies the pane's selection.
  if (e->type() == QEvent::ShortcutOverride) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_Backspace ||
        (ctrl && (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X || key == Qt::Key_Z))) {
      // Accepting the override is what stops the application shortcut; keyPressEvent then receives
      // the key.
      e->accept();
      return true;
    }
  }
  return QPlainTextEdit::event(e);
}

void COutputEdit::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
    Beep();
    e->accept();
    return;
  }
  // Only plain Ctrl+C copies; with Alt or Shift the key falls to the checks below.
  if (key == Qt::Key_C && (e->modifiers() & Qt::ControlModifier) &&
      !(e->modifiers() & (Qt::AltModifier | Qt::ShiftModifier))) {
    copy();
    e->accept();
    return;
  }
  // Every key that types a character (letters, Backspace, Enter, Tab, Ctrl+letters) is refused.
  if (!e->text().isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Return ||
      key == Qt::Key_Enter || key == Qt::Key_Tab) {
    Beep();
    e->accept();
    return;
  }
  // The keys left here (arrows, Home, End, page keys, with or without Shift) carry no text, so the
  // read-only base edit moves the caret or extends the selection.
  QPlainTextEdit::keyPressEvent(e);
}

QMimeData* COutputEdit::createMimeDataFromSelection() const {
  QString text = textCursor().selectedText();
  // selectedText marks line breaks with U+2029; those become '\n', and every other character stays
  // as it is.
  text.replace(QChar::ParagraphSeparator, u'\n');
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}

void COutputEdit::contextMenuEvent(QContextMenuEvent* e) {
  // With no command manager no menu appears; the event is still accepted, so no default menu opens
  // either.
  if (auto* m = CommandManager::Instance())
    m->ShowContextMenu(IDR_COPY_MENU, e->globalPos(), this, &bar_);
  e->accept();
}

COutputBar::COutputBar(unsigned paneId, const QString& caption, bool infoMode, QWidget* parent)
    : DockPane(paneId, caption, parent), m_bInfoMode(infoMode) {
  m_wndEdit = new COutputEdit(*this, infoMode ? 1043 : 1041, infoMode);
  setWidget(m_wndEdit);
  // The copy commands of this pane's context menu act on this pane.
  On(ID_COPY_SELECTION, [this] { Copy(); },
     [this](CommandUi& ui) { ui.enabled = HasSelection(); });
  On(ID_COPY_ALL, [this] { CopyAll(); }, [this](CommandUi& ui) { ui.enabled = HasText(); });
}

void COutputBar::SetText(const std::string& text) {
  m_wndEdit->setPlainText(QString::fromStdString(ToEditControlText(text)));
}

std::string COutputBar::GetText() const { return m_wndEdit->toPlainText().toStdString(); }

void COutputBar::Copy() { m_wndEdit->copy(); }

void COutputBar::CopyAll() {
  // Select-all is needed because copy() takes only the selection.
  m_wndEdit->selectAll();
  m_wndEdit->ensureCursorVisible();
  m_wndEdit->copy();
  QTextCursor c = m_wndEdit->textCursor();
  // Setting the position alone collapses the selection and leaves the caret at the start.
  c.setPosition(0);
  m_wndEdit->setTextCursor(c);
  m_wndEdit->ensureCursorVisible();
}

// A pane holding only blanks counts as empty, so Copy All is then disabled.
bool COutputBar::HasText() const { return HasVisibleText(GetText()); }

bool COutputBar::HasSelection() const { return m_wndEdit->textCursor().hasSelection(); }

}  // namespace tvl
