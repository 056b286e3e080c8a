/*
 * Keeps the document templates and runs File New, Open and Save over them. Opening canonicalizes
 * the path and lets each template rate it. A template reporting the file already open wins at once
 * and its frame is activated; otherwise the best-rated template opens it. Saving asks for a path
 * when needed, writes, and only on success updates the path, the modified flag, the recent list
 * and the titles. A global pointer set in the constructor tracks the instance.
 */
#include "platform/application.h"

#include <QApplication>
#include <QListWidget>

#include "platform/child_frame.h"
#include "platform/file_dialogs.h"
#include "platform/format.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"
#include "platform/resource_types.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "platform/template_dialog.h"
#include "platform/text.h"

namespace tvl {
namespace {

// Set by each constructor and cleared only by the destructor of that same object, so a later
// Application takes over and the earlier one's destruction leaves the pointer alone.
Application* g_app = nullptr;

}  // namespace

Application::Application() { g_app = this; }

Application::~Application() {
  if (g_app == this) g_app = nullptr;
}

Application* Application::Instance() { return g_app; }

void Application::AddDocTemplate(std::unique_ptr<DocTemplate> tmpl) {
  templates_.push_back(std::move(tmpl));
}

DocTemplate* Application::TemplateOf(const Document& doc) const {
  // Returns the first template that owns the document, nullptr when none does.
  for (const auto& t : templates_)
    if (t->Owns(doc)) return t.get();
  return nullptr;
}

Document* Application::OpenDocumentFile(const std::string& path) {
  return DocManagerOpenDocumentFile(path);
}

Document* Application::DocManagerOpenDocumentFile(const std::string& path) {
  const std::string canonical = CanonicalDocumentPath(path);
  // An empty canonical path, or no templates at all, opens nothing.
  if (canonical.empty() || templates_.empty()) return nullptr;
  DocTemplate* best = nullptr;
  auto bestConfidence = DocTemplate::Confidence::No;
  for (const auto& t : templates_) {
    Document* open = nullptr;
    const auto c = t->MatchDocType(canonical, &open);
    // An already open document ends the search at once, even ahead of a later template with a
    // better rating.
    if (c == DocTemplate::Confidence::AlreadyOpen) {
      ShowOpenDocument(*t, *open);
      return open;
    }
    // The comparison is strict, so on a tie the earlier template is kept. Since best starts at No,
    // a template rating No is never chosen.
    if (c > bestConfidence) {
      bestConfidence = c;
      best = t.get();
    }
  }
  return best ? best->OpenDocumentFile(canonical) : nullptr;
}

void Application::ShowOpenDocument(DocTemplate& tmpl, Document& doc) {
  const auto frames = tmpl.FramesOf(doc);
  if (!frames.empty()) frames.front()->ActivateFrame();
  // While a modal window is up the main window is not activated, so focus stays with that window.
  if (mainFrame_ && !QApplication::activeModalWidget()) mainFrame_->activateWindow();
}

void Application::OnFileNew() {
  if (templates_.empty()) return;
  DocTemplate* chosen = templates_.front().get();
  // With one template it is used without asking.
  if (templates_.size() > 1) {
    std::vector<DocTemplate*> list;
    for (const auto& t : templates_) list.push_back(t.get());
    if (chooseNewTemplate) {
      // The hook may return nullptr, which cancels File New.
      chosen = chooseNewTemplate(list);
    } else {
      chosen = nullptr;
      const DialogTemplate* tmpl = FindDialogTemplate(IDD_NEW_TYPE);
      if (!tmpl) return;
      TemplateDialog dlg(*tmpl, mainFrame_);
      auto* box = dlg.ControlAs<QListWidget>(IDC_NEW_TYPE_LIST);
      for (DocTemplate* t : list) box->addItem(QString::fromStdString(t->Strings().fileNewName));
      box->setCurrentRow(0);
      // A double-click ends the dialog with result 1, the value tested below as acceptance, so it
      // chooses the clicked type.
      QObject::connect(box, &QListWidget::itemDoubleClicked, &dlg, [&dlg] { dlg.EndDialog(1); });
      if (dlg.DoModal() == 1 && box->currentRow() >= 0)
        chosen = list[static_cast<std::size_t>(box->currentRow())];
    }
  }
  if (chosen) chosen->OpenDocumentFile({});
}

namespace {

// Builds a '|'-separated filter: one name|*ext| pair for each template that has both, then the
// all-files pair and a closing '|'. A template with ".ini" gives "<name>|*.ini|<all files>|*.*||".
std::string OpenFilter(const std::vector<std::unique_ptr<DocTemplate>>& templates) {
  std::string filter;
  for (const auto& t : templates) {
    const DocStrings& s = t->Strings();
    if (s.filterName.empty() || s.filterExt.empty()) continue;
    filter += s.filterName + "|*" + s.filterExt + "|";
  }
  filter += LoadResString(IDS_ALL_FILES_FILTER) + "|*.*||";
  return filter;
}

}  // namespace

void Application::OnFileOpen() {
  FileDialogRequest req;
  req.kind = FileDialogRequest::Kind::Open;
  req.title = LoadResString(IDS_OPEN_TITLE);
  req.filter = OpenFilter(templates_);
  const auto chosen = FileDialogs().Run(req);
  // A cancelled or empty choice opens nothing.
  if (chosen && !chosen->empty()) OpenDocumentFile(*chosen);
}

bool Application::DoSave(Document& doc, bool saveAs) {
  DocTemplate* tmpl = TemplateOf(doc);
  std::string path = doc.GetPathName();
  if (saveAs || path.empty()) {
    FileDialogRequest req;
    req.kind = FileDialogRequest::Kind::Save;
    req.title = LoadResString(IDS_SAVE_AS_TITLE);
    std::string filter;
    if (tmpl && !tmpl->Strings().filterName.empty())
      filter = tmpl->Strings().filterName + "|*" + tmpl->Strings().filterExt + "|";
    req.filter = filter + LoadResString(IDS_ALL_FILES_FILTER) + "|*.*||";
    if (tmpl && !tmpl->Strings().filterExt.empty())
      req.defaultExt = tmpl->Strings().filterExt.substr(1);
    // A new document is offered its title plus the extension; a saved one is offered its current
    // path.
    req.initialPath = path.empty() && tmpl ? tmpl->GetTitle(doc) + tmpl->Strings().filterExt : path;
    const auto chosen = FileDialogs().Run(req);
    if (!chosen || chosen->empty()) return false;
    path = CanonicalDocumentPath(*chosen);
  }
  // A failed write returns before anything changes, leaving the path, modified flag and titles as
  // they were.
  if (!doc.OnSaveDocument(path)) return false;
  doc.SetPathName(path);
  doc.SetModifiedFlag(false);
  AddToRecentFileList(path);
  if (tmpl)
    for (ChildFrame* f : tmpl->FramesOf(doc)) f->UpdateTitle();
  if (mainFrame_) mainFrame_->UpdateFrameTitle();
  return true;
}

bool Application::SaveModified(Document& doc) {
  if (!doc.IsModified()) return true;
  DocTemplate* tmpl = TemplateOf(doc);
  const std::string name = tmpl ? tmpl->GetTitle(doc) : doc.GetTitle();
  // Yes saves, and closing goes on only if the save succeeds. No discards the changes; any other
  // answer, Cancel included, stops the close.
  switch (AppMessageBox(Format(LoadResString(IDS_ASK_TO_SAVE), DecodeForDisplay(name)),
                        MbIcon::Warning, MbButtons::YesNoCancel)) {
    case MbAnswer::Yes:
      return DoSave(doc, false);
    case MbAnswer::No:
      return true;
    default:
      return false;
  }
}

// Stops at the first cancel, so the documents after it are not asked.
bool Application::SaveAllModified() {
  for (const auto& t : templates_)
    for (Document* d : t->GetDocuments())
      if (!SaveModified(*d)) return false;
  return true;
}

void Application::CloseAllDocuments() {
  for (const auto& t : templates_)
    for (Document* d : t->GetDocuments()) t->CloseDocument(*d);
}

}  // namespace tvl
