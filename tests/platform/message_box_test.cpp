/*
 * Checks that boxes shown while a recording service is installed are kept in order and answered
 * from its script, one scripted answer per question.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

using namespace tvl;

TEST(MessageBoxes, RecordsAndAnswersFromScript) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  boxes.script.push_back(MbAnswer::No);
  EXPECT_EQ(ShowMessage("q?", "警告", MbIcon::Warning, MbButtons::YesNo), MbAnswer::No);
  EXPECT_EQ(AppMessageBox("failed", MbIcon::Error), MbAnswer::Ok);
  ASSERT_EQ(boxes.shown.size(), 2u);
  // AppMessageBox itself supplies the program's title and a lone Ok button.
  EXPECT_EQ(boxes.shown[1], (MessageBoxRequest{"failed", "TVLResEditor", MbIcon::Error, MbButtons::Ok}));
}
