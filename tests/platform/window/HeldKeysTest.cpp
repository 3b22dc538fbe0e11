// Held keys: nothing is down without a keyboard to ask, and a hook answers
// in place of the system for both Ctrl keys.
#include <gtest/gtest.h>

#include "platform/window/HeldKeys.h"

namespace {

uint8_t g_held = 0;
bool Held(uint8_t scan) { return scan == g_held; }

TEST(HeldKeysTest, WithoutVideoNothingIsHeldAndAHookAnswersInstead) {
    EXPECT_FALSE(platform::IsCtrlHeld());
    EXPECT_FALSE(platform::IsKeyHeld(0x2E));
    EXPECT_EQ(nullptr, platform::SetHeldKeyHook(&Held));
    for (uint8_t scan : {uint8_t(0x1D), uint8_t(0x9D)}) {
        g_held = scan;
        EXPECT_TRUE(platform::IsCtrlHeld()) << int(scan);
    }
    g_held = 0x2A;  // Shift
    EXPECT_FALSE(platform::IsCtrlHeld());
    EXPECT_TRUE(platform::IsKeyHeld(0x2A));
    EXPECT_EQ(&Held, platform::SetHeldKeyHook(nullptr));
    EXPECT_FALSE(platform::IsKeyHeld(0x2A));
}

}  // namespace
