/*
 * Gives each of the two child frame classes its own Qt object name; ChildFrame does the rest.
 */
#include "inidoc/inidoc_frames.h"

namespace tvl {

CTVLGChildFrame::CTVLGChildFrame(DocTemplate& tmpl, Document& doc) : ChildFrame(tmpl, doc) {
  setObjectName(QStringLiteral("iniChildFrame"));
}

CTVLTChildFrame::CTVLTChildFrame(DocTemplate& tmpl, Document& doc) : ChildFrame(tmpl, doc) {
  setObjectName(QStringLiteral("textChildFrame"));
}

}  // namespace tvl
