/*
 * Keeps the installed dialog service behind one global pointer that falls back to a service
 * cancelling every request. The scripted service records each request and pops queued answers, and
 * the scoped object installs a service and restores the previous one on destruction.
 */
#include "platform/file_dialogs.h"

namespace tvl {
namespace {

class CancellingDialogs : public IFileDialogs {
 public:
  std::optional<std::string> Run(const FileDialogRequest&) override { return std::nullopt; }
};

CancellingDialogs g_default;
IFileDialogs* g_dialogs = &g_default;

}  // namespace

IFileDialogs& FileDialogs() { return *g_dialogs; }
// Null maps to the cancelling default, so FileDialogs() never dereferences null.
void SetFileDialogs(IFileDialogs* dialogs) { g_dialogs = dialogs ? dialogs : &g_default; }

std::optional<std::string> ScriptedFileDialogs::Run(const FileDialogRequest& request) {
  requests.push_back(request);
  // An exhausted script answers as a cancel.
  if (answers.empty()) return std::nullopt;
  auto a = answers.front();
  answers.pop_front();
  return a;
}

// The previous service is captured before the swap, so nested scopes unwind in reverse order.
ScopedFileDialogs::ScopedFileDialogs(IFileDialogs* dialogs) : previous_(&FileDialogs()) {
  SetFileDialogs(dialogs);
}
ScopedFileDialogs::~ScopedFileDialogs() { SetFileDialogs(previous_); }

}  // namespace tvl
