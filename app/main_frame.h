// The program's main window: the menu bar, the four toolbars with the find and font boxes, the
// status bar with the counts and the load progress, the file, output and info panes, and the
// services that views and documents call on it (counts text, progress, output text, the item
// clipboard, the find text and the options, the font boxes, the conversion table).
#pragma once

#include <QColor>
#include <memory>
#include <string>

#include "convert/conversion_table.h"
#include "app/main_frame_services.h"
#include "editor/editor_host.h"
#include "inidoc/inidoc_host.h"
#include "platform/mdi_frame.h"
#include "platform/progress.h"

class QToolBar;

namespace tvl {

class COutputBar;
class DockPane;
class IFilePane;
class ToolbarComboBox;

class CMainFrame : public MdiFrame, public IEditorHost, public IIniDocHost, public IProgressSink {
  Q_OBJECT
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The application's main window, when it is a CMainFrame.
  static CMainFrame* Instance();

  // Builds the bars, panes and controls and loads the conversion table. False when a part could
  // not be made; `error` then says which.
  bool OnCreate(std::string* error = nullptr);

  // ---- Services ----
  // The counts pane of the status bar (IEditorHost).
  void SetCountsText(const std::string& text) override;
  // A progress bar in a status pane: range above 0 shows it at 0, 0 or less takes it away; a pane
  // outside the bar does nothing.
  void EnableStatusProgress(int pane, long range, bool showText, QColor bar, QColor barEnd,
                            QColor text);
  void SetStatusProgress(int pane, long pos);
  // The load progress of the string-table reader (IProgressSink): the first pane, in the
  // reader's colours.
  void EnableStatusProgress(int range) override;
  void SetStatusProgress(int pos) override;

  void SetOutputText(const std::string& text) override;
  // Empties the output pane: the frame itself never has an active document.
  void ClearOutputIfNoDocument() override;
  void SetNewTypeEnabled(bool enabled) override { m_services.SetNewTypeEnabled(enabled); }

  // The item clipboard (IEditorHost).
  void SetClipItem(const CResItem& item) override { m_services.SetClipItem(item); }
  bool GetClipItem(CResItem* out) const override { return m_services.GetClipItem(out); }
  void ClearClipItem() override { m_services.ClearClipItem(); }
  bool IsClipFull() const override { return m_services.IsClipFull(); }
  void SetClipPlace(const ItemPlace& place) override { m_services.SetClipPlace(place); }
  std::optional<ItemPlace> GetClipPlace() const override { return m_services.GetClipPlace(); }

  int IsAutoTraditional() const { return m_services.IsAutoTraditional() ? 1 : 0; }
  bool IsAutoTraditionalOn() const override { return IsAutoTraditional() != 0; }
  bool IsFindByName() const { return m_services.IsFindByName(); }
  const ConversionTable& GetConversionTable() const { return m_convTable; }
  const ConversionTable* GetConversion() const override { return &m_convTable; }

  // The active string-table frame's search, new type and type-list refresh.
  void FindInActiveFrame(const std::string& text) override;
  void RefreshActiveTypeList();
  // The find box's text, trimmed and moved to the top of its recent texts; with `startSearch`
  // the search runs in the active string-table frame and the result is empty (IEditorHost and
  // IIniDocHost).
  std::string GetFindText(bool startSearch) override;
  // Shows the edit toolbar (165) when it is hidden.
  void ShowEditToolBar(unsigned toolbarId);
  void ShowEditBar() override;
  // Fills the font-name box with the installed fonts, once per run (IIniDocHost).
  void FillFontCombo() override;

  MainFrameServices& Services() { return m_services; }
  COutputBar* OutputBar() const { return m_wndOutput; }
  COutputBar* InfoBar() const { return m_wndInfo; }
  DockPane* FileBar() const { return m_wndFileBar; }
  QToolBar* ToolBar(unsigned resourceId) const;

  // The saved window placement, clipped to the screen it lands on (moved onto the primary screen
  // when it lies off every screen); without one, or when it is damaged, the first-run placement.
  // ShowMainWindow then shows the window as it was: maximised when it was closed maximised, the
  // placement kept as its normal one. True when the saved placement was used.
  bool RestorePlacement();
  // The width the docked toolbar row needs to show every button and box.
  int ToolbarRowWidth() const;
  // Shows the window; once the window manager has framed it, the whole window, frame and title
  // bar included, is kept inside the available area of its screen.
  void ShowMainWindow();
  // Moves and shrinks a window shown normally so that its frame lies inside its screen's
  // available area; nothing when it does already.
  void KeepFrameOnScreen();

  // The file pane of the archive browser, when it exists: it replaces the empty pane and receives
  // the archive commands. The frame keeps the pane; `logic` lives as long as the pane.
  void SetFilePane(DockPane* pane, IFilePane* logic);

 protected:
  void OnClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnApplyLook();
  QToolBar* CreateBar(unsigned resourceId, unsigned barId, unsigned titleId);
  void OnToolbarReset(QToolBar* bar, unsigned resourceId);
  void TogglePane(DockPane* pane);
  void RegisterCommands();

  MainFrameServices m_services;
  ConversionTable m_convTable;
  QToolBar* m_wndToolBar = nullptr;
  QToolBar* m_wndEditBar = nullptr;
  QToolBar* m_wndFontBar = nullptr;
  QToolBar* m_wndFindBar = nullptr;
  DockPane* m_wndFileBar = nullptr;
  IFilePane* m_pFilePane = nullptr;
  COutputBar* m_wndOutput = nullptr;
  COutputBar* m_wndInfo = nullptr;
  bool m_bFontsFilled = false;
  bool m_bRestoreMaximized = false;
  // The normal placement given at start-up: what a window shown maximised returns to, and what
  // is saved for it when the window system knows no other.
  QRect m_normalRect;
  // The frame is checked once more when the window is first exposed (framed by then).
  bool m_bFrameCheckPending = false;
};

}  // namespace tvl
