/*
 * Prepares and checks the compare dialog's inputs. InitDialog lists each open table once and picks
 * the default selections and output paths. Browse records files the user chooses. PathOf maps a
 * field's shown text back to a real path by searching the entries, then the browsed paths, then
 * the defaults. OnCompare checks the fields, records the request, creates the default output
 * folder when it is needed and hands off to RunCompare. Two paths count as the same through
 * SameTablePath: equal text, SameSaveTarget, or equal normalized paths.
 */
#include "compare/compare_form.h"

#include <filesystem>

#include "compare/compare_engine.h"
#include "compare/csd_file.h"
#include "platform/app_paths.h"
#include "platform/path_text.h"
#include "platform/file_dialogs.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;

// weakly_canonical resolves the existing part of the path. If it fails, a lexically normalized
// absolute path is used instead, e.g. "/a/b/../c.csf" gives "/a/c.csf".
fs::path Normalized(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) p = fs::absolute(path, ec).lexically_normal();
  return p;
}

void Notice(unsigned id) {
  ShowMessage(LoadResString(id), LoadResString(IDS_CAPTION_INFO), MbIcon::Information);
}

// The program's data folder may not exist yet; the default outputs are written into it.
void CreateDefaultFolder(const std::string& path, const char* defaultName) {
  // Only an output placed directly in the default folder, when that folder is missing, causes it
  // to be created; errors are ignored through ec.
  const fs::path folder = fs::path(DefaultOutputPath(defaultName)).parent_path();
  std::error_code ec;
  if (fs::path(path).parent_path() == folder && !fs::exists(folder, ec))
    fs::create_directories(folder, ec);
}

}  // namespace

std::string DefaultOutputPath(const char* name) { return DataPath(name); }

bool SameTablePath(const std::string& a, const std::string& b) {
  // Two empty paths match each other, but an empty path never matches a real one.
  if (a.empty() || b.empty()) return a == b;  // a table never saved has no path
  return a == b || SameSaveTarget(a, b) || Normalized(a) == Normalized(b);
}

CompareForm::Layout CompareForm::InitDialog(const std::vector<std::string>& openTables) {
  entries_.clear();
  browsed_.clear();
  for (const std::string& path : openTables) {
    bool listed = false;
    // The first occurrence wins, so the active frame's table keeps index 0.
    for (const std::string& e : entries_) listed = listed || SameTablePath(e, path);
    if (!listed) entries_.push_back(path);
  }
  Layout layout;
  for (const std::string& e : entries_) layout.entries.push_back(PathForDisplay(e));
  if (!entries_.empty()) {
    // Example: open tables A, B, C give target A (0) and standard B (1); with a single table only
    // the target is selected and the standard stays -1.
    if (entries_.size() >= 2) layout.standardSel = 1;
    layout.targetSel = 0;
  }
  defaults_ = {DefaultOutputPath(kReportDefaultName), DefaultOutputPath(kCsdDefaultName)};
  layout.reportPath = PathForDisplay(defaults_[0]);
  layout.importPath = PathForDisplay(defaults_[1]);
  return layout;
}

std::optional<CompareForm::Browsed> CompareForm::Browse() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.title = LoadResString(IDS_OPEN_FILE_TITLE);
  request.filter = LoadResString(IDS_COMPARE_CSF_FILTER);
  const std::optional<std::string> path = FileDialogs().Run(request);
  // A cancelled dialog or an empty choice leaves the combo box untouched.
  if (!path || path->empty()) return std::nullopt;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (SameTablePath(entries_[i], *path)) return Browsed{static_cast<int>(i), {}};
  }
  // Remembered so that PathOf can map its display text back to these exact bytes.
  browsed_.push_back(*path);
  return Browsed{-1, PathForDisplay(*path)};
}

std::string CompareForm::PathOf(const std::string& text) const {
  // Order matters: a text equal to an entry as shown resolves to that entry, even if a browsed or
  // default path is shown the same way.
  for (const auto* list : {&entries_, &browsed_, &defaults_}) {
    for (const std::string& path : *list)
      if (PathForDisplay(path) == text) return path;
  }
  // A typed path: the bytes of the file it names as shown.
  return PathFromDisplay(text);
}

bool CompareForm::OnCompare(const Fields& fields, const DocumentOpener& open,
                            ICompareView* view) {
  CompareRequest request;
  // The checks run in order and stop at the first failure: empty names, the same file twice, then
  // the name of each enabled output. Each failure shows one notice and keeps the dialog open.
  request.standardPath = PathOf(std::string(TrimBlanks(fields.standard)));
  request.targetPath = PathOf(std::string(TrimBlanks(fields.target)));
  if (request.standardPath.empty() || request.targetPath.empty()) {
    Notice(IDS_COMPARE_NAME_EMPTY);
    return false;
  }
  if (SameTablePath(request.standardPath, request.targetPath)) {
    Notice(IDS_COMPARE_SAME_FILE);
    return false;
  }
  request.writeReport = m_bReport != 0;
  if (request.writeReport) {
    request.reportPath = PathOf(std::string(TrimBlanks(fields.report)));
    if (request.reportPath.empty()) {
      Notice(IDS_COMPARE_REPORT_EMPTY);
      return false;
    }
  }
  request.writeImportFile = m_bImportFile != 0;
  if (request.writeImportFile) {
    request.importPath = PathOf(std::string(TrimBlanks(fields.importFile)));
    if (request.importPath.empty()) {
      Notice(IDS_COMPARE_IMPORT_EMPTY);
      return false;
    }
  }
  // request_ is stored before the run, so LastRequest holds the checked request even when the
  // comparison does not finish.
  request_ = request;
  if (request.writeReport) CreateDefaultFolder(request.reportPath, kReportDefaultName);
  if (request.writeImportFile) CreateDefaultFolder(request.importPath, kCsdDefaultName);
  // Only CompareOutcome::Done closes the dialog; any other outcome leaves it open.
  return RunCompare(request, open, view) == CompareOutcome::Done;
}

}  // namespace tvl
