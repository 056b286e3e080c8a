#include "editor/item_edit.h"

#include <algorithm>

#include "editor/item_name.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
std::string EditBoxForm(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        out += "\r\n";
        ++i;
      }
      continue;
    }
    if (c == '\n') {
      out += "\r\n";
      continue;
    }
    out += c;
  }
  return out;
}

std::string ValueEntryText(int index) {
  return Format("%s%02d", LoadResString(IDS_COLUMN_VALUE), index + 1);
}

void ItemEditForm::SetNameContext(std::string_view type, int keyDigits, int version,
                                  const std::vector<std::string>& keys) {
  m_strType = std::string(type);
  m_nKeyDigits = keyDigits;
  m_nVersion = version;
  m_names.clear();
  m_names.reserve(keys.size());
  const std::size_t skip = static_cast<std::size_t>(std::max(keyDigits, 0)) + m_strType.size();
  for (const auto& key : keys) {
    const std::string_view name =
        skip < key.size() ? std::string_view(key).substr(skip) : std::string_view();
    m_names.push_back(FoldCase(DecodeForDisplay(name)));
  }
}

bool ItemEditForm::OnInitDialog(IItemEditControls& controls) {
  ctl_ = &controls;
  const int count = m_item.GetValueCount();
  m_aModified.assign(static_cast<std::size_t>(count), 0);
  if (m_item.m_strName.empty() || count == 0) return false;
  if (m_item.m_nCur < 0 || m_item.m_nCur >= count) m_item.m_nCur = 0;
  ShowValueButtons();
  for (int i = 0; i < count; ++i) ctl_->AddValueEntry(ValueEntryText(i));
  ctl_->SelectValueEntry(m_item.m_nCur);
  LoadCurrentValue();
  nameShown_ = DecodeForDisplay(m_item.m_strName);
  nameLoaded_ = true;
  ctl_->SetNameText(nameShown_);
  // A value that starts with a line break or a blank keeps it unless the user clears the box.
  const char first = m_strShownValue.empty() ? '\0' : m_strShownValue.front();
  m_bKeepLeadingBlanks = first == '\r' || first == ' ';
  ctl_->SetKeepBlanks(m_bKeepLeadingBlanks != 0);
  keepBlanksShown_ = m_bKeepLeadingBlanks != 0;
  if (!m_strTitle.empty()) ctl_->SetCaption(m_strTitle);
  return true;
}

void ItemEditForm::ShowValueButtons() {
  ctl_->ShowValueButtons(m_nVersion == 2, m_item.GetValueCount() > 1);
}

void ItemEditForm::LoadCurrentValue() {
  const std::string& value = m_item.GetValue(-1);
  ctl_->SetValueText(value);
  m_strShownValue = EditBoxForm(value);
  keepBlanksShown_ = ctl_->GetKeepBlanks();
  ctl_->SetExtraText(DecodeForDisplay(m_item.GetExtra(-1)));
}

int ItemEditForm::SelectedValue() const {
  const int sel = ctl_ ? ctl_->GetSelectedValueEntry() : -1;
  return sel >= 0 && sel < m_item.GetValueCount() ? sel : m_item.m_nCur;
}

void ItemEditForm::SaveCurrentValue() {
  if (!ctl_) return;
  const std::string text = ctl_->GetValueText();
  const bool keepBlanks = ctl_->GetKeepBlanks();
  // A value the user left alone stays as it came, its blanks and line ends included: the trims
  // are for what was typed (or for the value whose box was ticked or cleared).
  if (text == m_strShownValue && keepBlanks == keepBlanksShown_) return;
  std::string_view value = text;
  if (!keepBlanks) value = TrimBlanksLeft(value);
  value = TrimBlanksRight(value);
  if (EqualNoCase(value, m_strShownValue)) return;
  const int cur = m_item.m_nCur;
  if (cur < 0 || cur >= m_item.GetValueCount()) return;
  m_item.SetValue(std::string(value), cur);
  m_item.m_nOp = ITEM_MODIFY;
  m_strShownValue = std::string(value);
  keepBlanksShown_ = keepBlanks;
  // The flag goes with the value just stored, which is the current one (the list may already
  // show another selection when it asks for the store).
  m_aModified[static_cast<std::size_t>(cur)] = 1;
}

void ItemEditForm::OnSelChangeValue() {
  if (!ctl_ || m_item.GetValueCount() == 0) return;
  SaveCurrentValue();
  const int sel = ctl_->GetSelectedValueEntry();
  if (sel < 0 || sel >= m_item.GetValueCount()) return;
  m_item.m_nCur = sel;
  LoadCurrentValue();
}

void ItemEditForm::OnAddValue() {
  if (!ctl_) return;
  SaveCurrentValue();
  m_item.AppendValue(std::string());
  m_aModified.push_back(1);
  const int last = m_item.GetValueCount() - 1;
  m_item.m_nCur = last;
  ctl_->AddValueEntry(ValueEntryText(last));
  ctl_->SelectValueEntry(last);
  ShowValueButtons();
  LoadCurrentValue();
  ctl_->FocusValue();
}

void ItemEditForm::OnDeleteValue() {
  if (!ctl_ || m_item.GetValueCount() < 2) return;
  const int sel = SelectedValue();
  m_item.RemoveValue(sel);
  m_aModified.erase(m_aModified.begin() + sel);
  ctl_->RemoveLastValueEntry();
  m_item.m_nCur = sel > 0 ? sel - 1 : 0;
  ctl_->SelectValueEntry(m_item.m_nCur);
  LoadCurrentValue();
  ShowValueButtons();
  structureChanged_ = true;
}

void ItemEditForm::MoveValue(bool down) {
  if (!ctl_ || m_item.GetValueCount() == 0) return;
  SaveCurrentValue();
  const int n = m_item.GetValueCount();
  const int s = SelectedValue();
  int t;
  if (down) {
    t = s == n - 1 ? 0 : s + 1;
  } else {
    t = s == 0 ? n - 1 : s - 1;
  }
  m_item.MoveValue(s, t);
  const unsigned flag = m_aModified[static_cast<std::size_t>(s)];
  m_aModified.erase(m_aModified.begin() + s);
  m_aModified.insert(m_aModified.begin() + t, flag);
  m_item.m_nCur = t;
  ctl_->SelectValueEntry(t);
  structureChanged_ = true;
}

bool ItemEditForm::OnOK() {
  SaveCurrentValue();
  if (ctl_) m_bKeepLeadingBlanks = ctl_->GetKeepBlanks();
  const std::string typed = ctl_ ? ctl_->GetNameText() : std::string();
  // A name the user left alone comes back as it came, blanks and bytes included; the trim is for
  // what was typed.
  const bool touched = !nameLoaded_ || typed != nameShown_;
  const std::string name = touched ? std::string(TrimBlanks(typed)) : m_item.m_strName;
  if (name.empty()) {
    AppMessageBox(LoadResString(IDS_FIND_NAME_EMPTY), MbIcon::Error);
    return false;
  }
  // A change of letter case alone is not a new name.
  const bool changed = touched && !EqualNoCase(name, nameShown_);
  LabelProblem problem = LabelProblem::None;
  if (changed && std::find(m_names.begin(), m_names.end(), FoldCase(name)) != m_names.end()) {
    ShowLabelExists(name);
    problem = LabelProblem::Taken;
  } else if (checkLabel) {
    problem = checkLabel(changed ? name : m_item.m_strName);
  }
  if (problem != LabelProblem::None) {
    if (ctl_) {
      // A name the table holds gives way to the old one; one too long stays for shortening.
      if (problem == LabelProblem::Taken) ctl_->SetNameText(nameShown_);
      ctl_->FocusNameSelectAll();
    }
    return false;
  }
  if (changed) {
    m_item.m_strName = name;
    m_bNameChanged = 1;
  }
  return !onAccept || onAccept();
}

bool ItemEditForm::AnyValueModified() const {
  return structureChanged_ ||
         std::any_of(m_aModified.begin(), m_aModified.end(), [](unsigned f) { return f != 0; });
}

}  // namespace tvl
