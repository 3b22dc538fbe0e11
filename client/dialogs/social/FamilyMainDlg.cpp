/*
 * Runs the family main window: builds its controls from one table, fills them from the family data
 * in m_pModel and passes commands on to m_pOwner. Build has to succeed first; Refresh then redraws
 * the whole window, or clears and disables it when there is no family. RefreshRows applies the
 * member changes waiting in the model, and while the window is hidden it leaves them there for
 * OnShow to pick up. Notifications arrive in OnCtrlNotify, which handles closing, sorting,
 * scrolling and tips here and hands Leave and the command buttons to the owner.
 */
#include "client/dialogs/social/FamilyMainDlg.h"

#include <algorithm>
#include <string>

#include "base/ekFormat.h"
#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CPlayerData.h"
#include "client/data/FamilyMemberList.h"
#include "client/data/PlayerTexts.h"
#include "client/data/SFamilyInfo.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/RowListCtrl.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/FamilyButtonGrid.h"
#include "client/dialogs/social/FamilyEmblem.h"
#include "client/dialogs/social/FamilyPotenceDlg.h"
#include "client/shell/text/GameString.h"
#include "client/world/CFamilyIconCache.h"
#include "include/I3DAudio.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsSlider.h"

namespace {

const char kFolder[] = "UIGame\\UIFamily\\";
const char kMasterMark[] = "UIGame\\UIFamily\\会长标志.mgff";
const char kScrollFolder[] = "UIGame\\UICommonRes\\滚动条\\";
enum { kButtonRows = 3, kButtonColumns = 4 };

void SetLabel(wsLabel* label, const char* text) {
    if (!label)
        return;
    label->Clear();
    if (text && text[0])
        label->AddLine(text);
}

// Cuts a slider 15 pixels wide into its parts: the arrows take the top and bottom 15 pixels and
// the track what lies between. With height 49 the track runs from 15 to 34 and the down arrow from
// 34 to 49, so the height passed must be the one the control has in Build's table.
void SetUpSlider(wsSlider* slider, int height, const char* thumb) {
    if (!slider)
        return;
    const ekRect up{0, 0, 15, 15}, down{0, height - 15, 15, height}, knob{0, 15, 15, 30}, track{0, 15, 15, height - 15};
    slider->SetPartRects(&up, &down, &knob, &track);
    slider->SetOrientation(wsSlider::kVertical);
    const std::string t = std::string(kScrollFolder) + thumb;
    slider->SetThumbImages(t.c_str(), t.c_str(), t.c_str(), t.c_str());
    const std::string upN = std::string(kScrollFolder) + "向上按钮(normal).mgff",
                      upD = std::string(kScrollFolder) + "向上按钮(down).mgff",
                      downN = std::string(kScrollFolder) + "向下按钮(normal).mgff",
                      downD = std::string(kScrollFolder) + "向下按钮(down).mgff";
    // Four pictures for the up arrow, then four for the down arrow; the third of each four is the
    // pressed one.
    const char* const arrows[8] = {upN.c_str(),   upN.c_str(),   upD.c_str(),   upN.c_str(),
                                   downN.c_str(), downN.c_str(), downD.c_str(), downN.c_str()};
    slider->SetArrowImages(arrows);
}

// Positions run from 0 to count - 1, and an empty list still gets the valid range 0 to 0. The page
// size is not taken into account here; Scroll pulls the slider back when it goes past the last
// full page.
void SetSlider(wsSlider* slider, int count) {
    if (!slider)
        return;
    slider->SetRange(0, std::max(count - 1, 0));
    slider->SetPos(0);
}

}  // namespace

// The profession icons and the master mark were loaded through m_pList, so they are given back
// through it, and skipped when the list was not made.
FamilyMainDlg::~FamilyMainDlg() {
    ReleaseProfessionIcons();
    if (m_pList)
        wsReleaseImage(m_pList, &m_nMasterMark);
}

// Returns 0 when a control is missing. Some member pointers may then be null, which the refresh
// methods allow for with their own checks.
int FamilyMainDlg::Build() {
    SetBackImage("UIGame\\UIFamily\\公会界面-主界面(bg).mgff");
    SetCaption(3, 3, 350, 30, 0);
    // A row that ends in an address stores its control in that member. The command buttons start
    // at 0, 0 because the grid positions them further down. Their order in m_pCommands must follow
    // the ids from kAddId to kDismissId, since CommandButton finds them by id - kAddId.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("Close", {352, 10, 19, 19}, kCloseId, nullptr, 0, &m_pClose),
        ControlRowOf<FamilyEmblemView>("Icon", {30, 39, 16, 16}, -1, nullptr, 0, &m_pIcon),
        ControlRowOf<wsLabel>("Name", {58, 42, 96, 12}, -1, nullptr, 0, &m_pName),
        ControlRowOf<wsButton>("Leave", {304, 35, 61, 25}, kLeaveId, "公会界面-按钮离开公会", kLayoutDisabledImage,
                               &m_pLeave),
        ControlRowOf<wsPicture>("BImage", {32, 69, 15, 11}, -1, nullptr, 0, &m_pBoardIcon),
        ControlRowOf<wsMultiEdit>("Board", {52, 68, 290, 39}, -1, nullptr, 0, &m_pBoard),
        ControlRowOf<wsSlider>("BoradScroll", {354, 63, 15, 49}, kBoardScrollId, nullptr, 0, &m_pBoardScroll),
        ControlRowOf<ButtonGridPanel>("OpButtons", {26, 119, 321, 85}, -1, nullptr, 0, &m_pButtons),
        ControlRowOf<wsSlider>("BtnScroll", {354, 118, 15, 87}, kButtonScrollId, nullptr, 0, &m_pButtonScroll),
        ControlRowOf<wsLabel>("People", {238, 220, 100, 17}, -1, nullptr, 0, &m_pPeople),
        ControlRowOf<RowListCtrl>("List", {25, 261, 322, 147}, kListId, nullptr, 0, &m_pList),
        ControlRowOf<wsSlider>("ListScroll", {354, 239, 15, 174}, kListScrollId, nullptr, 0, &m_pListScroll),
        ControlRowOf<wsButton>("SName", {25, 239, 110, 17}, kSortNameId, "公会界面-姓名排序"),
        ControlRowOf<wsButton>("STitle", {136, 239, 61, 17}, kSortTitleId, "公会界面-头衔排序"),
        ControlRowOf<wsButton>("SLevel", {198, 239, 49, 17}, kSortLevelId, "公会界面-等级排序"),
        ControlRowOf<wsButton>("SProfess", {248, 239, 49, 17}, kSortProfessionId, "公会界面-职业排序"),
        ControlRowOf<wsButton>("SStatus", {298, 239, 49, 17}, kSortStatusId, "公会界面-状态排序"),
        ControlRowOf<wsButton>("AddM", {0, 0, 61, 25}, kAddId, "公会界面-按钮增加成员", kLayoutDisabledImage,
                               &m_pCommands[0]),
        ControlRowOf<wsButton>("DelM", {0, 0, 61, 25}, kDelId, "公会界面-按钮开除成员", kLayoutDisabledImage,
                               &m_pCommands[1]),
        ControlRowOf<wsButton>("SetTitile", {0, 0, 61, 25}, kTitleId, "公会界面-按钮设置头衔", kLayoutDisabledImage,
                               &m_pCommands[2]),
        ControlRowOf<wsButton>("SetPotence", {0, 0, 61, 25}, kPotenceId, "公会界面-按钮设置权限",
                               kLayoutDisabledImage, &m_pCommands[3]),
        ControlRowOf<wsButton>("Board", {0, 0, 61, 25}, kBoardId, "公会界面-按钮公告信息", kLayoutDisabledImage,
                               &m_pCommands[4]),
        ControlRowOf<wsButton>("ChangeIcon", {0, 0, 61, 25}, kEmblemId, "公会界面-按钮更改徽记",
                               kLayoutDisabledImage, &m_pCommands[5]),
        ControlRowOf<wsButton>("ChangeMaster", {0, 0, 61, 25}, kMasterId, "公会界面-按钮会长转让",
                               kLayoutDisabledImage, &m_pCommands[6]),
        ControlRowOf<wsButton>("DismissFamily", {0, 0, 61, 25}, kDismissId, "公会界面-按钮解散公会",
                               kLayoutDisabledImage, &m_pCommands[7]),
    };
    bool built = BuildControls(this, rows, kFolder);
    // The set-up below uses these pointers unchecked, so they are tested here in addition to
    // BuildControls' own result. The sort headers have no member pointer and depend on that result
    // alone.
    for (const void* made : {(const void*)m_pClose, (const void*)m_pIcon, (const void*)m_pName, (const void*)m_pLeave,
                             (const void*)m_pBoardIcon, (const void*)m_pBoard, (const void*)m_pBoardScroll,
                             (const void*)m_pButtons, (const void*)m_pButtonScroll, (const void*)m_pPeople,
                             (const void*)m_pList, (const void*)m_pListScroll})
        built = built && made;
    for (wsButton* b : m_pCommands)
        built = built && b;
    if (!built) {
        ekReport(10, "创建控件失败");
        ekReport(kLevelError, "家族主界面创建失败 CUIFamily::BuildDlg");
        return 0;
    }
    m_pClose->SetImages("UIGame\\UIRecipe\\CloseNormal.mgff", "UIGame\\UIRecipe\\ClosePass.mgff",
                        "UIGame\\UIRecipe\\ClosePress.mgff", nullptr);
    m_pBoardIcon->SetImage("UIGame\\UIFamily\\公会界面-公告icon.mgff");
    m_pBoardIcon->SetTipText(GAME_TEXT("STR_FAMILY_NOTICE"));
    m_pBoard->SetLineHeight(wsGetDefaultFontSize());
    m_pBoard->SetMaxLength(kBoardBytes);
    m_pBoard->SetTextColor(ekRgb888To565(0xA7A7A7));
    m_pBoard->SetReadOnly(1);
    SetUpSlider(m_pBoardScroll, 49, "滑块10.mgff");
    SetUpSlider(m_pButtonScroll, 87, "滑块21.mgff");
    SetUpSlider(m_pListScroll, 174, "滑块21.mgff");
    // Row-major, four to a row: commands 0 to 3, then 4 and 5, then 6 and 7, with null for the
    // empty places. SetSteps and SetVisible must come before Layout, which reads the values of
    // both.
    m_pButtons->SetCells(kButtonColumns, kButtonRows,
                         {m_pCommands[0], m_pCommands[1], m_pCommands[2], m_pCommands[3], m_pCommands[4],
                          m_pCommands[5], nullptr, nullptr, m_pCommands[6], m_pCommands[7], nullptr, nullptr});
    // Steps of 64 and 27 leave gaps of 3 and 2 pixels between buttons of 61 by 25. The third row
    // ends at 2 + 2 * 27 + 25 = 81, inside the panel's height of 85.
    m_pButtons->SetSteps(3, 2, 64, 27);
    m_pButtons->SetVisible(0, 0, kButtonRows, kButtonColumns);
    m_pButtons->Layout();
    m_pButtons->ShowCells(1);
    // The three rows are visible at once, so the slider has nowhere to go.
    m_pButtonScroll->SetRange(0, 0);
    const int font = wsGetDefaultFontSize();
    // The order must match the column indexes used by FillRow and ApplySort, and the kinds must
    // match what FillRow sets: images for the mark and the profession, text for the rest. The
    // widths add up to 318 of the list's 322 pixels.
    m_pList->SetColumns({{wsCellItem::kImage, 14, font, kOnlineColour},
                         {wsCellItem::kText, 112, font, kOnlineColour},
                         {wsCellItem::kText, 45, font, kOnlineColour},
                         {wsCellItem::kText, 49, font, kOnlineColour},
                         {wsCellItem::kImage, 49, font, kOnlineColour},
                         {wsCellItem::kText, 49, font, kOnlineColour}});
    m_pList->SetRowHeight(kRowHeight);
    m_pList->SetFrameImages("UIGame\\UIFamily\\公会界面-成员选择条(pass).mgff",
                            "UIGame\\UIFamily\\公会界面-成员选择条(down).mgff",
                            "UIGame\\UIFamily\\公会界面-成员选择条(down).mgff");
    m_nMasterMark = wsLoadImage(m_pList, kMasterMark);
    // Leave and the commands stay disabled until Refresh finds a family.
    EnableButtons(0);
    return 1;
}

const SFamilyInfo* FamilyMainDlg::Family() const { return m_pModel ? m_pModel->GetFamily() : nullptr; }

// A family object with a negative id counts as no family, so a non-null Family() alone does not
// prove membership.
bool FamilyMainDlg::HasFamily() const {
    const SFamilyInfo* family = Family();
    return family && family->m_nId >= 0;
}

// Also serves as the test for a command id: null for an id outside the range tells OnCtrlNotify
// that there is nothing to forward.
wsButton* FamilyMainDlg::CommandButton(int id) const {
    return id >= kAddId && id <= kDismissId ? m_pCommands[id - kAddId] : nullptr;
}

// Rows may still refer to these image ids, so Clear empties the list before calling this. Clearing
// the map makes the next ProfessionIcon load afresh instead of handing out a released id.
void FamilyMainDlg::ReleaseProfessionIcons() {
    for (auto& icon : m_ProfessionIcons)
        if (m_pList)
            wsReleaseImage(m_pList, &icon.second);
    m_ProfessionIcons.clear();
}

// Loads the picture of a profession once and shares its id among the members who have it. Whatever
// id the load returns is kept, so it is not tried again until ReleaseProfessionIcons. A profession
// without a name gives -1 and is not cached.
int FamilyMainDlg::ProfessionIcon(int profession) {
    auto found = m_ProfessionIcons.find(profession);
    if (found != m_ProfessionIcons.end())
        return found->second;
    const char* name = GetProfessionName(profession);
    if (!name || !name[0])
        return -1;
    const int image = wsLoadImage(m_pList, ekFormat("UIGame\\UIProfessionIcon\\%s.mgff", name).c_str());
    m_ProfessionIcons[profession] = image;
    return image;
}

void FamilyMainDlg::Clear() {
    SetLabel(m_pName, nullptr);
    if (m_pIcon)
        m_pIcon->Clear();
    if (m_pBoard)
        m_pBoard->Clear();
    SetLabel(m_pPeople, nullptr);
    if (m_pList)
        m_pList->ClearRows();
    ReleaseProfessionIcons();
}

// Without a family it empties the window, resets the board and list sliders and disables the
// buttons. Otherwise it refreshes part by part, the rows last.
void FamilyMainDlg::Refresh() {
    if (!HasFamily()) {
        Clear();
        for (wsSlider* slider : {m_pBoardScroll, m_pListScroll})
            if (slider) {
                slider->SetRange(0, 0);
                slider->SetPos(0);
            }
        EnableButtons(0);
        return;
    }
    // Must come before RefreshButtonsByPermission, which then narrows the commands to the player's
    // rights. Leave is not in that table and keeps the state set here.
    EnableButtons(1);
    // Drops the chosen sort, so that RefreshRows does not apply it again.
    m_nSortMode = 0;
    RefreshName();
    RefreshEmblem();
    RefreshBoard();
    RefreshButtonsByPermission();
    RefreshRows();
}

// The name comes from the icon entry, not from the family info; it stays blank until that entry
// exists with state 1.
void FamilyMainDlg::RefreshName() {
    const SFamilyIconEntry* entry = m_pModel ? m_pModel->GetIcon() : nullptr;
    SetLabel(m_pName, entry && entry->m_nState == 1 ? entry->m_szName : nullptr);
}

void FamilyMainDlg::RefreshEmblem() {
    if (!m_pIcon)
        return;
    const SFamilyIconEntry* entry = m_pModel ? m_pModel->GetIcon() : nullptr;
    m_pIcon->Clear();
    // The view keeps the bare entry pointer, so the entry must live until the emblem is cleared or
    // refreshed. The key has no part in the lookup here, because FamilyEmblemRef::Get prefers the
    // entry.
    if (entry && entry->m_nState == 1)
        m_pIcon->m_Ref = FamilyEmblemRef{nullptr, entry, entry->m_nFamilyId};
}

void FamilyMainDlg::RefreshBoard() {
    if (!m_pBoard)
        return;
    // Cleared first because AppendString adds to the existing text. The slider is set last, when
    // the line count includes the new notice.
    m_pBoard->Clear();
    if (const SFamilyInfo* family = Family())
        m_pBoard->AppendString(family->m_szNotice);
    SetSlider(m_pBoardScroll, m_pBoard->GetLineCount());
}

void FamilyMainDlg::EnableButtons(int on) {
    if (m_pLeave)
        m_pLeave->Enable(on ? 1 : 0);
    for (wsButton* b : m_pCommands)
        if (b)
            b->Enable(on && b != m_pCommands[kTitleId - kAddId] ? 1 : 0);
}

// Enables a command when its bit is set in the player's own rights. Without a family the bits are
// 0, which disables the commands in the table.
void FamilyMainDlg::RefreshButtonsByPermission() {
    const SFamilyInfo* family = Family();
    const uint32_t bits = family ? uint32_t(family->m_nOwnRights) : 0;
    static const struct {
        int id;
        uint32_t bit;
    } kButtons[] = {{kPotenceId, kRightPermissions}, {kAddId, kRightInvite},      {kDelId, kRightFire},
                    {kBoardId, kRightBoard},         {kEmblemId, kRightEmblem},   {kMasterId, kRightMaster},
                    {kDismissId, kRightDissolve}};
    for (const auto& b : kButtons)
        if (wsButton* button = CommandButton(b.id))
            button->Enable(bits & b.bit ? 1 : 0);
    if (wsButton* title = CommandButton(kTitleId))
        title->Enable(0);
}

// Writes one member into the row keyed by the member's id, so a change to a listed member
// overwrites that row instead of adding a second one. The caller must have checked m_pList.
void FamilyMainDlg::FillRow(const FamilyMember& m) {
    RowListCtrl::Row* row = m_pList->GetOrCreateRow(m.m_nId);
    if (!row) {
        ekReport(kLevelError, "家族成员列表创建行失败");
        return;
    }
    const SFamilyInfo* family = Family();
    const uint16_t colour = m.m_bOnline ? kOnlineColour : kOfflineColour;
    const int font = wsGetDefaultFontSize();
    // The -1 is written as well, so that a former master's row loses the mark when it is filled
    // again.
    if (wsCellItem* cell = row->Cell(kMarkColumn))
        cell->SetImageId(family && family->m_nMasterId == m.m_nId ? m_nMasterMark : -1);
    auto text = [&](int column, const std::string& value) {
        if (wsCellItem* cell = row->Cell(size_t(column))) {
            cell->SetText(value.c_str());
            cell->SetFont(font, colour);
        }
    };
    text(kNameColumn, m.m_szName);
    text(kTitleColumn, m.m_szTitle);
    text(kLevelColumn, std::to_string(m.m_nLevel));
    // The number is kept beside the text for sorting: compared as text, "10" would come before
    // "9". The profession, which shows a picture, and the online state get a number for the same
    // reason.
    if (wsCellItem* cell = row->Cell(kLevelColumn))
        cell->SetUserValue(m.m_nLevel);
    if (wsCellItem* cell = row->Cell(kProfessionColumn)) {
        cell->SetImageId(ProfessionIcon(m.m_nProfession));
        cell->SetUserValue(m.m_nProfession);
    }
    text(kStateColumn, (m.m_bOnline ? GAME_TEXT("STR_ONLINE") : GAME_TEXT("STR_OFFLINE")));
    if (wsCellItem* cell = row->Cell(kStateColumn))
        cell->SetUserValue(m.m_bOnline ? 1 : 0);
}

// Brings the list up to date with the model: a rebuild fills it from the whole member map, a
// listed change touches just the rows named in m_Changes. The early return leaves the change state
// as it was, so updates that arrive while the window is hidden are not lost.
void FamilyMainDlg::RefreshRows() {
    if (!IsVisible() || !HasFamily() || !m_pList || !m_pModel)
        return;
    const SFamilyInfo& family = *Family();
    if (m_pModel->m_nChangeState == FamilyMemberList::kRebuild) {
        m_pList->ClearRows();
        for (const auto& member : family.m_Members)
            FillRow(member.second);
    } else if (m_pModel->m_nChangeState == FamilyMemberList::kListed) {
        // Maps a member id to the kind of change: 0 deletes the row, another value refills it from
        // the member map. An id that is no longer in the map is reported and its row left alone.
        for (const auto& change : m_pModel->m_Changes) {
            if (change.second == 0) {
                m_pList->DeleteRow(change.first);
                continue;
            }
            auto member = family.m_Members.find(change.first);
            if (member == family.m_Members.end())
                ekReport(kLevelError, "会员更新中更新信息与更新列表不同步");
            else
                FillRow(member->second);
        }
    }
    // Marks the changes as consumed; otherwise the next call would apply them again.
    m_pModel->m_nChangeState = FamilyMemberList::kNoChange;
    m_pModel->m_Changes.clear();
    // Even without a change the list returns to the top, and the slider is reset to match.
    m_pList->m_nFirstRow = 0;
    SetSlider(m_pListScroll, m_pList->GetRowCount());
    RefreshPeople();
    // Rows just added or refilled may be out of order, so the chosen sort is applied once more.
    if (m_nSortMode)
        ApplySort();
}

void FamilyMainDlg::RefreshPeople() {
    const SFamilyInfo* family = Family();
    if (!family)
        return SetLabel(m_pPeople, nullptr);
    char text[kPeopleChars + 1];
    ekFormatTo(text, sizeof text, GAME_TEXT("STR_ONLINE_TIP"), family->m_nOnlineCount, family->m_nMemberCount);
    SetLabel(m_pPeople, text);
}

// Modes 1 to 10 are five pairs, odd for ascending and even for descending. Mode 6 gives pair (6 -
// 1) / 2 = 2, the level column, descending. The first two pairs, name and title, sort as text and
// the others as numbers. Mode 0 means unsorted and returns at once.
void FamilyMainDlg::ApplySort() {
    if (!m_pList || m_nSortMode < 1 || m_nSortMode > 10)
        return;
    const bool ascending = m_nSortMode % 2 == 1;
    const int pair = (m_nSortMode - 1) / 2;
    static const int kColumns[] = {kNameColumn, kTitleColumn, kLevelColumn, kProfessionColumn, kStateColumn};
    if (pair < 2)
        m_pList->SortByText(kColumns[pair], ascending);
    else
        m_pList->SortByNumber(kColumns[pair], ascending);
    m_pList->m_nFirstRow = 0;
    if (m_pListScroll)
        m_pListScroll->SetPos(0);
}

// Takes the odd mode of a column. A first click on level sets 5, a second finds 5 and sets 6, and
// a third finds 6 and goes back to 5.
void FamilyMainDlg::Sort(int ascendingMode) {
    m_nSortMode = m_nSortMode == ascendingMode ? ascendingMode + 1 : ascendingMode;
    ApplySort();
}

// Rows are keyed by member id, so the list's selected key is the member's id; -1 without a list.
int FamilyMainDlg::SelectedMember() const { return m_pList ? m_pList->m_nSelected : -1; }

std::string FamilyMainDlg::MemberTip(int memberId) const {
    const SFamilyInfo* family = Family();
    // Without a family the iterator is a default one that must not be compared; the test below
    // checks the family first and so never reaches the comparison.
    auto member = family ? family->m_Members.find(memberId) : std::map<int32_t, FamilyMember>::const_iterator();
    if (!family || member == family->m_Members.end()) {
        ekReport(kLevelError, "成员界面和数据更新不同步, 成员:%s", std::to_string(memberId).c_str());
        return std::string();
    }
    const FamilyMember& m = member->second;
    const char* profession = GetProfessionName(m.m_nProfession);
    char tip[kTipBytes + 1];
    ekFormatTo(tip, sizeof tip, GAME_TEXT("STR_FAMILY_INFO"), m.m_szName,
               (family->m_nMasterId == m.m_nId ? GAME_TEXT("STR_FAMILY_MASTER") : GAME_TEXT("STR_FAMILY_MEMBER")),
               profession ? profession : "", m.m_nLevel, (m.m_bOnline ? GAME_TEXT("STR_YES") : GAME_TEXT("STR_NO")));
    return tip;
}

// Applies the member changes that RefreshRows left waiting while the window was hidden.
void FamilyMainDlg::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (shown)
        RefreshRows();
}

// One routine for the board, the button grid and the member list: it picks the item count, page
// and current position by control id, works out the new position from the code, then writes it
// back to the control and its slider. An unknown code, or a control that does not exist, changes
// nothing.
void FamilyMainDlg::Scroll(int ctrlId, int code) {
    int count = 0, page = 1;
    int* first = nullptr;
    wsSlider* slider = nullptr;
    int boardLine = 0, buttonRow = 0;
    if (ctrlId == kBoardScrollId && m_pBoard) {
        count = m_pBoard->GetLineCount();
        page = std::max(m_pBoard->GetPageLines(), 1);
        slider = m_pBoardScroll;
        // The board's current line is read from its slider, so the slider has to be set after each
        // move or the next step would start from an old line.
        boardLine = slider ? slider->GetPos() : 0;
        first = &boardLine;
    } else if (ctrlId == kButtonScrollId && m_pButtons) {
        count = m_pButtons->RowCount();
        page = kButtonRows;
        slider = m_pButtonScroll;
        buttonRow = m_pButtons->m_nFirstRow;
        first = &buttonRow;
    } else if ((ctrlId == kListScrollId || ctrlId == kListId) && m_pList) {
        count = m_pList->GetRowCount();
        slider = m_pListScroll;
        // Points straight at the list's own field, so the write through first scrolls the list.
        // The board and the grid use local copies and are moved at the end.
        first = &m_pList->m_nFirstRow;
    }
    if (!first)
        return;
    int at = *first;
    switch (code) {
    case 0: case 4224: at -= 1; break;
    case 1: case 4225: at += 1; break;
    case 2: at -= page; break;
    case 3: at += page; break;
    // The slider has already moved, so its position is taken over; the clamp below may still
    // correct it.
    case 5: at = slider ? slider->GetPos() : at; break;
    case 6: at = 0; break;
    case 7: at = count - page; break;
    default: return;
    }
    // Stops at the last full page: 10 lines with a page of 3 allow 0 to 7. The outer max must be
    // the lower bound, because 2 lines with a page of 3 give count - page = -1, which has to end
    // at 0.
    at = std::max(0, std::min(at, count - page));
    *first = at;
    if (slider)
        slider->SetPos(at);
    if (ctrlId == kBoardScrollId)
        m_pBoard->SetFirstLine(at);
    else if (ctrlId == kButtonScrollId) {
        // The visible part has changed, so the buttons are moved to their new places before the
        // ones outside it are hidden.
        m_pButtons->SetVisible(at, 0, kButtonRows, kButtonColumns);
        m_pButtons->Layout();
        m_pButtons->ShowCells(1);
    }
}

void FamilyMainDlg::OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) {
    switch (ctrlId) {
    case kCloseId:
        if (I3DAudio* sound = ekGetPublished<I3DAudio>("I3DAudio")) {
            sound->PlaySound(kCloseSound, 0);
            // Gives back the interface obtained for this one sound.
            sound->Release();
        }
        ShowWindow(0);
        return;
    // Sort expects the odd, ascending mode of each column and finds the descending one itself.
    case kSortNameId: return Sort(1);
    case kSortTitleId: return Sort(3);
    case kSortLevelId: return Sort(5);
    case kSortProfessionId: return Sort(7);
    case kSortStatusId: return Sort(9);
    case kBoardScrollId:
    case kButtonScrollId:
    case kListScrollId: return Scroll(ctrlId, code);
    case kListId:
        if (code == RowListCtrl::kNotifyHover && m_pList) {
            const int key = m_pList->m_nHover;
            if (key >= 0) {
                // MemberTip returns an empty string when the member is not in the family data; the
                // tip is then removed, so the previous member's text does not stay.
                const std::string tip = MemberTip(key);
                m_pList->SetTipText(tip.empty() ? nullptr : tip.c_str());
            }
        } else if (code == RowListCtrl::kNotifyDoubleClick && m_pOwner && m_pList) {
            m_pOwner->OpenChatWithMember(m_pList->m_nSelected);
        } else if (code == RowListCtrl::kNotifyWheelUp || code == RowListCtrl::kNotifyWheelDown) {
            // The wheel codes go to Scroll under the list's id, which it treats like the list
            // slider's.
            Scroll(kListId, code);
        }
        return;
    default: break;
    }
    // The dialog does not act on these itself; the owner receives the notification with its code
    // unchanged.
    if (m_pOwner && (ctrlId == kLeaveId || CommandButton(ctrlId)))
        m_pOwner->OnDlgCommand(this, code, ctrlId, ctrl);
}
