/*
 * Registers with a template the factories for one frame and one view per opened document. The text
 * template gets the text frame and view, the INI template the INI frame and view.
 */
#include "inidoc/inidoc_views.h"

#include "inidoc/gnrl_view.h"
#include "inidoc/inidoc_frames.h"
#include "inidoc/text_view.h"

namespace tvl {

void InstallTextViews(DocTemplate& tmpl) {
  tmpl.SetFrameFactory(
      [](DocTemplate& t, Document& doc) -> ChildFrame* { return new CTVLTChildFrame(t, doc); });
  // The document argument is unused; the view is created with the frame just made as its parent.
  tmpl.SetViewFactory([](Document&, ChildFrame& frame) -> View* {
    return new CTVLResTextView(&frame);
  });
}

void InstallIniViews(DocTemplate& tmpl) {
  tmpl.SetFrameFactory(
      [](DocTemplate& t, Document& doc) -> ChildFrame* { return new CTVLGChildFrame(t, doc); });
  tmpl.SetViewFactory([](Document&, ChildFrame& frame) -> View* {
    return new CTVLResGNRLView(&frame);
  });
}

}  // namespace tvl
