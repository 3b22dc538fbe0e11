/*
 * Shows a team in two lists, members and applications, with a set of buttons beside each row.
 * Build makes the controls, and Bind then supplies the team and player data and fills both lists.
 * The refresh methods rebuild a list from the team and set its buttons; while the window is hidden
 * they only mark the list as pending, and OnShow catches up. Entry 0 of the member array is
 * treated as the leader, which decides the flag and who may use the buttons.
 */
#include "client/dialogs/social/PlayerTeamDlg.h"

#include <algorithm>
#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CPlayerData.h"
#include "client/data/CTeamMemberList.h"
#include "client/data/PlayerTexts.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/RowListCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsControlOps.h"

namespace {

const char kFolder[] = "UIGame\\UIPlayerTeam\\";
const char kHighlight[] = "UIGame\\UIPlayerTeam\\behit.mgff";
const char kFlag[] = "UIGame\\UIPlayerTeam\\flage.mgff";
const char kLevelBack[] = "UIGame\\UIPlayerTeam\\levbg.mgff";
enum { kFontSize = 12 };
// Has to match the order of the columns set up in Build. Only the member list has the flag column.
enum Column { kLevelColumn, kProfessionColumn, kNameColumn, kFlagColumn };

void ShowButton(wsButton* button, bool show) {
    if (button)
        button->Show(show ? 1 : 0);
}

// The flag is the reverse of Enable: true greys the button out. Missing buttons are ignored, as in
// ShowButton.
void DisableButton(wsButton* button, bool disabled) {
    if (button)
        button->Enable(disabled ? 0 : 1);
}

// Level over its picture, profession icon and name: the cells both lists
// share.
void FillCells(RowListCtrl* list, RowListCtrl::Row* row, uint32_t level, uint32_t profession, const std::string& name,
               uint16_t colour) {
    if (wsCellItem* cell = row->Cell(kLevelColumn)) {
        cell->SetImage(list->m_pImageSource, kLevelBack);
        cell->SetText(std::to_string(level).c_str());
    }
    if (wsCellItem* cell = row->Cell(kProfessionColumn)) {
        // A profession without a name gives an empty file name in the icon path rather than a null
        // passed to %s.
        const char* professionName = GetProfessionName(int(profession));
        cell->SetImage(list->m_pImageSource,
                       ekFormat("UIGame\\UIProfessionIcon\\%s.mgff", professionName ? professionName : "").c_str());
    }
    if (wsCellItem* cell = row->Cell(kNameColumn)) {
        cell->SetText(name.c_str());
        cell->SetFont(kFontSize, colour);
    }
}

}  // namespace

PlayerTeamDlg::~PlayerTeamDlg() {
    // The flag was loaded in the name of the member list, so it is released through the same
    // control. This happens before the base class destructor runs.
    if (m_pMembers)
        wsReleaseImage(m_pMembers, &m_nFlagImage);
}

int PlayerTeamDlg::Build() {
    SetBackImage("UIGame\\UIPlayerTeam\\playerteambg.mgff");
    SetCaption(0, 3, 510, 28, 0);
    const ControlRow close[] = {
        ControlRowOf<wsButton>("cancel", {513, 10, 19, 19}, kCloseId, "UIGame\\UICommonRes\\close", kLayoutStateStem),
    };
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("reset", {116, 36, 74, 24}, kInviteId, "setbtn-", kLayoutDistableImage, &m_pInvite),
        ControlRowOf<wsButton>("leave", {193, 36, 74, 24}, kLeaveId, "leaveoutbtn-", kLayoutDistableImage, &m_pLeave),
        ControlRowOf<wsButton>("Clear", {450, 36, 74, 24}, kClearId, "clearqueue", kLayoutDisabledImage, &m_pClear),
        ControlRowOf<RowListCtrl>("Team", {27, 64, 180, 150}, kMembersId, nullptr, 0, &m_pMembers),
        ControlRowOf<RowListCtrl>("Queue", {287, 64, 180, 150}, kApplicationsId, nullptr, 0, &m_pApplications),
    };
    bool built = BuildControls(this, close);
    // BuildControls stands left of && on purpose: with built first, one failure would skip the
    // remaining calls. This way they all run and the result is tested once below.
    built = BuildControls(this, rows, kFolder) && built;
    // Each row's buttons get a base id plus n, so the row can be worked out from the id. Their y
    // uses kRowHeight like the lists, which keeps buttons and rows level.
    for (int n = 0; n < kRows; ++n) {
        const int y = 68 + kRowHeight * n;
        const ControlRow row[] = {
            ControlRowOf<wsButton>("Leader", {208, y, 23, 22}, kLeaderId + n, "changeheader", kLayoutDistableImage,
                                   &m_pLeader[n]),
            ControlRowOf<wsButton>("Kick", {240, y, 23, 22}, kKickId + n, nullptr, 0, &m_pKick[n]),
            ControlRowOf<wsButton>("Accept", {468, y, 23, 22}, kAcceptId + n, "accept", kLayoutDisabledImage,
                                   &m_pAccept[n]),
            ControlRowOf<wsButton>("Refuse", {500, y, 23, 22}, kRefuseId + n, "refuse", kLayoutDisabledImage,
                                   &m_pRefuse[n]),
        };
        built = BuildControls(this, row, kFolder) && built;
        // The row table gives this button no picture stem, so its four pictures are set by hand.
        if (m_pKick[n]) {
            const std::string s = std::string(kFolder) + "takeout-";
            m_pKick[n]->SetImages((s + "normal.mgff").c_str(), (s + "over.mgff").c_str(), (s + "down.mgff").c_str(),
                                  (s + "disable.mgff").c_str());
        }
    }
    if (!built || !m_pMembers || !m_pApplications) {
        ekReport(kLevelError, "PlayerTeamDlg::Build failed");
        return 0;
    }
    for (RowListCtrl* list : {m_pMembers, m_pApplications}) {
        std::vector<RowColumn> columns = {{wsCellItem::kImageText, 26, kFontSize, kNameColour},
                                          {wsCellItem::kOwnImage, 22, kFontSize, kNameColour},
                                          {wsCellItem::kText, 108, kFontSize, kNameColour}};
        // With the flag column the widths add up to 26 + 22 + 108 + 24 = 180, the full width of
        // the list.
        if (list == m_pMembers)
            columns.push_back({wsCellItem::kImage, 24, kFontSize, kNameColour});
        list->SetColumns(std::move(columns));
        list->SetRowHeight(kRowHeight);
        list->SetFrameImages(kHighlight, kHighlight, kHighlight);
    }
    return 1;
}

// Both pointers are kept, not copied, so the objects must outlive their use here. Bind may be
// called again with other data: the flag image is loaded only while there is none. On a hidden
// window the two refreshes merely mark their lists.
void PlayerTeamDlg::Bind(CTeamMemberList* team, const CPlayerData* player) {
    m_pTeam = team;
    m_pPlayer = player;
    if (m_pMembers && m_nFlagImage < 0)
        m_nFlagImage = wsLoadImage(m_pMembers, kFlag);
    RefreshMembers();
    RefreshApplications();
}

void PlayerTeamDlg::FillMember(int index) {
    RowListCtrl::Row* row = m_pMembers ? m_pMembers->FindRow(index) : nullptr;
    // The row has to exist already; only RefreshMembers creates rows. An index beyond the team is
    // ignored.
    if (!row || !m_pTeam || index < 0 || index >= m_pTeam->GetCount())
        return;
    const STeamMember& m = m_pTeam->m_Members[size_t(index)];
    const bool own = m_pPlayer && m.m_nPlayerId == m_pPlayer->m_Info.m_nId;
    FillCells(m_pMembers, row, m.m_nLevel, m.m_nProfession, m.m_strName, own ? kOwnNameColour : kNameColour);
    // The -1 is set explicitly so that a row filled again for someone else does not keep the flag.
    if (wsCellItem* flag = row->Cell(kFlagColumn))
        flag->SetImageId(index == 0 ? m_nFlagImage : -1);
}

// Rebuilds the whole member list from the top. Leaving early for want of a list or a team does not
// touch the pending mark, so a waiting refresh is tried again at the next show.
void PlayerTeamDlg::RefreshMembers() {
    if (!IsVisible()) {
        m_bMembersPending = 1;
        return;
    }
    if (!m_pMembers || !m_pTeam)
        return;
    m_pMembers->ClearRows();
    m_pMembers->m_nFirstRow = 0;
    // There are buttons for kRows rows only, so further members are not listed.
    const int n = std::min(m_pTeam->GetCount(), int(kRows));
    for (int i = 0; i < n; ++i) {
        if (!m_pMembers->GetOrCreateRow(i)) {
            ekReport(kLevelError, "队伍列表创建失败");
            continue;
        }
        FillMember(i);
        ShowButton(m_pLeader[i], true);
        ShowButton(m_pKick[i], true);
    }
    for (int i = n; i < kRows; ++i) {
        ShowButton(m_pLeader[i], false);
        ShowButton(m_pKick[i], false);
    }
    // Without player data nobody can be compared with the leader, so the buttons keep their
    // enabled state.
    if (m_pPlayer) {
        // With no members the player may still invite, but there is nothing to leave.
        if (n == 0) {
            DisableButton(m_pInvite, false);
            DisableButton(m_pLeave, true);
        } else {
            DisableButton(m_pLeave, false);
            // Only the leader invites, hands on the lead and dismisses.
            const bool notLeader = m_pTeam->m_Members[0].m_nPlayerId != m_pPlayer->m_Info.m_nId;
            DisableButton(m_pInvite, notLeader);
            // Row 0 is the leader's own, so these two stay disabled even for the leader. In a team
            // of three, the leader can use the buttons of rows 1 and 2; for the others those and
            // Invite are disabled.
            DisableButton(m_pLeader[0], true);
            DisableButton(m_pKick[0], true);
            for (int i = 1; i < n; ++i) {
                DisableButton(m_pLeader[i], notLeader);
                DisableButton(m_pKick[i], notLeader);
            }
        }
    }
    m_bMembersPending = 0;
}

// Works like RefreshMembers with a pending mark of its own, so one list can wait without the
// other. The accept and refuse buttons depend only on the row being used, not on who leads.
void PlayerTeamDlg::RefreshApplications() {
    if (!IsVisible()) {
        m_bApplicationsPending = 1;
        return;
    }
    if (!m_pApplications || !m_pTeam)
        return;
    m_pApplications->ClearRows();
    m_pApplications->m_nFirstRow = 0;
    const int n = std::min(m_pTeam->GetApplicationCount(), int(kRows));
    for (int i = 0; i < n; ++i) {
        RowListCtrl::Row* row = m_pApplications->GetOrCreateRow(i);
        if (!row) {
            ekReport(kLevelError, "申请列表创建失败");
            continue;
        }
        const STeamApplication& a = m_pTeam->m_Applications[size_t(i)];
        FillCells(m_pApplications, row, a.m_nLevel, a.m_nProfession, a.m_strName, kNameColour);
        ShowButton(m_pAccept[i], true);
        ShowButton(m_pRefuse[i], true);
    }
    for (int i = n; i < kRows; ++i) {
        ShowButton(m_pAccept[i], false);
        ShowButton(m_pRefuse[i], false);
    }
    // Clearing makes sense only while someone is waiting.
    DisableButton(m_pClear, n == 0);
    m_bApplicationsPending = 0;
}

// Refills the cells of one member without touching the buttons, so a change of leader or of the
// member count needs RefreshMembers. While hidden the index is not kept: the whole list is marked
// and rebuilt at the next show.
void PlayerTeamDlg::UpdateRow(int index) {
    if (!IsVisible()) {
        m_bMembersPending = 1;
        return;
    }
    FillMember(index);
}

void PlayerTeamDlg::OnListNotify(int code, int ctrlId) {
    if (code != RowListCtrl::kNotifyHover || !m_pTeam)
        return;
    // With no member row under the mouse the list keeps its last tip.
    if (ctrlId == kMembersId && m_pMembers && m_pMembers->m_nHover >= 0)
        m_pMembers->SetTipText(m_pTeam->GetMemberProfessionName(m_pMembers->m_nHover));
    else if (ctrlId == kApplicationsId && m_pApplications)
        m_pApplications->SetTipText(m_pTeam->GetApplicationProfessionName(m_pApplications->m_nHover));
}

void PlayerTeamDlg::OnShow(int shown) {
    // The base class goes first: the refreshes below test IsVisible again, and if it were still
    // false they would only mark the lists as pending once more.
    wsDialogBase::OnShow(shown);
    if (!shown)
        return;
    if (m_bMembersPending)
        RefreshMembers();
    if (m_bApplicationsPending)
        RefreshApplications();
}
