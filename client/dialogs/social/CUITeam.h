// The team controller (not a window): the team dialog "PlayerTeamDlg", the
// four teammate frames and the kick-out, leave-team, invitation and
// make-leader boxes, which it keeps in records of their own shapes. Its
// packets (the team list, applications, invitations, joins, leaves) answer
// 0 until the team's own work comes; its other operations note their calls
// and succeed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/social/UIStatistics.h"
#include "include/ekObject.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CTeamMemberList;

// The kick-out box.
struct TeamKickOutRecord {
    TeamKickOutRecord() = default;
    ~TeamKickOutRecord() { Release(); }
    TeamKickOutRecord(const TeamKickOutRecord&) = delete;
    TeamKickOutRecord& operator=(const TeamKickOutRecord&) = delete;

    // With a window: destroyed, the window, both words and the last word
    // zero and both ids -1; then the interface given back.
    void Release();

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    int32_t m_nWords[2] = {};
    int32_t m_nIds[2] = {-1, -1};
    int32_t m_nLastWord = 0;
    ekRef<IEngineObject> m_Interface;
};

// The leave-team box.
struct TeamLeaveRecord {
    TeamLeaveRecord() = default;
    ~TeamLeaveRecord() { Release(); }
    TeamLeaveRecord(const TeamLeaveRecord&) = delete;
    TeamLeaveRecord& operator=(const TeamLeaveRecord&) = delete;

    // With a window: destroyed, the window and the flag cleared; the
    // interface given back; then the word zero and both ids -1.
    void Release();

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    ekRef<IEngineObject> m_Interface;
    int32_t m_nWord = 0;
    int32_t m_bFlag = 0;
    int32_t m_nIds[2] = {-1, -1};
};

// The make-leader box.
struct TeamLeaderRecord {
    TeamLeaderRecord() = default;
    ~TeamLeaderRecord() { Release(); }
    TeamLeaderRecord(const TeamLeaderRecord&) = delete;
    TeamLeaderRecord& operator=(const TeamLeaderRecord&) = delete;

    // With a window: destroyed, the window, the three words and the
    // manager zero; the interface given back.
    void Release();

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    ekRef<IEngineObject> m_Interface;
    int32_t m_nWords[3] = {};
};

class CUITeam : public IDlgListener {
public:
    enum { kIds = 7, kNameBytes = 260 };

    CUITeam();
    virtual ~CUITeam();
    CUITeam(const CUITeam&) = delete;
    CUITeam& operator=(const CUITeam&) = delete;

    // Keeps the manager, the team and a reference on the client.
    int Create(wsWndMgr* manager, CKelGameClient* client, CTeamMemberList* team);
    // Destroys the frames, the dialog and the boxes and gives the client
    // back.
    void Destroy();
    void ClearTeam(int dropMark);
    void CloseDialogs();
    // Fight positions 15..19 stand for team rows 3, 1, 0, 2, 4: the id of
    // the member in that row, 0 when none.
    uint32_t GetMemberIdBySlot(int position) const;
    // 1 when the packet was the team's; 0 until the team's own work comes.
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    void SendTeamRequest(int kind, uint32_t targetId, const char* name);
    // The own row shows the own player's new level.
    void RefreshOwnLevel(int level);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    wsWndMgr* m_pManager = nullptr;
    CTeamMemberList* m_pTeam = nullptr;
    wsDialogBase* m_pTeamDlg = nullptr;  // "PlayerTeamDlg", once built
    int32_t m_bVisible = 1;
    int32_t m_nIds[kIds] = {-1, -1, -1, -1, -1, -1, -1};
    char m_szInviter[kNameBytes] = {};
    TeamKickOutRecord m_KickOutBox;
    TeamLeaveRecord m_LeaveBox;
    UIStatisticsRecord m_InviteBox;
    TeamLeaderRecord m_LeaderBox;
    DialogCalls m_Calls{"CUITeam"};

private:
    ekRef<CKelGameClient> m_Client;
};
