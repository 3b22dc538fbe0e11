// The map UI's messenger commands reach the installed messenger.
#include <gtest/gtest.h>

#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"

TEST(MapUIHostMessengerTest, TheMessengerCommandsReachTheMessenger) {
    RecordingMessenger& messenger = GetRecordingMessenger();
    messenger.Clear();
    clMapUIMgr manager;
    MapUIHost host(&manager);
    host.ToggleFriendList();
    host.ToggleMessengerPanel();
    host.ShowMessengerChat();
    EXPECT_EQ(1, messenger.friendListToggles);
    EXPECT_EQ(1, messenger.panelToggles);
    EXPECT_EQ(std::vector<std::string>{"ShowCurrentChat"}, messenger.calls);
    // Without a scene the player of the menu has no name: nothing is asked.
    host.OpenChatWith(200008);
    host.AddFriend(200008);
    EXPECT_TRUE(messenger.chatsOpened.empty());
    EXPECT_TRUE(messenger.friendsAdded.empty());
    messenger.Clear();
}
