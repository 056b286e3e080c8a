// What the main frame asks of the active string-table (CSF) child frame: its search, a new type
// and a refresh of its type list. The CSF child frame implements it; the main frame reaches the
// active child through it and does nothing when the active child is another kind of frame.
#pragma once

#include <string>

namespace tvl {

class IStringTableFrame {
 public:
  virtual ~IStringTableFrame() = default;
  // Starts a search for `text` (may be empty: the frame then asks for the text); 0 when nothing
  // was found.
  virtual int StartFind(const std::string& text, bool byName) = 0;
  virtual void NewType() = 0;
  virtual void RefreshTypeList(bool selectFirst) = 0;
};

}  // namespace tvl
