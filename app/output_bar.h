// The output pane and the info pane: a docking pane holding one multi-line text that the user can
// select and copy but never change. Their context menu is the content-copy menu 134; its copy
// commands act on the pane the menu was opened from.
#pragma once

#include <QPlainTextEdit>
#include <string>

#include "archive/file_pane.h"
#include "platform/command.h"
#include "platform/dock_pane.h"

namespace tvl {

class COutputBar;

// The pane's text: keys that would change it beep instead (typing, Backspace, Enter, Tab, Delete,
// Insert, paste, cut); the caret keys move and select, and Ctrl+C copies.
class COutputEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  COutputEdit(COutputBar& bar, int controlId, bool wantReturn);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void insertFromMimeData(const QMimeData*) override {}
  // The selection's characters as they are (Qt's plain text would turn no-break spaces into
  // blanks); only the breaks between lines become line feeds.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  COutputBar& bar_;
};

class COutputBar : public DockPane, public CommandMap, public IInfoPane {
  Q_OBJECT
 public:
  // The output pane (control 1041), or in info mode the info pane (control 1043).
  COutputBar(unsigned paneId, const QString& caption, bool infoMode, QWidget* parent = nullptr);

  bool IsInfoMode() const { return m_bInfoMode; }
  COutputEdit* Edit() const { return m_wndEdit; }

  // Replaces the whole text (lines end in CR LF). The info pane is the file pane's IInfoPane.
  void SetText(const std::string& text) override;
  std::string GetText() const;
  // Copies the selection to the clipboard.
  void Copy();
  // Copies the whole text, then leaves no selection and the caret at the start.
  void CopyAll();
  // The text holds anything but white space.
  bool HasText() const;
  bool HasSelection() const;

 private:
  bool m_bInfoMode;
  COutputEdit* m_wndEdit;
};

}  // namespace tvl
