// The pet detail window: one pet's picture, name, level and property,
// bars, attributes and growth, a base page of combat values and a page of
// resistances, its skill slots, its learning level and experience, and the
// tabs of its skill branches. The map scene has one ("petproperty"), the
// fight one ("UIPetBaseProperty"), the pet bank one for a banked pet
// (read-only: its actions are off) and the pet window and the battle pet
// window one per pet row (unnamed). It reaches its pet only through the
// adapter it is built with.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/dialogs/character/PetSlotAdapter.h"
#include "client/dialogs/character/PetStatusView.h"
#include "ui/core/wsDialogBase.h"

class CIDParseTool;
class CPetRecord;
class CursorPickState;
class ItemDescDlg;
class PetList;
class PetSkillGridCtrl;
class PetSkillTabCtrl;
class ekCursor;
class wsButton;
class wsIconSlotList;
class wsLabel;
class wsPicture;
class wsProgressBar;
class wsTabCtrl;
class wsValueBar;

class UIPetBaseProperty : public wsDialogBase {
public:
    enum { kSkillImages = 10, kBranches = 3, kCloseId = 1500, kBranchTabId = 1501, kFirstGridId = 1510 };
    enum { kSkillListId = 1520, kPageTabId = 1521 };
    enum { kPickApply = 2, kPickBagItem = 1, kPickDialog = 3, kCellSize = 40 };

    // What an owner installs to act on the window's commands; the window
    // deletes it.
    class Command {
    public:
        virtual ~Command() = default;
    };

    ~UIPetBaseProperty() override;

    // The window owns the adapter from here on. 0 (and Reset) when a
    // control cannot be made.
    int Build(PetSlotAdapter* pets, ItemDescDlg* desc = nullptr);
    // Null pet: the window hides.
    static void Refresh(CPetRecord* pet, UIPetBaseProperty* dialog);
    // The fighting pet with the fighter's status properties applied, on a
    // copy of its values; no fighting pet hides the window.
    void ApplyAttributeUpdate(PetList* pets, const std::vector<PetStatusProp>& props);
    // Nulls the controls, deletes the adapter and the command object and
    // gives back every image it loaded.
    void Reset();
    // The picture of a pet skill, loaded once; -1 when the skill or its
    // picture is missing (then tried again at the next call).
    int GetSkillImage(int skillId);
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    std::unique_ptr<Command> m_pCommand;
    std::unique_ptr<PetSlotAdapter> m_pAdapter;
    ItemDescDlg* m_pDesc = nullptr;
    // What the mouse holds and the cursor dragging it; either may be null
    // (nothing held).
    CursorPickState* m_pPick = nullptr;
    ekCursor* m_pCursor = nullptr;
    // 0: a read-only view; skill clicks and item drops do nothing.
    int32_t m_bActionsAllowed = 1;
    int32_t m_nSkillImages[kSkillImages] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::map<int32_t, int32_t> m_SkillImageCache;  // skill id to image id
    // The tables of the last pet shown: its skills' pictures.
    const CIDParseTool* m_pTables = nullptr;

    wsButton* m_pClose = nullptr;
    wsPicture* m_pHead = nullptr;
    wsLabel* m_pName = nullptr;
    wsLabel* m_pLevel = nullptr;
    wsValueBar* m_pHpDigits = nullptr;
    wsValueBar* m_pMpDigits = nullptr;
    wsValueBar* m_pExpDigits = nullptr;
    wsValueBar* m_pLoyaltyDigits = nullptr;
    wsProgressBar* m_pHp = nullptr;
    wsProgressBar* m_pMp = nullptr;
    wsProgressBar* m_pExp = nullptr;
    wsProgressBar* m_pLoyalty = nullptr;
    wsLabel* m_pAttributes[6] = {};
    wsLabel* m_pGrowthStatus = nullptr;
    wsTabCtrl* m_pPages = nullptr;
    wsLabel* m_pBase[10] = {};
    wsLabel* m_pResists[10] = {};
    wsIconSlotList* m_pSkills = nullptr;
    wsLabel* m_pLearnLevel = nullptr;
    wsLabel* m_pSkillPoints = nullptr;
    wsValueBar* m_pLearnDigits = nullptr;
    wsProgressBar* m_pLearnBar = nullptr;
    PetSkillTabCtrl* m_pBranches = nullptr;
    PetSkillGridCtrl* m_pGrids[kBranches] = {};
    wsPicture* m_pBranchPictures[kBranches] = {};
    // The branches shown, in tab order: their branch bits.
    std::vector<int32_t> m_vecBranchBits;
    int32_t m_nTipList = -1;
    int32_t m_nTipItem = -1;

private:
    int BuildControls();
    void Fill(const CPetRecord& pet, const PetStatusView& view);
    void FillBranches(const CPetRecord& pet);
    void OnSkillList(int code);
    int HeldMode() const;
};

// The detail window of pet row 0..2 of the pet property dialog or the pet
// fight bar, hidden; null when it cannot be made or the row is outside.
UIPetBaseProperty* CreatePetDetailWindow(wsWndMgr* manager, int row);
// The pet bank's view of a banked pet, centred and read-only, hidden.
UIPetBaseProperty* CreateBankPetProperty(wsWndMgr* manager);
