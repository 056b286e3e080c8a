#include "editor/find_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../common/samples.h"
#include "convert/conversion_table.h"
#include "csf/resource_doc.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "editor_fixtures.h"
#include "platform/file_io.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"
#include "tools/conversion_pairs.h"

namespace tvl {
namespace {

using tvltest::AppendItems;
using tvltest::Item;
using tvltest::RecordingHost;
using tvltest::ScriptedPrompt;

// 发 and 动 become 發 and 動; 后 becomes 後.
ConversionTable FixtureTable() {
  const auto records = PackConversionRecords({{"发", "發"}, {"动", "動"}, {"后", "後"}});
  return *ConversionTable::FromRecords(*records);
}

std::string EndMessage(const std::string& text) {
  return Format(LoadResString(IDS_FIND_END), text);
}

class FindTest : public ::testing::Test {
 protected:
  // A new table holding `items` in this order, shown in a pane.
  void Load(std::vector<CResItem> items) {
    doc.OnNewDocument();
    AppendItems(doc, std::move(items));
    ASSERT_TRUE(pane.Attach(&doc, &list));
  }

  int Start(std::string_view text, bool byName) {
    return commands.StartFind(finder, text, byName, prompt, table);
  }

  // The label of the list's focused row, or "" when none.
  std::string Shown() const {
    const int row = list.GetFocusRow();
    if (row < 0 || row >= static_cast<int>(list.Rows().size())) return {};
    return list.Rows()[static_cast<std::size_t>(row)].label;
  }
  std::string ShownType() const { return list.ShownType().value_or("(none)"); }
  std::string SelectedEntryType() const {
    const int sel = pane.GetCurSel();
    return sel < 0 ? "(none)" : pane.Entries()[static_cast<std::size_t>(sel)].type;
  }

  std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    for (const auto& b : boxes.shown) texts.push_back(b.text);
    boxes.shown.clear();
    return texts;
  }

  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope{&boxes};
  CTVLResEditorDoc doc;
  RecordingHost host;
  ResList list{host};
  TypeList pane;
  ItemFinder finder{pane};
  FindCommands commands;
  ScriptedPrompt prompt;
  ConversionTable table = FixtureTable();
};

// ---- by name ----

TEST_F(FindTest, ByNameFindsASubstringOfTheLabelIgnoringCaseAndShowsIt) {
  Load({Item("NAME:Tank"), Item("GUI:Ok"), Item("GUI:TitleBar"), Item("GUI_Title"),
        Item("NAME:Jeep")});
  EXPECT_EQ(Start("gui:title", true), FIND_MATCH);
  EXPECT_EQ(ShownType(), "GUI:");
  EXPECT_EQ(SelectedEntryType(), "GUI:");
  EXPECT_EQ(Shown(), "GUI:TitleBar");
  EXPECT_EQ(finder.State(), (FindState{2, 4, 2, 0, "gui:title", ""}));
  EXPECT_TRUE(boxes.shown.empty());
}

struct TypeCheckCase {
  std::string text;
  int result;
  std::string shown;  // the label shown, or "" when the text was refused
};

void PrintTo(const TypeCheckCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FindTypeCheck : public FindTest, public ::testing::WithParamInterface<TypeCheckCase> {};

TEST_P(FindTypeCheck, TextWithSeparatorMustBeginWithATableType) {
  Load({Item("GUI:TitleBar"), Item("NAME_Tank"), Item("Plain_ok"), Item("Solo"), Item("A_B:C")});
  const auto& c = GetParam();
  EXPECT_EQ(Start(c.text, true), c.result) << c.text;
  if (c.shown.empty()) {
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{"不存在的类型名称！", "错误", MbIcon::Error}));
    EXPECT_FALSE(finder.State().has_value());
  } else {
    EXPECT_EQ(Shown(), c.shown) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FindTypeCheck,
    ::testing::Values(TypeCheckCase{"gui:title", FIND_MATCH, "GUI:TitleBar"},
                      TypeCheckCase{"name_t", FIND_MATCH, "NAME_Tank"},
                      TypeCheckCase{"a_b:", FIND_LAST, "A_B:C"},
                      // Without separator every label is searched, whatever its type.
                      TypeCheckCase{"OLO", FIND_MATCH, "Solo"},
                      TypeCheckCase{"foo:x", FIND_NONE, ""},
                      TypeCheckCase{"GUIX:t", FIND_NONE, ""},
                      // The type must begin the text, not only occur in it.
                      TypeCheckCase{"x_gui:", FIND_NONE, ""},
                      // A table type longer than the text does not name it.
                      TypeCheckCase{"a_", FIND_NONE, ""}));

TEST_F(FindTest, NextAndPreviousWalkTheMatchesAndStopAtTheBounds) {
  Load({Item("A:x1"), Item("B:y"), Item("A:x2"), Item("C:z"), Item("C:w")});
  EXPECT_EQ(Start("A:X", true), FIND_MATCH);
  EXPECT_EQ(Shown(), "A:x1");
  EXPECT_TRUE(commands.IsNextEnabled());
  EXPECT_FALSE(commands.IsPrevEnabled());

  EXPECT_EQ(commands.OnFindNext(finder), FIND_MATCH);
  EXPECT_EQ(Shown(), "A:x2");
  EXPECT_TRUE(commands.IsNextEnabled());
  EXPECT_TRUE(commands.IsPrevEnabled());

  // Past the last match: the notice with the text in lower case, the last bound moves to it.
  EXPECT_EQ(commands.OnFindNext(finder), FIND_NONE);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0],
            (MessageBoxRequest{"查找结束！如果未找到 [ a:x ]，请确认输入正确！", "信息",
                               MbIcon::Information}));
  boxes.shown.clear();
  EXPECT_EQ(finder.State(), (FindState{0, 2, 2, 0, "A:X", ""}));
  EXPECT_FALSE(commands.IsNextEnabled());
  EXPECT_TRUE(commands.IsPrevEnabled());
  EXPECT_EQ(Shown(), "A:x2");

  // Back to the first match, which is the first bound: find previous goes off, find next on.
  EXPECT_EQ(commands.OnFindPrev(finder), FIND_LAST);
  EXPECT_EQ(Shown(), "A:x1");
  EXPECT_FALSE(commands.IsPrevEnabled());
  EXPECT_TRUE(commands.IsNextEnabled());

  // Forward again, the search stops at the moved last bound.
  EXPECT_EQ(commands.OnFindNext(finder), FIND_LAST);
  EXPECT_EQ(Shown(), "A:x2");
  EXPECT_FALSE(commands.IsNextEnabled());
  EXPECT_TRUE(commands.IsPrevEnabled());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FindTest, AMatchOnTheLastItemEndsTheSearchWithoutANotice) {
  Load({Item("A:a"), Item("B:b"), Item("C:target")});
  EXPECT_EQ(Start("target", true), FIND_LAST);
  EXPECT_EQ(Shown(), "C:target");
  // A new search enables find next only, even when its match is the last item.
  EXPECT_TRUE(commands.IsNextEnabled());
  EXPECT_FALSE(commands.IsPrevEnabled());
  // The step would start after the last item: nothing, and no notice.
  EXPECT_EQ(commands.OnFindNext(finder), FIND_NONE);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(commands.IsNextEnabled());
  EXPECT_FALSE(commands.IsPrevEnabled());
}

TEST_F(FindTest, BackwardPastTheFirstMatchMovesTheFirstBound) {
  Load({Item("A:a"), Item("B:x"), Item("C:c"), Item("D:x")});
  ASSERT_EQ(Start("x", true), FIND_MATCH);
  ASSERT_EQ(finder.FindNext(true, false, true), FIND_LAST);  // D:x, the last item
  EXPECT_EQ(finder.FindNext(false, false, true), FIND_LAST);  // B:x, the first bound
  EXPECT_EQ(finder.FindNext(false, false, true), FIND_NONE);
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{EndMessage("x")});
  EXPECT_EQ(finder.State(), (FindState{1, 3, 1, 0, "x", ""}));
  // Before the first item: nothing and no notice.
  Start("a:a", true);
  boxes.shown.clear();
  EXPECT_EQ(finder.FindNext(false, false, true), FIND_NONE);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FindTest, FirstSearchWithoutMatchShowsTheNoticeAndDisablesBoth) {
  Load({Item("A:a"), Item("B:b")});
  EXPECT_EQ(Start("ZZZ", true), FIND_NONE);
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{EndMessage("zzz")});
  EXPECT_EQ(finder.State(), (FindState{0, 0, 0, 0, "ZZZ", ""}));
  EXPECT_FALSE(commands.IsNextEnabled());
  EXPECT_FALSE(commands.IsPrevEnabled());
}

TEST_F(FindTest, AMatchIsShownUnderItsOwnTypeWhenTwoTypesReadAlike) {
  Load({Item("GUI:Alpha"), Item("GUI_Alpha"), Item("GUIX:Alpha")});
  const struct {
    std::string text;
    std::string type;
  } cases[] = {{"gui_alpha", "GUI_"}, {"gui:alpha", "GUI:"}, {"guix:alpha", "GUIX:"}};
  for (const auto& c : cases) {
    ASSERT_NE(Start(c.text, true), FIND_NONE) << c.text;
    EXPECT_EQ(SelectedEntryType(), c.type) << c.text;
    EXPECT_EQ(ShownType(), c.type) << c.text;
    EXPECT_TRUE(EqualNoCase(Shown(), c.text)) << c.text;
  }
}

TEST_F(FindTest, LabelsThatAreNotUtf8MatchTheTextTheListShows) {
  // "GUI:" followed by 中文 in code page 936, as a table written by the Windows program holds it.
  const std::string raw = "GUI:\xD6\xD0\xCE\xC4";
  ASSERT_EQ(DecodeForDisplay(raw), "GUI:中文");
  Load({Item("GUI:Other"), Item(raw)});
  EXPECT_EQ(Start("gui:中文", true), FIND_LAST);
  EXPECT_EQ(Shown(), raw);
  // The item commands hand over the raw label itself.
  EXPECT_EQ(Start(raw, true), FIND_LAST);
  EXPECT_EQ(Shown(), raw);
}

// ---- the item-name dialog ----

TEST_F(FindTest, WithoutTextByNameTheDialogOffersTheTypesAndPrefixesTheChosenOne) {
  Load({Item("GUI:Title"), Item("GUI_Title"), Item("Title"), Item("NAME:Title")});
  pane.OnSelChange(1);
  ASSERT_EQ(pane.Entries()[1].type, "GUI_");
  struct Case {
    int sel;
    std::string shown;
  } cases[] = {{0, "GUI:Title"}, {1, "GUI_Title"}, {2, "NAME:Title"},
               // OTHER puts nothing before the name, which is then found in any label.
               {3, "GUI:Title"}};
  for (const auto& c : cases) {
    prompt.received.clear();
    prompt.answers.push_back({true, "", "Tit"});
    // The scripted dialog hands back the chosen entry as the real one does.
    struct Chooser : IItemNamePrompt {
      ScriptedPrompt& inner;
      int sel;
      Chooser(ScriptedPrompt& p, int s) : inner(p), sel(s) {}
      bool Run(ItemNameForm& form) override {
        const bool ok = inner.Run(form);
        form.OnSelChangeType(sel);
        return ok;
      }
    } chooser(prompt, c.sel);
    const int result = commands.StartFind(finder, "", true, chooser, table);
    EXPECT_NE(result, FIND_NONE) << c.sel;
    EXPECT_EQ(Shown(), c.shown) << c.sel;
    ASSERT_EQ(prompt.received.size(), 1u);
    const ItemNameForm& form = prompt.received[0];
    EXPECT_EQ(form.GetMode(), ItemNameForm::Mode::FindByName);
    EXPECT_EQ(form.m_strTypeList, "GUI\tGUI\tNAME\tOTHER\t");
  }
  EXPECT_EQ(finder.State()->text, "Tit");
}

TEST_F(FindTest, TheDialogStartsOnTheSelectedEntry) {
  Load({Item("A:x"), Item("B:x")});
  pane.OnSelChange(1);
  prompt.answers.push_back({false, "", ""});
  Start("", true);
  ASSERT_EQ(prompt.received.size(), 1u);
  EXPECT_EQ(prompt.received[0].m_nTypeSel, 1);
}

TEST_F(FindTest, WithoutTextByContentTheDialogAsksForTheContent) {
  Load({Item("A:x", {"alpha"}), Item("B:y", {"beta"})});
  prompt.answers.push_back({true, "", "  BETA "});
  EXPECT_EQ(Start("", false), FIND_LAST);
  ASSERT_EQ(prompt.received.size(), 1u);
  EXPECT_EQ(prompt.received[0].GetMode(), ItemNameForm::Mode::FindContent);
  EXPECT_EQ(prompt.received[0].m_strCaption, "查找项目内容");
  EXPECT_EQ(Shown(), "B:y");
  EXPECT_EQ(finder.State()->text, "BETA");
}

TEST_F(FindTest, ARefusedSearchKeepsTheStateAndDisablesBothDirections) {
  Load({Item("A:x1"), Item("A:x2"), Item("A:x3")});
  ASSERT_EQ(Start("a:x", true), FIND_MATCH);
  ASSERT_EQ(commands.OnFindNext(finder), FIND_MATCH);
  ASSERT_TRUE(commands.IsPrevEnabled());
  const FindState before = *finder.State();

  prompt.answers.push_back({false, "", ""});  // the dialog is cancelled
  EXPECT_EQ(Start("", true), FIND_NONE);
  EXPECT_EQ(Start("", false), FIND_NONE);  // no answer left: cancelled as well
  EXPECT_EQ(Start("nope:x", true), FIND_NONE);
  EXPECT_EQ(finder.State(), before);
  EXPECT_FALSE(commands.IsNextEnabled());
  EXPECT_FALSE(commands.IsPrevEnabled());
  EXPECT_EQ(Shown(), "A:x2");
}

TEST_F(FindTest, NoDocumentOrNoTypesFindsNothingSilently) {
  ItemFinder alone(pane);
  EXPECT_EQ(alone.FindItem("x", true, prompt, table), FIND_NONE);
  EXPECT_EQ(alone.FindNext(true, false, true), FIND_NONE);
  EXPECT_EQ(alone.FindNext(true, false, false), FIND_NONE);

  Load({});
  EXPECT_EQ(Start("x", true), FIND_NONE);
  EXPECT_EQ(Start("", false), FIND_NONE);
  EXPECT_TRUE(prompt.received.empty());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(finder.State().has_value());
}

// ---- by content ----

TEST_F(FindTest, ByContentAMatchInTheThirdValueBecomesTheCurrentValue) {
  Load({Item("A:a", {"one"}), Item("B:b", {"x", "y", "the Needle here"})});
  EXPECT_EQ(Start("NEEDLE", false), FIND_LAST);
  EXPECT_EQ(doc.GetItems()[1].m_nCur, 2);
  EXPECT_EQ(finder.State(), (FindState{1, 1, 1, 2, "NEEDLE", ""}));
  EXPECT_EQ(Shown(), "B:b");
  const ResRow& row = list.Rows()[static_cast<std::size_t>(list.GetFocusRow())];
  EXPECT_EQ(row.index, 2);
  EXPECT_EQ(row.value, "the Needle here");
}

TEST_F(FindTest, ByContentStepsThroughValuesAndItemsBothWays) {
  Load({Item("A:a", {"foo", "x", "foo"}), Item("A:b", {"bar"}), Item("A:c", {"FOO"})});
  struct Step {
    bool forward;
    int result;
    int pos;
    int value;
  };
  ASSERT_EQ(Start("foo", false), FIND_MATCH);
  EXPECT_EQ(finder.State()->current, 0);
  EXPECT_EQ(finder.State()->value, 0);
  const Step steps[] = {
      {true, FIND_MATCH, 0, 2},
      {true, FIND_LAST, 2, 0},   // the last value of the last item
      {false, FIND_MATCH, 0, 2},
      {false, FIND_LAST, 0, 0},  // value 0 of the first bound
  };
  for (const Step& s : steps) {
    EXPECT_EQ(finder.FindNext(s.forward, false, false), s.result);
    EXPECT_EQ(finder.State()->current, s.pos);
    EXPECT_EQ(finder.State()->value, s.value);
    EXPECT_EQ(doc.GetItems()[static_cast<std::size_t>(s.pos)].m_nCur, s.value);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FindTest, ByContentAfterRunningOffTheEndTheOtherWayGoesOnFromTheLastMatch) {
  Load({Item("A:a", {"foo", "foo"}), Item("A:b", {"zzz"})});
  ASSERT_EQ(Start("foo", false), FIND_MATCH);
  EXPECT_EQ(commands.OnFindNext(finder), FIND_MATCH);  // value 1
  EXPECT_EQ(commands.OnFindNext(finder), FIND_NONE);
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{EndMessage("foo")});
  EXPECT_EQ(finder.State(), (FindState{0, 0, 0, 1, "foo", ""}));
  // Find previous continues before the last match (value 1) instead of finding it again.
  ASSERT_TRUE(commands.IsPrevEnabled());
  EXPECT_EQ(commands.OnFindPrev(finder), FIND_LAST);
  EXPECT_EQ(finder.State()->value, 0);
  EXPECT_EQ(doc.GetItems()[0].m_nCur, 0);
  EXPECT_TRUE(commands.IsNextEnabled());
}

TEST_F(FindTest, ByContentChineseTextAlsoFindsItsTraditionalForm) {
  Load({Item("A:a", {"plain"}), Item("B:b", {"Start 發動ENGINE"}), Item("C:c", {"发动engine"})});
  EXPECT_EQ(Start("发动Engine", false), FIND_MATCH);
  EXPECT_EQ(finder.State()->text2, "發動Engine");
  EXPECT_EQ(Shown(), "B:b");
  EXPECT_EQ(commands.OnFindNext(finder), FIND_LAST);
  EXPECT_EQ(Shown(), "C:c");

  // Plain ASCII text has no second form.
  EXPECT_EQ(Start("plain", false), FIND_MATCH);
  EXPECT_EQ(finder.State()->text2, "");
}

TEST_F(FindTest, ADeletedLastMatchLeavesTheSearchAtItsPlace) {
  Load({Item("A:a", {"x"}), Item("A:b", {"y"}), Item("B:c", {"target"})});
  ASSERT_EQ(Start("target", false), FIND_LAST);
  CResItem del = doc.GetItems()[2];
  del.m_nOp = ITEM_DELETE_TYPE;
  ASSERT_GE(doc.ApplyItemOp(del), 0);
  boxes.shown.clear();
  // Nothing lies after its place; before it the search runs off the start.
  EXPECT_EQ(finder.FindNext(true, false, false), FIND_NONE);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(finder.State(), (FindState{2, 1, 2, 0, "target", "", true}));
  EXPECT_EQ(finder.FindNext(false, false, false), FIND_NONE);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, EndMessage("target"));
  EXPECT_EQ(finder.State()->first, 2);
}

TEST_F(FindTest, ByContentSearchesEveryValueOfEveryItemWhateverItsType) {
  Load({Item("Z:z", {"a"}), Item("Solo", {"b", "hit"}), Item("A_B:x", {"HIT"})});
  ASSERT_EQ(Start("hit", false), FIND_MATCH);
  EXPECT_EQ(Shown(), "Solo");
  EXPECT_EQ(SelectedEntryType(), "");
  EXPECT_EQ(commands.OnFindNext(finder), FIND_LAST);
  EXPECT_EQ(Shown(), "A_B:x");
  EXPECT_EQ(SelectedEntryType(), "A_B:");
}

// ---- labels that differ only in letter case, and labels that appear twice ----

TEST_F(FindTest, EveryMatchShowsItsOwnItemAmongLabelsThatReadAlike) {
  Load({Item("txt_defense_tab", {"lower tab"}), Item("TXT_DEFENSE_TAB", {"upper tab"}),
        Item("HOTKEYNAME:SLOT13", {"first slot"}), Item("HOTKEYNAME:SLOT13", {"second slot"}),
        Item("TXT_Other", {"x", "upper again"})});
  const struct {
    std::string text;
    bool byName;
    std::vector<int> positions;  // every match, in order
  } cases[] = {{"TXT_DEFENSE_TAB", true, {0, 1}},
               {"hotkeyname:slot13", true, {2, 3}},
               {"slot", false, {2, 3}},
               {"upper", false, {1, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int> shown;
    int result = Start(c.text, c.byName);
    while (result != FIND_NONE) {
      const int row = list.GetFocusRow();
      ASSERT_GE(row, 0);
      const int pos = list.Rows()[static_cast<std::size_t>(row)].pos;
      EXPECT_EQ(pos, finder.State()->current);
      EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{row});
      // The output pane shows the value of the item found, not of a namesake.
      EXPECT_EQ(host.output.back(), doc.GetItems()[static_cast<std::size_t>(pos)].GetValue(-1));
      shown.push_back(pos);
      if (!commands.IsNextEnabled()) break;
      result = commands.OnFindNext(finder);
    }
    EXPECT_EQ(shown, c.positions);
    // Back again: the first copy of the pair.
    if (commands.IsPrevEnabled()) {
      EXPECT_NE(commands.OnFindPrev(finder), FIND_NONE);
      EXPECT_EQ(list.Rows()[static_cast<std::size_t>(list.GetFocusRow())].pos, c.positions[0]);
    }
    TakeBoxes();
  }
}

TEST_F(FindTest, AStepWithinTheShownTypeMovesTheSelectionWithoutAFill) {
  struct Observer : IResListObserver {
    void OnRowsReset() override { ++resets; }
    void OnSelectionReset(int, bool) override {}
    void OnRowChanged(int row) override { changed.push_back(row); }
    int resets = 0;
    std::vector<int> changed;
  } observer;
  list.SetObserver(&observer);
  Load({Item("A:x", {"hit one"}), Item("A:y", {"miss", "hit two"}), Item("B:z", {"hit three"})});
  ASSERT_EQ(Start("hit", false), FIND_MATCH);
  const int fills = observer.resets;
  observer.changed.clear();

  // The second value of A:y becomes current: its row shows it without a fill.
  EXPECT_EQ(commands.OnFindNext(finder), FIND_MATCH);
  EXPECT_EQ(observer.resets, fills);
  EXPECT_EQ(observer.changed, std::vector<int>{1});
  const ResRow& row = list.Rows()[1];
  EXPECT_EQ(row.value, "hit two");
  EXPECT_EQ(row.index, 1);
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{1});
  EXPECT_EQ(host.output.back(), "hit two");

  // Another type needs a fill.
  EXPECT_EQ(commands.OnFindNext(finder), FIND_LAST);
  EXPECT_EQ(observer.resets, fills + 1);
  EXPECT_EQ(ShownType(), "B:");
  list.SetObserver(nullptr);
}

// ---- real tables ----

// The sample tables, and any table directly in $TVL_SAMPLES_DIR.
std::vector<std::filesystem::path> RealTables() {
  std::vector<std::filesystem::path> files = tvltest::SampleFiles("csf", ".csf");
  for (const auto& f : tvltest::FilesWithExtension(tvltest::SamplesDir(), ".csf")) files.push_back(f);
  return files;
}

TEST(FindSamples, ByNameATypeVisitsEachOfItsItemsInFileOrder) {
  const auto files = RealTables();
  if (files.empty()) GTEST_SKIP() << "no sample tables";
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  for (const auto& path : files) {
    CTVLResEditorDoc doc;
    Bytes bytes;
    ASSERT_TRUE(ReadWholeFile(path.string(), bytes)) << path;
    ASSERT_TRUE(doc.LoadFromBytes(bytes)) << path;
    RecordingHost host;
    ResList list{host};
    TypeList pane;
    ASSERT_TRUE(pane.Attach(&doc, &list));
    ItemFinder finder(pane);
    FindCommands commands;
    ScriptedPrompt prompt;
    const ConversionTable table;

    for (const std::string& type : doc.GetTypes()) {
      if (type.empty()) continue;
      // Every item of the type, in file order, is what the search must show: items are told
      // apart by their positions, so labels that read alike count each.
      std::vector<int> expected;
      for (const auto& item : doc.GetItems())
        if (EqualNoCase(ItemType(item.m_strName), type)) expected.push_back(item.m_nPos);
      std::vector<int> visited;
      int result = commands.StartFind(finder, DecodeForDisplay(type), true, prompt, table);
      while (result != FIND_NONE) {
        const int row = list.GetFocusRow();
        ASSERT_GE(row, 0);
        const int pos = list.Rows()[static_cast<std::size_t>(row)].pos;
        ASSERT_EQ(pos, finder.State()->current) << path << " " << type;
        const std::string& label = doc.GetItems()[static_cast<std::size_t>(pos)].m_strName;
        EXPECT_EQ(list.Rows()[static_cast<std::size_t>(row)].label, label);
        EXPECT_TRUE(EqualNoCase(list.ShownType().value_or("-"), ItemType(label))) << label;
        // A label holding the type's text after its own prefix is found as well; only the
        // items of the type count here.
        if (EqualNoCase(ItemType(label), type)) visited.push_back(pos);
        if (!commands.IsNextEnabled()) break;
        result = commands.OnFindNext(finder);
      }
      EXPECT_EQ(visited, expected) << path << " " << type;
    }
  }
}

}  // namespace
}  // namespace tvl
