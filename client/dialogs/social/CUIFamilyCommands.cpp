// What the family windows' buttons and boxes do: each member command
// passes the permission check and, when it names a member, the selection
// check before anything is shown or sent.
#include <cstring>
#include <string>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "client/data/FamilyMemberList.h"
#include "client/data/RequestRecord.h"
#include "client/data/SFamilyInfo.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/CUIFamilyInfo.h"
#include "client/dialogs/social/FamilyMainDlg.h"
#include "client/dialogs/social/FamilyPotenceDlg.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/CursorPickState.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsWndMgr.h"

// One shared bit is enough: rights 6 pass a mask of 2 (6 & 2 = 2) but fail a mask of 1 (6 & 1 =
// 0). After true, Family() is non-null, and callers use it without testing. Asking and confirming
// steps both call this, because rights can change while a box is open.
bool CUIFamily::CheckPermission(uint32_t mask) {
    const SFamilyInfo* family = Family();
    if (!family || family->m_nId < 0) {
        Message(GAME_TEXT("STR_FAMILY_IS_FIRE"));
        return false;
    }
    if (!(uint32_t(family->m_nOwnRights) & mask)) {
        Message(GAME_TEXT("STR_NO_POWER"));
        ekReport(kLevelError, "没有权限却点击了设置按钮或对话框");
        return false;
    }
    return true;
}

// After true, Member(memberId) is non-null, which callers rely on. The negative test comes first
// because OwnId() is also -1 without a player, and an empty selection would otherwise be reported
// as the player's own row. Refusing the own id also keeps a removal of oneself on the AskLeave
// path.
bool CUIFamily::CheckSelection(int32_t memberId) {
    if (memberId < 0) {
        Message(GAME_TEXT("STR_FAMILY_SEL2"));
        return false;
    }
    if (memberId == OwnId()) {
        Message(GAME_TEXT("STR_FAMILY_NO_SELF"));
        return false;
    }
    if (!Member(memberId)) {
        Message(GAME_TEXT("STR_FAMILY_INVALD_MEMBER"));
        ekReport(kLevelError, "家族成员列表数据和界面更新不同步");
        return false;
    }
    return true;
}

// The boxes send the same OK id, so the box pointer picks the action.
void CUIFamily::OnBoxOk(wsDialogBase* box) {
    if (box == m_pFireBox)
        ConfirmFire();
    else if (box == m_pDismissBox)
        ConfirmDismiss();
    else if (box == m_pMasterBox)
        ConfirmMaster();
    else if (box == m_pInviteBox)
        AcceptInvitation();
    else if (box == m_pLeaveBox)
        ConfirmLeave();
    else if (box == m_pLastMembersBox)
        ConfirmLastMembers();
}

// An invitation needs an answer sent to the server, so closing its box counts as refusing. The
// other boxes just close and drop the waiting member.
void CUIFamily::OnBoxCancel(wsDialogBase* box) {
    if (box == m_pInviteBox) {
        RefuseInvitation();
        return;
    }
    Show(box, 0);
    m_nPending = -1;
}

void CUIFamily::OnInputOk(wsDialogBase* box) {
    if (box == m_pBoardBox)
        SendBoard();
    else if (box == m_pTitleBox)
        ConfirmTitle();
}

// Switches the scene to picking a player and hides the main window to clear the view. The click
// then arrives at InviteToFamily. Outside the normal mode the button does nothing, so a pick in
// progress is not restarted.
void CUIFamily::InviteMode() {
    if (!CommandModeNormal() || !CheckPermission(kRightInvite))
        return;
    if (m_Scene.cursor)
        m_Scene.cursor->Select(kInviteCursor);
    if (m_Scene.pick)
        m_Scene.pick->m_nMode = kInvitePick;
    Show(m_pMain, 0);
}

// The checks run in order and the first that fails ends the call with its own text: own family,
// invite right, a known player, distance, then the other player's family. Rights are tested again
// because they may have changed since InviteMode.
void CUIFamily::InviteToFamily(uint32_t idLow, uint32_t idHigh) {
    if (!HasFamily()) {
        Message(GAME_TEXT("STR_NO_JOIN_INVIST"));
        return;
    }
    if (!(uint32_t(Family()->m_nOwnRights) & kRightInvite)) {
        Message(GAME_TEXT("STR_NO_POWER"));
        return;
    }
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    const uint64_t id = uint64_t(idHigh) << 32 | idLow;
    GamePlayer* players = m_Scene.players;
    const char* found = players ? players->FindName(id) : nullptr;
    if (!found) {
        PostLine(GAME_TEXT("STR_PLAYER_OUT"), kSystemChannel);
        return;
    }
    // Copied so that the name does not depend on the player table's storage during the lookups
    // below. A found name also proves that players is non-null.
    const std::string name = found;
    const ekPlayerObj* own = players->GetActor(players->GetOwnIndex());
    const ekPlayerObj* other = players->FindActorById(id);
    // The distance is tested when both actors are present; if either is missing, the invitation
    // goes on without it.
    if (own && other) {
        const double dx = double(own->GetX()) - double(other->GetX()), dy = double(own->GetY()) - double(other->GetY());
        // Comparing squares avoids a root. The limit is 400 * 400 = 160000: offsets of 300 and 200
        // give 130000 and pass, 300 and 300 give 180000 and are too far. Exactly 400 is still in
        // range.
        if (dx * dx + dy * dy > double(kInviteRange) * kInviteRange) {
            MessageF(GAME_TEXT("STR_PLAYER_FAR"), name.c_str());
            return;
        }
    }
    int targetFamily = -1;
    if (!players->FindFamilyIdById(id, &targetFamily)) {
        ekReport(kLevelError, "出现异常情况，可以找到玩家名称，却找不到玩家家族ID, ID:%d", int(idLow));
        PostLine(GAME_TEXT("STR_PLAYER_OUT"), kSystemChannel);
        return;
    }
    // A negative id means the player has no family. Otherwise the text depends on whether it is
    // the same family or another one.
    if (targetFamily >= 0) {
        MessageF((targetFamily == Family()->m_nId ? GAME_TEXT("STR_ALERY_EXISTS") : GAME_TEXT("STR_ALERY_JOIN_OTHER")),
                 name.c_str());
        return;
    }
    MessageF(GAME_TEXT("STR_FAMILY_INVIST"), name.c_str());
    SendId(PacketType::KELGP_C_TYPE_FAMILYINVITE, 0, idLow);
}

void CUIFamily::AskFire() {
    const int32_t selected = m_pMain ? m_pMain->SelectedMember() : -1;
    // The tests stop at the first failure, so the player sees one message, and a missing right is
    // reported before a missing selection.
    if (!CheckPermission(kRightFire) || !CheckSelection(selected))
        return;
    if (selected == Family()->m_nMasterId) {
        Message(GAME_TEXT("STR_FAMILY_NO_FIRE_MASTER"));
        return;
    }
    // Set after the checks, so a refused command leaves the earlier value alone. ConfirmFire picks
    // it up.
    m_nPending = selected;
    ekFormatTo(m_szMessage, sizeof m_szMessage, "%s?", Member(selected)->m_szName);
    SetBoxLines(m_pFireBox, GAME_TEXT("STR_FAMILY_FIRE_TIP"), m_szMessage);
    Show(m_pFireBox, 1);
}

// Takes the waiting id out first, so a failed check leaves none behind, and puts it back when the
// checks pass because FireRequest and the last-members box both read it from m_nPending.
void CUIFamily::ConfirmFire() {
    Show(m_pFireBox, 0);
    const int32_t pending = m_nPending;
    m_nPending = -1;
    if (!CheckPermission(kRightFire) || !CheckSelection(pending))
        return;
    m_nPending = pending;
    // Five members or fewer need a second confirmation; with six the request goes out at once.
    if (Family()->m_nMemberCount <= kSmallFamily) {
        Show(m_pLastMembersBox, 1);
        return;
    }
    FireRequest();
}

void CUIFamily::FireRequest() {
    const int32_t pending = m_nPending;
    m_nPending = -1;
    // Checked again because this may run from ConfirmLastMembers, after a second box has been open
    // and the member may have left.
    if (!CheckPermission(kRightFire) || !CheckSelection(pending))
        return;
    MessageF(GAME_TEXT("STR_FAMILY_FIRE_TIP2"), Member(pending)->m_szName);
    SendId(PacketType::KELGP_C_TYPE_FAMILYREMOVE, 0, uint32_t(pending));
}

void CUIFamily::AskTitle() {
    const int32_t selected = m_pMain ? m_pMain->SelectedMember() : -1;
    if (!CheckPermission(kRightTitle) || !CheckSelection(selected))
        return;
    m_nPending = selected;
    Show(m_pTitleBox, 1);
    if (m_pTitleBox && m_pTitleBox->m_pInputName)
        m_pTitleBox->SetKeyFocusCtrl(m_pTitleBox->m_pInputName);
}

void CUIFamily::ConfirmTitle() {
    Show(m_pTitleBox, 0);
    // Titles are the server's: the check runs, nothing is sent.
    if (CheckPermission(kRightTitle) && CheckSelection(m_nPending))
        m_nPending = -1;
}

void CUIFamily::OpenPotence() {
    const int32_t selected = m_pMain ? m_pMain->SelectedMember() : -1;
    if (!CheckPermission(kRightPermissions) || !CheckSelection(selected))
        return;
    const FamilyMember* member = Member(selected);
    // Permissions can be edited for a member who is online; ConfirmPotence later works from the id
    // kept at the end of this method.
    if (!member->m_bOnline) {
        Message(GAME_TEXT("STR_FAMILY_OBJ_ERR"));
        return;
    }
    m_pPotence->Fill(uint32_t(member->m_nRights), member->m_szName);
    // Turns a fixed place inside the main window into a distance. With the main window at left 200
    // and this one at 250, it moves 200 + 98 - 250 = 48 and lands at 298, wherever the player has
    // dragged either.
    m_pPotence->MoveBy(m_pMain->m_tWndRect.left + 98 - m_pPotence->m_tWndRect.left,
                       m_pMain->m_tWndRect.top + 144 - m_pPotence->m_tWndRect.top);
    Show(m_pPotence, 1);
    m_nPending = selected;
}

// The id is taken and cleared before anything can return, so no path leaves a member waiting.
void CUIFamily::ConfirmPotence() {
    const int32_t pending = m_nPending;
    m_nPending = -1;
    Show(m_pPotence, 0);
    if (!CheckPermission(kRightPermissions) || !CheckSelection(pending))
        return;
    const FamilyMember* member = Member(pending);
    MessageF(GAME_TEXT("STR_MODIFYGRANT_TIP"), member->m_szName);
    const uint32_t bits = m_pPotence->Collect();
    // Unchanged rights need no request.
    if (bits == uint32_t(member->m_nRights))
        return;
    RequestRecord r(12);
    r.U32(0);
    r.U32(uint32_t(pending));
    r.U32(bits);
    Send(PacketType::KELGP_C_TYPE_FAMILYRIGHTS, r);
}

void CUIFamily::AskBoard() {
    if (!CheckPermission(kRightBoard))
        return;
    const uint32_t now = ekGetTime();
    // Unsigned subtraction stays right when the clock wraps: 100 - 4294967290 gives 106.
    const bool tooSoon = s_bBoardPressed && now - s_nLastBoardPress < uint32_t(kBoardWaitMs);
    // A refused press restarts the wait too. Presses at 0, 50 and 100 seconds let the first
    // through and refuse the other two, since the third is just 50 seconds after the second.
    s_nLastBoardPress = now;
    s_bBoardPressed = 1;
    if (tooSoon) {
        Message(GAME_TEXT("STR_FAMILY_UPDATE_TIME"));
        return;
    }
    m_pBoardBox->MoveBy(m_pMain->m_tWndRect.left + 26 - m_pBoardBox->m_tWndRect.left,
                        m_pMain->m_tWndRect.top + 172 - m_pBoardBox->m_tWndRect.top);
    Show(m_pBoardBox, 1);
    if (m_pBoardBox->m_pContent)
        m_pBoardBox->SetKeyFocusCtrl(m_pBoardBox->m_pContent);
}

// If the right was lost while the box was open, the box closes without a message and nothing is
// sent.
void CUIFamily::SendBoard() {
    const SFamilyInfo* family = Family();
    if (!family || !(uint32_t(family->m_nOwnRights) & kRightBoard)) {
        Show(m_pBoardBox, 0);
        return;
    }
    const char* typed = m_pBoardBox->m_pContent ? m_pBoardBox->m_pContent->GetText() : nullptr;
    Show(m_pBoardBox, 0);
    if (!typed) {
        Message(GAME_TEXT("STR_FAMILY_SETNOTIFY_FAILED"));
        ekReport(kLevelError, "公告信息字符串指针为空");
        return;
    }
    // Reads at most 132 bytes, so the length with its terminator is at most 133 and fits the
    // one-byte field below.
    std::string text(typed, strnlen(typed, kBoardBytes));
    // Text equal to the current notice is not sent again.
    if (text == family->m_szNotice)
        return;
    // Clearing the board is sent as a single space, so the record never carries an empty text.
    if (text.empty())
        text = " ";
    // The 5 extra bytes are the leading 32-bit zero and the length byte. "Hello" gives a length
    // byte of 6, counting the terminator, and a record of 11 bytes.
    RequestRecord r(text.size() + 1 + 5);
    r.U32(0);
    r.U8(uint8_t(text.size() + 1));
    r.Bytes(text.c_str(), text.size() + 1);
    Send(PacketType::KELGP_C_TYPE_FAMILYBOARD, r);
}

void CUIFamily::AskEmblem() {
    if (!CheckPermission(kRightEmblem))
        return;
    const SFamilyIconEntry* entry = m_pMembers ? m_pMembers->GetIcon() : nullptr;
    FamilyEmblemRef current;
    // FamilyName() is non-null only once the emblem entry is loaded; until then the window gets an
    // empty reference. The mode set here decides which half of ConfirmInfo handles the OK.
    if (entry && FamilyName())
        current = FamilyEmblemRef{nullptr, entry, entry->m_nFamilyId};
    m_pInfo->SetEmblemMode(FamilyName(), current);
    Show(m_pInfo, 1);
}

// One OK button serves two uses of the window: in emblem mode it sends a new emblem, otherwise it
// founds a family. The emblem path closes the window even when nothing was selected.
void CUIFamily::ConfirmInfo() {
    if (m_pInfo->m_nMode == CUIFamilyInfo::kEmblemMode) {
        if (CheckPermission(kRightEmblem))
            if (const uint8_t* emblem = m_pInfo->GetSelectedEmblem()) {
                RequestRecord r(4 + CUIFamilyInfo::kEmblemBytes);
                r.U32(0);
                r.Bytes(emblem, CUIFamilyInfo::kEmblemBytes);
                Send(PacketType::KELGP_C_TYPE_FAMILYEMBLEM, r);
            }
        Show(m_pInfo, 0);
        return;
    }
    // The window stays open for a name the player can correct and closes for the other refusals.
    auto refuse = [this](const char* text, bool hide) {
        Message(text);
        if (hide)
            Show(m_pInfo, 0);
    };
    const SFamilyInfo* family = Family();
    const std::string name = m_pInfo->GetTypedName();
    if (family && family->m_nId >= 1)
        return refuse(GAME_TEXT("STR_ALERY_EXISTS_CR_TIP"), true);
    if (name.empty())
        return refuse(GAME_TEXT("STR_FAMILY_INPUT_NAME"), false);
    if (!GetWordFilter().IsNameAllowed(name))
        return refuse(GAME_TEXT("STR_FAMILY_INVAILD_NAME"), false);
    const uint8_t* emblem = m_pInfo->GetSelectedEmblem();
    if (!emblem) {
        refuse(GAME_TEXT("STR_FAMILY_ICO_INVALID"), true);
        ekReport(kLevelError, "家族信息框选中了无效的图标");
        return;
    }
    RequestRecord r(277);
    r.U32(0);
    r.Bytes(emblem, CUIFamilyInfo::kEmblemBytes);
    r.Text(name.c_str(), 16);
    r.U8(0);
    Send(PacketType::KELGP_C_TYPE_FAMILYCREATE, r);
    Show(m_pInfo, 0);
    // Records that a create request has gone out; refused attempts return earlier and never set
    // it.
    m_bCreateRequested = 1;
}

void CUIFamily::AskMaster() {
    const int32_t selected = m_pMain ? m_pMain->SelectedMember() : -1;
    if (!CheckPermission(kRightMaster) || !CheckSelection(selected))
        return;
    const FamilyMember* member = Member(selected);
    // The new master must be online when chosen.
    if (!member->m_bOnline) {
        Message(GAME_TEXT("STR_FAMILY_OBJ_ERR2"));
        return;
    }
    m_nPending = selected;
    ekFormatTo(m_szMessage, sizeof m_szMessage, "%s?", member->m_szName);
    SetBoxLines(m_pMasterBox, GAME_TEXT("STR_FAMILY_MOVE_TIP"), m_szMessage);
    Show(m_pMasterBox, 1);
}

void CUIFamily::ConfirmMaster() {
    Show(m_pMasterBox, 0);
    const int32_t pending = m_nPending;
    m_nPending = -1;
    if (!CheckPermission(kRightMaster) || !CheckSelection(pending))
        return;
    // Holding the right is not enough: the player must also be the family's current master when
    // the box is confirmed.
    if (Family()->m_nMasterId != OwnId()) {
        Message(GAME_TEXT("STR_FAMILY_CANT_MOVE"));
        return;
    }
    MessageF(GAME_TEXT("STR_FAMILY_MOVE_TIP2"), Member(pending)->m_szName);
    SendId(PacketType::KELGP_C_TYPE_FAMILYMASTER, 0, uint32_t(pending));
}

// Concerns the whole family, so it involves neither a selection nor m_nPending.
void CUIFamily::AskDismiss() {
    if (!CheckPermission(kRightDissolve))
        return;
    SetBoxLines(m_pDismissBox, GAME_TEXT("STR_FAMILY_DISMISS"), nullptr);
    Show(m_pDismissBox, 1);
}

void CUIFamily::ConfirmDismiss() {
    Show(m_pDismissBox, 0);
    if (!CheckPermission(kRightDissolve))
        return;
    RequestRecord r(4);
    r.U32(0);
    Send(PacketType::KELGP_C_TYPE_FAMILYDISSOLVE, r);
}

// Needs a family but no right, so any member may leave.
void CUIFamily::AskLeave() {
    if (!HasFamily()) {
        Message(GAME_TEXT("STR_FAMILY_NO_JOIN"));
        return;
    }
    SetBoxLines(m_pLeaveBox, GAME_TEXT("STR_FAMILY_IS_LEAVE"), nullptr);
    Show(m_pLeaveBox, 1);
}

void CUIFamily::ConfirmLeave() {
    Show(m_pLeaveBox, 0);
    if (!HasFamily()) {
        Message(GAME_TEXT("STR_NOFAMILY"));
        return;
    }
    // The own id marks the coming confirmation as a leave. A removal can never store it, because
    // CheckSelection refuses the own id, so ConfirmLastMembers can tell the two apart.
    m_nPending = OwnId();
    if (Family()->m_nMemberCount <= kSmallFamily) {
        Show(m_pLastMembersBox, 1);
        return;
    }
    LeaveRequest();
}

void CUIFamily::LeaveRequest() {
    m_nPending = -1;
    if (!HasFamily()) {
        Message(GAME_TEXT("STR_FAMILY_NO_JOIN"));
        return;
    }
    // Leaving uses the same request as removing a member, with the player's own id in it.
    SendId(PacketType::KELGP_C_TYPE_FAMILYREMOVE, 0, uint32_t(OwnId()));
    m_bLeaveRequested = 1;
}

// Serves both the removal and the leave. m_nPending must still hold the id at this point, as it
// alone decides which one goes on, and each of them clears it.
void CUIFamily::ConfirmLastMembers() {
    Show(m_pLastMembersBox, 0);
    if (m_nPending == OwnId())
        LeaveRequest();
    else
        FireRequest();
}

// Call this after the answer is sent, because the notice and the request both read these fields.
void CUIFamily::ForgetInvitation() {
    m_nInvitation = -1;
    m_szInviter[0] = 0;
    m_szInvitingFamily[0] = 0;
}

void CUIFamily::AcceptInvitation() {
    Show(m_pInviteBox, 0);
    MessageF(GAME_TEXT("STR_FAMILY_JOIN_TIP"), m_szInvitingFamily);
    // The invitation number goes in the first field, so the answer names the invitation and not a
    // member.
    SendId(PacketType::KELGP_C_TYPE_FAMILYACCEPT, uint32_t(m_nInvitation), 0);
    ForgetInvitation();
}

void CUIFamily::RefuseInvitation() {
    MessageF(GAME_TEXT("STR_FAMILY_DENY_TIP"), m_szInviter);
    SendId(PacketType::KELGP_C_TYPE_FAMILYREFUSE, uint32_t(m_nInvitation), 0);
    ForgetInvitation();
    Show(m_pInviteBox, 0);
}
