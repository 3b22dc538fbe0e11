#include "client/dialogs/character/UIPetBaseProperty.h"

#include "client/dialogs/character/PetSlotAdapter.h"
#include "ui/core/wsWndMgr.h"

UIPetBaseProperty::~UIPetBaseProperty() { Reset(); }

int UIPetBaseProperty::Build(PetSlotAdapter* pets, ItemDescDlg* desc) {
    m_Calls.StandIn("Build");
    m_pAdapter.reset(pets);
    m_pDesc = desc;
    return 1;
}

void UIPetBaseProperty::Refresh(CPetRecord* pet, UIPetBaseProperty* dialog) {
    if (dialog)
        dialog->m_Calls.StandIn("Refresh", {pet ? 1 : 0});
}

void UIPetBaseProperty::ApplyAttributeUpdate(int slot) { m_Calls.StandIn("ApplyAttributeUpdate", {slot}); }

void UIPetBaseProperty::Reset() {
    m_Calls.StandIn("Reset");
    m_pCommand.reset();
    m_pAdapter.reset();
    for (int32_t& id : m_nSkillImages) {
        if (id != -1 && m_pImageSource)
            m_pImageSource->ReleaseImage(id);
        id = -1;
    }
}

UIPetBaseProperty* CreatePetDetailWindow(wsWndMgr* manager, int row) {
    if (!manager || row < 0 || row > 2)
        return nullptr;
    return manager->TCreateWindow<UIPetBaseProperty>("", 0, 300 + 20 * row, 20 * row, 250, 406);
}

UIPetBaseProperty* CreateBankPetProperty(wsWndMgr* manager) {
    if (!manager)
        return nullptr;
    const ekRect& desk = manager->GetDesktopRect();
    const int w = 460, h = 400;
    UIPetBaseProperty* view = manager->TCreateWindow<UIPetBaseProperty>(
        "CUIPetBankPetProperty", 0, (desk.right - desk.left - w) / 2, (desk.bottom - desk.top - h) / 2, w, h);
    if (view)
        view->m_bActionsAllowed = 0;
    return view;
}
