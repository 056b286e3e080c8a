/*
 * Tests how a type pane drives a row list over a resource document. Attach binds a document and a
 * list, fills the pane with one entry per item type (display text upper-cased), and shows the
 * first entry's rows. OnSelChange switches which type's rows the list holds. NewType asks a
 * scripted prompt, then either refuses with a warning box or appends an item, selects its row and
 * opens the editor through the list's onEditItem callback. Document changes reach the pane only
 * through UpdateAllViews. Message boxes go to a recording service scoped to each fixture or test,
 * so none is shown.
 */
#include "editor/type_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../common/samples.h"
#include "../common/temp_dir.h"
#include "editor/res_list.h"
#include "editor_fixtures.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "settings/settings_store.h"

namespace tvl {
namespace {

using tvltest::AppendItems;
using tvltest::Item;
using tvltest::LoadItems;
using tvltest::RecordingHost;
using tvltest::ScriptedPrompt;

// Gathers the pane's display texts in entry order so a whole pane can be compared in one
// expectation.
std::vector<std::string> Texts(const TypeList& pane) {
  std::vector<std::string> out;
  for (const auto& e : pane.Entries()) out.push_back(e.text);
  return out;
}

// Gathers the labels of the rows the list currently shows, in row order.
std::vector<std::string> Labels(const ResList& list) {
  std::vector<std::string> out;
  for (const auto& r : list.Rows()) out.push_back(r.label);
  return out;
}

// Loads six items. The expected counts (7 in total, a TVLRes_ entry labelled TVLRes_EditInfo) show
// that the editInfoAt argument makes LoadItems add a seventh item.
class TypeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadItems(doc,
                          {Item("GUI:Ok", {"ok"}), Item("GUI_Cancel", {"cancel"}),
                           Item("name_tank", {"tank"}), Item("Plain", {"plain"}),
                           Item("Other:x", {"other"}), Item("GUI:Close", {"close"})},
                          /*editInfoAt=*/5));
    // Set before Attach, so that any editor opening during Attach would also be recorded. Each
    // test can then check that the editor opened exactly where expected, or not at all.
    list.onEditItem = [this](int row) { opened.push_back(row); };
    // Attach already selects entry 0 and fills the list, so every test starts with the GUI: rows
    // shown.
    ASSERT_TRUE(pane.Attach(&doc, &list));
  }

  // Matches the raw type, not the display text, and does so case-sensitively. "GUI:" and "GUI_"
  // are distinct entries even though both display GUI. Returns -1 when no entry has that type.
  int EntryOf(std::string_view type) const {
    for (std::size_t i = 0; i < pane.Entries().size(); ++i)
      if (pane.Entries()[i].type == type) return static_cast<int>(i);
    return -1;
  }

  // Declaration order matters. host must exist before list, which is built on it. scope must come
  // after boxes, because it installs boxes for the fixture's whole life.
  CTVLResEditorDoc doc;
  RecordingHost host;
  ResList list{host};
  TypeList pane;
  std::vector<int> opened;
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope{&boxes};
};

TEST_F(TypeListTest, ListsEveryTypeUpperCasedAndShowsTheFirst) {
  // GUI: and GUI_ both read GUI; "Other:" and the labels without separator both read OTHER.
  EXPECT_EQ(Texts(pane), (std::vector<std::string>{"GUI", "GUI", "NAME", "OTHER", "OTHER",
                                                   "TVLRES"}));
  // Entries with the same display text keep their raw types apart, and this fixes their order.
  EXPECT_EQ(pane.Entries()[0].type, "GUI:");
  EXPECT_EQ(pane.Entries()[1].type, "GUI_");
  EXPECT_EQ(pane.GetCurSel(), 0);
  EXPECT_EQ(list.GetTypeCount(), 6);
  EXPECT_EQ(Labels(list), (std::vector<std::string>{"GUI:Ok", "GUI:Close"}));
  // The status line reads 6 types, 2 rows shown (GUI:Ok and GUI:Close), and 7 items in the
  // document, including the added edit-info item.
  EXPECT_EQ(host.counts.back(), " 类型数:6  当前项目数:2  总计:7");
  EXPECT_TRUE(opened.empty());
}

// Selects every type in turn and checks the list holds exactly that type's labels. The empty type
// holds the label without any separator.
TEST_F(TypeListTest, EachEntryShowsExactlyItsOwnType) {
  const struct {
    std::string type;
    std::vector<std::string> labels;
  } cases[] = {{"GUI:", {"GUI:Ok", "GUI:Close"}},
               {"GUI_", {"GUI_Cancel"}},
               {"name_", {"name_tank"}},
               {"", {"Plain"}},
               {"Other:", {"Other:x"}},
               {"TVLRes_", {"TVLRes_EditInfo"}}};
  for (const auto& c : cases) {
    const int entry = EntryOf(c.type);
    ASSERT_GE(entry, 0) << c.type;
    pane.OnSelChange(entry);
    EXPECT_EQ(Labels(list), c.labels) << c.type;
  }
}

// A null document or a null list is refused and leaves the pane unattached. A second Attach on an
// attached pane returns true but keeps the first document and list.
TEST_F(TypeListTest, AttachRefusesNullAndKeepsTheFirstPair) {
  TypeList other;
  EXPECT_FALSE(other.Attach(nullptr, &list));
  EXPECT_FALSE(other.Attach(&doc, nullptr));
  EXPECT_FALSE(other.IsAttached());

  CTVLResEditorDoc second;
  second.OnNewDocument();
  ResList secondList;
  EXPECT_TRUE(pane.Attach(&second, &secondList));
  EXPECT_EQ(pane.GetDocument(), &doc);
  EXPECT_EQ(pane.GetView(), &list);
}

// RefreshTypeList(false) rebuilds the entries with no selection (-1) and leaves the list on the
// rows it had. RefreshTypeList(true) selects entry 0 and shows its rows.
TEST_F(TypeListTest, RefreshWithoutSelectingKeepsTheShownRows) {
  pane.OnSelChange(EntryOf("GUI_"));
  pane.RefreshTypeList(false);
  EXPECT_EQ(pane.GetCurSel(), -1);
  EXPECT_EQ(Labels(list), std::vector<std::string>{"GUI_Cancel"});
  pane.RefreshTypeList(true);
  EXPECT_EQ(pane.GetCurSel(), 0);
  EXPECT_EQ(Labels(list), (std::vector<std::string>{"GUI:Ok", "GUI:Close"}));
}

// One refused NewType input: the raw type text typed, the resource id of the expected message, and
// the text that message should name.
struct NewTypeRefusal {
  std::string typeText;
  unsigned message;
  std::string named;
};

class NewTypeRefused : public TypeListTest, public ::testing::WithParamInterface<NewTypeRefusal> {};

// Snapshots the items and entries first, so the test can show that a refusal leaves the document,
// the undo history and the pane untouched.
TEST_P(NewTypeRefused, WarnsAndChangesNothing) {
  const auto items = doc.GetItems();
  const auto entries = Texts(pane);
  ScriptedPrompt prompt;
  prompt.answers.push_back({true, GetParam().typeText, "Title"});
  pane.NewType(prompt);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The expected message is built the same way as the code under test builds it: the loaded
  // resource string formatted with the name.
  EXPECT_EQ(boxes.shown[0].text, Format(LoadResString(GetParam().message), GetParam().named));
  EXPECT_EQ(boxes.shown[0].caption, "警告");
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Warning);
  EXPECT_EQ(doc.GetItems(), items);
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_EQ(Texts(pane), entries);
  EXPECT_TRUE(opened.empty());
}

// The type check ignores case and outer blanks. Empty text stands for the type without separator,
// named Other. A ':' in the type text gets a different message from the one for a taken type.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewTypeRefused,
    ::testing::Values(NewTypeRefusal{"gui", 61230, "gui"},       // GUI: exists, case ignored
                      NewTypeRefusal{" NAME ", 61230, "NAME"},   // trimmed; name_ exists
                      NewTypeRefusal{"", 61230, "Other"},        // labels without separator exist
                      NewTypeRefusal{"other", 61230, "other"},
                      NewTypeRefusal{"A:B", 61900, "A:B"}));     // a ':' would split the type

// Both answers are trimmed, and the label is built as type, ':' and title. " GUIX " with "  Title
// " gives "GUIX:Title".
TEST_F(TypeListTest, NewTypeAppendsItsFirstItemShowsItAndOpensTheEditor) {
  ScriptedPrompt prompt;
  prompt.answers.push_back({true, " GUIX ", "  Title "});
  pane.NewType(prompt);

  // The dialog was asked in its new-type mode with the default type.
  ASSERT_EQ(prompt.received.size(), 1u);
  EXPECT_EQ(prompt.received[0].GetMode(), ItemNameForm::Mode::NewType);
  EXPECT_EQ(prompt.received[0].m_strCaption, "新建项目类型");
  EXPECT_EQ(prompt.received[0].m_strTypeName, "NewType");

  EXPECT_TRUE(boxes.shown.empty());
  const CResItem& added = doc.GetItems().back();
  EXPECT_EQ(added.m_strName, "GUIX:Title");
  EXPECT_EQ(added.m_aValues, std::vector<std::string>{""});
  EXPECT_EQ(added.m_aExtras, std::vector<std::string>{""});
  EXPECT_EQ(added.m_aWide, std::vector<std::uint32_t>{0});
  EXPECT_EQ(added.m_nOp, ITEM_APPEND);
  // Position 7 follows the seven existing items, whose positions are 0 to 6, so the new item sits
  // at the end of the table.
  EXPECT_EQ(added.m_nPos, 7);

  ASSERT_GE(pane.GetCurSel(), 0);
  EXPECT_EQ(pane.Entries()[pane.GetCurSel()].text, "GUIX");
  // The type count rises from 6 to 7 because GUIX: is a new type.
  EXPECT_EQ(list.GetTypeCount(), 7);
  EXPECT_EQ(Labels(list), std::vector<std::string>{"GUIX:Title"});
  // The new row is the only row of its type, so both the selection and the row the editor opens
  // are 0.
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{0});
  EXPECT_EQ(opened, std::vector<int>{0});

  // The document's undo takes it away again, and the pane follows.
  int code = 0;
  // Undo reports the op it reversed. The pane only catches up after UpdateAllViews, which drops
  // the GUIX entry and falls back to entry 0.
  doc.Undo(code);
  EXPECT_EQ(code, ITEM_APPEND);
  doc.UpdateAllViews();
  EXPECT_EQ(EntryOf("GUIX:"), -1);
  EXPECT_EQ(pane.Entries().size(), 6u);
  EXPECT_EQ(list.GetTypeCount(), 6);
  EXPECT_EQ(pane.GetCurSel(), 0);
  EXPECT_EQ(Labels(list), (std::vector<std::string>{"GUI:Ok", "GUI:Close"}));
}

// A false first answer stands for a cancelled prompt. The item count stays at 7 and no box
// appears.
TEST_F(TypeListTest, CancelChangesNothing) {
  ScriptedPrompt prompt;
  prompt.answers.push_back({false, "X", "Y"});
  pane.NewType(prompt);
  EXPECT_EQ(doc.GetItemCount(), 7);
  EXPECT_TRUE(boxes.shown.empty());
}

// The first loop has a literal "Other:" prefix in the table, so empty text and "Other" in any case
// are taken and warned about. The second loop has no such prefix, so the same inputs make the bare
// label "Solo" in the empty type.
TEST(TypeListOther, OtherInAnyCaseMeansTheTypeWithoutSeparator) {
  for (const std::string typeText : {"", "Other", "other", "OTHER"}) {
    CTVLResEditorDoc doc;
    ASSERT_TRUE(LoadItems(doc, {Item("GUI:Ok"), Item("Other:x")}));
    ResList list;
    TypeList pane;
    ASSERT_TRUE(pane.Attach(&doc, &list));
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService scope(&boxes);
    ScriptedPrompt prompt;
    prompt.answers.push_back({true, typeText, "Solo"});
    pane.NewType(prompt);
    // "Other:" exists as a literal prefix: its display name is Other too, so the type counts as
    // taken. Without it the bare label is made.
    ASSERT_EQ(boxes.shown.size(), 1u) << typeText;
  }
  for (const std::string typeText : {"", "Other", "other", "OTHER"}) {
    CTVLResEditorDoc doc;
    ASSERT_TRUE(LoadItems(doc, {Item("GUI:Ok")}));
    ResList list;
    TypeList pane;
    ASSERT_TRUE(pane.Attach(&doc, &list));
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService scope(&boxes);
    ScriptedPrompt prompt;
    prompt.answers.push_back({true, typeText, "Solo"});
    pane.NewType(prompt);
    EXPECT_TRUE(boxes.shown.empty()) << typeText;
    EXPECT_EQ(doc.GetItems().back().m_strName, "Solo") << typeText;
    ASSERT_GE(pane.GetCurSel(), 0);
    EXPECT_EQ(pane.Entries()[pane.GetCurSel()].type, "");
    EXPECT_EQ(Labels(list), std::vector<std::string>{"Solo"});
  }
}

// A title that carries its own separator decides the type by itself, even when the type text is
// empty.
TEST(TypeListOther, ANameWithASeparatorGoesToTheTypeItBelongsTo) {
  CTVLResEditorDoc doc;
  ASSERT_TRUE(LoadItems(doc, {Item("GUI:Ok")}));
  ResList list;
  TypeList pane;
  ASSERT_TRUE(pane.Attach(&doc, &list));
  ScriptedPrompt prompt;
  prompt.answers.push_back({true, "", "GUI:Late"});
  pane.NewType(prompt);
  EXPECT_EQ(doc.GetItems().back().m_strName, "GUI:Late");
  // No entry of a type that has no item: the pane shows the label's own type.
  for (const auto& e : pane.Entries()) EXPECT_NE(e.type, "");
  EXPECT_EQ(pane.Entries()[pane.GetCurSel()].type, "GUI:");
  ASSERT_EQ(list.GetSelectedRows().size(), 1u);
  EXPECT_EQ(list.Rows()[list.GetSelectedRows()[0]].label, "GUI:Late");
}

// A label already in the table is refused whatever type text was typed, and the comparison ignores
// case. A typed type that the table already has is refused with the type message before any label
// is checked.
TEST(TypeListNewType, ALabelTheTableHoldsIsRefusedWhateverTypeTextWasTyped) {
  const struct {
    std::string typeText;
    std::string name;
    std::string label;  // as the message names it
  } cases[] = {{"", "GUI:OK", "GUI:OK"},            // GUI:Ok is there, in other case
               {"Other", "GUI:Ok", "GUI:Ok"},
               {"other", "gui:ok", "gui:ok"},
               {"NEWTYPE", "Dup", ""},              // a type the table has: refused as such
               {"", "TXT_DEFENSE_TAB", "TXT_DEFENSE_TAB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typeText + " " + c.name);
    CTVLResEditorDoc doc;
    ASSERT_TRUE(LoadItems(doc, {Item("GUI:Ok", {"ok"}), Item("txt_defense_tab", {"t"}),
                                Item("NEWTYPE:dup", {"d"}), Item("GUI:Close", {"c"})}));
    RecordingHost host;
    ResList list{host};
    std::vector<int> opened;
    list.onEditItem = [&](int row) { opened.push_back(row); };
    TypeList pane;
    ASSERT_TRUE(pane.Attach(&doc, &list));
    const auto items = doc.GetItems();
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService scope(&boxes);
    ScriptedPrompt prompt;
    prompt.answers.push_back({true, c.typeText, c.name});
    pane.NewType(prompt);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // An empty expected label marks the case refused for its type rather than its label.
    if (c.label.empty()) {
      EXPECT_EQ(boxes.shown[0].text, "类型 NEWTYPE 已存在，建立新类型失败！");
    } else {
      EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{
                                    "已有一个同名的 " + c.label + " 存在，请重新输入项目名称！",
                                    "错误", MbIcon::Error}));
    }
    EXPECT_EQ(doc.GetItems(), items);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(opened.empty());
  }
}

// The new item is last in the document but third among GUI: rows. The selection and the editor
// therefore use the row index 2, not the document position 3.
TEST(TypeListNewType, TheEditorOpensOnTheNewItemsOwnRow) {
  CTVLResEditorDoc doc;
  ASSERT_TRUE(LoadItems(doc, {Item("GUI:Ok", {"ok"}), Item("GUI:Late", {"late"}),
                              Item("NAME:x", {"x"})}));
  RecordingHost host;
  ResList list{host};
  std::vector<int> opened;
  list.onEditItem = [&](int row) { opened.push_back(row); };
  TypeList pane;
  ASSERT_TRUE(pane.Attach(&doc, &list));
  ScriptedPrompt prompt;
  // The label goes to the end of the table, after NAME:x, but into the type GUI:.
  prompt.answers.push_back({true, "", "GUI:Later"});
  pane.NewType(prompt);
  ASSERT_EQ(doc.GetItems().back().m_strName, "GUI:Later");
  EXPECT_EQ(Labels(list), (std::vector<std::string>{"GUI:Ok", "GUI:Late", "GUI:Later"}));
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{2});
  EXPECT_EQ(opened, std::vector<int>{2});
}

TEST_F(TypeListTest, AChangedDocumentRefillsTheShownTypeKeepingTheSelection) {
  pane.OnSelChange(EntryOf("GUI:"));
  // Selects row 1 (GUI:Close) so the test can show that a refill keeps the selection.
  list.SetSelection({1}, 1);  // GUI:Close
  CResItem ok = doc.GetItems()[0];
  ok.SetValue("changed", 0);
  ok.m_nOp = ITEM_MODIFY;
  // ApplyItemOp returns 0 on success, which the test asserts before refreshing views.
  ASSERT_EQ(doc.ApplyItemOp(ok), 0);
  doc.UpdateAllViews();
  EXPECT_EQ(list.Rows()[0].value, "changed");
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{1});
  EXPECT_EQ(list.Rows()[1].label, "GUI:Close");

  // The last item of the shown type goes: the type leaves the pane and the first entry shows.
  pane.OnSelChange(EntryOf("GUI_"));
  CResItem cancel = doc.GetItems()[1];
  // GUI_Cancel is the only GUI_ item, so deleting it removes the shown type entirely.
  cancel.m_nOp = ITEM_DELETE_TYPE;
  ASSERT_EQ(doc.ApplyItemOp(cancel), 0);
  doc.UpdateAllViews();
  EXPECT_EQ(EntryOf("GUI_"), -1);
  EXPECT_EQ(pane.GetCurSel(), 0);
  EXPECT_EQ(Labels(list), (std::vector<std::string>{"GUI:Ok", "GUI:Close"}));
}

// With no items, the pane has no entries, no selection and no rows, and the status line shows all
// zeros.
TEST(TypeListEmpty, ATableWithoutTypesShowsNothing) {
  CTVLResEditorDoc doc;
  doc.OnNewDocument();
  RecordingHost host;
  ResList list(host);
  TypeList pane;
  ASSERT_TRUE(pane.Attach(&doc, &list));
  EXPECT_TRUE(pane.Entries().empty());
  EXPECT_EQ(pane.GetCurSel(), -1);
  EXPECT_TRUE(list.Rows().empty());
  EXPECT_EQ(host.counts.back(), " 类型数:0  当前项目数:0  总计:0");
  // An index past the empty entry list is ignored, and the list stays without a shown type.
  pane.OnSelChange(0);  // nothing to choose
  EXPECT_FALSE(list.ShownType());
}

// While workspace lives, the pane's layout is read from and written to profile's file in the
// temporary directory.
TEST(TypeListLayout, TheValueIsWrittenAndReadBackThroughTheStore) {
  tvltest::TempDir temp;
  const auto& dir = temp.path;
  Profile profile((dir / "TVLResEditor.INI").string());
  CTVLPWorkspace workspace(profile);

  TypeList pane;
  pane.LoadLayout();  // nothing stored yet
  // With nothing stored, flag 0 reads true and flag 1 reads false. After saving visible=false and
  // autoHide=true, a fresh pane reads them the other way round.
  EXPECT_TRUE(pane.GetLayoutFlag(0));
  EXPECT_FALSE(pane.GetLayoutFlag(1));

  TypeBarLayout layout;
  layout.dockedRect = {0, 0, 150, 400};
  layout.visible = false;
  layout.autoHide = true;
  pane.SaveLayout(layout);
  // The value stored under TVLSETING/TypeBar lacks the "TypeBar:" prefix that FormatTypeBarLayout
  // puts in front.
  EXPECT_EQ("TypeBar:" + profile.GetProfileString("TVLSETING", "TypeBar"),
            FormatTypeBarLayout(layout));

  TypeList next;
  next.LoadLayout();
  EXPECT_FALSE(next.GetLayoutFlag(0));
  EXPECT_TRUE(next.GetLayoutFlag(1));
}

TEST(TypeListSample, ASampleTableOpensIntoItsTypesRowsAndCounts) {
  const auto path = tvltest::SamplesDir() / "csf" / "launcher_zh_hans.csf";
  // Skipped, not failed, when the sample file is not present.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample " << path;
  CTVLResEditorDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path.string()));
  RecordingHost host;
  ResList list(host);
  TypeList pane;
  ASSERT_TRUE(pane.Attach(&doc, &list));

  // Every type has its entry, upper-cased, sorted; each entry's rows are exactly its items.
  ASSERT_EQ(pane.Entries().size(), doc.GetTypes().size());
  // Entries are in case-insensitive order of their display text.
  for (std::size_t i = 1; i < pane.Entries().size(); ++i)
    EXPECT_LE(CompareNoCase(pane.Entries()[i - 1].text, pane.Entries()[i].text), 0);
  int shown = 0;
  for (std::size_t e = 0; e < pane.Entries().size(); ++e) {
    pane.OnSelChange(static_cast<int>(e));
    const auto& type = pane.Entries()[e].type;
    EXPECT_EQ(pane.Entries()[e].text, UpperCase(TypeDisplayName(type)));
    for (std::size_t r = 0; r < list.Rows().size(); ++r) {
      const ResRow& row = list.Rows()[r];
      const CResItem& item = doc.GetItems()[static_cast<std::size_t>(row.pos)];
      EXPECT_EQ(row.label, item.m_strName);
      EXPECT_TRUE(EqualNoCase(ItemType(item.m_strName), type));
      EXPECT_EQ(row.value, RowForm(item.GetValue(-1)));
      EXPECT_EQ(row.extra, item.GetExtra(-1));
      EXPECT_EQ(row.index, item.m_nCur);
      // Each key is the item's document position, zero-padded to the width KeyDigits gives for the
      // item count, followed by the label.
      EXPECT_EQ(list.KeyText(list.Keys()[r]),
                Format("%0*d", KeyDigits(doc.GetItemCount()), item.m_nPos) + item.m_strName);
      // ResolveRow maps a shown row back to the document position of its item.
      EXPECT_EQ(list.ResolveRow(static_cast<int>(r)), item.m_nPos);
    }
    shown += static_cast<int>(list.Rows().size());
    EXPECT_EQ(host.counts.back(),
              Format(" 类型数:%d  当前项目数:%d  总计:%d",
                     static_cast<int>(pane.Entries().size()),
                     static_cast<int>(list.Rows().size()), doc.GetItemCount()));
  }
  // The rows of all entries add up to the item count, so each item shows under exactly one entry.
  EXPECT_EQ(shown, doc.GetItemCount());  // every item is in exactly one entry

  // A multi-line value shows in the output pane in display form.
  bool found = false;
  for (const CResItem& item : doc.GetItems()) {
    if (item.GetValue(-1).find('\n') == std::string::npos) continue;
    for (std::size_t e = 0; e < pane.Entries().size() && !found; ++e) {
      if (!EqualNoCase(pane.Entries()[e].type, ItemType(item.m_strName))) continue;
      pane.OnSelChange(static_cast<int>(e));
      for (std::size_t r = 0; r < list.Rows().size(); ++r) {
        if (list.Rows()[r].pos != item.m_nPos) continue;
        // Selecting a single row is what writes that row's value to host.output.
        list.SetSelection({static_cast<int>(r)}, static_cast<int>(r));
        EXPECT_EQ(host.output.back(), ToCrLf(item.GetValue(-1)));
        EXPECT_NE(host.output.back().find("\r\n"), std::string::npos);
        EXPECT_EQ(RemoveCr(host.output.back()), RemoveCr(item.GetValue(-1)));
        found = true;
      }
    }
    if (found) break;
  }
  EXPECT_TRUE(found) << "the sample holds multi-line values";
}

}  // namespace
}  // namespace tvl
