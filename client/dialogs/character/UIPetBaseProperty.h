// The pet detail window: one pet's values, images and skills. The map
// scene has one ("petproperty"), the fight one ("UIPetBaseProperty"), the
// pet bank one for a banked pet (read-only: its actions are off) and the
// pet property dialog and the pet fight bar one per pet row (unnamed).
// The skill images it loads are given back through the window's image
// source. The operations note their calls and succeed until the window's
// own work comes.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "client/dialogs/character/PetSlotAdapter.h"
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CPetRecord;
class ItemDescDlg;

class UIPetBaseProperty : public wsDialogBase {
public:
    enum { kSkillImages = 10 };

    // What an owner installs to act on the window's commands; the window
    // deletes it.
    class Command {
    public:
        virtual ~Command() = default;
    };

    ~UIPetBaseProperty() override;

    // The window owns the adapter from here on.
    int Build(PetSlotAdapter* pets, ItemDescDlg* desc = nullptr);
    static void Refresh(CPetRecord* pet, UIPetBaseProperty* dialog);
    void ApplyAttributeUpdate(int slot);
    // Nulls the controls, deletes the command object and gives back every
    // skill image id that is not -1.
    void Reset();

    std::unique_ptr<Command> m_pCommand;
    std::unique_ptr<PetSlotAdapter> m_pAdapter;
    ItemDescDlg* m_pDesc = nullptr;
    // 0: a read-only view; skill clicks and item drops do nothing.
    int32_t m_bActionsAllowed = 1;
    int32_t m_nSkillImages[kSkillImages] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::map<int32_t, int32_t> m_SkillImageCache;  // skill id to image id
    DialogCalls m_Calls{"UIPetBaseProperty"};
};

// The detail window of pet row 0..2 of the pet property dialog or the pet
// fight bar, hidden; null when it cannot be made or the row is outside.
UIPetBaseProperty* CreatePetDetailWindow(wsWndMgr* manager, int row);
// The pet bank's view of a banked pet, centred and read-only, hidden.
UIPetBaseProperty* CreateBankPetProperty(wsWndMgr* manager);
