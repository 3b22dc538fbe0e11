// The scripted player's messenger: "ALT+Z" once the messenger server's
// contacts have come, and the friend list's frame.
#include <string>

#include "client/messenger/CMessengerSession.h"
#include "client/messenger/MessengerWindows.h"
#include "engine/core/ILogicTask.h"
#include "include/IInput.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/core/wsObject.h"

namespace {

constexpr uint32_t kFriendsKey = kInputKeyDown | 0x2C;  // Z, with Alt
// Frames to wait for the contacts, and for the list to show.
constexpr int kContactFrames = 600, kListFrames = 120;

}  // namespace

bool ScenePilot::LookAtFriends(ekPixelBuffer* surface) {
    CMessengerSession* session = CMessengerSession::GetInstance();
    ++m_nFriendsFrames;
    switch (m_nFriendsStep) {
    case 0:
        if (session->AllContacts().empty() && m_nFriendsFrames < kContactFrames)
            return false;
        Say("opening the friend list");
        Post(kEventKeyboard, kFriendsKey, intptr_t(kFriendsKey), kModifierAlt);
        m_nFriendsStep = 1;
        m_nFriendsFrames = 0;
        return false;
    case 1:
        if (!session->m_pFriendList || !wsIsWindowVisible(session->m_pFriendList)) {
            if (m_nFriendsFrames < kListFrames)
                return false;
            Say("the friend list did not show");
            m_nFriendsStep = 3;
            return true;
        }
        Say("the friend list shows " + std::to_string(session->Friends().size()) + " friends");
        m_nFriendsStep = 2;
        m_nWait = kSettleFrames * 3;  // faded in
        return false;
    case 2:
        Dump(surface, "FriendList");
        Post(kEventKeyboard, kFriendsKey, intptr_t(kFriendsKey), kModifierAlt);
        m_nFriendsStep = 3;
        m_nWait = kActionFrames;
        return false;
    default: return true;
    }
}
