/*
 * Keeps the player's team in step with the server and turns the team windows' commands into
 * requests. Server records enter through OnPacket, change the shared CTeamMemberList, and then
 * refresh the team window, the marks in the scene's player table and the follower list. The first
 * member in the list is the leader, and comparing his id with OwnId decides what the player may
 * do. Clicks enter through OnDlgCommand; a kick or an accepted applicant shows in the list only
 * when the server's record arrives, while leaving empties it at once. Create must succeed before
 * commands arrive, and the pointers in m_Scene may be null.
 */
#include "client/dialogs/social/CUITeam.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CPlayerData.h"
#include "client/data/CTeamMemberList.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/TeamAlert.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/social/PlayerTeamDlg.h"
#include "client/dialogs/social/UIRequestJoin.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "client/world/GamePlayer.h"
#include "client/world/PlayerMove.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// An entry of the team list is 7 numbers of 4 bytes and a name of 20, together 48. The own name
// goes out in 17 bytes, 16 of text and a closing zero.
enum { kEntryBytes = 48, kListNameBytes = 20, kNameField = 32, kOwnNameField = 17, kInviterNameOffset = 16 };

// A name field whose last byte the client forces to zero.
bool ReadForcedName(PacketReader& in, std::string* name) {
    // Takes 31 bytes as text and steps over the 32nd, so a field that is cut short makes the whole
    // record fail.
    if (!in.Text(name, kNameField - 1) || !in.Skip(1))
        return false;
    return true;
}

void Drop(const char* handler, uint16_t type, size_t length) { PacketReader::ReportShort(handler, type, length); }

}  // namespace

CUITeam::CUITeam() = default;

CUITeam::~CUITeam() { Destroy(); }

// Fills one teammate frame. Only the controls styled below hand back a pointer; the head button
// and the small second picture are left as built. Level and name start out blank.
int CUITeam::BuildTeammate(wsDialogBase* frame) {
    const std::string folder = "UIGame\\UIPlayerTeam\\TeammateHeadImg\\";
    wsPicture *back = nullptr;
    wsLabel *level = nullptr, *name = nullptr;
    wsProgressBar *hp = nullptr, *mp = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("TeammateHeadButton", {61, 18, 45, 45}, 630),
        ControlRowOf<wsPicture>("TeammateHeadBg", {0, 0, 109, 64}, -1, nullptr, 0, &back),
        ControlRowOf<wsPicture>("TeammateHeadBg", {87, 45, 20, 20}),
        ControlRowOf<wsLabel>("TeammateLevf", {89, 22, 11, 8}, -1, nullptr, 0, &level),
        ControlRowOf<wsLabel>("teammatename", {3, 0, 100, 13}, -1, nullptr, 0, &name),
        ControlRowOf<wsProgressBar>("TeammateHPPBar", {7, 21, 52, 7}, -1, nullptr, 0, &hp),
        ControlRowOf<wsProgressBar>("TeammateMPPBar", {7, 30, 52, 7}, -1, nullptr, 0, &mp),
    };
    if (!BuildControls(frame, rows))
        return 0;
    back->SetImage((folder + "background.mgff").c_str());
    level->SetTextColor(ekRgb888To565(0xFFEA00));
    level->Clear();
    name->SetTextColor(0);
    name->Clear();
    hp->SetKind(wsProgressBar::kHorizontal, 1);
    hp->SetImage((folder + "teammate-hp.mgff").c_str());
    mp->SetKind(wsProgressBar::kHorizontal, 1);
    mp->SetImage((folder + "teammate-mp.mgff").c_str());
    return 1;
}

// Stops at the first failure and returns 0. What was built until then stays in the members and is
// released by Destroy. The team list is kept as a plain pointer and must outlive this object,
// while the client is held by reference count.
int CUITeam::Create(wsWndMgr* manager, CKelGameClient* client, CTeamMemberList* team) {
    if (!manager || !team)
        return 0;
    m_pManager = manager;
    m_pTeam = team;
    m_Client = ekRef<CKelGameClient>::Share(client);
    const ekRect& desk = manager->GetDesktopRect();
    const int width = desk.right - desk.left, height = desk.bottom - desk.top;
    // The tops are 65 apart and a frame is 64 high, so one pixel stays free between two. With the
    // left edge at width - 113 and a width of 109, four pixels remain at the right border.
    static const int kTops[kTeammates] = {79, 144, 209, 274};
    for (int i = 0; i < kTeammates; ++i) {
        m_pTeammates[i] = manager->TCreateWindow<wsDialogBase>("teammate", 0, width - 113, kTops[i], 109, 64);
        if (!m_pTeammates[i] || !BuildTeammate(m_pTeammates[i])) {
            ekReport(kLevelError, "CUITeam::Create teammate failed");
            return 0;
        }
        m_pTeammates[i]->m_pListener = this;
        m_pTeammates[i]->ShowWindow(0);
    }
    m_pTeamDlg = manager->TCreateWindow<PlayerTeamDlg>("PlayerTeamDlg", 0, (width - PlayerTeamDlg::kWidth) / 2,
                                                       (height - PlayerTeamDlg::kHeight) / 2, PlayerTeamDlg::kWidth,
                                                       PlayerTeamDlg::kHeight);
    if (!m_pTeamDlg || !m_pTeamDlg->Build()) {
        ekReport(kLevelError, "CUITeam::Create PlayerTeamDlg failed");
        return 0;
    }
    m_pTeamDlg->m_pListener = this;
    m_KickOutBox.m_pManager = m_LeaveBox.m_pManager = m_InviteBox.m_pManager = manager;
    m_InviteBox.m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    // The invitation box is not built without the audio service, so Create fails if none is
    // published. For m_pSound below a missing service is no error, as Play tests it.
    if (!KickBox::Build(&m_KickOutBox) || !LeaveBox::Build(&m_LeaveBox) || !m_InviteBox.m_pSound ||
        !UIRequestJoin::Build(&m_InviteBox)) {
        ekReport(kLevelError, "CUITeam::Create boxes failed");
        return 0;
    }
    // The boxes have a window to listen to only after their Build. The leader box is not in this
    // loop, because its Create gets the listener as an argument.
    for (SmallBoxRecord* box : {&m_KickOutBox, &m_LeaveBox, &m_InviteBox})
        box->m_pBox->m_pListener = this;
    // The player may still be null here; SetScene passes him on when he becomes known.
    m_pTeamDlg->Bind(team, m_Scene.player);
    if (!LeaderBox::Create(client, manager, &m_LeaderBox, this))
        return 0;
    ShowDialogWindow(m_pTeamDlg, 0);
    for (SmallBoxRecord* box : {&m_LeaveBox, &m_KickOutBox, &m_InviteBox, &m_LeaderBox})
        NoteBox::Show(box, 0);
    m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    return 1;
}

// Works before and after Create: before it, the scene is just stored and Create binds the player;
// after it, the team window gets the new one directly.
void CUITeam::SetScene(const TeamScene& scene) {
    m_Scene = scene;
    if (m_pTeamDlg)
        m_pTeamDlg->m_pPlayer = scene.player;
}

void CUITeam::Destroy() {
    for (wsDialogBase*& frame : m_pTeammates)
        DestroyHeldWindow(m_pManager, frame);
    // DestroyHeldWindow takes the pointer by reference as a wsDialogBase, which a PlayerTeamDlg
    // pointer cannot bind to. It gets a copy, and the member is therefore cleared by hand.
    wsDialogBase* dialog = m_pTeamDlg;
    DestroyHeldWindow(m_pManager, dialog);
    m_pTeamDlg = nullptr;
    m_KickOutBox.Destroy();
    m_LeaveBox.Destroy();
    m_InviteBox.Destroy();
    m_LeaderBox.Destroy();
    m_Client.reset();
    m_pSound.reset();
}

// Only hides the windows. An open invitation gets no answer by this, and the teammate frames are
// not touched.
void CUITeam::CloseDialogs() {
    ShowDialogWindow(m_pTeamDlg, 0);
    for (SmallBoxRecord* box : {&m_LeaveBox, &m_KickOutBox, &m_InviteBox, &m_LeaderBox})
        NoteBox::Show(box, 0);
}

int64_t CUITeam::GetMemberIdBySlot(int position) const {
    // Positions 15 to 19 map to the rows 3, 1, 0, 2, 4, so the leader, row 0, has the middle
    // position 17 and the next members alternate around him. Position 15 gives row 3.
    static const int kRows[] = {3, 1, 0, 2, 4};
    if (!m_pTeam || position < 15 || position > 19)
        return -1;
    return m_pTeam->GetMemberId(kRows[position - 15]);
}

// Prefers the player's own data and falls back to the scene's table. With neither it returns
// 0xFFFFFFFF.
uint32_t CUITeam::OwnId() const {
    if (m_Scene.player)
        return m_Scene.player->m_Info.m_nId;
    return m_Scene.players ? m_Scene.players->GetOwnPlayerId() : 0xFFFFFFFFu;
}

const char* CUITeam::SceneName(uint32_t playerId) const {
    return m_Scene.players ? m_Scene.players->FindName(playerId) : nullptr;
}

// A player who is not in the scene's table has no mark to change and is passed over.
void CUITeam::SetMark(uint32_t playerId, int on) {
    if (!m_Scene.players)
        return;
    const int index = m_Scene.players->FindIndex(playerId);
    if (index >= 0)
        m_Scene.players->SetTeamFlag(index, on);
}

// The two formats are not interchangeable: the first takes the name as text, the second the id as
// a number, for players the scene cannot name. An empty result is not posted.
void CUITeam::Announce(const char* withName, const char* withId, uint32_t playerId) {
    char text[kMessageBytes];
    const char* name = SceneName(playerId);
    if (name)
        ekFormatTo(text, sizeof text, withName, name);
    else
        ekFormatTo(text, sizeof text, withId, playerId);
    if (text[0] && g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, kChannel);
}

void CUITeam::SetAlert(int on) {
    if (m_Scene.alert)
        m_Scene.alert->SetTeamAlert(on);
}

void CUITeam::Play(const char* sound) {
    if (m_pSound)
        m_pSound->PlaySound(sound, 0);
}

void CUITeam::Send(uint16_t type, RequestRecord& record) { SendRequest(m_Client.get(), type, record); }

// Does nothing for an empty team. clearMark says whether the team itself ends: with 0 it goes on
// without the player, and its leader keeps the mark in the scene.
void CUITeam::ClearTeam(int clearMark) {
    if (!m_pTeam || m_pTeam->IsEmpty())
        return;
    // Must run before the members are cleared, since the leader is found through the list.
    if (clearMark)
        SetMark(uint32_t(m_pTeam->GetLeaderId()), 0);
    m_pTeam->m_Members.clear();
    m_pTeam->m_Applications.clear();
    if (m_pTeamDlg) {
        m_pTeamDlg->RefreshMembers();
        m_pTeamDlg->RefreshApplications();
    }
    if (m_Scene.move) {
        // The emptied team leaves the own player alone in the table.
        m_Scene.move->RebuildFollowers();
        m_Scene.move->StopFollow();
    }
    SetAlert(0);
}

// Of the records handled here the invitation is the one answered with 0; the others return 1.
// Without a team list nothing is handled.
int CUITeam::OnPacket(uint16_t type, const uint8_t* record, size_t length) {
    if (!m_pTeam)
        return 0;
    switch (type) {
    case PacketType::KELGP_G_TYPE_TEAMLIST: OnTeamList(record, length); return 1;
    case PacketType::KELGP_G_TYPE_TEAMAPPLICATION: OnApplication(record, length); return 1;
    case PacketType::KELGP_G_TYPE_TEAMINVITATION: OnInvitation(record, length); return 0;
    case PacketType::KELGP_G_TYPE_TEAMJOINED: OnMemberJoined(record, length); return 1;
    case PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT:
    case PacketType::KELGP_G_TYPE_TEAMMEMBERDISMISSED: OnMemberGone(type, record, length); return 1;
    case PacketType::KELGP_G_TYPE_TEAMLEADERCHANGED: OnLeaderChanged(record, length); return 1;
    default: return 0;
    }
}

// Replaces the whole member list by the one in the record. Pending applications are not touched
// unless the team is cleared.
void CUITeam::OnTeamList(const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    uint32_t count = 0;
    if (!in.Seek(4) || !in.U32(&count)) {
        Drop("CUITeam::OnTeamList", PacketType::KELGP_G_TYPE_TEAMLIST, length);
        return;
    }
    // The old leader loses his mark while the list can still name him; the loop below marks the
    // new one.
    if (!m_pTeam->IsEmpty()) {
        SetMark(uint32_t(m_pTeam->GetLeaderId()), 0);
        m_pTeam->m_Members.clear();
    }
    // Entries end with the record and at a full team, whatever the count.
    for (uint32_t i = 0; i < count && m_pTeam->GetCount() < CTeamMemberList::kMaxMembers; ++i) {
        STeamMember m;
        if (!(in.U32(&m.m_nPlayerId) && in.U32(&m.m_nLevel) && in.U32(&m.m_nProfession) && in.U32(&m.m_nHp) &&
              in.U32(&m.m_nMaxHp) && in.U32(&m.m_nMp) && in.U32(&m.m_nMaxMp) && in.Text(&m.m_strName, kListNameBytes)))
            break;
        // The order in the record matters: the first entry is the leader and the only one that
        // gets a mark.
        SetMark(m.m_nPlayerId, i == 0 ? 1 : 0);
        m_pTeam->m_Members.push_back(std::move(m));
    }
    // A list without the own player is not his team, so it is emptied again, together with the
    // mark the loop has just set.
    if (m_pTeam->IsEmpty() || m_pTeam->FindMember(OwnId()) < 0) {
        ClearTeam(1);
        return;
    }
    Announce(GAME_TEXT("FMF_MY_JOIN_TEAM_S"), GAME_TEXT("FMF_MY_JOIN_TEAM_D"), uint32_t(m_pTeam->GetLeaderId()));
    if (m_pTeamDlg)
        m_pTeamDlg->RefreshMembers();
    if (m_Scene.move)
        m_Scene.move->RebuildFollowers();
}

// Collects applications for the leader's window. The record carries the level in two bytes and the
// profession in one, which are widened for the list.
void CUITeam::OnApplication(const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    STeamApplication a;
    uint16_t level = 0;
    uint8_t profession = 0;
    if (!(in.Seek(4) && in.U32(&a.m_nPlayerId) && in.U16(&level) && in.U8(&profession) && ReadForcedName(in, &a.m_strName))) {
        Drop("CUITeam::OnApplication", PacketType::KELGP_G_TYPE_TEAMAPPLICATION, length);
        return;
    }
    a.m_nLevel = level;
    a.m_nProfession = profession;
    // Only the leader of an existing team keeps applications. One that finds the list full, or
    // that repeats an applicant already waiting, is dropped without a message.
    if (m_pTeam->IsEmpty() || uint32_t(m_pTeam->GetLeaderId()) != OwnId() ||
        m_pTeam->GetApplicationCount() >= CTeamMemberList::kMaxApplications ||
        m_pTeam->FindApplication(a.m_nPlayerId) >= 0)
        return;
    m_pTeam->m_Applications.push_back(std::move(a));
    SetAlert(1);
    if (m_pTeamDlg)
        m_pTeamDlg->RefreshApplications();
}

// Remembers the inviter for the answer and opens the box. A newer invitation overwrites the older
// one, so the answer goes to the last inviter.
void CUITeam::OnInvitation(const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    uint32_t inviter = 0, value = 0;
    if (!(in.Seek(4) && in.U32(&inviter) && in.U32(&value))) {
        Drop("CUITeam::OnInvitation", PacketType::KELGP_G_TYPE_TEAMINVITATION, length);
        return;
    }
    // The name ends at its zero or with the record, and is cut between
    // characters to what the invitation keeps.
    std::string name;
    // A record that ends before the name is still accepted; the invitation then shows an empty
    // name.
    if (in.Seek(kInviterNameOffset))
        in.Text(&name, in.Remaining());
    // One byte is kept back for the closing zero set below.
    const size_t kept = ekDBCSFit(name.c_str(), name.size(), kNameBytes - 1);
    m_nInviterId = inviter;
    m_nInviterValue = value;
    std::memcpy(m_szInviter, name.data(), kept);
    m_szInviter[kept] = 0;
    UIRequestJoin::SetInviter(&m_InviteBox, m_szInviter);
    if (I3DAudio* sound = ekGetPublished<I3DAudio>("I3DAudio")) {
        sound->PlaySound(kInvitationSound, 0);
        // The reference obtained from ekGetPublished is given back by hand here; elsewhere in this
        // class an ekRef holds it.
        sound->Release();
    }
    NoteBox::Show(&m_InviteBox, 1);
}

// Adds one member. The first join also founds the team on this client, since the server's record
// names the new member and the leader but the own entry has to be built here.
void CUITeam::OnMemberJoined(const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    uint32_t leader = 0;
    STeamMember m;
    uint16_t level = 0, profession = 0;
    if (!(in.Seek(4) && in.U32(&leader) && in.U32(&m.m_nPlayerId) && in.U32(&m.m_nHp) && in.U32(&m.m_nMaxHp) &&
          in.U32(&m.m_nMp) && in.U32(&m.m_nMaxMp) && in.U16(&level) && in.U16(&profession) &&
          ReadForcedName(in, &m.m_strName))) {
        Drop("CUITeam::OnMemberJoined", PacketType::KELGP_G_TYPE_TEAMJOINED, length);
        return;
    }
    m.m_nLevel = level;
    m.m_nProfession = profession;
    // With no team yet, the record matters only if the own player is its leader. His entry goes in
    // first and so takes the leader's place at the front.
    if (m_pTeam->IsEmpty()) {
        // Only a team the own player founds starts here.
        if (leader != OwnId())
            return;
        STeamMember own;
        own.m_nPlayerId = OwnId();
        // Without player data the own entry keeps its initial level and points, but it is added
        // all the same, since the list needs its leader.
        if (const CPlayerData* p = m_Scene.player) {
            own.m_nLevel = p->m_Info.m_wLevel;
            own.m_nProfession = p->m_Info.m_btProfession;
            own.m_nHp = uint32_t(p->m_Info.m_nHP);
            own.m_nMaxHp = uint32_t(p->m_Info.m_nMaxHP);
            own.m_nMp = uint32_t(p->m_Info.m_nMP);
            own.m_nMaxMp = uint32_t(p->m_Info.m_nMaxMP);
        }
        const char* ownName = SceneName(own.m_nPlayerId);
        own.m_strName = ownName ? ownName : "";
        m_pTeam->m_Members.push_back(std::move(own));
        SetMark(OwnId(), 1);
    }
    // Comes after the founding, so the own entry counts as well. A full team or a member already
    // listed leaves everything as it is.
    if (m_pTeam->GetCount() >= CTeamMemberList::kMaxMembers || m_pTeam->FindMember(m.m_nPlayerId) >= 0)
        return;
    // Saved because m is moved into the list on the next line.
    const uint32_t id = m.m_nPlayerId;
    m_pTeam->m_Members.push_back(std::move(m));
    SetMark(id, 0);
    Announce(GAME_TEXT("FMF_WHO_JOIN_TEAM_S"), GAME_TEXT("FMF_WHO_JOIN_TEAM_D"), id);
    if (m_pTeamDlg)
        m_pTeamDlg->RefreshMembers();
    if (m_Scene.move)
        m_Scene.move->AddFollower(id);
}

// Covers both leaving and being dismissed, which differ in the message and in the place of the id:
// byte 4 when leaving, byte 8 when dismissed.
void CUITeam::OnMemberGone(uint16_t type, const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    if (!(in.Seek(type == PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT ? 4 : 8) && in.U32(&id))) {
        Drop("CUITeam::OnMemberGone", type, length);
        return;
    }
    if (m_pTeam->IsEmpty() || m_pTeam->FindMember(id) < 0)
        return;
    if (type == PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT)
        Announce(GAME_TEXT("FMF_WHO_LEAVE_TEAM_S"), GAME_TEXT("FMF_WHO_LEAVE_TEAM_D"), id);
    else
        Announce(GAME_TEXT("FMF_BY_FIRE_S"), GAME_TEXT("FMF_BY_FIRE_D"), id);
    // The team ends when its leader goes or when one member would be left: of two members one
    // going leaves no team, of three it leaves a team of two.
    if (int64_t(id) == m_pTeam->GetLeaderId() || m_pTeam->GetCount() <= 2) {
        ClearTeam(1);
        return;
    }
    if (id == OwnId()) {
        // The others stay a team: their leader keeps his mark.
        ClearTeam(0);
        return;
    }
    // The id is known to be in the list from the test above, so the index is valid.
    m_pTeam->RemoveAt(m_pTeam->FindMember(id));
    if (m_pTeamDlg)
        m_pTeamDlg->RefreshMembers();
    if (m_Scene.move)
        m_Scene.move->RemoveFollower(id);
}

// The ids of the old and the new leader start at byte 0, not behind a gap as in the other records
// here.
void CUITeam::OnLeaderChanged(const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    uint32_t from = 0, to = 0;
    if (!(in.U32(&from) && in.U32(&to))) {
        Drop("CUITeam::OnLeaderChanged", PacketType::KELGP_G_TYPE_TEAMLEADERCHANGED, length);
        return;
    }
    if (from == to)
        return;
    // The marks change before the own team is looked at, so a change in another team is shown in
    // the scene too.
    SetMark(from, 0);
    SetMark(to, 1);
    const int index = m_pTeam->FindMember(to);
    // From here on only the own team counts: the old leader must be the one in the list, and the
    // new one must be a member.
    if (m_pTeam->IsEmpty() || uint32_t(m_pTeam->GetLeaderId()) != from || index < 0)
        return;
    Announce(GAME_TEXT("FMF_WHO_IS_LEADER_S"), GAME_TEXT("FMF_WHO_IS_LEADER_D"), to);
    // Being first in the list is what makes a member the leader for GetLeaderId, so the move has
    // to come before the refreshes.
    m_pTeam->MoveToFront(index);
    if (m_pTeamDlg)
        m_pTeamDlg->RefreshMembers();
    if (!m_pTeam->HasNoApplications()) {
        // The new leader answers nobody the old one was asked by.
        m_pTeam->m_Applications.clear();
        if (m_pTeamDlg)
            m_pTeamDlg->RefreshApplications();
        SetAlert(0);
    }
    // The order of the whole list has changed, so the followers are rebuilt instead of adding or
    // removing one.
    if (m_Scene.move)
        m_Scene.move->RebuildFollowers();
}

void CUITeam::SendTeamRequest(uint32_t targetId, uint32_t ownLevel, uint32_t ownProfession, const char* ownName) {
    RequestRecord record = TeamInviteRecord(targetId, ownLevel, ownProfession, ownName);
    Send(PacketType::KELGP_C_TYPE_TEAMINVITE, record);
}

// Answers the inviter stored by OnInvitation, then hides the box.
void CUITeam::RefuseInvitation() {
    RequestRecord record(8);
    record.U32(m_nInviterId);
    Send(PacketType::KELGP_C_TYPE_TEAMREFUSE, record);
    NoteBox::Show(&m_InviteBox, 0);
}

// Takes the change in level, not the level itself, and updates that one row. A negative gain works
// through the unsigned wrap: level 30 with a gain of -1 becomes 29.
void CUITeam::RefreshTeamRow(int member, int gain) {
    if (!m_pTeam || member < 0 || member >= m_pTeam->GetCount())
        return;
    m_pTeam->m_Members[size_t(member)].m_nLevel += uint32_t(gain);
    if (m_pTeamDlg)
        m_pTeamDlg->UpdateRow(member);
}

// Sets the level outright, unlike RefreshTeamRow. Without a team, or if the own player is not
// listed, nothing happens.
void CUITeam::RefreshOwnLevel(int level) {
    const int member = m_pTeam ? m_pTeam->FindMember(OwnId()) : -1;
    if (member < 0)
        return;
    m_pTeam->m_Members[size_t(member)].m_nLevel = uint32_t(level);
    if (m_pTeamDlg)
        m_pTeamDlg->UpdateRow(member);
}

// Handles the buttons of the team window. Row buttons carry the row in their id, as a base id plus
// the row, and each branch checks it against the current list, which may be shorter than the
// window's rows.
void CUITeam::OnDialogCommand(int ctrlId) {
    CTeamMemberList& team = *m_pTeam;
    const int members = team.GetCount(), applications = team.GetApplicationCount();
    if (ctrlId == PlayerTeamDlg::kCloseId) {
        ShowDialogWindow(m_pTeamDlg, 0);
    } else if (ctrlId == PlayerTeamDlg::kInviteId) {
        // Inviting starts a pick with the cursor, so it is refused while another pick is under
        // way.
        if (!m_Scene.pick || m_Scene.pick->m_nMode != CursorPickState::kModeNone)
            return;
        // A player without a team may invite, as he founds one by it; within a team only the
        // leader may.
        if (!team.IsEmpty() && uint32_t(team.GetLeaderId()) != OwnId()) {
            wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ONLY_LEADER"), kNoticeMs, 0);
            return;
        }
        if (m_Scene.cursor)
            m_Scene.cursor->Select(kTeamCursor);
        m_Scene.pick->m_nMode = kTeamPick;
        ShowDialogWindow(m_pTeamDlg, 0);
    } else if (ctrlId == PlayerTeamDlg::kLeaveId) {
        if (team.IsEmpty())
            return;
        // Leaves nothing yet: the box asks first, and its Cancel brings the team window back.
        NoteBox::Show(&m_LeaveBox, 1);
        ShowDialogWindow(m_pTeamDlg, 0);
    } else if (ctrlId == PlayerTeamDlg::kClearId) {
        if (team.HasNoApplications())
            return;
        // Each applicant gets the same answer as with the single refuse button before the list is
        // emptied.
        for (const STeamApplication& a : team.m_Applications)
            SendTeamReq56(a.m_nPlayerId);
        team.m_Applications.clear();
        m_pTeamDlg->RefreshApplications();
        SetAlert(0);
    } else if (ctrlId > PlayerTeamDlg::kLeaderId && ctrlId < PlayerTeamDlg::kKickId) {
        // The range starts above kLeaderId, so row 0, the leader himself, is excluded; kLeaderId +
        // 2 means row 2. The kick buttons below follow the same rule.
        const int row = ctrlId - PlayerTeamDlg::kLeaderId;
        if (row >= members)
            return;
        const STeamMember& m = team.m_Members[size_t(row)];
        LeaderBox::SetTarget(&m_LeaderBox, m.m_strName.c_str(), int32_t(m.m_nPlayerId));
        NoteBox::Show(&m_LeaderBox, 1);
        Play(kRowSound);
    } else if (ctrlId > PlayerTeamDlg::kKickId && ctrlId < PlayerTeamDlg::kAcceptId) {
        const int row = ctrlId - PlayerTeamDlg::kKickId;
        if (row >= members)
            return;
        const STeamMember& m = team.m_Members[size_t(row)];
        // Keeps the id instead of the row: the list may change while the box is open, and the
        // confirmation must still hit the player it names.
        m_nKickTarget = m.m_nPlayerId;
        NoteBox::Show(&m_KickOutBox, 1);
        KickBox::SetName(&m_KickOutBox, m.m_strName.c_str());
        Play(kRowSound);
    } else if (ctrlId >= PlayerTeamDlg::kAcceptId && ctrlId < PlayerTeamDlg::kRefuseId + PlayerTeamDlg::kRows) {
        const bool accept = ctrlId < PlayerTeamDlg::kRefuseId;
        // Unlike the member rows these count from 0, since every applicant can be answered. The
        // ids for accepting lie below kRefuseId, those for refusing start at it.
        const int row = ctrlId - (accept ? PlayerTeamDlg::kAcceptId : PlayerTeamDlg::kRefuseId);
        if (row >= applications)
            return;
        // Read before the removal, after which the row belongs to the next applicant or to nobody.
        // An accepted one becomes a member only when the server reports that he joined.
        const uint32_t id = team.m_Applications[size_t(row)].m_nPlayerId;
        team.RemoveApplicationAt(row);
        m_pTeamDlg->RefreshApplications();
        if (accept)
            SendTeamReq55(id);
        else
            SendTeamReq56(id);
        if (team.HasNoApplications())
            SetAlert(0);
    }
}

// Finds out by the window pointer which dialog sent the command. The team window's lists get their
// notifications with any code, its buttons act on a click only. The result is 0 in every case.
int CUITeam::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    if (!dialog || !m_pTeam)
        return 0;
    if (dialog == m_pTeamDlg) {
        if (ctrlId == PlayerTeamDlg::kMembersId || ctrlId == PlayerTeamDlg::kApplicationsId)
            m_pTeamDlg->OnListNotify(code, ctrlId);
        else if (code == wsButton::kNotifyClick)
            OnDialogCommand(ctrlId);
    } else if (dialog == m_KickOutBox.m_pBox) {
        if (ctrlId == KickBox::kOkId) {
            RequestRecord record(12);
            // The 12-byte record has the target in its last four bytes.
            record.Seek(8);
            record.U32(m_nKickTarget);
            Send(PacketType::KELGP_C_TYPE_KICKMEMBER, record);
        }
        // Both answers close the box and return to the team window. After OK the member is still
        // listed there until the server's record removes him.
        if (ctrlId == KickBox::kOkId || ctrlId == KickBox::kCancelId) {
            NoteBox::Show(&m_KickOutBox, 0);
            ShowDialogWindow(m_pTeamDlg, 1);
        }
    } else if (dialog == m_LeaveBox.m_pBox) {
        if (ctrlId == LeaveBox::kOkId) {
            NoteBox::Show(&m_LeaveBox, 0);
            RequestRecord record(8);
            Send(PacketType::KELGP_C_TYPE_LEAVETEAM, record);
            // Empties the team without waiting for the server; a later record about the leaving
            // then finds no team and does nothing. The mark goes only if the player was the
            // leader, as his leaving ends the team.
            ClearTeam(uint32_t(m_pTeam->GetLeaderId()) == OwnId() ? 1 : 0);
            ShowDialogWindow(m_Scene.duelPreparation, 0);
        } else if (ctrlId == LeaveBox::kCancelId) {
            NoteBox::Show(&m_LeaveBox, 0);
            ShowDialogWindow(m_pTeamDlg, 1);
        }
    } else if (dialog == m_LeaderBox.m_pBox) {
        LeaderBox::OnCommand(&m_LeaderBox, ctrlId);
    } else if (dialog == m_InviteBox.m_pBox) {
        if (ctrlId == UIRequestJoin::kAgreeId) {
            // The record is 32 + 17 = 49 bytes long, with the inviter's id at byte 4 and the own
            // name at byte 32.
            RequestRecord record(32 + kOwnNameField);
            record.Seek(4);
            record.U32(m_nInviterId);
            record.Seek(32);
            // Zeroed in full, and at most 16 bytes are copied in, cut between characters. A
            // closing zero therefore remains, and an unknown name is sent as all zeros.
            char name[kOwnNameField] = {};
            if (const char* own = SceneName(OwnId()))
                std::memcpy(name, own, ekDBCSFit(own, std::strlen(own), kOwnNameField - 1));
            record.Bytes(name, kOwnNameField);
            Send(PacketType::KELGP_C_TYPE_TEAMACCEPT, record);
            NoteBox::Show(&m_InviteBox, 0);
        } else if (ctrlId == UIRequestJoin::kRefuseId) {
            RefuseInvitation();
        }
    }
    return 0;
}
