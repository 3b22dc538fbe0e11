/*
 * Keeps track of the dialog group the own player has open and takes it down when the player walks
 * off. SetMode and RegisterDialog record the group; CloseOnLeave hides it, sends its close packet
 * where one is due, and goes back to kNone. A talk request is tracked beside the mode and ends
 * with an answer or by its age. Registered dialogs are held as bare pointers, so they must stay
 * alive until the set is cleared.
 */
#include "client/mainscene/NpcTalkState.h"

#include "client/mainscene/ISceneDialogs.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/core/wsDialogBase.h"

namespace {

void TellChat() {
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(GAME_TEXT("STR_LEAVE_COM_AREA"), IChatChannels::kSystemChannel);
}

}  // namespace

void NpcTalkState::RegisterDialog(wsDialogBase* dialog) {
    if (!dialog || !dialog->IsVisible())
        return;
    m_Dialogs.insert(dialog);
    m_nMode = kRegistered;
}

bool NpcTalkState::IsTalkPending(uint32_t npcId, uint32_t now) const {
    // Unsigned subtraction keeps the age right when the clock wraps: sent at 0xFFFFFF00 and asked
    // at 0x100, the age is 512 ms and the request still counts as pending.
    return m_bTalkPending && m_nTalkNpc == npcId && now - m_dwTalkSent < kTalkWaitMs;
}

void NpcTalkState::NoteTalkSent(uint32_t npcId, uint32_t now) {
    m_nTalkNpc = npcId;
    m_dwTalkSent = now;
    m_bTalkPending = true;
}

void NpcTalkState::SetMode(int mode) {
    m_nMode = mode;
    // Other modes, such as the bank or a trade, neither end the pending talk nor raise the answer
    // count.
    if (mode == kShop || mode == kSell || mode == kDialogBox) {
        m_bTalkPending = false;
        ++m_nAnswers;
    }
}

bool NpcTalkState::IsShown(int mode) {
    if (mode == kDialogBox)
        return m_pScene->GetUI()->IsNpcDialogShown() != 0;
    ISceneDialogs* dialogs = m_pScene->GetDialogs();
    return dialogs && dialogs->IsTalkDialogShown(mode);
}

void NpcTalkState::SendClose(int type) {
    unsigned char zeros[4] = {};
    if (CKelGameClient* client = m_pScene->GetClient())
        client->SendPacket(zeros, uint16_t(type), sizeof zeros);
}

void NpcTalkState::EndDrag() {
    SMainSceneWorld& world = m_pScene->GetWorld();
    if (world.cursor)
        world.cursor->EndDrag();
    if (world.pick)
        world.pick->Reset();
}

bool NpcTalkState::HideRegisteredDialogs() {
    bool hidden = false;
    for (wsDialogBase* dialog : m_Dialogs)
        if (dialog->IsVisible()) {
            dialog->Show(0);
            hidden = true;
        }
    m_Dialogs.clear();
    if (hidden)
        TellChat();
    return hidden;
}

void NpcTalkState::CloseOnLeave() {
    IMapUIManager* ui = m_pScene->GetUI();
    // Comes before the mode test, so an open stall is closed even when no dialog group is
    // recorded.
    if (ui->IsStallOpen())
        ui->CloseStall();
    if (m_nMode == kNone)
        return;
    // Unknown modes, and groups 0 to 5 whose dialog is no longer shown, are dropped without a
    // packet or a chat line. Mode 7 passes unchecked because HideRegisteredDialogs looks at each
    // dialog itself.
    if (m_nMode < kShop || m_nMode == 6 || m_nMode > kRegistered || (m_nMode <= kSkillStudy && !IsShown(m_nMode))) {
        m_nMode = kNone;
        return;
    }
    ISceneDialogs* dialogs = m_pScene->GetDialogs();
    EndDrag();
    switch (m_nMode) {
    case kShop:
    case kSell:
        if (dialogs)
            dialogs->HideTalkDialog(m_nMode);
        SendClose(kShopClose);
        break;
    case kBank:
        if (dialogs)
            dialogs->HideTalkDialog(m_nMode);
        SendClose(kBankClose);
        break;
    case kDialogBox:
        // Its close answer goes with it.
        ui->CloseNpcDialog();
        break;
    case kTrade:
        if (dialogs)
            dialogs->HideTalkDialog(m_nMode);
        SendClose(kTradeClose);
        break;
    case kSkillStudy:
        SendClose(kSkillClose);
        if (dialogs)
            dialogs->HideTalkDialog(m_nMode);
        break;
    default: HideRegisteredDialogs(); break;
    }
    // The registered group has already told the chat, and only if one of its dialogs was visible;
    // without this test the line would appear twice.
    if (m_nMode != kRegistered)
        TellChat();
    m_nMode = kNone;
}
