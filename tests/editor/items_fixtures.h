// Stand-ins for the item commands' seams: the dialogs' controls as plain records, and a host that
// runs the dialogs from a script and records what the commands ask of the frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "editor/item_commands.h"
#include "editor/item_edit.h"
#include "editor/paste_content.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "editor_fixtures.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/random_source.h"

namespace tvltest {

// The item edit dialog's controls. The value edit gives its text back as the widget does.
struct FakeEditControls : tvl::IItemEditControls {
  std::string GetValueText() const override { return value; }
  void SetValueText(const std::string& text) override { value = tvl::EditBoxForm(text); }
  void FocusValue() override { focus = "value"; }
  std::string GetNameText() const override { return name; }
  void SetNameText(const std::string& text) override { name = text; }
  void FocusNameSelectAll() override { focus = "name"; }
  void SetExtraText(const std::string& text) override { extra = text; }
  bool GetKeepBlanks() const override { return keepBlanks; }
  void SetKeepBlanks(bool on) override { keepBlanks = on; }
  void AddValueEntry(const std::string& text) override { entries.push_back(text); }
  void RemoveLastValueEntry() override {
    if (!entries.empty()) entries.pop_back();
  }
  int GetSelectedValueEntry() const override { return selected; }
  void SelectValueEntry(int index) override { selected = index; }
  void ShowValueButtons(bool visible, bool several) override {
    buttonsVisible = visible;
    buttonsSeveral = several;
  }
  void SetCaption(const std::string& text) override { caption = text; }

  // The user picks another entry of the value list.
  void Pick(tvl::ItemEditForm& form, int index) {
    selected = index;
    form.OnSelChangeValue();
  }

  std::string value, name, extra, caption, focus;
  bool keepBlanks = false;
  std::vector<std::string> entries;
  int selected = -1;
  std::optional<bool> buttonsVisible, buttonsSeveral;
};

// The paste-content dialog's controls.
struct FakePasteControls : tvl::IPasteContentControls {
  void AddSourceRow(const std::string& text) override { sourceRows.push_back(text); }
  int GetSourceSel() const override { return sourceSel; }
  void SetSourceSel(int row) override { sourceSel = row; }
  void AddTargetRow(const std::string& text) override { targetRows.push_back(text); }
  void InsertTargetRow(int row, const std::string& text) override {
    targetRows.insert(targetRows.begin() + row, text);
  }
  void SetTargetRowText(int row, const std::string& text) override {
    targetRows[static_cast<std::size_t>(row)] = text;
  }
  void RemoveTargetRow(int row) override { targetRows.erase(targetRows.begin() + row); }
  int GetTargetSel() const override { return targetSel; }
  void SetTargetSel(int row) override { targetSel = row; }
  void SetSourceText(const std::string& text) override { sourceText = text; }
  void SetTargetText(const std::string& text) override { targetText = text; }
  void EnableDelete(bool on) override { deleteEnabled = on; }

  std::vector<std::string> sourceRows, targetRows;
  int sourceSel = -1, targetSel = -1;
  std::string sourceText, targetText;
  bool deleteEnabled = true;
};

// The host of the commands: the clipboard and the option as the main frame keeps them, the
// dialogs run from scripts (a script returns true to press OK), and every frame call recorded.
class ScriptedHost : public tvl::IItemCommandHost {
 public:
  using EditScript = std::function<bool(tvl::ItemEditForm&, FakeEditControls&)>;
  using PasteScript = std::function<bool(tvl::PasteContentForm&, FakePasteControls&)>;

  void SetClipItem(const tvl::CResItem& item) override {
    clip = item;
    clipPlace.reset();
  }
  bool GetClipItem(tvl::CResItem* out) const override {
    if (!clip) return false;
    *out = *clip;
    return true;
  }
  void ClearClipItem() override {
    clip.reset();
    clipPlace.reset();
  }
  void SetClipPlace(const tvl::ItemPlace& place) override {
    if (clip) clipPlace = place;
  }
  std::optional<tvl::ItemPlace> GetClipPlace() const override { return clipPlace; }
  bool IsClipFull() const override { return clip.has_value(); }
  bool IsAutoTraditional() const override { return autoTraditional; }
  const tvl::ConversionTable& GetConversionTable() const override { return table; }
  // Recorded, and passed to the type pane when the test gives one.
  bool ShowItem(int pos) override {
    shows.push_back(pos);
    return pane && pane->ShowItemAt(pos);
  }
  void RefreshTypeList(bool selectFirst) override { refreshes.push_back(selectFirst); }
  void SetSortEnabled(bool on) override { sort = on; }

  bool RunItemEdit(tvl::ItemEditForm& form) override {
    FakeEditControls controls;
    form.OnInitDialog(controls);
    editsShown.push_back(controls);
    if (editScripts.empty()) return false;
    EditScript script = std::move(editScripts.front());
    editScripts.erase(editScripts.begin());
    if (!script(form, controls)) return false;
    return form.OnOK();
  }
  bool RunPasteContent(tvl::PasteContentForm& form) override {
    FakePasteControls controls;
    form.OnInitDialog(controls);
    ++pasteDialogs;
    if (!pasteScript || !pasteScript(form, controls)) return false;
    form.OnOK();
    return true;
  }

  std::optional<tvl::CResItem> clip;
  std::optional<tvl::ItemPlace> clipPlace;
  bool autoTraditional = true;
  tvl::ConversionTable table;
  tvl::TypeList* pane = nullptr;
  std::vector<int> shows;
  std::vector<bool> refreshes;
  std::optional<bool> sort;
  std::vector<EditScript> editScripts;
  std::vector<FakeEditControls> editsShown;  // the edit dialog's controls as it opened
  PasteScript pasteScript;
  int pasteDialogs = 0;
};

// A table read from CSF bytes (so it counts as loaded), the edit-information label first.
inline bool LoadBytes(tvl::CTVLResEditorDoc& doc, const tvl::Bytes& bytes) {
  tvl::FixedRandom random;
  random.values = {0};
  tvl::IRandomSource& previous = tvl::Random();
  tvl::SetRandomSource(&random);
  const bool ok = doc.LoadFromBytes(bytes);
  tvl::SetRandomSource(&previous);
  return ok;
}

// A table of the given version read from the items' CSF bytes, the edit-information label first.
inline bool LoadTable(tvl::CTVLResEditorDoc& doc, std::vector<tvl::CResItem> items,
                      int version = 3) {
  for (std::size_t i = 0; i < items.size(); ++i) items[i].m_nPos = static_cast<int>(i);
  tvl::CsfHeader header;
  header.version = version;
  tvl::Bytes bytes;
  return tvl::WriteCsf(items, header, bytes) && LoadBytes(doc, bytes);
}

// The item commands over a document, its list and type pane, with the dialogs run from scripts
// and the message boxes recorded. A test loads its table, then calls Attach().
class ItemCommandsFixture : public ::testing::Test {
 protected:
  void Attach() {
    ASSERT_TRUE(types.Attach(&doc, &list));
    host.pane = &types;
  }
  // A real table read as the program reads it (the edit-information label first), attached,
  // the boxes of the load forgotten. False when it cannot be read.
  bool LoadFile(const std::filesystem::path& file) {
    tvl::Bytes bytes;
    if (!tvl::ReadWholeFile(file.string(), bytes) || !LoadBytes(doc, bytes)) return false;
    Attach();
    boxes.shown.clear();
    return true;
  }
  // A dialog script that types `value` into the value edit and `name` into the name edit.
  static ScriptedHost::EditScript Type(std::optional<std::string> value,
                                       std::optional<std::string> name = std::nullopt) {
    return [value, name](tvl::ItemEditForm&, FakeEditControls& c) {
      if (value) c.value = *value;
      if (name) c.name = *name;
      return true;
    };
  }

  // What the dialog did at OK: closed, or stayed open with these texts.
  struct Outcome {
    bool accepted = false;
    std::string nameAfter;  // the name edit after OK
    std::string focus;
  };
  // Runs the edit dialog once: types `name` (none: keeps the one shown) and `value`, presses OK;
  // a refused OK is followed by Cancel. `askTable` false stands for a dialog that does not ask
  // the table about the name.
  static ScriptedHost::EditScript Press(std::optional<std::string> name, Outcome& out,
                                        std::optional<std::string> value = std::nullopt,
                                        bool askTable = true) {
    return [=, &out](tvl::ItemEditForm& form, FakeEditControls& c) {
      if (name) c.name = *name;
      if (value) c.value = *value;
      if (!askTable) form.checkLabel = nullptr;
      out.accepted = form.OnOK();
      out.nameAfter = c.name;
      out.focus = c.focus;
      // The new item went in at OK; a modify is applied once the dialog has closed with OK,
      // which the stand-in then reports by pressing OK once more.
      return out.accepted && form.m_strTitle.empty();
    };
  }

  tvl::RecordingMessageBoxes boxes;
  tvl::ScopedMessageBoxService scoped{&boxes};
  RecordingHost editorHost;
  tvl::CTVLResEditorDoc doc;
  tvl::ResList list{editorHost};
  tvl::TypeList types;
  ScriptedHost host;
  tvl::ItemCommands commands{list, host};
};

}  // namespace tvltest
