// The messenger ("QQ") as the scenes reach it: the login scene logs it out
// when the login is entered and gives it the account of every committed
// log-in; the role selection gives it the account again with the enter
// request and connects it with the entered role once the world accepts;
// the console switches its saving of chat messages and posts to its board;
// the map scene polls it every frame and switches it in game at the world
// entry; the relations model adds friends and opens chats.
#pragma once
#include <cstdint>

class ITaskMgr;
class wsWndMgr;

class IQQSystem {
public:
    virtual void Logout() = 0;
    // The password is the caller's: the messenger keeps its own copy only
    // as long as it needs it.
    virtual void SetLoginInfo(const char* account, const char* password, int mode) = 0;
    // (Re)connects the messenger's own connection and logs in as the role.
    virtual void Connect(const char* roleName, uint32_t roleId) = 0;
    // What the chat dialogs show of the role entering the world.
    virtual void SetOwnRole(int sex, int level, int profession) { (void)sex, (void)level, (void)profession; }
    // Whether the messenger saves chat messages by itself.
    virtual void SetAutoSaveMsg(int on) = 0;
    // Sends the text as the messenger's board message (game masters).
    virtual void PostBoardMessage(const char* text) = 0;
    // Once per frame of the map and battle scenes: reads the messenger's
    // own connection.
    virtual void Poll() = 0;
    // 1 once the world is entered: the messenger takes input and opens its
    // friend list only then.
    virtual void SetInGame(int flag) = 0;
    // Opens or closes the friend list.
    virtual void ToggleFriendList() = 0;
    // Opens or closes the messenger's own window (the battle's messenger
    // button).
    virtual void ToggleMessengerPanel() = 0;
    // The chat messages not read yet.
    virtual int GetUnreadCount() = 0;
    // Asks the messenger's server to add the name as a friend.
    virtual void AddFriend(const char* name) = 0;
    // Opens (or makes) the chat dialog with the name and focuses its input.
    virtual void OpenChatWith(const char* name) = 0;

    // The map scene's start: makes the messenger's windows in its window
    // manager and starts reading input through the task manager; 1 on
    // success. A second call only logs.
    virtual int Init(wsWndMgr* windows, ITaskMgr* tasks) = 0;
    // The map scene's release: input no longer reaches the messenger.
    virtual void RemoveInputFilter(ITaskMgr* tasks) = 0;
    virtual int ShowFriendList() = 0;
    virtual int ShowChatList() = 0;
    virtual void HideChatList() = 0;
    // Shows the own remark's dialog at the point, kept on the screen.
    virtual void ShowMyRemarkAt(int x, int y) = 0;
    // Asks for the remark of the name.
    virtual int SendUserQuery(const char* name) = 0;
    // The remark of a contact; null for no contact or an empty remark.
    virtual const char* GetRemark(const char* name) = 0;
    virtual int SendMyRemark(const char* text) = 0;
    // Opens the chat with the latest partner; 0 without one.
    virtual int ShowCurrentChat() = 0;
    // The own head image the messenger's server keeps; 0xFFFF offline.
    virtual int GetHeadImageIndex() = 0;
    virtual int RequestAccountLock() = 0;
    // Forgets the contacts, the chats and the log-in data.
    virtual void ResetAll() = 0;
    // Level and profession of the contact with that character id; 1 when
    // one has it.
    virtual int SetContactInfo(int characterId, int level, int profession) = 0;
    virtual int RequestSendMsgInfo() = 0;
    // 0 offline, 3 away, 4 busy (a stall is open), 5 online.
    virtual int SetStatus(int status) = 0;
    virtual int SendTextRequest(const char* text) = 0;

protected:
    ~IQQSystem() = default;
};
