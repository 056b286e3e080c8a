// The folder picker: one modal run of a folder browser that opens with a given folder selected
// and shows the selected path, shortened, in its status line. The browser itself is a service:
// the program installs one that shows a window, tests a scripted stand-in, so nothing ever waits
// on a modal window.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tvl {

// The browser's window while it is shown: what the picker asks of it.
class IFolderBrowserWindow {
 public:
  virtual ~IFolderBrowserWindow() = default;
  // Selects (and shows) the folder `path` (bytes) in the browser's tree.
  virtual void SetSelection(const std::string& path) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
};

class CFolderDialog {
 public:
  // Browser flags: the status line is shown.
  static constexpr unsigned BIF_STATUSTEXT = 4;
  // The browser's notifications.
  static constexpr unsigned BFFM_INITIALIZED = 1;
  static constexpr unsigned BFFM_SELCHANGED = 2;
  // DoModal's results.
  static constexpr int IDOK = 1;
  static constexpr int IDCANCEL = 2;
  // A path wider than this (ASCII 1, any other character 2) is cut in the status line.
  static constexpr std::size_t kStatusPathWidth = 35;

  // What the browser is given; the owner may change the title before DoModal.
  struct BrowseInfo {
    std::string title = "Current Selection";  // the text above the tree
    unsigned flags = BIF_STATUSTEXT;
  };

  CFolderDialog(std::string initialFolder, unsigned flags);
  virtual ~CFolderDialog() = default;
  CFolderDialog(const CFolderDialog&) = delete;
  CFolderDialog& operator=(const CFolderDialog&) = delete;

  // Runs the installed browser. IDOK (1) when a folder was chosen, IDCANCEL (2) otherwise.
  virtual int DoModal();
  // The folder chosen (after IDOK).
  std::string GetFolderPath() const { return m_strFolderPath; }
  const std::string& GetInitialFolder() const { return m_strInitialFolder; }

  // Messages to the browser; nothing while it is not shown.
  void SetSelection(const std::string& path);
  void SetStatusText(const std::string& text);

  // The status-line form of a path (bytes): shown decoded as the program shows file names, and
  // when wider than 35 columns, "..." and its last 35 columns, cut between characters.
  static std::string ShortenPath(const std::string& path);

  // Every notification of the browser: `window` is the browser, `path` the new selection for
  // BFFM_SELCHANGED.
  virtual void OnBrowseCallback(IFolderBrowserWindow* window, unsigned message,
                                const std::string& path);
  // The browser closed: it takes no more messages.
  void OnBrowserClosed() { m_hDialog = nullptr; }

  BrowseInfo m_bi;

 protected:
  // The browser has opened: select the initial folder and show it in the status line.
  virtual void OnInitialized();
  virtual void OnSelChanged(const std::string& path);

 private:
  std::string m_strInitialFolder;
  std::string m_strFolderPath;
  IFolderBrowserWindow* m_hDialog = nullptr;
};

// The folder browser service.
class IFolderBrowser {
 public:
  virtual ~IFolderBrowser() = default;
  // Shows the browser for `dialog` (its m_bi), modally. It reports opening and every change of
  // selection through dialog.OnBrowseCallback, and returns the folder confirmed, or nothing when
  // the user cancelled.
  virtual std::optional<std::string> Browse(CFolderDialog& dialog) = 0;
};

// The installed browser; by default one that cancels every run.
IFolderBrowser& FolderBrowser();
// Installs a browser (nullptr restores the default). The caller keeps ownership.
void SetFolderBrowser(IFolderBrowser* browser);

class ScopedFolderBrowser {
 public:
  explicit ScopedFolderBrowser(IFolderBrowser* browser);
  ~ScopedFolderBrowser();
  ScopedFolderBrowser(const ScopedFolderBrowser&) = delete;
  ScopedFolderBrowser& operator=(const ScopedFolderBrowser&) = delete;

 private:
  IFolderBrowser* previous_;
};

// A browser for tests: each run plays one script entry (the folders the user selects in turn,
// then whether he confirms) and records what the browser was told. An empty script cancels at
// once.
class ScriptedFolderBrowser : public IFolderBrowser {
 public:
  struct Answer {
    std::vector<std::string> selections;  // selection changes, in order
    bool confirm = true;                  // OK (the last selection) or Cancel
  };
  // What one run showed.
  struct Run {
    std::string title;
    unsigned flags = 0;
    std::string initialFolder;
    std::vector<std::string> selections;   // every SetSelection
    std::vector<std::string> statusTexts;  // every SetStatusText
  };

  std::optional<std::string> Browse(CFolderDialog& dialog) override;

  // Confirms `path` after selecting it.
  void Choose(const std::string& path) { script.push_back({{path}, true}); }
  void Cancel() { script.push_back({{}, false}); }

  std::deque<Answer> script;
  std::vector<Run> runs;
};

}  // namespace tvl
