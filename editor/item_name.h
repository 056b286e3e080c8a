// The logic of the item-name dialog (CFindItemDlg): one text asked for in three modes, the name of
// an item to find (with the type to look in), the content to find, and the type and first item
// name of a new type. The caller sets the members of its mode, runs the dialog, and after OK reads
// m_strItemName, m_strTypeName and m_nTypeSel. The dialog changes no document.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tvl {

class ItemNameForm {
 public:
  enum class Mode { FindByName, FindContent, NewType };

  // What the dialog shows when it opens; an empty text keeps the template's.
  struct Layout {
    std::string caption;     // window title
    std::string okText;      // text of button 1
    std::string nameLabel;   // text of static 1035
    bool comboVisible = true;
    bool comboEnabled = true;
    bool typeEditVisible = false;       // edit 1014 in the combo box's place
    std::vector<std::string> entries;   // the combo box's entries, in its order
    int selected = -1;                  // the combo box's selection
    std::string typeText;               // text of edit 1014
    bool focusTypeText = false;         // focus on 1014, its whole text selected
  };

  // With a caption: 1 = new-type mode, 0 = find-content mode.
  int m_bNewTypeMode = 1;
  // Empty = find-by-name mode.
  std::string m_strCaption;
  int m_nTypeSel = -1;
  // The type entries to offer, each followed by a tab.
  std::string m_strTypeList;
  std::string m_strItemName;
  std::string m_strTypeName;

  Mode GetMode() const;

  // Sets the dialog up (what OnInitDialog does); in find-by-name mode a selection of -1 becomes 0.
  Layout InitDialog();

  // The user chose another type entry.
  void OnSelChangeType(int index) { m_nTypeSel = index; }

  // OK with the texts of the two edits. The item name loses its leading and trailing white space;
  // an empty name is refused with an error box and the dialog stays open (false). The type text
  // is kept as typed. Then onAccept, when set, has its say.
  bool OnOK(const std::string& itemName, const std::string& typeName);

  // Run by OK once the name is not empty, with the item name (trimmed) and the type text as OK
  // leaves them in m_strItemName and m_strTypeName: the caller's test of the label they make.
  // False keeps the dialog open (the one refusing has said why) and asks for the name field to
  // be selected (nameRefused). The dialog runs on a copy of the form: the hook reads its
  // arguments, never the caller's form.
  std::function<bool(const std::string& itemName, const std::string& typeName)> onAccept;
  // Set when onAccept refused at the last OK: the name field takes the focus, its text selected.
  bool nameRefused = false;
};

// Message 61288 (caption 61220, error icon): `name` (UTF-8) is a label the table already holds.
void ShowLabelExists(const std::string& name);

// Why a label cannot be made or an item renamed to it.
enum class LabelProblem {
  None,
  Taken,    // the table holds the label already, in some letter case (61288)
  TooLong,  // the format cannot hold it: over 255 bytes (the save's own words)
};

class CTVLResEditorDoc;

// The one test of a label `full` (raw bytes) that a new item gets or the item at `self` is renamed
// to (-1 for a new item), on every way there (new item, modify, new type, paste): the format
// cannot hold it (over 255 bytes), or the table holds it, in any letter case and whatever its
// type, on another item. Shows why it refuses: the save's own words, or 61288 naming `shown`.
// The item's own label in other letter case is no other label, even where a namesake exists.
LabelProblem RefuseLabel(const CTVLResEditorDoc& doc, std::string_view full, int self,
                         const std::string& shown);

}  // namespace tvl
