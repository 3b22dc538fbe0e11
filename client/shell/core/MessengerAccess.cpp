/*
 * Keeps the one pointer through which the scenes reach the messenger. A lookup tries the installed
 * messenger, then the idle one, then the built-in object that does nothing, so callers need no
 * null check. The state is plain globals without a lock.
 */
#include "client/shell/core/MessengerAccess.h"

#include "client/shell/core/IQQSystem.h"

namespace {

// No messenger: nothing is shown, sent or kept; the map scene's start
// still succeeds, with nothing to make.
class NoMessenger final : public IQQSystem {
public:
    void Logout() override {}
    void SetLoginInfo(const char*, const char*, int) override {}
    void Connect(const char*, uint32_t) override {}
    void SetAutoSaveMsg(int) override {}
    void PostBoardMessage(const char*) override {}
    void Poll() override {}
    void SetInGame(int) override {}
    void ToggleFriendList() override {}
    void ToggleMessengerPanel() override {}
    int GetUnreadCount() override { return 0; }
    void AddFriend(const char*) override {}
    void OpenChatWith(const char*) override {}
    int Init(wsWndMgr*, ITaskMgr*) override { return 1; }
    void RemoveInputFilter(ITaskMgr*) override {}
    int ShowFriendList() override { return 0; }
    int ShowChatList() override { return 0; }
    void HideChatList() override {}
    void ShowMyRemarkAt(int, int) override {}
    int SendUserQuery(const char*) override { return 0; }
    const char* GetRemark(const char*) override { return nullptr; }
    int SendMyRemark(const char*) override { return 0; }
    int ShowCurrentChat() override { return 0; }
    // The same value the interface gives for being offline.
    int GetHeadImageIndex() override { return 0xFFFF; }
    int RequestAccountLock() override { return 0; }
    void ResetAll() override {}
    int SetContactInfo(int, int, int) override { return 0; }
    int RequestSendMsgInfo() override { return 0; }
    int SetStatus(int) override { return 0; }
    int SendTextRequest(const char*) override { return 0; }
};

NoMessenger g_NoMessenger;
IQQSystem* g_pIdle = nullptr;
IQQSystem* g_pInstalled = nullptr;
void (*g_pDestroy)() = nullptr;

}  // namespace

// The answer changes with install and destroy, so a pointer kept across either may no longer be
// the current messenger.
IQQSystem* GetMessengerInterface() {
    if (g_pInstalled)
        return g_pInstalled;
    return g_pIdle ? g_pIdle : &g_NoMessenger;
}

bool MessengerInstalled() { return g_pInstalled != nullptr; }

// Replaces the pointer and the destroy function together without calling the former one. With a
// null messenger the destroy argument is ignored.
void InstallMessenger(IQQSystem* messenger, void (*destroy)()) {
    g_pInstalled = messenger;
    g_pDestroy = messenger ? destroy : nullptr;
}

void DestroyMessenger() {
    // Both globals are cleared before the function runs, so a lookup made during the destruction
    // gets the idle messenger, and a second call does nothing.
    void (*destroy)() = g_pDestroy;
    g_pInstalled = nullptr;
    g_pDestroy = nullptr;
    if (destroy)
        destroy();
}

void SetIdleMessenger(IQQSystem* messenger) { g_pIdle = messenger; }
