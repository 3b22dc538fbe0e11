// The family main window "Main": the family's emblem, name and board, the
// eight command buttons enabled by the own permission bits, the online
// count and the member list with its five sortable columns. The command
// buttons and "Leave" go to the family controller; the window sorts,
// scrolls and shows the member tips itself. While hidden it leaves the
// model's changes for the next show.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ui/core/wsDialogBase.h"

class ButtonGridPanel;
class CUIFamily;
class FamilyEmblemView;
class FamilyMemberList;
class RowListCtrl;
class wsButton;
class wsLabel;
class wsMultiEdit;
class wsPicture;
class wsSlider;
struct FamilyMember;
struct SFamilyInfo;

class FamilyMainDlg : public wsDialogBase {
public:
    enum { kWidth = 378, kHeight = 424, kRowHeight = 21, kBoardBytes = 132, kPeopleChars = 28, kTipBytes = 511 };
    enum {
        kLeaveId = 1411,
        kCloseId = 1412,
        kSortNameId = 1413,
        kSortLevelId = 1414,
        kSortProfessionId = 1415,
        kSortStatusId = 1416,
        kListId = 1417,
        kBoardScrollId = 1418,
        kButtonScrollId = 1419,
        kListScrollId = 1420,
        kAddId = 1421,
        kDelId = 1422,
        kTitleId = 1423,
        kPotenceId = 1424,
        kBoardId = 1425,
        kEmblemId = 1426,
        kMasterId = 1427,
        kDismissId = 1428,
        kSortTitleId = 1429,
    };
    enum Column { kMarkColumn, kNameColumn, kTitleColumn, kLevelColumn, kProfessionColumn, kStateColumn };
    enum : uint16_t { kOnlineColour = 0xFFFF, kOfflineColour = 0x8410 };
    static constexpr const char* kCloseSound = "sound\\8050101.wav";

    ~FamilyMainDlg() override;

    int Build();
    void Clear();
    void Refresh();
    void RefreshName();
    void RefreshEmblem();
    void RefreshBoard();
    void EnableButtons(int on);
    void RefreshButtonsByPermission();
    void RefreshRows();
    void ApplySort();
    void RefreshPeople();
    // The row chosen last with the left button, -1 when none.
    int SelectedMember() const;
    // The tip text of the member's row ("STR_FAMILY_INFO"), empty for an
    // unknown member.
    std::string MemberTip(int memberId) const;
    void OnShow(int shown) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    wsButton* CommandButton(int id) const;

    FamilyMemberList* m_pModel = nullptr;
    CUIFamily* m_pOwner = nullptr;
    int m_nListValue = 0;  // kept for the list's owner, not used here
    int m_nSortMode = 0;
    int m_nMasterMark = -1;
    std::map<int, int> m_ProfessionIcons;  // profession code -> image id

    wsButton* m_pClose = nullptr;
    FamilyEmblemView* m_pIcon = nullptr;
    wsLabel* m_pName = nullptr;
    wsButton* m_pLeave = nullptr;
    wsPicture* m_pBoardIcon = nullptr;
    wsMultiEdit* m_pBoard = nullptr;
    wsSlider* m_pBoardScroll = nullptr;
    ButtonGridPanel* m_pButtons = nullptr;
    wsSlider* m_pButtonScroll = nullptr;
    wsLabel* m_pPeople = nullptr;
    RowListCtrl* m_pList = nullptr;
    wsSlider* m_pListScroll = nullptr;
    wsButton* m_pCommands[8] = {};  // 1421 .. 1428

private:
    const SFamilyInfo* Family() const;
    bool HasFamily() const;
    void FillRow(const FamilyMember& member);
    void ReleaseProfessionIcons();
    int ProfessionIcon(int profession);
    void Sort(int ascendingMode);
    void Scroll(int ctrlId, int code);
};
