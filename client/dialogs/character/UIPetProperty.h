// The pet window "PlayerPet": one row for each of the (at most three)
// carried pets with its picture, level, name, bars and skill slots, the
// rename, details and release buttons and the fighting-pet and shown-pet
// check boxes. It owns the rename, study, replace and release boxes and
// the protection-password prompt a release may need, and checks the pet
// stones dropped on a skill slot. It never changes the pet list: every
// command is a request, and the rows follow the list when it changes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "base/ekRef.h"
#include "client/dialogs/character/PetBoxes.h"
#include "client/dialogs/character/UIPetBars.h"
#include "client/dialogs/common/ProtectPrompt.h"
#include "client/dialogs/common/WindowHolders.h"
#include "include/I3DAudio.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPetRecord;
class CPlayerBag;
class CPlayerData;
class CursorPickState;
class ItemDescDlg;
class ItemTargetMode;
class PetList;
class SceneDialogs;
class UIPetBaseProperty;
class ekCursor;
class wsButton;
class wsIconSlotList;
class wsLabel;
class wsProgressBar;
class wsValueBar;

// A check box that ignores every input while it takes no clicks.
class PetCheckBox : public wsCheckBox {
public:
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int32_t m_bAcceptsClicks = 1;
};

// What the pet window needs of its scene; each part may be missing.
struct PetDialogLinks {
    CursorPickState* pick = nullptr;
    ekCursor* cursor = nullptr;
    std::function<int()> stallOpen;
    std::function<void(int)> selectCursor;
    // The selection marks of the item slots, cleared when a stone box is
    // cancelled.
    std::function<void()> resetTargetViews;
};

struct PetRowControls : PetRowBars {
    wsLabel* level = nullptr;
    wsLabel* name = nullptr;
    wsButton* picture = nullptr;
    wsButton* rename = nullptr;
    wsButton* details = nullptr;
    wsButton* release = nullptr;
    PetCheckBox* fight = nullptr;
    PetCheckBox* shown = nullptr;
    wsIconSlotList* skills = nullptr;
};

class UIPetProperty : public wsDialogBase, public IDlgListener {
public:
    enum { kRows = 3 };
    enum { kCloseId = 780, kFirstRowId = 781, kRowStep = 6, kFirstSkillList = 799 };
    enum { kPickBagItem = 1, kPickUseItem = 4, kPickTargetMode = 22, kStoneKind = 2081 };
    enum { kPasswordId = 114 };

    ~UIPetProperty() override;

    // 0 (and Destroy) without the pet list, the bag or the player, or when
    // a control or box cannot be made. A null client sends nothing.
    int Create(CKelGameClient* client, PetList* pets, ItemDescDlg* desc, CPlayerBag* bag, CPlayerData* player);
    void SetLinks(const PetDialogLinks& links) { m_Links = links; }
    // Destroys the detail windows, the boxes and the prompt.
    void Destroy();
    using wsDialogBase::Show;
    static void Show(UIPetProperty* dialog, int show);
    void Refresh();
    void CloseConfirmBoxes();
    // Opens the detail window of row 0..2 (made the first time), or hides
    // it when it shows; the window, or null without a pet in the row.
    UIPetBaseProperty* OpenPetDetails(int row);
    void UpdateFightPetMark();
    void UpdateShownPetMark();
    // The equipment dialog's confirmation before a pet card is used.
    void OpenPetCard(const char* name, int level, int bagSlot);
    // 1 when a study or replace box opened for the stone.
    int CanUseStoneOnPet(int bagSlot, int pet, int skillSlot);

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The dialog's own controls, its boxes' and the prompt's reports.
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    const PetRowControls& GetRow(int row) const { return m_Rows[row]; }

    SceneDialogs* m_pOwner = nullptr;  // the UI manager, set by the creator
    // Windows whose events the manager hands to its pet-row handler; none.
    wsDialogBase* m_pPetRows[kRows] = {};
    int32_t m_nSelected = -1;  // the pending release, -1 when none
    UIPetBaseProperty* m_pDetails[kRows] = {};
    PetRenameBox m_RenameBox;
    PetStudyBox m_StudyBox;
    PetReplaceBox m_ReplaceBox;
    PetReleaseBox m_ReleaseBox;
    PetCardConfirmBox m_CardBox;
    std::unique_ptr<IProtectPrompt> m_pPassword;
    int32_t m_nTipList = -1;
    int32_t m_nTipItem = -1;

private:
    int BuildDlg();
    void RefreshRow(int row, CPetRecord* pet);
    void OnCheckBox(int row, PetCheckBox* box, uint16_t type);
    void OnSkillList(int row, int code, wsIconSlotList* list);
    void OnReleaseBox(int ctrlId);
    void OnPassword(int ctrlId);
    void HideDesc();
    void Notice(const char* key, int ms = 2000);
    void Play(const char* sound);
    int HeldMode() const;
    int HeldKind() const;
    // The targeting mode of an item held for a target, or null.
    ItemTargetMode* HeldTargetMode() const;
    void SelectCursor(int shape);
    void SendIndex(uint16_t type, int index);
    CPetRecord* PetAt(int row) const;

    wsButton* m_pClose = nullptr;
    PetRowControls m_Rows[kRows];
    CKelGameClient* m_pClient = nullptr;
    PetList* m_pPets = nullptr;
    ItemDescDlg* m_pDesc = nullptr;
    CPlayerBag* m_pBag = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    ekRef<I3DAudio> m_pSound;
    PetDialogLinks m_Links;
    int32_t m_bOverPicture = 0;
};
