// The battle's pet window "PetFightDesktop": the three pet rows of the
// map's pet window without renaming, releasing, stones and check boxes,
// each with a "fight" button that orders the pet change for the turn. Its
// rows open their detail windows, made the first time.
#pragma once
#include <cstdint>

#include "client/dialogs/character/UIPetBars.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CursorPickState;
class IFightCmdIssuer;
class ItemDescDlg;
class PetList;
class UIPetBaseProperty;
class ekCursor;
class wsButton;
class wsIconSlotList;
class wsLabel;

class UIPetFightDesktop : public wsDialogBase, public IDlgListener {
public:
    enum { kRows = 3, kCloseId = 780, kFirstRowId = 781, kRowStep = 6, kFirstSkillList = 799 };

    enum { kPickApply = 2, kPickUseItem = 4, kNoUseCursor = 4103 };

    struct Row : PetRowBars {
        wsLabel* level = nullptr;
        wsLabel* name = nullptr;
        wsButton* picture = nullptr;
        wsButton* details = nullptr;
        wsButton* fight = nullptr;
        wsIconSlotList* skills = nullptr;
    };

    ~UIPetFightDesktop() override;

    // 0 when a control cannot be made.
    int Create();
    // What the window reads and whom it orders; each may be null.
    void Bind(PetList* pets, ItemDescDlg* desc, IFightCmdIssuer* issuer, CursorPickState* pick);
    // Destroys the detail windows.
    void Destroy();
    // Every row from the pet list: a row without a pet has its buttons off
    // and its digits hidden.
    void RefreshSkillSlots();
    // Opens the row's detail window (made the first time) or hides it when
    // it shows; null without a pet in the row.
    UIPetBaseProperty* OpenPetDetails(int row);

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int OnDlgCommand(wsDialogBase*, int, int, wsControl*) override { return 0; }

    UIPetBaseProperty* m_pDetails[kRows] = {};
    wsDialogRef m_SubDialogs[3];
    wsButton* m_pClose = nullptr;
    Row m_Rows[kRows];
    ekCursor* m_pCursor = nullptr;  // the game's cursor, or null
    int32_t m_nTipList = -1;
    int32_t m_nTipItem = -1;

private:
    int HeldMode() const;

    PetList* m_pPets = nullptr;
    ItemDescDlg* m_pDesc = nullptr;
    IFightCmdIssuer* m_pIssuer = nullptr;
    CursorPickState* m_pPick = nullptr;
};
