// The whole program offscreen for the compare and import tests, tables opened as the user opens
// them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "editor/child_frame.h"
#include "platform/file_io.h"
#include "platform/random_source.h"
#include "tests/app/app_fixture.h"

namespace tvltest {

inline tvl::CResItem Label(std::string name, std::vector<std::string> values) {
  tvl::CResItem item;
  item.m_strName = std::move(name);
  item.m_nOp = tvl::ITEM_STATE_READ;
  for (auto& v : values) item.AppendValue(v);
  return item;
}

// The program with a fixed random source, so that a table's edit-information label goes first.
class EditorApp : public AppFixture {
 protected:
  void SetUp() override {
    tvl::SetRandomSource(&random);
    AppFixture::SetUp();
  }
  void TearDown() override {
    AppFixture::TearDown();
    tvl::SetRandomSource(nullptr);
  }

  // Writes a table into the test folder; returns its canonical path.
  std::string WriteTable(const std::string& name, const std::vector<tvl::CResItem>& items) {
    tvl::Bytes bytes;
    EXPECT_TRUE(tvl::WriteCsf(items, tvl::CsfHeader{}, bytes));
    EXPECT_TRUE(tvl::WriteFileAtomic(dir.File(name), bytes));
    return std::filesystem::canonical(dir.File(name)).string();
  }

  // Opens a table as File Open does; its frame becomes the active one.
  tvl::CChildFrame* Open(const std::string& path) {
    tvl::Document* doc = app->OpenDocumentFile(path);
    QApplication::processEvents();
    if (!doc) return nullptr;
    return dynamic_cast<tvl::CChildFrame*>(main->MDIGetActive());
  }

  static tvl::CTVLResEditorDoc* DocOf(tvl::CChildFrame* frame) {
    return dynamic_cast<tvl::CTVLResEditorDoc*>(&frame->GetDocument());
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes.shown) out.push_back(b.text);
    return out;
  }

  tvl::ScriptedFileDialogs& files = dialogs;
  tvl::FixedRandom random;
};

}  // namespace tvltest
