// The pet bank "PetBank": the three carried pets, the six bank places and
// the place-buying dialog; a banked pet opens in a read-only detail view.
// The operations note their calls and succeed until the bank's own work
// comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class PetBankData;
class PetList;
class UIPetBaseProperty;

class UIPetBank : public wsDialogBase {
public:
    ~UIPetBank() override;

    int Init(PetBankData* bank, PetList* pets);
    // Destroys the pet rows, the buy dialog and the detail view.
    void Destroy();
    // Shows the read-only view, made the first time; null when it cannot be.
    UIPetBaseProperty* OpenPetProperty();
    void RefreshOpenPetProperty(int row);
    void RefreshSlot(int index);
    void SetCageItem(int itemId);

    UIPetBaseProperty* m_pPetProperty = nullptr;
    wsDialogRef m_BuyDialog;
    DialogCalls m_Calls{"UIPetBank"};
};
