/*
 * Connects the map scene's finished dialogs to the state they share, and keeps the vehicle
 * displays in step with the worn mount. Binding hands each dialog a set of links: the common pick
 * and cursor pointers, and callbacks through which it asks about players, families, pets and
 * models without knowing the UI manager. The vehicle part runs from the equipment record to the
 * vehicle bar, and from there to the equipment dialog and the host.
 */
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/world/GamePlayer.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/GamePlayer.h"
#include "ui/dialogs/ItemDescDlg.h"

// Runs after the dialogs are made; one that is missing is skipped. Plain pointers such as m_pPick
// are copied now, so replacing them later needs a new call, while the callbacks read the manager's
// members each time they run. They capture this and must not be called once the manager is gone.
void clMapUIMgr::BindItemDialogs() {
    if (m_pMagicSkill) {
        SkillBookLinks book;
        book.pick = m_pPick;
        book.cursor = m_pCursor;
        m_pMagicSkill->SetLinks(book);
    }
    if (m_pShortcutBar) {
        ShortcutBarLinks bar;
        bar.pick = m_pPick;
        bar.cursor = m_pCursor;
        bar.stallOpen = [this] { return IsStallOpen(); };
        bar.barUsed = [this] {
            if (m_pGreenHand)
                m_pGreenHand->OnShortcutBarEvent();
        };
        m_pShortcutBar->SetLinks(bar);
    }
    // The family table's name of a family it holds with state 1.
    auto familyName = [this](int32_t familyId) -> const char* {
        // Gives null for a negative id, an unknown family or any state but 1. The lambda is copied
        // into the links, so it outlives this method.
        CFamilyIconCache* emblems = m_pScenePlayers ? m_pScenePlayers->GetEmblems() : nullptr;
        const SFamilyIconEntry* entry = emblems && familyId >= 0 ? emblems->FindMapValueById(familyId) : nullptr;
        return entry && entry->m_nState == 1 ? entry->m_szName : nullptr;
    };
    if (m_pPropertyDlg) {
        PropertyLinks property;
        property.pick = m_pPick;
        property.familyName = familyName;
        m_pPropertyDlg->SetLinks(property);
    }
    if (m_pHeadImage) {
        HeadImageLinks head;
        head.pick = m_pPick;
        head.cursor = m_pCursor;
        head.ownFlags = [this](uint32_t* out) {
            // Without flags the callback returns false and leaves the output untouched.
            const uint32_t* flags = m_pScenePlayers ? m_pScenePlayers->GetStateFlags(m_pScenePlayers->GetOwnIndex()) : nullptr;
            if (!flags)
                return false;
            *out = *flags;
            return true;
        };
        m_pHeadImage->SetLinks(head);
    }
    if (m_pDescryDlg) {
        DescryLinks descry;
        // Copied by value, so the item description has to exist before this method runs.
        descry.desc = m_pItemDesc;
        descry.holdsNothing = [this] { return !m_pPick || m_pPick->m_nMode == CursorPickState::kModeNone; };
        descry.findPlayer = [this](uint32_t id, std::string* name, int* familyId) {
            const int index = m_pScenePlayers ? m_pScenePlayers->FindIndex(id) : -1;
            const char* found = index >= 0 ? m_pScenePlayers->FindName(id) : nullptr;
            if (!found)
                return false;
            *name = found;
            // A player without a family still counts as found; the id -1 then makes familyName
            // answer null.
            if (!m_pScenePlayers->GetFamilyId(index, familyId))
                *familyId = -1;
            return true;
        };
        descry.costarModel = [this](uint32_t id) {
            const SCostarInfo* costar = m_pPlayer ? m_pPlayer->FindCostar(id) : nullptr;
            return costar ? int(costar->m_btValues[SCostarInfo::kModelKind]) : -1;
        };
        descry.familyName = familyName;
        descry.dressModel = [this](uint32_t id, int kind, PlayerModelView* view) {
            ekPlayerModel* models = g_pGameRes ? g_pGameRes->GetPlayerModels() : nullptr;
            const int index = m_pScenePlayers ? m_pScenePlayers->FindIndex(id) : -1;
            // The appearance is applied only after the load succeeded, because it goes onto the
            // model the view has just loaded.
            if (models && index >= 0 && view->LoadPlayer(kind, &models[kind]))
                m_pScenePlayers->ApplyAppearance(index, kLookModeEquipment, view->GetModel());
        };
        m_pDescryDlg->SetLinks(descry);
    }
    if (m_pPetDlg) {
        PetDialogLinks pets;
        pets.pick = m_pPick;
        pets.cursor = m_pCursor;
        pets.stallOpen = [this] { return IsStallOpen(); };
        pets.resetTargetViews = [this] { ResetTargetViews(); };
        m_pPetDlg->SetLinks(pets);
    }
    if (m_pPetHeadImage)
        m_pPetHeadImage->m_fnStateFlags = [this]() -> int64_t {
            const uint32_t* flags =
                m_pScenePlayers && m_pPlayer ? m_pScenePlayers->FindStateFlags(m_pPlayer->m_Info.m_nId) : nullptr;
            // Widening to 64 bits keeps -1 free to mean "no flags": with all 32 bits set the
            // result is 4294967295, not -1.
            return flags ? int64_t(*flags) : -1;
        };
    if (m_pPetHeadImage) {
        m_pPetHeadImage->m_pPick = m_pPick;
        m_pPetHeadImage->m_pCursor = m_pCursor;
    }
    if (m_pPetBaseProperty) {
        m_pPetBaseProperty->m_pPick = m_pPick;
        m_pPetBaseProperty->m_pCursor = m_pCursor;
    }
    // Nothing after this point runs without the equipment dialog, so links for other dialogs
    // belong above it.
    if (!m_pEquipDlg)
        return;
    EquipSceneLinks links;
    links.pick = m_pPick;
    links.cursor = m_pCursor;
    links.canLearnRecipe = [this](int item) { return m_pData ? m_pData->m_Recipes.CanLearnRecipe(item) : 4; };
    links.petCount = [this] { return m_pData ? m_pData->m_Pets.GetCount() : 0; };
    links.playerLevel = [this] { return m_pPlayer ? int(m_pPlayer->m_Info.m_wLevel) : 0; };
    links.systemNotice = [](const char* text) { CUIChat::ShowSystemNotice(text); };
    links.clearShortcutStates = [this] {
        if (m_pShortcutBar)
            m_pShortcutBar->ClearStates();
    };
    links.openPetCard = [this](const char* name, int level, int slot) {
        if (m_pPetDlg)
            m_pPetDlg->OpenPetCard(name, level, slot);
    };
    links.playerModels = [] { return g_pGameRes ? g_pGameRes->GetPlayerModels() : nullptr; };
    links.applyOwnLook = [this](int mode, ekPlayerObj* model) {
        const int index = m_pScenePlayers ? m_pScenePlayers->GetOwnIndex() : -1;
        if (index < 0)
            return;
        // kLookChosen is a request, not a mode: it is replaced by the mode the player set selects
        // from these two before anything is applied.
        if (mode == CUIEquipDlg::kLookChosen)
            mode = m_pScenePlayers->SelectAppearanceMode(index, kLookModeEquipment | kLookModeActionSet);
        m_pScenePlayers->ApplyAppearance(index, mode, model);
    };
    links.units = [this] { return m_pScenePlayers ? m_pScenePlayers->LookSources().units : nullptr; };
    m_pEquipDlg->SetSceneLinks(links);
}

// The host is told to refresh its mount view even when there is no equipment dialog.
void clMapUIMgr::RefreshVehiclePage() {
    if (m_pEquipDlg) {
        m_pEquipDlg->UpdateVehiclePageMode();
        m_pEquipDlg->RefreshVehicleParts();
        m_pEquipDlg->RefreshVehicleList();
        m_pEquipDlg->ShowVehicleOnModel();
    }
    if (m_pHost)
        m_pHost->Refresh(MapView::kVehicleMount, 0);
}

// Call it again when the mount or its detail changes: parts are filled in only once the detail is
// cached.
void clMapUIMgr::RefreshVehicleViews() {
    if (!m_pData)
        return;
    VehicleItemBar& bar = m_pData->m_VehicleBar;
    const SBagSlot* mount = m_pData->m_Equip.GetSlotRecord(CPlayerEquip::kMountSlot);
    const bool worn = mount && mount->IsUsed();
    // The bar gets the new vehicle, or -1 for none, before the page is refreshed, so the page is
    // never redrawn ahead of the change.
    bar.SetVehicle(worn ? mount->m_nItemId : -1);
    RefreshVehiclePage();
    // The parts come from the mount's detail, once it is here.
    if (worn && bar.GetVehicle() != -1 && mount->m_bDetailCached) {
        // The parts arrive after the page refresh above, so the equipment dialog has to refresh
        // its parts a second time.
        bar.SetParts(mount->m_Props);
        if (m_pEquipDlg)
            m_pEquipDlg->RefreshVehicleParts();
    }
}
