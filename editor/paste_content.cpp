/*
 * Keeps the paste-content plan m_map in step with the target list. Each handler edits m_map and
 * the matching list row through IPasteContentControls, then reselects and calls OnSelChangeTarget,
 * so the text box and the Delete button follow the selected entry. OnInitDialog must run first:
 * until ctl_ is set, each selection and edit handler does nothing. OnOK walks the plan in row
 * order and builds a new item that replaces m_target.
 */
#include "editor/paste_content.h"

#include <algorithm>

namespace tvl {

void PasteContentForm::OnInitDialog(IPasteContentControls& controls) {
  ctl_ = &controls;
  // Re-running starts the plan afresh.
  m_map.clear();
  const int sources = m_source.GetValueCount();
  for (int s = 0; s < sources; ++s) ctl_->AddSourceRow(m_source.GetValue(s));
  // The first source value is selected and shown; with no source values the source text stays
  // unset.
  if (sources > 0) {
    ctl_->SetSourceSel(0);
    OnSelChangeSource();
  }
  const int targets = m_target.GetValueCount();
  for (int t = 0; t < targets; ++t) {
    ctl_->AddTargetRow(m_target.GetValue(t));
    // The plan starts as the target's own values, one (-1, t) entry each, in order.
    m_map.push_back({-1, t});
  }
  if (targets > 0) {
    ctl_->SetTargetSel(0);
    OnSelChangeTarget();
  } else {
    // With no target rows there is nothing to delete; otherwise OnSelChangeTarget sets the button.
    ctl_->EnableDelete(false);
  }
}

bool PasteContentForm::HasNoSelection() const {
  if (!ctl_) return true;
  const int s = ctl_->GetSourceSel();
  const int t = ctl_->GetTargetSel();
  return s < 0 || s >= m_source.GetValueCount() || t < 0 ||
         t >= static_cast<int>(m_map.size());
}

void PasteContentForm::OnSelChangeSource() {
  if (!ctl_) return;
  const int s = ctl_->GetSourceSel();
  if (s < 0 || s >= m_source.GetValueCount()) return;
  m_strSourceText = m_source.GetValue(s);
  ctl_->SetSourceText(m_strSourceText);
}

void PasteContentForm::OnSelChangeTarget() {
  if (!ctl_) return;
  const int t = ctl_->GetTargetSel();
  if (t < 0 || t >= static_cast<int>(m_map.size())) {
    ctl_->EnableDelete(false);
    return;
  }
  const IndexPair& e = m_map[static_cast<std::size_t>(t)];
  // An added or overwritten entry shows its source value and can be deleted; an untouched own
  // value cannot.
  if (e.nSource != -1) {
    m_strTargetText = m_source.GetValue(e.nSource);
    ctl_->EnableDelete(true);
  } else {
    m_strTargetText = m_target.GetValue(e.nTarget);
    ctl_->EnableDelete(false);
  }
  ctl_->SetTargetText(m_strTargetText);
}

void PasteContentForm::OnAddContent() {
  if (HasNoSelection()) return;
  const int s = ctl_->GetSourceSel();
  // Appended after the last entry and selected.
  m_map.push_back({s, -1});
  ctl_->AddTargetRow(m_source.GetValue(s));
  ctl_->SetTargetSel(static_cast<int>(m_map.size()) - 1);
  OnSelChangeTarget();
}

void PasteContentForm::OnInsertContent() {
  if (HasNoSelection()) return;
  const int s = ctl_->GetSourceSel();
  const int t = ctl_->GetTargetSel();
  // Inserted before the selected entry: with entries A, B, C and C selected (t = 2), the new entry
  // takes row 2, C moves to row 3, and the selection stays on row 2, the new entry.
  m_map.insert(m_map.begin() + t, IndexPair{s, -1});
  ctl_->InsertTargetRow(t, m_source.GetValue(s));
  ctl_->SetTargetSel(t);
  OnSelChangeTarget();
}

void PasteContentForm::OnOverwriteContent() {
  if (HasNoSelection()) return;
  const int s = ctl_->GetSourceSel();
  const int t = ctl_->GetTargetSel();
  // nTarget is kept, so an own value becomes (s, t), which Delete can later revert, and an added
  // entry just gets another source value.
  m_map[static_cast<std::size_t>(t)].nSource = s;
  ctl_->SetTargetRowText(t, m_source.GetValue(s));
  ctl_->SetTargetSel(t);
  OnSelChangeTarget();
}

void PasteContentForm::OnDeleteContent() {
  if (!ctl_) return;
  const int t = ctl_->GetTargetSel();
  if (t < 0 || t >= static_cast<int>(m_map.size())) return;
  IndexPair& e = m_map[static_cast<std::size_t>(t)];
  // Only a pasted value can be taken out; the target's own values stay.
  if (e.nSource == -1) return;
  if (e.nTarget == -1) {
    // An added entry has no own value behind it, so it leaves the plan and the selection moves up
    // one row, or stays at 0.
    m_map.erase(m_map.begin() + t);
    ctl_->RemoveTargetRow(t);
    ctl_->SetTargetSel(t > 0 ? t - 1 : 0);
  } else {
    // An overwritten own value gets its original text back.
    e.nSource = -1;
    ctl_->SetTargetRowText(t, m_target.GetValue(e.nTarget));
    ctl_->SetTargetSel(t);
  }
  OnSelChangeTarget();
}

void PasteContentForm::OnOK() {
  m_bChanged = std::any_of(m_map.begin(), m_map.end(),
                           [](const IndexPair& e) { return e.nSource != -1; })
                   ? 1
                   : 0;
  // With no source value in the plan, m_target is left as it was.
  if (!m_bChanged) return;
  CResItem rebuilt;
  rebuilt.m_strName = m_target.m_strName;
  rebuilt.m_nPos = m_target.m_nPos;
  // After the loop this holds what MoveValueFrom returned for the last source value placed;
  // m_bChanged guarantees there is one.
  int current = 0;
  for (const IndexPair& e : m_map) {
    if (e.nSource != -1) {
      current = rebuilt.MoveValueFrom(m_source, e.nSource);
    } else {
      rebuilt.MoveValueFrom(m_target, e.nTarget);
    }
  }
  rebuilt.m_nCur = current;
  // Marks the rebuilt item as a paste-content result.
  rebuilt.m_nOp = ITEM_PASTE_CONTENT;
  m_target = std::move(rebuilt);
}

}  // namespace tvl
