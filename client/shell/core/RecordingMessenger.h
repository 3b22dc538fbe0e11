// The messenger until the client carries a real one: it only notes what the
// scenes asked of it. Of a password it keeps the length, never the text.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "client/shell/core/IQQSystem.h"

class RecordingMessenger final : public IQQSystem {
public:
    void Logout() override { ++logouts; }
    void SetLoginInfo(const char* account, const char* password, int mode) override;
    void Connect(const char* roleName, uint32_t roleId) override;
    void SetAutoSaveMsg(int on) override { autoSave = on; }
    void PostBoardMessage(const char* text) override { boardMessages.push_back(text ? text : ""); }
    void Poll() override {
        ++polls;
        if (onPoll)
            onPoll();
    }
    void SetInGame(int flag) override { inGame = flag; }
    void ToggleFriendList() override { ++friendListToggles; }
    void ToggleMessengerPanel() override { ++panelToggles; }
    int GetUnreadCount() override { return unread; }
    void AddFriend(const char* name) override { friendsAdded.push_back(name ? name : ""); }
    void OpenChatWith(const char* name) override { chatsOpened.push_back(name ? name : ""); }

    void Clear() { *this = RecordingMessenger(); }

    int logouts = 0;
    int loginInfos = 0;
    std::string account;
    size_t passwordLength = 0;
    int mode = -1;
    int connects = 0;
    std::string roleName;
    uint32_t roleId = 0;
    int autoSave = -1;
    std::vector<std::string> boardMessages;
    int polls = 0;
    int inGame = -1;
    int friendListToggles = 0;
    int panelToggles = 0;
    int unread = 0;
    // Runs at every poll (a test sees when the poll comes).
    std::function<void()> onPoll;
    std::vector<std::string> friendsAdded;
    std::vector<std::string> chatsOpened;
};
