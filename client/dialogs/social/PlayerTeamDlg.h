// The team dialog "PlayerTeamDlg": the members and the applications in two
// row lists (keyed by their index in the team model), each row with its
// buttons (make leader and dismiss; accept and refuse), and the invite,
// leave and clear buttons. Its control events go to its listener, the
// team controller. While hidden, a refresh only marks its list; showing
// the dialog runs the marked refreshes.
#pragma once
#include <cstdint>

#include "ui/core/wsDialogBase.h"

class CPlayerData;
class CTeamMemberList;
class RowListCtrl;
class wsButton;

class PlayerTeamDlg : public wsDialogBase {
public:
    enum { kWidth = 539, kHeight = 224, kRows = 5, kRowHeight = 30 };
    enum {
        kCloseId = 270,
        kInviteId = 271,
        kLeaveId = 272,
        kClearId = 273,
        kMembersId = 274,
        kApplicationsId = 275,
        kLeaderId = 280,
        kKickId = 285,
        kAcceptId = 290,
        kRefuseId = 295,
    };
    enum : uint16_t { kOwnNameColour = 0xFF12, kNameColour = 0xFFFF };

    ~PlayerTeamDlg() override;

    // The controls; 0 when one cannot be made.
    int Build();
    // The model and the own player the rows compare with; loads the leader
    // flag and refreshes both lists.
    void Bind(CTeamMemberList* team, const CPlayerData* player);
    void RefreshMembers();
    void RefreshApplications();
    // The member's existing row takes his values again.
    void UpdateRow(int index);
    // The tips of the hovered rows.
    void OnListNotify(int code, int ctrlId);
    void OnShow(int shown) override;

    CTeamMemberList* m_pTeam = nullptr;
    const CPlayerData* m_pPlayer = nullptr;
    RowListCtrl* m_pMembers = nullptr;
    RowListCtrl* m_pApplications = nullptr;
    wsButton* m_pInvite = nullptr;
    wsButton* m_pLeave = nullptr;
    wsButton* m_pClear = nullptr;
    wsButton* m_pLeader[kRows] = {};
    wsButton* m_pKick[kRows] = {};
    wsButton* m_pAccept[kRows] = {};
    wsButton* m_pRefuse[kRows] = {};
    int m_nFlagImage = -1;
    int m_bMembersPending = 0;
    int m_bApplicationsPending = 0;

private:
    void FillMember(int index);
};
