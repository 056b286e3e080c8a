// The main frame's services that the string-table editor calls: the counts pane of the status
// bar, the output pane and the new-type switch. The main frame installs its implementation;
// tests hand a list a recording one.
#pragma once

#include <string>

namespace tvl {

class IEditorHost {
 public:
  virtual ~IEditorHost() = default;
  // The text of the status bar's counts pane.
  virtual void SetCountsText(const std::string& text) = 0;
  // The output pane's text (the selected value, in display form).
  virtual void SetOutputText(const std::string& text) = 0;
  // Empties the output pane (a string-table frame is being closed).
  virtual void ClearOutputIfNoDocument() = 0;
  // The new-type command (32778) follows the table whose list last got the focus.
  virtual void SetNewTypeEnabled(bool enabled) = 0;
};

// The installed host; by default one that ignores everything. The main frame installs its own
// when it is created.
IEditorHost& EditorHost();
// Installs a host (nullptr restores the default). The caller keeps ownership.
void SetEditorHost(IEditorHost* host);

}  // namespace tvl
