#include "compare/item_import.h"

#include <filesystem>
#include <optional>
#include <unordered_map>

#include "compare/csd_file.h"
#include "csf/res_item.h"
#include "csf/resource_doc.h"
#include "platform/app_paths.h"
#include "platform/file_dialogs.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

// The item's error code with message 61285 when an existing label's position lies outside the
// table.
constexpr int kPositionLost = 19;

// Where each label stands, kept up to date while the import inserts items, so that a large
// import does not search the whole table per record. A record's label is found as the table
// bears it exactly, else in other letter case; among equals the first.
class LabelIndex {
 public:
  struct Entry {
    int pos = -1;
    bool added = false;  // the label came with this import
  };

  explicit LabelIndex(const std::vector<CResItem>& items) {
    exact_.reserve(items.size());
    folded_.reserve(items.size());
    for (int pos = 0; pos < static_cast<int>(items.size()); ++pos) {
      const std::string& name = items[static_cast<std::size_t>(pos)].m_strName;
      exact_.try_emplace(name, Entry{pos, false});
      folded_.try_emplace(FoldCase(name), Entry{pos, false});
    }
  }

  std::optional<Entry> Find(const std::string& label) const {
    if (const auto it = exact_.find(label); it != exact_.end()) return it->second;
    if (const auto it = folded_.find(FoldCase(label)); it != folded_.end()) return it->second;
    return std::nullopt;
  }

  // A new label went in at `pos`: every item from there on moved one place down.
  void Inserted(const std::string& label, int pos) {
    for (auto* map : {&exact_, &folded_})
      for (auto& entry : *map) entry.second.pos += entry.second.pos >= pos ? 1 : 0;
    // The import finds a label before it inserts one, so the label is new to both.
    exact_.insert_or_assign(label, Entry{pos, true});
    folded_.insert_or_assign(FoldCase(label), Entry{pos, true});
  }

 private:
  std::unordered_map<std::string, Entry> exact_;
  std::unordered_map<std::string, Entry> folded_;  // first of each label in other letter case
};

}  // namespace

std::string OverwriteQuestion(std::string_view label) {
  const std::string& text = LoadResString(IDS_PASTE_OVERWRITE);
  return Format(text.substr(0, text.find('\n')), DecodeForDisplay(label));
}

std::string ImportStartFolder() {
  return std::filesystem::path(DataPath(kCsdDefaultName)).parent_path().string();
}

ImportSummary ApplyImportRecords(CTVLResEditorDoc& doc, const std::vector<ImportItem>& records,
                                 IOverwritePrompt& prompt) {
  ImportSummary summary;
  LabelIndex labels(doc.GetItems());
  int standing = OVERWRITE_NO;  // the last answer given; asked again while it is no or yes
  const ImportItem* last = records.empty() ? nullptr : &records.back();

  for (const ImportItem& record : records) {
    if (!record.bSelected) continue;
    // The edit-information item is the editor's own, in any letter case as the compare sees it:
    // no record is applied to it, added or counted.
    if (EqualNoCase(record.strLabel, kEditInfoLabel)) continue;
    const ImportedValue value = AsImportedValue(record);
    bool handled = true;  // the record ends the way whose label is handed back
    int at = -1;          // where its item stands

    if (doc.FindTypePosition(record.strLabel, true) == -1) {
      // A type the table lacks: appended at the end, under a new type.
      CResItem request;
      request.m_nPos = doc.GetItemCount();
      request.SetFromImport(value, ITEM_APPEND);
      const int pos = doc.GetItemCount();
      doc.ApplyItemOp(std::move(request));
      if (doc.GetItemCount() > pos) {
        labels.Inserted(record.strLabel, pos);
        at = pos;
      }
      ++summary.count;
    } else if (const auto found = labels.Find(record.strLabel); !found) {
      // A new label of a known type: after the last item of its type.
      CResItem request;
      request.SetFromImport(value, ITEM_INSERT);
      const int pos = doc.ApplyItemOp(std::move(request));
      if (pos >= 0) labels.Inserted(record.strLabel, pos);
      at = pos;
      ++summary.count;
    } else {
      // The label exists. One that this import added takes its further values without a
      // question; for the others the standing answer decides, asking while it is no or yes.
      at = found->pos;
      int answer = OVERWRITE_YES;
      if (!found->added) {
        if (standing == OVERWRITE_NO || standing == OVERWRITE_YES)
          standing = prompt.AskOverwrite(OverwriteQuestion(record.strLabel));
        answer = standing;
      }
      if (answer == OVERWRITE_YES || answer == OVERWRITE_ALL) {
        if (found->pos >= 0 && found->pos < doc.GetItemCount()) {
          CResItem request = doc.GetItems()[found->pos];
          request.SetFromImport(value, ITEM_MODIFY);
          doc.ApplyItemOp(std::move(request));
          ++summary.count;
        } else {
          CTVLResEditorDoc::ShowOperationError(kPositionLost, "C");
          handled = false;
        }
      }
    }
    if (&record == last && handled) {
      summary.label = record.strLabel;
      summary.pos = at;
    }
  }
  return summary;
}

ImportSummary ImportItems(CTVLResEditorDoc& doc, IImportDialogs& dialogs) {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.title = LoadResString(IDS_OPEN_FILE_TITLE);
  request.filter = LoadResString(IDS_IMPORT_CSD_FILTER);
  request.initialPath = ImportStartFolder() + "/";
  const std::optional<std::string> path = FileDialogs().Run(request);
  if (!path || path->empty()) return {};

  std::vector<ImportItem> records;
  if (!dialogs.SelectItems(*path, records) || records.empty()) return {};

  const ImportSummary summary = ApplyImportRecords(doc, records, dialogs);
  if (summary.count > 0) doc.UpdateAllViews();
  ShowMessage(Format(LoadResString(IDS_IMPORT_DONE), summary.count),
              LoadResString(IDS_CAPTION_INFO), MbIcon::Information);
  return summary;
}

}  // namespace tvl
