/*
 * Passes the file pane's requests to the running application. File kinds come from the shared
 * GetFileKind, and opening goes through the application's OpenDocumentFile. With no application
 * instance, nothing opens and no document counts as open.
 */
#include "app/application_entry_opener.h"

#include "app/file_kind.h"
#include "platform/doc_strings.h"
#include "platform/file_io.h"
#include "platform/application.h"

namespace tvl {

int ApplicationEntryOpener::GetFileKind(const std::string& path) const {
  return tvl::GetFileKind(path);
}

bool ApplicationEntryOpener::OpenDocumentFile(const std::string& path) {
  Application* app = Application::Instance();
  return app && app->OpenDocumentFile(path) != nullptr;
}

bool ApplicationEntryOpener::IsDocumentOpen(const std::string& path) const {
  Application* app = Application::Instance();
  if (!app) return false;
  // A document counts as open when its stored path equals the canonical form of `path`, or when
  // SameFile finds the two are one file. Documents without a path are skipped.
  const std::string canonical = CanonicalDocumentPath(path);
  for (const auto& t : app->Templates()) {
    for (const Document* doc : t->GetDocuments()) {
      const std::string& held = doc->GetPathName();
      if (!held.empty() && (held == canonical || SameFile(held, path))) return true;
    }
  }
  return false;
}

}  // namespace tvl
