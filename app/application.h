// The application object: start-up (profile file, the recent-file list, the three document
// templates, the main window, the command line), the routing of every opened file by its kind,
// the About box, and the end of the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archive/folder_picker_dialog.h"
#include "platform/file_dialog_widgets.h"
#include "platform/application.h"
#include "platform/doc_template.h"
#include "platform/message_box_widget.h"
#include "platform/recent_file_list.h"
#include "settings/settings_store.h"

namespace tvl {

class CMainFrame;

class CTVLResEditorApp : public Application {
 public:
  CTVLResEditorApp();
  ~CTVLResEditorApp() override;

  static CTVLResEditorApp* Instance();

  // The start-up. False ends the program: the main window could not be made (the reason is on
  // standard error), or the file the command line names could not be opened (its document said
  // why). `args` are the program's arguments without the program name, as the bytes the system
  // passed.
  bool InitInstance(const std::vector<std::string>& args);
  // Writes the recent-file list to the profile file.
  int ExitInstance();

  // Opens or activates the document of a path, by the file's kind: ".txt", ".wnd" and ".ini"
  // files that are no language files go to the text template; the rest to the templates by
  // extension (the string-table template when none matches). nullptr when it fails.
  Document* OpenDocumentFile(const std::string& path) override;
  static int GetFileKind(const std::string& path);

  void AddToRecentFileList(const std::string& path) override;
  RecentFileList& RecentFiles() { return m_recentFiles; }

  CMainFrame* MainFrame() const { return m_mainFrame.get(); }
  DocTemplate* CsfTemplate() const { return m_pCsfTemplate; }
  DocTemplate* TextTemplate() const { return m_pTextTemplate; }
  DocTemplate* IniTemplate() const { return m_pIniTemplate; }

  void OnAppAbout();

  // Whether the start-up shows real boxes and dialogs (off in tests, which install their own).
  bool installDialogServices = true;

 private:
  void RegisterTemplates();
  void RegisterCommands();

  // The settings store, for the life of the application: the window placement and the type
  // pane's layout go through it into the profile file.
  CTVLPWorkspace m_workspace;
  std::unique_ptr<CMainFrame> m_mainFrame;
  DocTemplate* m_pCsfTemplate = nullptr;
  DocTemplate* m_pTextTemplate = nullptr;
  DocTemplate* m_pIniTemplate = nullptr;
  RecentFileList m_recentFiles{RecentFileList::kDefaultSize};
  QtMessageBoxes m_messageBoxes;
  QtFileDialogs m_fileDialogs;
  QtFolderBrowser m_folderBrowser;
  bool m_servicesInstalled = false;
};

}  // namespace tvl
