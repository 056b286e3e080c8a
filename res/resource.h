// Resource ids, behind named constants. The string table's entries are listed once, in the
// strings_*.inc files beside this header; each folder of the program has its own file.
#pragma once


namespace tvl {

enum StringId : unsigned {
#define TVL_STRING(name, id, ...) name = id,
#include "res/strings_common.inc"
#include "res/strings_csf.inc"
#include "res/strings_shell.inc"
#include "res/strings_editor.inc"
#include "res/strings_compare.inc"
#include "res/strings_archive.inc"
#include "res/strings_inidoc.inc"
#include "res/strings_settings.inc"
#undef TVL_STRING
};

}  // namespace tvl
