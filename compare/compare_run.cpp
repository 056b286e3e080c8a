#include "compare/compare_run.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "compare/compare_engine.h"
#include "csf/resource_doc.h"
#include "platform/file_io.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace tvl {
namespace {

constexpr char kOutputError[] = "Exception Error No. 007";
// The compare's own error code with message 61285 (area "M").
constexpr int kEmptyStandardCode = 1;

std::filesystem::path Normalized(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
  if (ec) p = std::filesystem::absolute(path, ec).lexically_normal();
  return p;
}

// The same file: what saves to both would write (links followed as the save follows them),
// else the same normalised path.
bool SamePath(const std::string& a, const std::string& b) {
  return SameSaveTarget(a, b) || Normalized(a) == Normalized(b);
}

// An output is written to a temporary file beside its target, which it replaces only on Commit;
// null when it cannot be created (a folder in the way counts as that too).
std::unique_ptr<AtomicFile> CreateOutput(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return nullptr;
  auto file = std::make_unique<AtomicFile>(path);
  if (!file->Open()) return nullptr;
  return file;
}

// Refuses an output that is the same file as a compared table or as the other output, naming it.
bool OutputsClash(const CompareRequest& r) {
  std::vector<const std::string*> outputs;
  if (r.writeReport) outputs.push_back(&r.reportPath);
  if (r.writeImportFile) outputs.push_back(&r.importPath);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string& out = *outputs[i];
    bool clash = SamePath(out, r.standardPath) || SamePath(out, r.targetPath);
    for (std::size_t k = 0; k < i && !clash; ++k) clash = SamePath(out, *outputs[k]);
    if (clash) {
      ShowMessage(Format(LoadResString(IDS_COMPARE_OUTPUT_CLASH), out),
                  LoadResString(IDS_CAPTION_INFO), MbIcon::Information);
      return true;
    }
  }
  return false;
}

}  // namespace

CompareOutcome RunCompare(const CompareRequest& request, const DocumentOpener& open,
                          ICompareView* view) {
  if (OutputsClash(request)) return CompareOutcome::OutputClash;

  std::unique_ptr<AtomicFile> report, importFile;
  if (request.writeReport && !(report = CreateOutput(request.reportPath))) {
    AppMessageBox(kOutputError, MbIcon::None);
    return CompareOutcome::CannotCreate;
  }
  if (request.writeImportFile && !(importFile = CreateOutput(request.importPath))) {
    AppMessageBox(kOutputError, MbIcon::None);
    return CompareOutcome::CannotCreate;
  }

  Document* standardDoc = open ? open(request.standardPath) : nullptr;
  Document* targetDoc = open ? open(request.targetPath) : nullptr;
  const auto* standard = dynamic_cast<const CTVLResEditorDoc*>(standardDoc);
  const auto* target = dynamic_cast<const CTVLResEditorDoc*>(targetDoc);
  if (!standard || !target) {
    ShowMessage(LoadResString(IDS_COMPARE_OPEN_FAILED), LoadResString(IDS_CAPTION_ERROR),
                MbIcon::Error);
    return CompareOutcome::OpenFailed;
  }
  if (standard->GetItems().empty()) {
    CTVLResEditorDoc::ShowOperationError(kEmptyStandardCode, "M");
    return CompareOutcome::EmptyStandard;
  }

  if (view) view->BeginCompare();
  const CompareResult result =
      CompareTables(standard->GetItems(), target->GetItems(), [view](int percent) {
        if (view) view->SetCompareProgress(percent, CompareProgressText(percent));
      });

  // Every step that can fail runs for both outputs before either replaces its earlier file,
  // and the first is put back when the second cannot be: the two always belong together.
  bool written = true;
  std::vector<AtomicFile*> outputs;
  if (report) {
    written = report->Write(AsBytes(MakeReport(result.differences)));
    outputs.push_back(report.get());
  }
  if (written && importFile) {
    written = importFile->Write(MakeImportFile(result.differences));
    outputs.push_back(importFile.get());
  }
  if (written) written = CommitTogether(outputs);
  if (view) view->EndCompare();
  if (!written) {
    AppMessageBox(kOutputError, MbIcon::None);
    return CompareOutcome::WriteFailed;
  }
  ShowMessage(CompareSummaryText(result.counts), LoadResString(IDS_CAPTION_INFO),
              MbIcon::Information);
  return CompareOutcome::Done;
}

}  // namespace tvl
