/*
 * Drives the paste-content form through the fake controls and checks both the rows it shows and
 * its plan. The plan, m_map, holds one IndexPair per target row: {-1, t} for the target's own
 * value t, {s, -1} for source value s added or inserted, and {s, t} for s overwriting t. The
 * buttons act on the selected source and target rows, so each test picks rows through the controls
 * before pressing one. OnOK builds m_target from the plan and sets m_bChanged to 1 when some row
 * holds a source value, 0 when none does.
 */
#include <gtest/gtest.h>

#include "editor/paste_content.h"
#include "editor_fixtures.h"
#include "items_fixtures.h"

namespace tvl {
namespace {

using tvltest::FakePasteControls;
using tvltest::Item;

class PasteContentFormTest : public ::testing::Test {
 protected:
  // Source values get extras sx0, sx1… and wide flag 1, while target values get tx0, tx1… and the
  // default flag. That way the built item shows where each value, extra and flag came from. The
  // target's position 7 must survive OK; its current index is replaced.
  void Open(std::vector<std::string> source, std::vector<std::string> target) {
    form.m_source = Item("GUI:Src", std::move(source), {"sx0", "sx1", "sx2"});
    form.m_source.m_aWide.assign(form.m_source.m_aValues.size(), 1);
    form.m_source.m_nOp = ITEM_COPY;
    form.m_target = Item("GUI:Dst", std::move(target), {"tx0", "tx1", "tx2"});
    form.m_target.m_nPos = 7;
    form.m_target.m_nCur = 1;
    form.OnInitDialog(ctl);
  }
  // Sets the selection first, as the widget would, then sends the change notice that reads it.
  void PickSource(int row) {
    ctl.sourceSel = row;
    form.OnSelChangeSource();
  }
  void PickTarget(int row) {
    ctl.targetSel = row;
    form.OnSelChangeTarget();
  }

  PasteContentForm form;
  FakePasteControls ctl;
};

TEST_F(PasteContentFormTest, OpensWithBothListsAndTheirFirstRows) {
  Open({"X", "Y"}, {"A", "B"});
  EXPECT_EQ(ctl.sourceRows, (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(ctl.targetRows, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ctl.sourceSel, 0);
  EXPECT_EQ(ctl.targetSel, 0);
  EXPECT_EQ(ctl.sourceText, "X");
  EXPECT_EQ(ctl.targetText, "A");
  // The target's own values cannot be deleted.
  EXPECT_FALSE(ctl.deleteEnabled);
  EXPECT_EQ(form.m_map, (std::vector<IndexPair>{{-1, 0}, {-1, 1}}));
}

// Add, then Delete on the row it just selected, leaves the plan as it opened, so OK finds nothing
// pasted.
TEST_F(PasteContentFormTest, OkWithoutAPastedValueKeepsTheTarget) {
  Open({"X"}, {"A", "B"});
  const CResItem before = form.m_target;
  form.OnAddContent();
  form.OnDeleteContent();
  form.OnOK();
  EXPECT_EQ(form.m_bChanged, 0);
  EXPECT_EQ(form.m_target, before);
}

TEST_F(PasteContentFormTest, InsertThenAddBuildsThePlanAndTheItem) {
  Open({"X", "Y"}, {"A", "B"});
  // With target row 1 selected, insert puts X before B and keeps the selection at 1. Adding source
  // row 1 (Y) appends it at row 3 and selects it, which OnOK keeps as m_nCur.
  PickTarget(1);
  form.OnInsertContent();
  EXPECT_EQ(ctl.targetSel, 1);
  EXPECT_TRUE(ctl.deleteEnabled);
  EXPECT_EQ(ctl.targetText, "X");
  PickSource(1);
  form.OnAddContent();
  EXPECT_EQ(ctl.targetSel, 3);
  EXPECT_EQ(ctl.targetRows, (std::vector<std::string>{"A", "X", "B", "Y"}));
  EXPECT_EQ(form.m_map, (std::vector<IndexPair>{{-1, 0}, {0, -1}, {-1, 1}, {1, -1}}));
  form.OnOK();
  EXPECT_EQ(form.m_bChanged, 1);
  const CResItem& t = form.m_target;
  EXPECT_EQ(t.m_aValues, (std::vector<std::string>{"A", "X", "B", "Y"}));
  EXPECT_EQ(t.m_aExtras, (std::vector<std::string>{"tx0", "sx0", "tx1", "sx1"}));
  EXPECT_EQ(t.m_aWide, (std::vector<std::uint32_t>{0, 1, 0, 1}));
  EXPECT_EQ(t.m_nCur, 3);
  EXPECT_EQ(t.m_nOp, ITEM_PASTE_CONTENT);
  EXPECT_EQ(t.m_strName, "GUI:Dst");
  EXPECT_EQ(t.m_nPos, 7);
}

TEST_F(PasteContentFormTest, DeletingAnOverwriteShowsTheTargetValueAgain) {
  Open({"X"}, {"A", "B"});
  PickTarget(1);
  form.OnOverwriteContent();
  EXPECT_EQ(ctl.targetRows[1], "X");
  EXPECT_EQ(form.m_map[1], (IndexPair{0, 1}));
  EXPECT_TRUE(ctl.deleteEnabled);
  form.OnDeleteContent();
  EXPECT_EQ(ctl.targetRows, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ctl.targetSel, 1);
  EXPECT_EQ(ctl.targetText, "B");
  EXPECT_FALSE(ctl.deleteEnabled);
  EXPECT_EQ(form.m_map, (std::vector<IndexPair>{{-1, 0}, {-1, 1}}));
}

// The added row has no target index, so overwriting only changes its source index to 1. Deleting
// it removes the row rather than bringing back a target value.
TEST_F(PasteContentFormTest, AnOverwrittenAddedEntryStaysAddedAndDeletes) {
  Open({"X", "Y"}, {"A"});
  form.OnAddContent();  // (0, -1) at row 1
  PickSource(1);
  form.OnOverwriteContent();
  EXPECT_EQ(form.m_map[1], (IndexPair{1, -1}));
  form.OnDeleteContent();
  EXPECT_EQ(form.m_map, (std::vector<IndexPair>{{-1, 0}}));
  EXPECT_EQ(ctl.targetRows, (std::vector<std::string>{"A"}));
  EXPECT_EQ(ctl.targetSel, 0);
}

TEST_F(PasteContentFormTest, OverwriteReplacesTheValueAtItsPlace) {
  Open({"X"}, {"A", "B", "C"});
  PickTarget(0);
  form.OnOverwriteContent();
  form.OnOK();
  EXPECT_EQ(form.m_target.m_aValues, (std::vector<std::string>{"X", "B", "C"}));
  EXPECT_EQ(form.m_target.m_nCur, 0);
}

TEST_F(PasteContentFormTest, DeleteDoesNothingOnATargetValue) {
  Open({"X"}, {"A", "B"});
  form.OnDeleteContent();
  EXPECT_EQ(form.m_map, (std::vector<IndexPair>{{-1, 0}, {-1, 1}}));
  EXPECT_EQ(ctl.targetRows.size(), 2u);
}

TEST_F(PasteContentFormTest, AnEmptySourceLeavesTheButtonsWithoutEffect) {
  Open({}, {"A"});
  EXPECT_TRUE(form.HasNoSelection());
  form.OnAddContent();
  form.OnInsertContent();
  form.OnOverwriteContent();
  EXPECT_EQ(form.m_map, (std::vector<IndexPair>{{-1, 0}}));
  form.OnOK();
  EXPECT_EQ(form.m_bChanged, 0);
}

}  // namespace
}  // namespace tvl
