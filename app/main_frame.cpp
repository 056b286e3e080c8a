#include "app/main_frame.h"

#include <QApplication>
#include <QMdiArea>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QWindow>

#include "app/application_entry_opener.h"
#include "app/output_bar.h"
#include "app/program_info_dialog.h"
#include "app/window_layout.h"
#include "archive/file_pane_host.h"
#include "archive/file_pane_widget.h"
#include "compare/compare_dialog.h"
#include "editor/string_table_frame.h"
#include "inidoc/inplace_edit_widget.h"
#include "platform/application.h"
#include "platform/command_bars.h"
#include "platform/dock_pane.h"
#include "platform/file_dialogs.h"
#include "platform/format.h"
#include "platform/image_painter.h"
#include "platform/look_style.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/status_bar.h"
#include "platform/text.h"
#include "res/resource_data.h"
#include "settings/kit_settings.h"

namespace tvl {
namespace {

QString Text(unsigned id) { return QString::fromStdString(LoadResString(id)); }

}  // namespace

CMainFrame::CMainFrame() {
  setWindowTitle(Text(IDS_MAINFRAME_TITLE));
  setWindowIcon(ImageIcon(IDI_MAINFRAME));
}

CMainFrame::~CMainFrame() {
  if (&StatusProgress() == this) SetStatusProgressSink(nullptr);
  if (&EditorHost() == static_cast<IEditorHost*>(this)) SetEditorHost(nullptr);
  if (&IniDocHost() == static_cast<IIniDocHost*>(this)) SetIniDocHost(nullptr);
}

CMainFrame* CMainFrame::Instance() {
  Application* app = Application::Instance();
  return app ? dynamic_cast<CMainFrame*>(app->GetMainFrame()) : nullptr;
}

bool CMainFrame::OnCreate(std::string* error) {
  auto fail = [error](const char* what) {
    if (error) *error = what;
    return false;
  };
  OnApplyLook();

  // The menu bar shows menu 128 while no document is active.
  if (!FindMenuResource(IDR_MAINFRAME)) return fail("menu 128 is missing");
  SetDefaultMenu(IDR_MAINFRAME);

  // Toolbars, created in the order 128, 167, 165, 169 and docked in one row that reads
  // 128, 165, 169, 167.
  m_wndToolBar = CreateBar(IDR_MAINFRAME, ID_STANDARD_BAR, IDS_STANDARD_BAR);
  m_wndFindBar = CreateBar(IDR_FIND_TOOLBAR, ID_FIND_BAR, IDS_FIND_BAR);
  m_wndEditBar = CreateBar(IDR_EDIT_TOOLBAR, ID_EDIT_BAR, IDS_EDIT_BAR);
  m_wndFontBar = CreateBar(IDR_FONT_TOOLBAR, ID_FONT_BAR, IDS_FONT_BAR);
  if (!m_wndToolBar || !m_wndFindBar || !m_wndEditBar || !m_wndFontBar)
    return fail("a toolbar resource is missing");
  for (QToolBar* bar : {m_wndToolBar, m_wndEditBar, m_wndFontBar, m_wndFindBar})
    addToolBar(Qt::TopToolBarArea, bar);

  // The status bar: message pane, counts, Caps Lock, Num Lock, Scroll Lock.
  GetStatusBar()->SetIndicators({ID_INDICATOR_MESSAGE, ID_INDICATOR_COUNTS, ID_INDICATOR_CAPS,
                                 ID_INDICATOR_NUM, ID_INDICATOR_SCRL});
  GetStatusBar()->SetPaneText(1, QString());

  // The panes: the file pane left (hidden until an archive is opened), the output pane at the
  // bottom and the info pane to its right.
  auto* filePane = new CResFileViewBar(this);
  m_wndFileBar = filePane;
  m_pFilePane = filePane;
  m_wndFileBar->setWindowIcon(ImageIcon(IDB_PANE_ICONS + 1));
  m_wndOutput = new COutputBar(ID_OUTPUT_BAR, Text(IDS_OUTPUT_BAR), false, this);
  m_wndOutput->setWindowIcon(ImageIcon(IDB_PANE_ICONS + 2));
  m_wndInfo = new COutputBar(ID_INFO_BAR, Text(IDS_INFO_BAR), true, this);
  m_wndInfo->setWindowIcon(ImageIcon(IDB_PANE_ICONS + 2));
  // The file pane writes archive and entry information into the info pane.
  filePane->SetInfoWnd(m_wndInfo);
  // It opens entries through the application (stateless: one serves every frame).
  static ApplicationEntryOpener s_entryOpener;
  filePane->SetOpener(&s_entryOpener);
  addDockWidget(Qt::LeftDockWidgetArea, m_wndFileBar);
  m_wndFileBar->resize(200, 200);
  m_wndFileBar->hide();
  addDockWidget(Qt::BottomDockWidgetArea, m_wndOutput);
  splitDockWidget(m_wndOutput, m_wndInfo, Qt::Horizontal);
  resizeDocks({m_wndOutput}, {150}, Qt::Vertical);

  // The status bar's counts and the output pane belong to a string table: another window
  // clears them, and a string table shows its own (CChildFrame::OnSetFocus).
  connect(this, &MdiFrame::activeChildChanged, this, [this] {
    SetCountsText({});
    SetOutputText({});
  });

  // The pane list (View > Toolbars and the docking area's menu): toolbars, then panes.
  for (QWidget* bar : std::initializer_list<QWidget*>{m_wndToolBar, m_wndFindBar, m_wndEditBar,
                                                      m_wndFontBar, m_wndFileBar, m_wndOutput,
                                                      m_wndInfo})
    RegisterBar(bar);

  Commands().InstallAccelerators(MainAccelerators(), this);
  RegisterCommands();
  SetStatusProgressSink(this);
  SetEditorHost(this);
  SetIniDocHost(this);

  // Last, the conversion table; its failure is reported and start-up goes on.
  LoadConversionTable(m_convTable);
  return true;
}

void CMainFrame::OnApplyLook() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) ApplyBlackLook(*app);
  MdiArea()->setBackground(QColor(24, 24, 26));
}

QToolBar* CMainFrame::CreateBar(unsigned resourceId, unsigned barId, unsigned titleId) {
  const ToolbarResource* res = FindToolbarResource(resourceId);
  if (!res) return nullptr;
  QToolBar* bar = Commands().CreateToolBar(*res, Text(titleId), this);
  bar->setObjectName(QStringLiteral("toolbar%1").arg(barId));
  bar->setProperty("tvlBarId", barId);
  OnToolbarReset(bar, resourceId);
  return bar;
}

QToolBar* CMainFrame::ToolBar(unsigned resourceId) const {
  switch (resourceId) {
    case IDR_MAINFRAME: return m_wndToolBar;
    case IDR_EDIT_TOOLBAR: return m_wndEditBar;
    case IDR_FIND_TOOLBAR: return m_wndFindBar;
    case IDR_FONT_TOOLBAR: return m_wndFontBar;
    default: return nullptr;
  }
}

void CMainFrame::OnToolbarReset(QToolBar* bar, unsigned resourceId) {
  CommandManager& cm = Commands();
  if (resourceId == IDR_FIND_TOOLBAR) {
    auto* find = new ToolbarComboBox(IDC_FIND_BOX, true, 150, bar);
    cm.ReplaceToolbarButton(bar, ID_EDIT_FIND, find);
    cm.RegisterControl(IDC_FIND_BOX, find);
  } else if (resourceId == IDR_FONT_TOOLBAR) {
    auto* fonts = new ToolbarComboBox(IDC_FONT_NAME_BOX, false, 150, bar);
    fonts->AddItems(InstalledFontNames());
    fonts->setCurrentIndex(-1);  // nothing chosen until a setting is shown
    cm.ReplaceToolbarButton(bar, ID_FONT_NAME, fonts);
    cm.RegisterControl(IDC_FONT_NAME_BOX, fonts);

    auto* sizes = new ToolbarComboBox(IDC_FONT_SIZE_BOX, false, 50, bar);
    for (int size : kFontSizes) sizes->addItem(QString::fromStdString(Format("%d", size)));
    sizes->setCurrentIndex(-1);
    cm.ReplaceToolbarButton(bar, ID_FONT_SIZE, sizes);
    cm.RegisterControl(IDC_FONT_SIZE_BOX, sizes);

    auto* value = new ToolbarEditBox(IDC_VALUE_BOX, 100, bar);
    cm.ReplaceToolbarButton(bar, ID_FONT_VALUE, value);
    cm.RegisterControl(IDC_VALUE_BOX, value);
  }
}

void CMainFrame::RegisterCommands() {
  On(ID_TYPE_NEW,
     [this] {
       if (auto* f = dynamic_cast<IStringTableFrame*>(MDIGetActive())) f->NewType();
     },
     [this](CommandUi& ui) { ui.enabled = m_services.IsNewTypeEnabled(); });
  // Both dialogs belong to the main window, as a dialog without a parent does on Windows: they
  // stay in front of it (also while a comparison opens its tables) and carry its icon.
  On(ID_PROGRAM_INFO, [this] {
    CProgramInfoDlg dlg(this);
    dlg.DoModal();
  });
  On(ID_COMPARE, [this] {
    CCompareDlg dlg(this);
    dlg.SetMDIClient(this);
    dlg.DoModal();
  });
  On(ID_AUTO_TRADITIONAL, [this] { m_services.ToggleAutoTraditional(); },
     [this](CommandUi& ui) { ui.checked = m_services.IsAutoTraditional(); });
  On(ID_FIND_BY_NAME, [this] { m_services.ToggleFindByName(); },
     [this](CommandUi& ui) { ui.checked = m_services.IsFindByName(); });
  On(ID_FILE_BAR, [this] { TogglePane(m_wndFileBar); },
     [this](CommandUi& ui) { ui.checked = m_wndFileBar->isVisible(); });
  On(ID_OUTPUT_BAR, [this] { TogglePane(m_wndOutput); },
     [this](CommandUi& ui) { ui.checked = m_wndOutput->isVisible(); });
  // From anywhere but a pane's own menu, the copy commands act on the output pane.
  On(ID_COPY_SELECTION, [this] { m_wndOutput->Copy(); },
     [this](CommandUi& ui) { ui.enabled = m_wndOutput->HasSelection(); });
  On(ID_COPY_ALL, [this] { m_wndOutput->CopyAll(); },
     [this](CommandUi& ui) { ui.enabled = m_wndOutput->HasText(); });
  // The archive commands go to the file pane.
  On(ID_OPEN_BIG, [this] {
    if (!m_pFilePane) return;
    FileDialogRequest req;
    req.kind = FileDialogRequest::Kind::Open;
    req.title = LoadResString(IDS_OPEN_FILE_TITLE);
    req.filter = LoadResString(IDS_BIG_FILTER);
    // A cancelled dialog hands the pane an empty path, which changes nothing.
    m_pFilePane->LoadBigFile(FileDialogs().Run(req).value_or(std::string()));
  });
  On(ID_BIG_OPEN_FILE, [this] { if (m_pFilePane) m_pFilePane->ExtractFiles(true, false); },
     [this](CommandUi& ui) { ui.enabled = m_pFilePane && m_pFilePane->CanExtract(true) != 0; });
  On(ID_BIG_EXTRACT, [this] { if (m_pFilePane) m_pFilePane->ExtractFiles(false, false); },
     [this](CommandUi& ui) { ui.enabled = m_pFilePane && m_pFilePane->CanExtract(false) != 0; });
  On(ID_BIG_EXTRACT_ALL, [this] { if (m_pFilePane) m_pFilePane->ExtractFiles(false, true); },
     [this](CommandUi& ui) { ui.enabled = m_pFilePane && m_pFilePane->HasFiles(); });
}

void CMainFrame::SetFilePane(DockPane* pane, IFilePane* logic) {
  if (!pane) return;
  const bool visible = m_wndFileBar && m_wndFileBar->isVisible();
  if (m_wndFileBar) {
    removeDockWidget(m_wndFileBar);
    m_wndFileBar->deleteLater();
  }
  m_wndFileBar = pane;
  m_pFilePane = logic;
  pane->setParent(this);
  if (pane->windowIcon().isNull()) pane->setWindowIcon(ImageIcon(IDB_PANE_ICONS + 1));
  addDockWidget(Qt::LeftDockWidgetArea, pane);
  pane->setVisible(visible);
  RegisterBar(pane);
}

void CMainFrame::TogglePane(DockPane* pane) {
  if (pane) pane->ShowPane(!pane->isVisible(), false);
}

// ---- Services ---------------------------------------------------------------------------------

void CMainFrame::SetCountsText(const std::string& text) {
  GetStatusBar()->SetPaneText(1, QString::fromStdString(text));
}

void CMainFrame::EnableStatusProgress(int pane, long range, bool showText, QColor bar,
                                      QColor barEnd, QColor text) {
  GetStatusBar()->EnableProgress(pane, range, showText, bar, barEnd, text);
}

void CMainFrame::SetStatusProgress(int pane, long pos) { GetStatusBar()->SetProgress(pane, pos); }

void CMainFrame::EnableStatusProgress(int range) {
  EnableStatusProgress(0, range, false, QColor(0, 255, 255), QColor(0, 0, 160),
                       QColor(0, 0, 225));
}

void CMainFrame::SetStatusProgress(int pos) { SetStatusProgress(0, pos); }

void CMainFrame::SetOutputText(const std::string& text) {
  if (m_wndOutput) m_wndOutput->SetText(text);
}

void CMainFrame::ClearOutputIfNoDocument() {
  if (m_wndOutput) m_wndOutput->SetText({});
}

void CMainFrame::FindInActiveFrame(const std::string& text) {
  ChildFrame* frame = MDIGetActive();
  auto* table = dynamic_cast<IStringTableFrame*>(frame);
  if (!table) return;
  table->StartFind(text, m_services.IsFindByName());
  frame->FocusView();
}

void CMainFrame::RefreshActiveTypeList() {
  if (auto* table = dynamic_cast<IStringTableFrame*>(MDIGetActive())) table->RefreshTypeList(true);
}

std::string CMainFrame::GetFindText(bool startSearch) {
  ToolbarComboBox* box = FindToolbarComboButton(IDC_FIND_BOX);
  if (!box) {
    if (startSearch) FindInActiveFrame({});
    return {};
  }
  // The find options trim the text (mode 3): ASCII blanks at both ends.
  const std::string text(TrimBlanks(box->GetText()));
  std::vector<std::string> list;
  for (int i = 0; i < box->GetCount(); ++i) list.push_back(box->GetItem(i));
  const std::vector<std::string> updated = UpdateFindList(list, text);
  if (updated.size() > 1) {
    box->RemoveAllItems();
    for (const std::string& entry : updated) box->addItem(QString::fromStdString(entry));
    box->setCurrentIndex(0);
  } else {
    box->AddItem(text);
  }
  if (startSearch) {
    FindInActiveFrame(text);
    return {};
  }
  return text;
}

void CMainFrame::ShowEditToolBar(unsigned toolbarId) {
  if (toolbarId != IDR_EDIT_TOOLBAR || !m_wndEditBar) return;
  if (!m_wndEditBar->isVisible()) m_wndEditBar->show();
}

void CMainFrame::ShowEditBar() { ShowEditToolBar(IDR_EDIT_TOOLBAR); }

void CMainFrame::FillFontCombo() {
  if (m_bFontsFilled) return;
  ToolbarComboBox* box = FindToolbarComboButton(IDC_FONT_NAME_BOX);
  if (!box) return;
  // Filling a list that had nothing selected selects nothing.
  const bool none = box->currentIndex() < 0;
  box->AddItems(InstalledFontNames());
  if (none) box->setCurrentIndex(-1);
  m_bFontsFilled = true;
}

// ---- Placement ----------------------------------------------------------------------------------

namespace {

ScreenRect AsScreenRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

ScreenRect AvailableArea(const QScreen* screen) {
  return AsScreenRect(screen->availableGeometry());
}

// A screen's available area in device pixels, where the placement is kept.
ScreenRect DeviceArea(const QScreen* screen) {
  return ToDevicePixels(AvailableArea(screen), screen->devicePixelRatio());
}

}  // namespace

int CMainFrame::ToolbarRowWidth() const {
  // The toolbars' own widths and the toolbar area's spacing before, between and after them.
  int width = 0;
  int bars = 0;
  for (QToolBar* bar : {m_wndToolBar, m_wndEditBar, m_wndFontBar, m_wndFindBar}) {
    if (!bar || bar->isHidden()) continue;
    width += bar->sizeHint().width();
    ++bars;
  }
  const int spacing = style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this);
  return width + (bars + 1) * spacing;
}

bool CMainFrame::RestorePlacement() {
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return false;
  WindowPlacement wp;
  std::optional<ScreenRect> rect;
  if (LoadWindowPlacement(wp)) {
    // The saved rectangle is in device pixels: it is fitted on the screens as they are in those.
    std::vector<ScreenRect> screens;
    for (QScreen* s : QGuiApplication::screens()) screens.push_back(DeviceArea(s));
    const std::optional<ScreenRect> device =
        RestoredRect({wp.normalRect.left, wp.normalRect.top, wp.normalRect.right,
                      wp.normalRect.bottom},
                     screens, DeviceArea(primary));
    if (device) {
      const QPoint centre((device->left + device->right) / 2, (device->top + device->bottom) / 2);
      QScreen* on = primary;
      for (QScreen* s : QGuiApplication::screens()) {
        const ScreenRect d = DeviceArea(s);
        if (QRect(d.left, d.top, d.Width(), d.Height()).contains(centre)) on = s;
      }
      rect = ToLogicalPixels(*device, on->devicePixelRatio());
    }
  }
  const bool restored = rect.has_value();
  // The first run, or a damaged value: wide enough for the toolbar row where the screen allows.
  if (!restored) rect = DefaultPlacement(AvailableArea(primary), ToolbarRowWidth());
  setGeometry(rect->left, rect->top, rect->Width(), rect->Height());
  m_normalRect = geometry();
  m_bRestoreMaximized = restored && wp.showCmd == kShowMaximized;
  return restored;
}

void CMainFrame::ShowMainWindow() {
  if (m_bRestoreMaximized) {
    showMaximized();
    return;
  }
  show();
  // Where the window manager's frame is known at once, it is kept on the screen now; others
  // frame the window before it is first exposed.
  KeepFrameOnScreen();
  if (QWindow* window = windowHandle()) {
    m_bFrameCheckPending = true;
    window->installEventFilter(this);
  }
}

void CMainFrame::KeepFrameOnScreen() {
  QScreen* s = screen();
  if (!s || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen |
                                              Qt::WindowMinimized)))
    return;
  const QRect frame = frameGeometry();
  if (s->availableGeometry().contains(frame)) return;
  const ScreenRect client =
      ClientInsideArea(AsScreenRect(geometry()), AsScreenRect(frame), AvailableArea(s));
  setGeometry(client.left, client.top, client.Width(), client.Height());
  m_normalRect = geometry();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (m_bFrameCheckPending && watched == windowHandle() && event->type() == QEvent::Expose &&
      windowHandle()->isExposed()) {
    m_bFrameCheckPending = false;
    watched->removeEventFilter(this);
    KeepFrameOnScreen();
  }
  return MdiFrame::eventFilter(watched, event);
}

// ---- Closing ----------------------------------------------------------------------------------

void CMainFrame::OnClose() {
  // The only state kept across runs: the window's placement. A window shown maximised from the
  // start has no normal placement the window system knows: it keeps the one it was given.
  WindowPlacement wp;
  QRect r = geometry();
  if (isMaximized() || isMinimized()) {
    r = normalGeometry();
    if (r.width() <= 0 || r.height() <= 0) r = m_normalRect;
  }
  // Kept in device pixels: the same size on the screen at any scale factor.
  const QScreen* on = screen();
  const ScreenRect device =
      ToDevicePixels(AsScreenRect(r), on ? on->devicePixelRatio() : devicePixelRatio());
  wp.normalRect = {device.left, device.top, device.right, device.bottom};
  wp.flags = 0;
  wp.showCmd = isMaximized() ? kShowMaximized : kShowNormal;
  SaveWindowPlacement(wp);
}

}  // namespace tvl
