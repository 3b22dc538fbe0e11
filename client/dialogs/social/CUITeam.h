// The team controller (not a window): it owns the team dialog
// "PlayerTeamDlg", the four teammate frames and the kick-out, leave-team,
// invitation and make-leader boxes, applies the server's team records to
// the team model, keeps the leader's mark over the players of the scene
// and the own player's followers in step, and sends the team requests.
// One object serves the map scene and the battle.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/SmallBoxes.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class RequestRecord;
class CPlayerData;
class CTeamMemberList;
class CursorPickState;
class GamePlayer;
class ITeamAlert;
class PlayerMove;
class PlayerTeamDlg;
class ekCursor;

// What the controller reaches of the scene; each may be missing.
struct TeamScene {
    CPlayerData* player = nullptr;  // own id, level, profession, HP and MP
    GamePlayer* players = nullptr;  // leader marks and names
    PlayerMove* move = nullptr;     // the followers, while the map scene exists
    ITeamAlert* alert = nullptr;    // the desktop's team button
    ekCursor* cursor = nullptr;
    CursorPickState* pick = nullptr;
    wsDialogBase* duelPreparation = nullptr;  // hidden when the player leaves
};

class CUITeam : public IDlgListener {
public:
    enum { kTeammates = 4, kNameBytes = 260, kMessageBytes = 260 };
    enum { kTeamPick = 8, kTeamCursor = 4098, kNoticeMs = 2000, kChannel = 9 };
    static constexpr const char* kInvitationSound = "sound\\8050142.wav";
    static constexpr const char* kRowSound = "sound\\8050100.wav";

    CUITeam();
    virtual ~CUITeam();
    CUITeam(const CUITeam&) = delete;
    CUITeam& operator=(const CUITeam&) = delete;

    // Makes the frames, the dialog and the boxes and takes a reference on
    // the client; 0 at the first failure.
    int Create(wsWndMgr* manager, CKelGameClient* client, CTeamMemberList* team);
    void SetScene(const TeamScene& scene);
    // Destroys the frames, the dialog and the boxes and gives the client
    // and the sounds back.
    void Destroy();
    // Hides the dialog, then each box by the boxes' sound rule.
    void CloseDialogs();
    // Empties the team; clearMark also takes the leader's mark away.
    void ClearTeam(int clearMark);
    // Fight positions 15..19 stand for members 3, 1, 0, 2, 4: that
    // member's id, -1 when none.
    int64_t GetMemberIdBySlot(int position) const;
    // 1 for the team's records it took; 0 for the invitation (which the
    // caller offers on) and every other type.
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    // Request 48 on the player clicked in the team pick.
    void SendTeamRequest(uint32_t targetId, uint32_t ownLevel, uint32_t ownProfession, const char* ownName);
    // Request 50 to the latest inviter; the invitation box goes.
    void RefuseInvitation();
    // A member's level changed by gain, the own player's level became
    // level: the model and the member's row follow.
    void RefreshTeamRow(int member, int gain);
    void RefreshOwnLevel(int level);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    wsWndMgr* m_pManager = nullptr;
    CTeamMemberList* m_pTeam = nullptr;
    PlayerTeamDlg* m_pTeamDlg = nullptr;
    wsDialogBase* m_pTeammates[kTeammates] = {};
    SmallBoxRecord m_KickOutBox;
    SmallBoxRecord m_LeaveBox;
    SmallBoxRecord m_InviteBox;
    SmallBoxRecord m_LeaderBox;
    uint32_t m_nKickTarget = 0;
    // The latest invitation: the inviter, the value that came with it
    // (kept, not used) and the inviter's name.
    uint32_t m_nInviterId = 0;
    uint32_t m_nInviterValue = 0;
    char m_szInviter[kNameBytes] = {};
    TeamScene m_Scene;

private:
    int BuildTeammate(wsDialogBase* frame);
    void OnTeamList(const uint8_t* record, size_t length);
    void OnApplication(const uint8_t* record, size_t length);
    void OnInvitation(const uint8_t* record, size_t length);
    void OnMemberJoined(const uint8_t* record, size_t length);
    void OnMemberGone(uint16_t type, const uint8_t* record, size_t length);
    void OnLeaderChanged(const uint8_t* record, size_t length);
    void OnDialogCommand(int ctrlId);
    void SetMark(uint32_t playerId, int on);
    // The scene's name of the player, null when it does not know him.
    const char* SceneName(uint32_t playerId) const;
    uint32_t OwnId() const;
    // Channel 9, formatted into 260 bytes: the _S key with the name when
    // the scene knows it, else the _D key with the id.
    void Announce(const char* withName, const char* withId, uint32_t playerId);
    void SetAlert(int on);
    void Play(const char* sound);
    void Send(uint16_t type, RequestRecord& record);

    ekRef<CKelGameClient> m_Client;
    ekRef<I3DAudio> m_pSound;
};
