// Pieces the compare tests share: labels built in place, and a view that records a run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "compare/compare_run.h"
#include "csf/resource_doc.h"

namespace tvltest {

// A label as read from a table, with its values.
inline tvl::CResItem Label(std::string name, std::vector<std::string> values) {
  tvl::CResItem item;
  item.m_strName = std::move(name);
  item.m_nOp = 1;
  for (auto& v : values) item.AppendValue(v, "", 0);
  return item;
}

class RecordingView : public tvl::ICompareView {
 public:
  void BeginCompare() override { events.push_back("begin"); }
  void SetCompareProgress(int percent, const std::string& text) override {
    events.push_back(std::to_string(percent) + " " + text);
  }
  void EndCompare() override { events.push_back("end"); }
  std::vector<std::string> events;
};

}  // namespace tvltest
