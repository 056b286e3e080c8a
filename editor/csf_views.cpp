/*
 * Hands a document template its factories for each opened string table: a CChildFrame for the
 * document, then a CTVLResEditorView made inside that frame.
 */
#include "editor/csf_views.h"

#include "editor/child_frame.h"
#include "editor/list_view.h"

namespace tvl {

void InstallCsfViews(DocTemplate& tmpl) {
  tmpl.SetFrameFactory(
      [](DocTemplate& t, Document& doc) -> ChildFrame* { return new CChildFrame(t, doc); });
  tmpl.SetViewFactory([](Document&, ChildFrame& frame) -> View* {
    return new CTVLResEditorView(&frame);
  });
}

}  // namespace tvl
