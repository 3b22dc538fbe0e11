// The full-screen select dialog ("select"): the account's roles in four
// slots down the right edge, each with a "Restore" button while it counts
// down, and the buttons "ok" (enter the game), "Create", "Delete" and
// "Return". Button reports go to the owner (the role-dialog set); the
// slots are handled here: a click selects, a double click or Enter enters,
// Up and Down move the selection, Esc returns.
#pragma once
#include <cstdint>

#include "ui/core/wsDialogBase.h"

class IGameResources;
class RoleSlotCtrl;
class wsButton;
struct SRoleEntry;

class UIRoleSelectDlg : public wsDialogBase {
public:
    enum { kSlots = 4, kFirstSlotId = 10 };
    enum { kCreateId = -5, kDeleteId = -4, kOkId = -3, kReturnId = -2 };  // "Restore" k: id k + 1
    enum { kButtonWidth = 178, kButtonHeight = 43 };

    int OnCreate() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // Images and places by the desktop's width: large slots above 799.
    void Layout();
    void ClearAllSlots();
    void ShowRole(const SRoleEntry& entry, int slot);
    void ClearSlot(int slot, bool resetCountdown);
    // "Create", "Delete" and "ok" together.
    void EnableButtons(int flag);
    void UpdateButtons();
    void SetCountdown(uint32_t ms, int slot);
    void MoveCountdown(int from, int to);

    void SetOwner(IDlgListener* owner) { m_pOwner = owner; }
    void SetResources(IGameResources* resources) { m_pResources = resources; }

    RoleSlotCtrl* GetSlot(int slot) const { return slot >= 0 && slot < kSlots ? m_pSlots[slot] : nullptr; }
    wsButton* GetRestoreButton(int slot) const { return slot >= 0 && slot < kSlots ? m_pRestore[slot] : nullptr; }
    int GetSelected() const { return m_nSelected; }
    // 1 when a slot is selected and its role is not marked deleted.
    int CanEnter();
    // Checks the slot and makes it the selection.
    void Select(int slot);

    wsButton* m_pOk = nullptr;
    wsButton* m_pCreate = nullptr;
    wsButton* m_pDelete = nullptr;
    wsButton* m_pReturn = nullptr;
    RoleSlotCtrl* m_pSlots[kSlots] = {};
    wsButton* m_pRestore[kSlots] = {};
    int m_nSelected = -1;

private:
    void Report(int id);
    void SelectAbove();
    void SelectBelow();

    IDlgListener* m_pOwner = nullptr;
    IGameResources* m_pResources = nullptr;
};
