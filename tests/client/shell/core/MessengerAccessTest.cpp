// What the scenes reach as their messenger: the installed one, else one
// that does nothing, which a test may replace with its recorder.
#include <gtest/gtest.h>

#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"

namespace {

int g_nDestroyed = 0;

TEST(MessengerAccess, WithoutAnInstalledMessengerTheScenesReachOneThatDoesNothing) {
    SetIdleMessenger(nullptr);
    IQQSystem* idle = GetMessengerInterface();
    ASSERT_NE(nullptr, idle);
    EXPECT_FALSE(MessengerInstalled());
    EXPECT_NE(static_cast<IQQSystem*>(&GetRecordingMessenger()), idle);
    EXPECT_EQ(1, idle->Init(nullptr, nullptr)) << "the map scene starts without a messenger";
    EXPECT_EQ(0, idle->GetUnreadCount());
    EXPECT_EQ(nullptr, idle->GetRemark("Ann"));
    EXPECT_EQ(0xFFFF, idle->GetHeadImageIndex()) << "offline";
    EXPECT_EQ(0, idle->ShowCurrentChat());
    EXPECT_EQ(0, idle->RequestAccountLock()) << "no lock is claimed";
    idle->SetLoginInfo("hero", "secret", 1);
    idle->Poll();

    // The installed one is reached until the shut-down destroys it; then
    // the idle one again.
    RecordingMessenger installed;
    InstallMessenger(&installed, [] { ++g_nDestroyed; });
    EXPECT_TRUE(MessengerInstalled());
    EXPECT_EQ(static_cast<IQQSystem*>(&installed), GetMessengerInterface());
    DestroyMessenger();
    EXPECT_EQ(1, g_nDestroyed);
    EXPECT_FALSE(MessengerInstalled());
    EXPECT_EQ(idle, GetMessengerInterface());
    DestroyMessenger();
    EXPECT_EQ(1, g_nDestroyed) << "destroyed once";

    // A test's recorder stands in for the idle one.
    SetIdleMessenger(&GetRecordingMessenger());
    EXPECT_EQ(static_cast<IQQSystem*>(&GetRecordingMessenger()), GetMessengerInterface());
}

}  // namespace
