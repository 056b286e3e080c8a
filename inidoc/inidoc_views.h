// The frames and views of the text template (136) and of the INI template (163).
#pragma once

namespace tvl {

class DocTemplate;

// Makes the template create a CTVLTChildFrame and a CTVLResTextView for each text it opens.
void InstallTextViews(DocTemplate& tmpl);
// Makes the template create a CTVLGChildFrame and a CTVLResGNRLView for each INI file it opens.
void InstallIniViews(DocTemplate& tmpl);

}  // namespace tvl
