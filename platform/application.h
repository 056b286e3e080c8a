// The application: the document templates, and File New, Open, Save and Close over them. It is
// the last command target of the chain view -> document -> child frame -> main frame ->
// application.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/command.h"
#include "platform/doc_template.h"
#include "platform/document.h"

namespace tvl {

class MdiFrame;

class Application : public CommandMap {
 public:
  Application();
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The one application object (nullptr outside its lifetime).
  static Application* Instance();

  void AddDocTemplate(std::unique_ptr<DocTemplate> tmpl);
  const std::vector<std::unique_ptr<DocTemplate>>& Templates() const { return templates_; }
  DocTemplate* TemplateOf(const Document& doc) const;

  MdiFrame* GetMainFrame() const { return mainFrame_; }
  void SetMainFrame(MdiFrame* frame) { mainFrame_ = frame; }

  // Opens a file through the templates: the already open document is activated; otherwise the
  // template whose extension matches, else the first template, opens it. nullptr on failure.
  virtual Document* OpenDocumentFile(const std::string& path);
  Document* DocManagerOpenDocumentFile(const std::string& path);
  // Brings an open document's window to the front and the main window with it; while a modal
  // window is open (a dialog opening files) the activation stays with it.
  void ShowOpenDocument(DocTemplate& tmpl, Document& doc);

  // File New: the document-type dialog when there are several templates.
  void OnFileNew();
  // File Open: the open dialog with every template's filter and the all-files filter.
  void OnFileOpen();

  // Save, with the save-as dialog for a new document or when asked. False when cancelled or
  // failed.
  bool DoSave(Document& doc, bool saveAs);
  // Asks whether to save a modified document: true to go on closing it.
  bool SaveModified(Document& doc);
  // Asks about every modified document; false when the user cancelled.
  virtual bool SaveAllModified();
  // Closes every document without asking.
  void CloseAllDocuments();

  // A document was opened or saved under a path.
  virtual void AddToRecentFileList(const std::string& path) {}

  // Chooses a template for File New; tests replace the dialog. nullptr: cancelled.
  std::function<DocTemplate*(const std::vector<DocTemplate*>&)> chooseNewTemplate;

 private:
  std::vector<std::unique_ptr<DocTemplate>> templates_;
  MdiFrame* mainFrame_ = nullptr;
};

}  // namespace tvl
