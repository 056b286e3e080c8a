#include "app/application.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <cstdio>

#include "app/about_dialog.h"
#include "app/file_kind.h"
#include "app/main_frame.h"
#include "csf/resource_doc.h"
#include "editor/csf_views.h"
#include "inidoc/gnrl_document.h"
#include "inidoc/inidoc_views.h"
#include "inidoc/text_document.h"
#include "platform/app_paths.h"
#include "platform/command_bars.h"
#include "platform/doc_strings.h"
#include "platform/path_text.h"
#include "platform/qt_text.h"
#include "platform/file_dialogs.h"
#include "platform/look_style.h"
#include "platform/profile.h"
#include "platform/qt_translations.h"
#include "res/command_ids.h"
#include "settings/code_page.h"
#include "settings/kit_settings.h"

namespace tvl {
namespace {

// Characters of a path shown in the recent-file list before folders in its middle give way.
constexpr std::size_t kRecentDisplayLength = 40;

}  // namespace

CTVLResEditorApp::CTVLResEditorApp() { RegisterCommands(); }

CTVLResEditorApp::~CTVLResEditorApp() {
  // The windows go first: their frames still reach the templates and the documents.
  if (m_mainFrame) CloseAllDocuments();
  // Closed frames wait for deferred deletion; they must go while the main window still exists.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_mainFrame.reset();
  if (m_servicesInstalled) {
    SetMessageBoxService(nullptr);
    SetFileDialogs(nullptr);
    SetFolderBrowser(nullptr);
  }
}

CTVLResEditorApp* CTVLResEditorApp::Instance() {
  return dynamic_cast<CTVLResEditorApp*>(Application::Instance());
}

void CTVLResEditorApp::RegisterCommands() {
  On(ID_APP_ABOUT, [this] { OnAppAbout(); });
  On(ID_FILE_NEW, [this] { OnFileNew(); });
  On(ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnRange(
      ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST,
      [this](unsigned id) {
        const auto index = static_cast<std::size_t>(id - ID_FILE_MRU_FIRST);
        if (index >= m_recentFiles.Entries().size()) return;
        const std::string path = m_recentFiles.Entries()[index];
        // A file that no longer opens leaves the list.
        if (!OpenDocumentFile(path)) m_recentFiles.Remove(static_cast<int>(index));
      },
      [this](unsigned id, CommandUi& ui) {
        ui.enabled = id - ID_FILE_MRU_FIRST < m_recentFiles.Entries().size();
      });
}

void CTVLResEditorApp::RegisterTemplates() {
  // The order decides which template is tried first.
  auto csf = std::make_unique<DocTemplate>(
      IDR_CSF_TYPE, [] { return std::make_unique<CTVLResEditorDoc>(); });
  auto text = std::make_unique<DocTemplate>(
      IDR_TEXT_TYPE, [] { return std::make_unique<CTVLResTextDoc>(); });
  auto ini = std::make_unique<DocTemplate>(
      IDR_INI_TYPE, [] { return std::make_unique<CTVLResGNRLDoc>(); });
  InstallCsfViews(*csf);
  InstallTextViews(*text);
  InstallIniViews(*ini);
  m_pCsfTemplate = csf.get();
  m_pTextTemplate = text.get();
  m_pIniTemplate = ini.get();
  AddDocTemplate(std::move(csf));
  AddDocTemplate(std::move(text));
  AddDocTemplate(std::move(ini));
}

bool CTVLResEditorApp::InitInstance(const std::vector<std::string>& args) {
  // Qt's own dialogs and buttons speak Chinese too; without the translation they stay English.
  InstallQtTranslations();
  if (installDialogServices) {
    SetMessageBoxService(&m_messageBoxes);
    SetFileDialogs(&m_fileDialogs);
    SetFolderBrowser(&m_folderBrowser);
    m_servicesInstalled = true;
  }

  // The profile file beside the executable (or in the user's folders when that is read-only),
  // and the recent-file list it keeps.
  AppProfile().SetPath(ProfilePath());
  m_recentFiles.ReadList(AppProfile());
  ApplyLegacyCodePageSetting(AppProfile());
  SetSubmenuDelay(LoadMenuShowDelay());

  RegisterTemplates();

  m_mainFrame = std::make_unique<CMainFrame>();
  SetMainFrame(m_mainFrame.get());
  std::string error;
  if (!m_mainFrame->OnCreate(&error)) {
    std::fprintf(stderr, "TVLResEditor: the main window could not be created: %s\n",
                 error.c_str());
    return false;
  }
  m_mainFrame->Commands().SetMenuExpander(ID_FILE_MRU_FIRST, [this](QMenu* menu) {
    QList<QAction*> out;
    const auto& entries = m_recentFiles.Entries();
    for (std::size_t i = 0; i < entries.size() && i <= ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST; ++i) {
      // The entries are the file system's bytes; the menu shows them decoded.
      const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(
          QtText(AbbreviatePath(PathForDisplay(entries[i]), kRecentDisplayLength)));
      out << m_mainFrame->Commands().CreateCommandAction(
          ID_FILE_MRU_FIRST + static_cast<unsigned>(i), text, menu);
    }
    return out;
  });
  m_mainFrame->RestorePlacement();

  // The command line: a file to open. Switches (print, DDE) are not supported; "--" ends them,
  // so that a name beginning with '-' can be opened.
  std::string fileToOpen;
  bool switches = true;
  for (const std::string& a : args) {
    if (switches && a == "--") {
      switches = false;
      continue;
    }
    if (switches && a.starts_with('-')) {
      std::fprintf(stderr, "TVLResEditor: ignoring the unsupported switch %s\n", a.c_str());
      continue;
    }
    if (fileToOpen.empty()) fileToOpen = a;
  }
  m_mainFrame->ShowMainWindow();
  if (!fileToOpen.empty() && !OpenDocumentFile(fileToOpen)) return false;
  return true;
}

int CTVLResEditorApp::ExitInstance() {
  m_recentFiles.WriteList(AppProfile());
  return 0;
}

int CTVLResEditorApp::GetFileKind(const std::string& path) { return tvl::GetFileKind(path); }

Document* CTVLResEditorApp::OpenDocumentFile(const std::string& path) {
  const int kind = GetFileKind(path);
  if (kind != kFileTextIni && kind != kFileWnd) return DocManagerOpenDocumentFile(path);
  // Plain text, WND and other INI files: the text template alone.
  const std::string canonical = CanonicalDocumentPath(path);
  if (canonical.empty() || !m_pTextTemplate) return nullptr;
  Document* open = nullptr;
  if (m_pTextTemplate->MatchDocType(canonical, &open) == DocTemplate::Confidence::AlreadyOpen) {
    ShowOpenDocument(*m_pTextTemplate, *open);
    return open;
  }
  return m_pTextTemplate->OpenDocumentFile(canonical);
}

void CTVLResEditorApp::AddToRecentFileList(const std::string& path) { m_recentFiles.Add(path); }

void CTVLResEditorApp::OnAppAbout() {
  CAboutDlg dlg(m_mainFrame.get());
  dlg.DoModal();
}

}  // namespace tvl
