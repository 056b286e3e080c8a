// Stand-ins for the INI view's Qt side in tests: the font toolbar's boxes and the view that
// owns the timers and the in-place editors, recording what the logic asks of them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "inidoc/gnrl_view_logic.h"
#include "inidoc/inplace_edit.h"
#include "res/command_ids.h"

namespace tvltest {

// selected indexes entries, with -1 for no selection, so SelectedText gives an empty string then.
// SelectText records every request in selectCalls and keeps the old selection when FindComboEntry
// finds nothing. ShowText instead clears the selection in that case and keeps the text in shown:
// with the toolbar's fonts, ShowText of an unlisted name leaves selected at -1 and shown holding
// that name.
struct FakeCombo : tvl::IToolbarCombo {
  std::vector<std::string> entries;
  int selected = -1;
  std::string windowText;
  std::vector<std::string> selectCalls;

  std::string SelectedText() const override {
    return selected >= 0 ? entries[static_cast<std::size_t>(selected)] : std::string();
  }
  std::string WindowText() const override { return windowText; }
  void SelectText(const std::string& text) override {
    selectCalls.push_back(text);
    const int i = tvl::FindComboEntry(entries, text);
    if (i >= 0) selected = i;
  }
  // The name shown while no entry is selected.
  std::string shown;
  void ShowText(const std::string& text) override {
    selected = tvl::FindComboEntry(entries, text);
    shown = selected < 0 ? text : std::string();
  }
};

// Tests set visible and focus to steer the logic. setCalls counts every SetText, so a test can
// tell whether the logic rewrote the box even with the same text.
struct FakeEdit : tvl::IToolbarEdit {
  bool visible = true;
  bool focus = false;
  std::string text;
  int setCalls = 0;

  bool IsVisible() const override { return visible; }
  bool HasFocus() const override { return focus; }
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    ++setCalls;
  }
};

// Setting present to false makes both lookups return null, as for a toolbar that is not there. Any
// other id also gives null. The entries give SelectText and ShowText lists to match against.
struct FakeToolbar : tvl::IFontToolbar {
  FakeCombo fonts;
  FakeCombo sizes;
  FakeEdit value;
  bool present = true;

  FakeToolbar() {
    fonts.entries = {"Arial", "Courier New", "Placard MT Condensed", "Times New Roman"};
    sizes.entries = {"8", "9", "10", "11", "12", "14", "16", "18"};
  }
  tvl::IToolbarCombo* FindCombo(unsigned id) override {
    if (!present) return nullptr;
    if (id == tvl::IDC_FONT_NAME_BOX) return &fonts;
    if (id == tvl::IDC_FONT_SIZE_BOX) return &sizes;
    return nullptr;
  }
  tvl::IToolbarEdit* FindEdit(unsigned id) override {
    return present && id == tvl::IDC_VALUE_BOX ? &value : nullptr;
  }
};

// Nothing is acted on: each request is appended in call order, so a test can check both which
// requests came and their sequence.
struct FakeHost : tvl::IGnrlViewHost {
  std::vector<std::pair<int, int>> timers;            // (timer, milliseconds)
  std::vector<std::pair<std::string, bool>> opened;   // (text, clipToView)
  int reopened = 0;
  std::vector<int> changedRows;

  void StartTimer(int timer, int ms) override { timers.emplace_back(timer, ms); }
  void OpenInPlaceEditor(const std::string& text, bool clip) override {
    opened.emplace_back(text, clip);
  }
  void ReopenInPlaceEditor() override { ++reopened; }
  void OnRowsChanged(int row) override { changedRows.push_back(row); }
};

}  // namespace tvltest
