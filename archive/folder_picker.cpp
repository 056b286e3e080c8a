/*
 * Runs one modal folder browse through whichever IFolderBrowser is installed globally. The browser
 * calls OnBrowseCallback when it opens and on each selection change. The picker records the
 * browser window so that SetSelection and SetStatusText reach it, and it takes each new selection
 * as its folder path. The default browser cancels without any callback. ScopedFolderBrowser swaps
 * the installed browser for its own lifetime. ScriptedFolderBrowser replays queued answers through
 * the same callbacks and records what the picker sent.
 */
#include "archive/folder_picker.h"

#include <utility>

#include "platform/path_text.h"
#include "platform/text.h"

namespace tvl {
namespace {

class CancellingFolderBrowser : public IFolderBrowser {
 public:
  // No callbacks and no folder, so DoModal returns IDCANCEL.
  std::optional<std::string> Browse(CFolderDialog&) override { return std::nullopt; }
};

CancellingFolderBrowser g_cancelling;
IFolderBrowser* g_browser = &g_cancelling;

}  // namespace

CFolderDialog::CFolderDialog(std::string initialFolder, unsigned flags)
    : m_strInitialFolder(std::move(initialFolder)) {
  // The status-line flag is always added, whatever flags the caller passes.
  m_bi.flags = flags | BIF_STATUSTEXT;
}

int CFolderDialog::DoModal() {
  // Selection changes overwrite this during the run, so after IDCANCEL it holds the last folder
  // selected, or the initial one.
  m_strFolderPath = m_strInitialFolder;
  std::optional<std::string> chosen = FolderBrowser().Browse(*this);
  // The browser has returned, so later messages reach no window.
  m_hDialog = nullptr;
  // Only a folder of the file system counts; the browser has nothing else to confirm.
  if (!chosen || chosen->empty()) return IDCANCEL;
  m_strFolderPath = std::move(*chosen);
  return IDOK;
}

void CFolderDialog::SetSelection(const std::string& path) {
  if (m_hDialog) m_hDialog->SetSelection(path);
}

void CFolderDialog::SetStatusText(const std::string& text) {
  if (m_hDialog) m_hDialog->SetStatusText(text);
}

std::string CFolderDialog::ShortenPath(const std::string& path) {
  const std::string shown = PathForDisplay(path);
  // For example, a 50-column path becomes "..." plus its last 35 columns, 38 columns in all.
  if (DisplayWidth(shown) <= kStatusPathWidth) return shown;
  // The end of a path says where it leads; its start is the same long home prefix every time.
  return "..." + std::string(TailOfWidth(shown, kStatusPathWidth));
}

void CFolderDialog::OnBrowseCallback(IFolderBrowserWindow* window, unsigned message,
                                     const std::string& path) {
  m_hDialog = window;
  if (message == BFFM_INITIALIZED) {
    OnInitialized();
  } else if (message == BFFM_SELCHANGED) {
    OnSelChanged(path);
  }
}

void CFolderDialog::OnInitialized() {
  SetSelection(m_strInitialFolder);
  SetStatusText(ShortenPath(m_strInitialFolder));
}

void CFolderDialog::OnSelChanged(const std::string& path) {
  m_strFolderPath = path;
  SetStatusText(ShortenPath(path));
}

IFolderBrowser& FolderBrowser() { return *g_browser; }

// g_browser is never null: nullptr falls back to the cancelling browser.
void SetFolderBrowser(IFolderBrowser* browser) { g_browser = browser ? browser : &g_cancelling; }

// The previous browser is captured before the new one is installed, so nested scopes restore
// correctly only if they end in reverse order.
ScopedFolderBrowser::ScopedFolderBrowser(IFolderBrowser* browser) : previous_(&FolderBrowser()) {
  SetFolderBrowser(browser);
}

ScopedFolderBrowser::~ScopedFolderBrowser() { SetFolderBrowser(previous_); }

namespace {

// Records what the picker tells the scripted browser.
class RecordingWindow : public IFolderBrowserWindow {
 public:
  explicit RecordingWindow(ScriptedFolderBrowser::Run& run) : run_(run) {}
  void SetSelection(const std::string& path) override { run_.selections.push_back(path); }
  void SetStatusText(const std::string& text) override { run_.statusTexts.push_back(text); }

 private:
  ScriptedFolderBrowser::Run& run_;
};

}  // namespace

std::optional<std::string> ScriptedFolderBrowser::Browse(CFolderDialog& dialog) {
  Run run;
  run.title = dialog.m_bi.title;
  run.flags = dialog.m_bi.flags;
  run.initialFolder = dialog.GetInitialFolder();
  Answer answer;
  if (!script.empty()) {
    answer = std::move(script.front());
    script.pop_front();
  } else {
    // An empty script cancels with no selection changes.
    answer.confirm = false;
  }

  RecordingWindow window(run);
  dialog.OnBrowseCallback(&window, CFolderDialog::BFFM_INITIALIZED, {});
  // The browser's own selection follows the picker's request, as the real one's does.
  std::string selected = run.selections.empty() ? std::string() : run.selections.back();
  for (const std::string& path : answer.selections) {
    dialog.OnBrowseCallback(&window, CFolderDialog::BFFM_SELCHANGED, path);
    selected = path;
  }
  // The window is cleared before `run` is moved out, because RecordingWindow refers to it.
  dialog.OnBrowserClosed();
  runs.push_back(std::move(run));
  if (!answer.confirm) return std::nullopt;
  return selected;
}

}  // namespace tvl
