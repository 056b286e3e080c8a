// Access to the program's resources: the string table, menus, the accelerator table, toolbars,
// dialog templates and images, by id. The layer declares what it looks up; the program's
// resources (res/) define it. The layer's own ids are in platform/standard_ids.h.
#pragma once

#include <span>
#include <string>

namespace tvl {

struct StringEntry {
  unsigned id;
  std::string text;
};

// The text of a string-table entry, or an empty text when the id has none.
const std::string& LoadResString(unsigned id);

// Every entry, sorted by id (for checks that each id is listed once).
std::span<const StringEntry> StringTable();

// The shapes of these resources are in platform/resource_types.h.
struct MenuResource;
struct AcceleratorTable;
struct ToolbarResource;
struct DialogTemplate;
struct ImageResource;

// A menu bar or context menu; nullptr for an id that names no menu.
const MenuResource* FindMenuResource(unsigned id);

// The program's accelerator table, with every key that a menu shows.
const AcceleratorTable& MainAccelerators();

// A toolbar; nullptr for an id that names no toolbar.
const ToolbarResource* FindToolbarResource(unsigned id);

// A dialog template; nullptr for an id that names none.
const DialogTemplate* FindDialogTemplate(unsigned id);

// A command's, pane's or the program's image; nullptr for an id that names none.
const ImageResource* FindImageResource(unsigned id);

}  // namespace tvl
