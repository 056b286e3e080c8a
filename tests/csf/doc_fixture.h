// Documents for the tests: loaded from bytes built in the test, with the edit-information label
// placed by a fixed random source and every message box recorded.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "csf/resource_doc.h"
#include "platform/message_box.h"
#include "platform/random_source.h"
#include "platform/text.h"
#include "tests/csf/csf_builder.h"

namespace tvltest {

struct Label {
  std::string name;
  std::vector<std::string> values;  // UTF-8; none makes a label without strings
};

inline tvl::Bytes CsfOf(const std::vector<Label>& labels) {
  CsfBuilder b;
  for (const auto& l : labels) {
    b.Label(l.name, static_cast<std::uint32_t>(l.values.size()));
    for (const auto& v : l.values) {
      std::u16string units;
      EXPECT_TRUE(tvl::Utf8ToUtf16(v, units)) << v;
      b.String(units);
    }
  }
  return b.Build();
}

// An edit request made from the document's item at `pos`.
inline tvl::CResItem Request(const tvl::CTVLResEditorDoc& doc, int pos, int op) {
  tvl::CResItem r = doc.GetItems()[static_cast<std::size_t>(pos)];
  r.m_nOp = op;
  return r;
}

// A new item of one value.
inline tvl::CResItem NewItem(std::string name, std::string value, int op, int pos = 0) {
  tvl::CResItem r;
  r.m_strName = std::move(name);
  r.AppendValue(std::move(value));
  r.m_nOp = op;
  r.m_nPos = pos;
  return r;
}

// The lines of a text export, each with its CR LF, and the text made of lines.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    out.push_back(text.substr(at, end + 2 - at));
    at = end + 2;
  }
  return out;
}
inline std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l;
  return out;
}

inline std::vector<std::string> Names(const tvl::CTVLResEditorDoc& doc) {
  std::vector<std::string> names;
  for (const auto& item : doc.GetItems()) names.push_back(item.m_strName);
  return names;
}

// The document's types as type key -> recorded last position.
inline std::map<std::string, int> Types(const tvl::CTVLResEditorDoc& doc) {
  std::map<std::string, int> types;
  for (std::size_t i = 0; i < doc.GetTypes().size(); ++i)
    types[tvl::TypeKey(doc.GetTypes()[i])] = doc.GetTypeLast()[i];
  return types;
}

// What the types must be: one per type of the items, each at the position of its last item.
inline std::map<std::string, int> TypesFromItems(const tvl::CTVLResEditorDoc& doc) {
  std::map<std::string, int> types;
  for (const auto& item : doc.GetItems())
    types[tvl::TypeKey(tvl::ItemType(item.m_strName))] = item.m_nPos;
  return types;
}

class DocTest : public ::testing::Test {
 protected:
  DocTest() : boxes_(&boxes) { tvl::SetRandomSource(&random); }
  ~DocTest() override { tvl::SetRandomSource(nullptr); }

  // Loads the labels; the edit-information label goes to position `draw` % label count.
  void Load(const std::vector<Label>& labels, int draw = 0) {
    random.values = {draw};
    ASSERT_TRUE(doc.LoadFromBytes(CsfOf(labels)));
  }

  // The texts of the boxes shown so far, and forgets them.
  std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    for (const auto& b : boxes.shown) texts.push_back(b.text);
    boxes.shown.clear();
    return texts;
  }

  static std::string OpError(int code) {
    return "当前操作失败！错误代码：[C" + std::string(code < 10 ? "000" : "00") +
           std::to_string(code) + "] 。";
  }

  tvl::RecordingMessageBoxes boxes;
  tvl::FixedRandom random;
  tvl::CTVLResEditorDoc doc;

 private:
  tvl::ScopedMessageBoxService boxes_;
};

}  // namespace tvltest
