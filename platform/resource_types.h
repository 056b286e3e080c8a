// The shapes of the program's resources as data (res/ holds the instances): menus, accelerator
// tables, toolbars, dialog templates and small vector images. The Qt side builds widgets from
// them; nothing here needs a display.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace tvl {

// ---- Menus ---------------------------------------------------------------------------------

struct MenuItem {
  enum class Kind { Command, Separator, Popup };
  Kind kind = Kind::Command;
  unsigned id = 0;    // command id (Command)
  std::string text;   // "&" marks the mnemonic; text after '\t' is the shortcut shown
  std::vector<MenuItem> items;  // Popup
};

inline MenuItem MenuCommand(unsigned id, std::string text) {
  return {MenuItem::Kind::Command, id, std::move(text), {}};
}
inline MenuItem MenuSeparator() { return {MenuItem::Kind::Separator, 0, {}, {}}; }
inline MenuItem MenuPopup(std::string text, std::vector<MenuItem> items) {
  return {MenuItem::Kind::Popup, 0, std::move(text), std::move(items)};
}

// A menu resource: for a menu bar its items are the popups; for a context menu they are the
// entries shown.
struct MenuResource {
  unsigned id = 0;
  std::vector<MenuItem> items;
};

// ---- Accelerators --------------------------------------------------------------------------

struct Accelerator {
  std::string keys;  // portable key text: "Ctrl+N", "Alt+Backspace", "Shift+Del", "F6"
  unsigned command = 0;
};

struct AcceleratorTable {
  unsigned id = 0;
  std::vector<Accelerator> entries;
};

// ---- Toolbars ------------------------------------------------------------------------------

struct ToolbarResource {
  unsigned id = 0;
  int buttonWidth = 16;
  int buttonHeight = 15;
  std::vector<unsigned> buttons;  // command ids; 0 is a separator
};

// ---- Dialog templates ----------------------------------------------------------------------

// Control classes that the layer can build.
enum class ControlClass {
  Static,       // text
  Picture,      // image: text names the image resource ("#146")
  Edit,
  Button,
  CheckBox,
  RadioButton,
  GroupBox,
  ListBox,
  ComboBox,
  ListView,     // report list with columns
  Progress,
  Link,         // hyperlink button
};

// Control styles: the ones the program's templates use, as plain flags (Ctl::TabStop | ...).
// Scoped, so their short names cannot clash with the constants of the program's own code.
struct Ctl {
  enum : unsigned {
    None = 0,
    TabStop = 1u << 0,
    Group = 1u << 1,
    Disabled = 1u << 2,
    Hidden = 1u << 3,
    NoBorder = 1u << 4,      // edit, list box: no frame of their own
    Center = 1u << 5,        // static: centred text
    Right = 1u << 6,         // static: right-aligned text
    Multiline = 1u << 7,     // edit
    ReadOnly = 1u << 8,      // edit
    AutoHScroll = 1u << 9,   // edit
    AutoVScroll = 1u << 10,  // edit
    WantReturn = 1u << 11,   // edit
    VScroll = 1u << 12,
    HScroll = 1u << 13,
    Default = 1u << 14,      // button: the default button
    Sort = 1u << 15,         // list box
    MultiSelect = 1u << 16,  // list box, list view
    DropDownList = 1u << 17, // combo box: no edit field
    Password = 1u << 18,     // edit
    Number = 1u << 19,       // edit: digits only
  };
};

struct DialogControl {
  int id = -1;  // -1: a control that code never reaches
  ControlClass cls = ControlClass::Static;
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  unsigned style = Ctl::None;
};

// Dialog styles.
struct Dlg {
  enum : unsigned {
    None = 0,
    SystemMenu = 1u << 0,  // a close box: closing the window cancels
    Resizable = 1u << 1,
  };
};

struct DialogTemplate {
  unsigned id = 0;
  std::string caption;
  int cx = 0, cy = 0;  // dialog units
  std::string fontName;  // the system's font; the layer maps it to an installed one
  int pointSize = 9;
  unsigned style = Dlg::None;
  std::vector<DialogControl> controls;

  const DialogControl* Find(int controlId) const {
    for (const auto& c : controls)
      if (c.id == controlId) return &c;
    return nullptr;
  }
};

// Dialog units to pixels, from the dialog font's average character width and height:
// horizontal units are quarters of the width, vertical units eighths of the height.
struct DialogBaseUnits {
  int cx = 6;  // average character width in pixels
  int cy = 13; // character height in pixels
  int X(int dlu) const { return (dlu * cx + 2) / 4; }
  int Y(int dlu) const { return (dlu * cy + 4) / 8; }
};

// ---- Images --------------------------------------------------------------------------------

// A small vector image drawn on a 16 x 16 grid. `ops` is a list of drawing steps separated by
// ';': "f #rrggbb" fill colour ("f -" none), "p #rrggbb" pen colour ("p -" none), "w n" pen
// width, "r x y w h" rectangle, "e x y w h" ellipse, "l x1 y1 x2 y2" line, "g x1 y1 x2 y2 ..."
// polygon, "t x y size text" bold text whose baseline starts at x, y; a first step "s w h"
// sets another design size (the banner).
struct ImageResource {
  unsigned id = 0;
  const char* ops = "";
};

}  // namespace tvl
