// A child frame that shows a string table the compare dialog can offer: the dialog lists the
// tables of the open frames that implement it, the active one first. The string-table frame
// implements it; the dialog needs to know nothing else of that frame.
#pragma once

#include <optional>
#include <string>

namespace tvl {

class ICompareTable {
 public:
  virtual ~ICompareTable() = default;
  // The table's path (empty for a table never saved); none while the frame shows no table yet.
  virtual std::optional<std::string> GetDocumentPath() const = 0;
};

}  // namespace tvl
