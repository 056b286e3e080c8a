/*
 * Tests the built-in string table: ids strictly ascending, so each appears once, every text valid
 * UTF-8, and lookups through LoadResString and Format.
 */
#include "platform/resources.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include "platform/format.h"
#include "platform/text.h"

using namespace tvl;

TEST(StringTable, EveryIdListedOnceAndEveryTextUtf8) {
  const auto table = StringTable();
  ASSERT_FALSE(table.empty());
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(table[i - 1].id, table[i].id) << "id listed twice: " << table[i].id;
    }
    EXPECT_TRUE(IsValidUtf8(table[i].text)) << table[i].id;
  }
}

TEST(StringTable, SystemTextsAndFormats) {
  EXPECT_EQ(LoadResString(IDS_APP_NAME), "TVLResEditor");
  EXPECT_EQ(LoadResString(128), "Tavrel语言编辑器");
  EXPECT_EQ(Format(LoadResString(IDS_OPERATION_FAILED), "C", 17),
            "当前操作失败！错误代码：[C0017] 。");
  // An id missing from the table gives an empty string.
  EXPECT_EQ(LoadResString(1), "");
}
