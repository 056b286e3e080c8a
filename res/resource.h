// The program's string ids, behind named constants, beside the layer's own (platform/
// standard_ids.h). The string table's entries are listed once, in the strings_*.inc files beside
// this header; each folder of the program has its own file, and strings_layer.inc holds the texts
// of the layer's strings.
#pragma once

#include "platform/standard_ids.h"

namespace tvl {

#define TVL_STRING(name, id, ...) inline constexpr StringId name{id};
#include "res/strings_common.inc"
#include "res/strings_csf.inc"
#include "res/strings_shell.inc"
#include "res/strings_editor.inc"
#include "res/strings_compare.inc"
#include "res/strings_archive.inc"
#include "res/strings_inidoc.inc"
#include "res/strings_settings.inc"
#undef TVL_STRING

// The layer's strings keep the ids it declares.
#define TVL_STRING(name, id, ...) static_assert(name == id, #name);
#include "res/strings_layer.inc"
#undef TVL_STRING

}  // namespace tvl
