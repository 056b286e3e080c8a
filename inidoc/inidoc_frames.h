// The child frames of the INI template (CTVLGChildFrame) and of the text template
// (CTVLTChildFrame). Like every child frame of the program they open visible and maximised, with
// the document's name in the title; they add nothing else.
#pragma once

#include "platform/child_frame.h"
#include "platform/doc_template.h"

namespace tvl {

class CTVLGChildFrame : public ChildFrame {
  Q_OBJECT
 public:
  CTVLGChildFrame(DocTemplate& tmpl, Document& doc);
};

class CTVLTChildFrame : public ChildFrame {
  Q_OBJECT
 public:
  CTVLTChildFrame(DocTemplate& tmpl, Document& doc);
};

}  // namespace tvl
