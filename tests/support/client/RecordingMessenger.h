// The messenger of the tests: it only notes what the scenes asked of it.
// Of a password it keeps the length, never the text. A test that links it
// has it as the idle messenger from the start, so the scenes reach it
// whenever no messenger is installed.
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
    int Init(wsWndMgr*, ITaskMgr*) override { return ++inits, 1; }
    void RemoveInputFilter(ITaskMgr*) override { ++filterRemovals; }
    int ShowFriendList() override { return Note("ShowFriendList"), 1; }
    int ShowChatList() override { return Note("ShowChatList"), 1; }
    void HideChatList() override { Note("HideChatList"); }
    void ShowMyRemarkAt(int x, int y) override { Note("ShowMyRemarkAt " + std::to_string(x) + "," + std::to_string(y)); }
    int SendUserQuery(const char* name) override { return Note("SendUserQuery " + Text(name)), 1; }
    const char* GetRemark(const char*) override { return remark.empty() ? nullptr : remark.c_str(); }
    int SendMyRemark(const char* text) override { return Note("SendMyRemark " + Text(text)), 1; }
    int ShowCurrentChat() override { return Note("ShowCurrentChat"), 0; }
    int GetHeadImageIndex() override { return headImage; }
    int RequestAccountLock() override { return Note("RequestAccountLock"), 1; }
    void ResetAll() override { Note("ResetAll"); }
    int SetContactInfo(int id, int level, int profession) override {
        return Note("SetContactInfo " + std::to_string(id) + "," + std::to_string(level) + "," + std::to_string(profession)), 0;
    }
    int RequestSendMsgInfo() override { return Note("RequestSendMsgInfo"), 1; }
    int SetStatus(int status) override { return Note("SetStatus " + std::to_string(status)), 1; }
    int SendTextRequest(const char* text) override { return Note("SendTextRequest " + Text(text)), 1; }

    void Clear() { *this = RecordingMessenger(); }
    void Note(const std::string& call) { calls.push_back(call); }
    static std::string Text(const char* text) { return text ? text : ""; }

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
    int inits = 0;
    int filterRemovals = 0;
    int headImage = 0xFFFF;
    std::string remark;
    // The other operations, in order: "SetStatus 4", "HideChatList".
    std::vector<std::string> calls;
};

// The recorder, the scenes' idle messenger.
RecordingMessenger& GetRecordingMessenger();
