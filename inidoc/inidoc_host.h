// The main frame's services that the INI view and the text view call: the font-name box and the
// find box. The main frame installs its implementation; without one they do nothing.
#pragma once

#include <string>

namespace tvl {

class IIniDocHost {
 public:
  virtual ~IIniDocHost() = default;
  // Fills the font-name box with the installed fonts (once per run).
  virtual void FillFontCombo() {}
  // The find box's text; with `startSearch` the search runs in the active string-table frame
  // and the result is empty.
  virtual std::string GetFindText(bool startSearch) { return {}; }
};

// The installed host; by default one that does nothing.
IIniDocHost& IniDocHost();
// Installs a host (nullptr restores the default). The caller keeps ownership.
void SetIniDocHost(IIniDocHost* host);

}  // namespace tvl
