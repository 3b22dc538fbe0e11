#include "client/dialogs/character/UIPetBank.h"

#include "client/dialogs/character/UIPetBaseProperty.h"
#include "ui/core/wsWndMgr.h"

UIPetBank::~UIPetBank() { Destroy(); }

int UIPetBank::Init(PetBankData*, PetList*) {
    m_Calls.StandIn("Init");
    m_BuyDialog.m_pManager = m_pManager;
    return 1;
}

void UIPetBank::Destroy() {
    m_Calls.StandIn("Destroy");
    wsDialogBase* view = m_pPetProperty;
    m_pPetProperty = nullptr;
    DestroyHeldWindow(m_pManager, view);
    m_BuyDialog.Destroy();
}

UIPetBaseProperty* UIPetBank::OpenPetProperty() {
    m_Calls.StandIn("OpenPetProperty");
    if (m_pPetProperty && !(m_pManager && m_pManager->IsWindow(m_pPetProperty)))
        m_pPetProperty = nullptr;
    if (!m_pPetProperty)
        m_pPetProperty = CreateBankPetProperty(m_pManager);
    ShowDialogWindow(m_pPetProperty, 1);
    return m_pPetProperty;
}

void UIPetBank::RefreshOpenPetProperty(int row) { m_Calls.StandIn("RefreshOpenPetProperty", {row}); }
void UIPetBank::RefreshSlot(int index) { m_Calls.StandIn("RefreshSlot", {index}); }
void UIPetBank::SetCageItem(int itemId) { m_Calls.StandIn("SetCageItem", {itemId}); }
