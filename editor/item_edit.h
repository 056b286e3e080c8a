// The logic of the item edit dialog (CItemEditDlg): one label of a string table, its name and its
// values one at a time. The caller fills m_item (the name without its type prefix), sets the name
// context, runs the dialog and after OK reads m_item, m_bNameChanged, m_aModified and
// IsModified(). The dialog works on its own copy and changes no document.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "csf/res_item.h"
#include "editor/item_name.h"

namespace tvl {

// The dialog's controls as its logic reads and sets them. The Qt dialog implements them over its
// template's controls; tests use a plain record.
class IItemEditControls {
 public:
  virtual ~IItemEditControls() = default;
  // Edit 1006, the current value's text. It gives its text back in EditBoxForm.
  virtual std::string GetValueText() const = 0;
  virtual void SetValueText(const std::string& text) = 0;
  virtual void FocusValue() = 0;
  // Edit 1011, the name (UTF-8).
  virtual std::string GetNameText() const = 0;
  virtual void SetNameText(const std::string& text) = 0;
  // The focus into edit 1011 with all its text selected and in view.
  virtual void FocusNameSelectAll() = 0;
  // Edit 1008, the current value's extra value (UTF-8).
  virtual void SetExtraText(const std::string& text) = 0;
  // Check box 1031, keep leading blanks.
  virtual bool GetKeepBlanks() const = 0;
  virtual void SetKeepBlanks(bool on) = 0;
  // List 1053, one entry per value.
  virtual void AddValueEntry(const std::string& text) = 0;
  virtual void RemoveLastValueEntry() = 0;
  virtual int GetSelectedValueEntry() const = 0;
  virtual void SelectValueEntry(int index) = 0;
  // Buttons 1054 (add), 1055 (delete), 1056 and 1058 (move): shown or hidden together; delete
  // and move enabled exactly when `several`, add always enabled.
  virtual void ShowValueButtons(bool visible, bool several) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
};

// The text that the value edit gives back after it was set to `text`: every line break (CR LF,
// or a bare LF as the document stores it) as CR LF; a CR that ends no line is not kept.
std::string EditBoxForm(std::string_view text);
// The entry of value `index` (0-based) in list 1053: "内容01", "内容02", ..., "内容100".
std::string ValueEntryText(int index);

class ItemEditForm {
 public:
  // 1 once OK accepted a new name.
  int m_bNameChanged = 0;
  // One changed flag per value of m_item, moved with the values.
  std::vector<unsigned> m_aModified;
  // The caller's copy of the item; its name is the label without its type prefix, its current
  // value the one shown. Values may be given in stored form (LF) or display form (CR LF).
  CResItem m_item;
  // Caption shown instead of the template's; empty keeps "项目内容修改".
  std::string m_strTitle;
  // Check box 1031.
  int m_bKeepLeadingBlanks = 0;
  // The current value as last loaded into, or stored from, edit 1006 (in EditBoxForm).
  std::string m_strShownValue;
  // Lower-case names, without type prefix, of the labels of the shown type.
  std::vector<std::string> m_names;
  // The shown type, separator included ("" for labels with neither ':' nor '_').
  std::string m_strType;
  int m_nKeyDigits = 0;
  // The document's CSF version; the value buttons show only for version 2.
  int m_nVersion = 3;

  // The context of the duplicate-name test: the shown type, the key width, the document's
  // version and the list view's keys (zero-padded position followed by the full label).
  void SetNameContext(std::string_view type, int keyDigits, int version,
                      const std::vector<std::string>& keys);

  // Fills the controls. False, with no control filled, when the item has no name or no value.
  bool OnInitDialog(IItemEditControls& controls);
  // List 1053 selected another value.
  void OnSelChangeValue();
  void OnAddValue();
  void OnDeleteValue();
  void OnMoveDown() { MoveValue(true); }
  void OnMoveUp() { MoveValue(false); }
  // OK: true when the dialog closes with IDOK; false when it stays open after a message (an
  // empty name, 61217; a name that the type or the table already holds, 61288) or when onAccept
  // refused.
  bool OnOK();
  // Run by OK once the name passed its checks: the caller applies the item there. False keeps the
  // dialog open with what was typed (the one refusing has said why).
  std::function<bool()> onAccept;
  // The table's own test at OK of the label that the name makes, given the name without the type
  // prefix: as typed and trimmed when the user changed it, else the item's own name as it came.
  // Run whether the name changed or not (a new item may keep its default name). It shows why it
  // refuses (a label the table holds in any letter case and whatever its type, 61288; one the
  // format cannot hold) and says which; the dialog then stays open with the name field selected.
  std::function<LabelProblem(const std::string& name)> checkLabel;

  // The name changed, or any value changed.
  bool IsModified() const { return m_bNameChanged != 0 || AnyValueModified(); }
  // A changed flag is set, or a value was deleted or moved.
  bool AnyValueModified() const;

 private:
  void ShowValueButtons();
  // Stores the edit's text as the current value when the user edited it and it differs (letter
  // case aside).
  void SaveCurrentValue();
  // Loads the current value into edits 1006 and 1008.
  void LoadCurrentValue();
  void MoveValue(bool down);
  int SelectedValue() const;

  IItemEditControls* ctl_ = nullptr;
  bool structureChanged_ = false;
  // Check box 1031 as it stood when the current value was loaded or stored: ticking or clearing
  // it edits the value.
  bool keepBlanksShown_ = false;
  // Edit 1011 as it was filled (empty and false when the dialog opened without its controls).
  std::string nameShown_;
  bool nameLoaded_ = false;
};

}  // namespace tvl
