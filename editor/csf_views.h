// The string-table document template's frame and view: CChildFrame with its type pane, and the
// list view CTVLResEditorView.
#pragma once

namespace tvl {

class DocTemplate;

// Makes the template create a CChildFrame and a CTVLResEditorView for each table it opens.
void InstallCsfViews(DocTemplate& tmpl);

}  // namespace tvl
