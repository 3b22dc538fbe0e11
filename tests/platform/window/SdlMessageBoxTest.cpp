// Message boxes on SDL without a screen (the offscreen driver CTest sets):
// nobody could answer, so a box never waits and a question is declined.
#include <gtest/gtest.h>

#include "platform/window/SdlMessageBox.h"

TEST(SdlMessageBox, HeadlessBoxesDoNotWait) {
    platform::MessageBoxBackend* boxes = platform::SdlMessageBoxBackend();
    EXPECT_EQ(platform::MessageAnswer::Ok, boxes->show("Gorsewind", "Path too long!", platform::MessageButtons::Ok));
    EXPECT_EQ(platform::MessageAnswer::No, boxes->show("Gorsewind", "退出游戏?", platform::MessageButtons::YesNo));
}
