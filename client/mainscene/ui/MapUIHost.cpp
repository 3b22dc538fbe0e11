/*
 * Turns requests from packet handlers, commands and dialogs into calls on the windows, audio and
 * client held by clMapUIMgr, and on the world given to BindWorld. The host keeps just those two
 * raw pointers, so the state it changes lives in the manager, its dialogs or the world; the
 * manager is used without a test and must outlive the host. Refresh and Command are the
 * dispatchers: they take an enum value and an int whose meaning depends on it, and let
 * RefreshSocial or SocialCommand claim the value partway down. Most dialog pointers are tested
 * before use, so a request whose dialog is absent usually ends without effect.
 */
#include "client/mainscene/ui/MapUIHost.h"

#include <string>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "client/dialogs/trade/AccountItemBar.h"
#include "client/mainscene/ui/handlers/DesktopCommands.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/PlayerTeamDlg.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/world/CursorPickState.h"
#include "client/world/GamePlayer.h"
#include "engine/image/ekCursor.h"
#include "client/dialogs/character/UIPetBank.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/shell/core/IChatChannels.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/dialogs/maps/UIHelpDlg.h"
#include "include/I3DAudio.h"
#include "include/IAudio.h"
#include "base/ekRegistry.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"
#include "client/data/CPlayerBag.h"
#include "client/dialogs/character/UIEndurance.h"

namespace {

// The tests run left to right: IsWindow must accept the pointer before IsVisible is called through
// it, and a null manager or window gives false. Callers that toggle with "Shown ? 0 : 1" therefore
// get 1, a request to show, for a window the manager does not know as well as for a hidden one.
bool Shown(wsWndMgr* manager, wsDialogBase* w) { return manager && w && manager->IsWindow(w) && w->IsVisible(); }

}  // namespace

// Gives 1 when the client reports a positive result and 0 otherwise, so callers see success or
// failure but not the client's own code.
int MapUIHost::Send(uint16_t type, const void* record, int length) {
    // A negative length must be stopped here, because the cast to size_t below would turn -1 into
    // a huge size.
    if (!m_pManager->m_pClient || length < 0)
        return 0;
    // The client scrambles what it is given.
    std::string copy(static_cast<const char*>(record), size_t(length));
    // The scrambling touches the copy alone, so the caller can send or read its record again. A
    // packet without a body goes out as a null pointer with length 0.
    return m_pManager->m_pClient->SendPacket(length ? &copy[0] : nullptr, type, length) > 0 ? 1 : 0;
}

void MapUIHost::PostChat(int channel, const char* text) {
    if (m_pManager->m_pChat)
        m_pManager->m_pChat->AddChannelMessage(text, channel);
}

void MapUIHost::ShowNotice(const char* text, int ms) { wsMessageBoxDlg::ShowNotice(text, ms, 0); }

void MapUIHost::SystemNotice(const char* text) { CUIChat::ShowSystemNotice(text); }

void MapUIHost::PlaySound(const char* file) {
    if (m_pManager->m_3DAudio)
        m_pManager->m_3DAudio->PlaySound(file, 0);
}

void MapUIHost::PlayMagic(uint32_t playerId, int effect) {
    // Nothing for a player who is not in the scene.
    GamePlayer* players = m_pManager->m_pScenePlayers;
    // A missing player list gives the same -1 as a failed search, so one test of the index covers
    // both and also guards the pointer used after it.
    const int index = players ? players->FindIndex(playerId) : -1;
    if (index >= 0)
        players->PlayEffectOn(index, effect);
}

void MapUIHost::EnterEscapeState(int flag, uint32_t durationMs) {
    if (m_pManager->m_pBattleField)
        m_pManager->m_pBattleField->EnterEscapeState(flag, durationMs);
}

// The text travels as an argument of "%s", so a percent sign inside it is printed and not read as
// a format.
void MapUIHost::Log(int level, const std::string& text) { ekReport(level, "%s", text.c_str()); }

const char* MapUIHost::Text(const char* key) { return GetGameLineText(key); }

// The views with longer handling are tested one by one first, and the rest go through the switch.
// Each branch returns even when its dialog is missing, so a view is handled in one place at most.
// What arg means (a part, a row, a flag) depends on the view.
void MapUIHost::Refresh(MapView view, int arg) {
    clMapUIMgr& m = *m_pManager;
    // Each value of arg refreshes its own part of the recipe dialog, and a value outside 0 to 3
    // changes nothing. For 1 and 2 the experience is redrawn before the gain is announced to the
    // dialog.
    if (view == MapView::kRecipeTree) {
        if (UIRecipe* recipes = m_pManager->m_pRecipeDlg) {
            // 0 the careers and the recipes, 1 production and 2 gathering
            // experience, 3 the levels.
            if (arg == 0) {
                recipes->RefreshGatherSkill();
                recipes->RefreshProduceSkill();
                recipes->RefreshRecipes();
            } else if (arg == 1) {
                recipes->RefreshProduceExp();
                recipes->OnProduceExpGain();
            } else if (arg == 2) {
                recipes->RefreshGatherExp();
                recipes->OnGatherExpGain();
            } else if (arg == 3) {
                recipes->RefreshProduceLevel();
                recipes->RefreshGatherLevel();
            }
        }
        return;
    }
    if (view == MapView::kTaskList) {
        // A removed task names its former place in the log; other changes -1.
        if (UITaskDlg* tasks = m.m_pTaskDlg) {
            // An arg of 4 becomes RefreshCurrentTab(4), while -1 takes the other path to
            // OnTasksChanged. Zero is a valid place, hence the >= test.
            if (arg >= 0)
                tasks->RefreshCurrentTab(arg);
            else
                tasks->OnTasksChanged();
        }
        return;
    }
    // True means the view belonged to the social dialogs and is finished; false lets the tests
    // below look at it.
    if (RefreshSocial(view, arg))
        return;
    if (view == MapView::kPetBankRow) {
        // -1: the bank opens; a bank row: it and the carried rows, which a
        // result may have changed too.
        if (UIPetBank* bank = m.m_pPetBank) {
            // With arg 2, bank row 2 is refreshed and then every carried row from 0 to kCarried -
            // 1. With -1 the window is only shown, and no row is refreshed here.
            if (arg < 0) {
                ShowDialogWindow(bank, 1);
            } else {
                bank->RefreshSlot(arg);
                for (int i = 0; i < UIPetBank::kCarried; ++i)
                    bank->RefreshCarried(i);
            }
        }
        return;
    }
    if (view == MapView::kFightPet) {
        // The fight mark and the head follow the new fighting pet.
        m.RefreshPetViews();
        return;
    }
    switch (view) {
    case MapView::kPropertyPages:
        if (m.m_pPropertyDlg)
            m.m_pPropertyDlg->RefreshAll();
        return;
    // The base values appear both in the property dialog and beside the head image, so the two are
    // refreshed together, each only if it exists.
    case MapView::kPropertyBase:
        if (m.m_pPropertyDlg)
            m.m_pPropertyDlg->RefreshBaseInfo();
        if (m.m_pHeadImage)
            m.m_pHeadImage->Refresh();
        return;
    case MapView::kAccountBar:
        // 1: the items came and a shown bar takes them; 0: they are asked
        // for again, and a closed bar makes the little map's mail button
        // flash.
        if (Shown(m.m_pWndMgr, m.m_pAccountItemBar))
            m.m_pAccountItemBar->Refresh();
        else if (arg == 0 && m.m_pLittleMapMgr)
            m.m_pLittleMapMgr->NotifyAccountItems(1);
        return;
    case MapView::kVehicleViews: RefreshVehicleViews(); return;
    case MapView::kVehicleMount: RefreshVehicleMount(); return;
    // Here arg is a cell number. The tip is hidden only when the hovered cell is that one; a tip
    // over another cell stays up.
    case MapView::kVehicleTip:
        // The bar's cells are its entries: the hovered one's tip goes.
        if (m.m_pEquipDlg && m.m_pEquipDlg->m_pVehicleBar && m.m_pEquipDlg->m_pVehicleBar->m_nHover == arg)
            HideItemTip(m.m_pEquipDlg->m_pVehicleBar);
        return;
    case MapView::kDragEnd:
        if (m.m_pCursor)
            m.m_pCursor->EndDrag();
        return;
    case MapView::kFlyNote: ShowFlyNote(arg); return;
    default:
        // The description and the team rows have operations of their own
        // (ShowDescription, RefreshTeamRow); no handler asks for them here.
        return;
    }
}

// The little map is told 0 whether the bar is about to open or close, which takes back the 1 that
// Refresh sends for kAccountBar while the bar is not shown.
void MapUIHost::ToggleAccountItemBar() {
    clMapUIMgr& m = *m_pManager;
    if (m.m_pLittleMapMgr)
        m.m_pLittleMapMgr->NotifyAccountItems(0);
    // IsWindow is asked separately because Shown is also false for a pointer the manager does not
    // know, and the toggle would then try to show it.
    if (m.m_pWndMgr && m.m_pAccountItemBar && m.m_pWndMgr->IsWindow(m.m_pAccountItemBar))
        m.m_pWndMgr->ShowWindow(m.m_pAccountItemBar, Shown(m.m_pWndMgr, m.m_pAccountItemBar) ? 0 : 1);
}

// FillEquipment decides whether the record is usable: if it refuses, neither the messenger nor the
// window is touched. The contact info is taken from m_Info between FillEquipment and
// FillFromPacket, and the window is shown last, once both have had the record.
void MapUIHost::ShowDescription(const unsigned char* record, size_t length) {
    clMapUIMgr& m = *m_pManager;
    if (!m.m_pDescryDlg || !m.m_pDescryDlg->FillEquipment(record, length))
        return;
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->SetContactInfo(m.m_pDescryDlg->m_Info.m_nValues[PlayerDescryInfo::kId],
                                  m.m_pDescryDlg->m_Info.m_nValues[PlayerDescryInfo::kLevel],
                                  m.m_pDescryDlg->m_Info.m_nValues[PlayerDescryInfo::kProfession]);
    m.m_pDescryDlg->FillFromPacket(record, length);
    m.m_pWndMgr->ShowWindow(m.m_pDescryDlg, 1);
}

void MapUIHost::RefreshPetViews() { m_pManager->RefreshPetViews(); }

// A negative number widens the refresh: currency -1 invalidates the whole catalogue whatever the
// category is, and currency 1 with category -1 invalidates that currency. With 1 and 3 a single
// page is meant, passed on as OnPageData(3, 1); note that the two arguments change places.
void MapUIHost::RefreshMallPage(int currency, int category) {
    UIStore* store = m_pManager->m_pStore;
    if (!store)
        return;
    if (currency < 0)
        store->OnCatalogueInvalidated();
    else if (category < 0)
        store->OnCurrencyInvalidated(currency);
    else
        store->OnPageData(category, currency);
}

void MapUIHost::EquipmentToAppearance() { m_pManager->EquipmentToAppearance(); }

void MapUIHost::RefreshVehicleList() {
    if (m_pManager->m_pEquipDlg)
        m_pManager->m_pEquipDlg->RefreshVehicleList();
}

// The view is chosen first and the appearance is then synchronised for the same value of whose, so
// the pair must be kept in step.
void MapUIHost::ShowEquipModel(int whose) {
    if (m_pManager->m_pEquipDlg) {
        m_pManager->m_pEquipDlg->SetModelView(whose);
        m_pManager->m_pEquipDlg->SyncModelAppearance(whose);
    }
}

void MapUIHost::RefreshBagTooltips() {
    // Each cached slot's tip is built anew (a level or profession changes
    // what the item asks), then every view that shows it.
    clMapUIMgr& m = *m_pManager;
    if (CGameDataSet* data = m.m_pData) {
        CPlayerBag& bag = data->m_Bag;
        for (int i = 0; i < bag.GetCapacity(); ++i) {
            // Slots without a cached detail are passed over, and GetSlot is dereferenced below
            // only for those that have one.
            if (!bag.HasSlotDetail(i))
                continue;
            const char* tip = bag.GetSlotTooltip(i);
            // A null tip is stored as empty text, so the slot does not keep its former wording.
            // The new text must be in place before RefreshSlotViews tells the dialogs to rebuild
            // from it.
            bag.GetSlot(i)->m_strTooltip = tip ? tip : "";
            RefreshSlotViews(i);
        }
        // Worn items need three things before their tip is rebuilt: a slot record, an item in it,
        // and a cached detail. Their hover is cleared slot by slot, as RefreshSlotViews deals with
        // bag slots only.
        for (int i = 0; i < CPlayerEquip::kSlotCount; ++i) {
            SBagSlot* slot = data->m_Equip.GetSlotRecord(i);
            if (!slot || !slot->IsUsed() || !slot->m_bDetailCached)
                continue;
            const char* tip = data->m_Equip.GetSlotTooltip(i);
            slot->m_strTooltip = tip ? tip : "";
            if (m.m_pEquipDlg)
                m.m_pEquipDlg->ClearHoverIfSlot(i);
        }
    }
    // These two refreshes follow the loops, so they run once and after all the texts are new. They
    // also run when the manager has no data set.
    if (m.m_pEquipDlg)
        m.m_pEquipDlg->RefreshView(CUIEquipDlg::kTipsView);
    if (m.m_pBank)
        m.m_pBank->RefreshTooltips();
}

// Every dialog is tested on its own, so one that is missing does not keep the others from
// following the slot. RefreshBagTooltips calls this once for each slot it rebuilds; a new view
// that shows bag tips must be added here to be covered by both paths.
void MapUIHost::RefreshSlotViews(int bagSlot) {
    // A bag slot's detail came: the tips that show it are built anew.
    clMapUIMgr& m = *m_pManager;
    if (m.m_pEquipDlg)
        m.m_pEquipDlg->HideBagTipIfSlot(bagSlot);
    if (m.m_pNPCTradeSale)
        m.m_pNPCTradeSale->RefreshSlotTip(bagSlot);
    if (m.m_pTradeDlg)
        m.m_pTradeDlg->RefreshSlotTip(bagSlot);
    if (m.m_pShortcutBar)
        m.m_pShortcutBar->UpdateSlotTip(bagSlot);
    if (m.m_pBank)
        m.m_pBank->RefreshSlotTip(bagSlot);
    if (m.m_pRepair)
        m.m_pRepair->OnSlotTipChanged(bagSlot);
}

// The view is refreshed before the hover is cleared, and only the hover over equipSlot is
// concerned. The durability icons are refreshed even when there is no equipment dialog.
void MapUIHost::RefreshEquipGrid(int equipSlot) {
    // A slot's detail came (or the grid changed): its tip goes so that the
    // next hover builds it anew, and the durability icons follow.
    clMapUIMgr& m = *m_pManager;
    if (m.m_pEquipDlg) {
        m.m_pEquipDlg->RefreshView(CUIEquipDlg::kEquipView);
        m.m_pEquipDlg->ClearHoverIfSlot(equipSlot);
    }
    if (m.m_pEndurance)
        m.m_pEndurance->Refresh();
}

void MapUIHost::SetPortraitTip(int playerId) {
    if (!m_pManager->m_pHeadImage)
        return;
    // The table's text is a format of the data: the checked one.
    char tip[260];
    // The size given is that of the local buffer, 260 bytes including the terminator, and the
    // player id is the only argument the table's format can use.
    ekFormatTo(tip, sizeof tip, Text("STR_OPEN_PROP"), playerId);
    m_pManager->m_pHeadImage->SetPortraitTip(tip);
}

void MapUIHost::SetPropertyAlert(int on) {
    if (m_pManager->m_pDesktop)
        m_pManager->m_pDesktop->SetPropertyAlert(on);
}

void MapUIHost::RefreshOwnTeamRow(int level) {
    if (m_pManager->m_pTeam)
        m_pManager->m_pTeam->RefreshOwnLevel(level);
}

void MapUIHost::OpenNpcPage() { m_pManager->OpenNpcPage(); }

void MapUIHost::OpenNpcShop(int goods) { m_pManager->OpenNpcShop(goods); }

void MapUIHost::OpenNpcSell() { m_pManager->OpenNpcSell(); }

void MapUIHost::RefreshNpcSell() {
    if (m_pManager->m_pNPCTradeSale)
        m_pManager->m_pNPCTradeSale->RefreshFromBag();
}

void MapUIHost::RefreshTeamRow(int member, int gain) {
    if (m_pManager->m_pTeam)
        m_pManager->m_pTeam->RefreshTeamRow(member, gain);
}

void MapUIHost::RefreshShortcuts() {
    if (m_pManager->m_pShortcutBar)
        m_pManager->m_pShortcutBar->RefreshSlots();
}

void MapUIHost::RefreshSkillBook(int skills) {
    if (UIMagicSkill* book = m_pManager->m_pMagicSkill) {
        if (skills)
            book->RefreshSkills();
        else
            book->RefreshMagic();
    }
}

void MapUIHost::ToggleSkillBook() {
    if (m_pManager->m_pMagicSkill)
        m_pManager->m_pMagicSkill->Toggle();
}

uint32_t MapUIHost::Now() { return ekGetTime(); }

// The casts keep the bits: a value of -1 for a arrives as 0xFFFFFFFF, while b is widened with its
// sign. PostSystemEvent comes through here with b set to 0.
void MapUIHost::PostEvent(int kind, int a, int b) {
    PostSceneEvent(m_pManager->m_TaskMgr.get(), uint32_t(kind), uint32_t(a), intptr_t(b));
}

// A chain of tests in which the order matters, since the first match returns. Most branches ask
// for the command and its dialog together, so a command without its dialog runs on through the
// later tests and ends at the bottom.
void MapUIHost::Command(MapCommand command, int arg) {
    clMapUIMgr& m = *m_pManager;
    if (command == MapCommand::kToggleTeam && m.m_pTeam && m.m_pTeam->m_pTeamDlg) {
        m.m_pWndMgr->ShowWindow(m.m_pTeam->m_pTeamDlg, Shown(m.m_pWndMgr, m.m_pTeam->m_pTeamDlg) ? 0 : 1);
        // The flag is set to 1 both when the team window opens and when it closes.
        m.m_bTeamButton = 1;
        return;
    }
    if (command == MapCommand::kToggleStall && m.m_pStall) {
        m.m_pStall->ToggleStallSetup();
        return;
    }
    // This must stand before the settings branch further down, which answers the same command:
    // with a lock box on screen the settings would open instead. Both boxes are hidden first, and
    // the event is then posted once even if both were up.
    if (command == MapCommand::kToggleSystemSet &&
        (Shown(m.m_pWndMgr, m.m_pQuitLock) || Shown(m.m_pWndMgr, m.m_pLockSuccess))) {
        // Leaving through the lock boxes: the system button ends the program.
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(m.m_pQuitLock), static_cast<wsDialogBase*>(m.m_pLockSuccess)})
            if (Shown(m.m_pWndMgr, w))
                m.m_pWndMgr->ShowWindow(w, 0);
        PostEvent(3, 1, 0);
        return;
    }
    // The social commands are claimed here, so a value handled by SocialCommand never reaches the
    // branches below.
    if (SocialCommand(command, arg))
        return;
    if (command == MapCommand::kToggleTask && m.m_pTaskDlg) {
        UITaskDlg::Show(m.m_pTaskDlg, m.m_pTaskDlg->IsOpen() ? 0 : 1);
        return;
    }
    if (command == MapCommand::kToggleRecipe && m.m_pRecipeDlg) {
        UIRecipe::Show(m.m_pRecipeDlg, Shown(m.m_pWndMgr, m.m_pRecipeDlg) ? 0 : 1);
        return;
    }
    if (command == MapCommand::kOpenStore && m.m_pStore) {
        UIStore::Show(m.m_pStore, 1);
        return;
    }
    if (command == MapCommand::kToggleHelp && m.m_pHelpDlg) {
        m.m_pWndMgr->ShowWindow(m.m_pHelpDlg, Shown(m.m_pWndMgr, m.m_pHelpDlg) ? 0 : 1);
        return;
    }
    if (command == MapCommand::kToggleFamily && m.m_pFamily) {
        m.m_pFamily->ToggleMain();
        return;
    }
    if (command == MapCommand::kInviteFamily && m.m_pFamily) {
        m.m_pFamily->InviteToFamily(uint32_t(arg));
        return;
    }
    if (command == MapCommand::kLoadShownTips && m.m_pGreenHand) {
        m.m_pGreenHand->LoadShownTips();
        return;
    }
    if (command == MapCommand::kToggleProperty && m.m_pPropertyDlg) {
        CUIPropertyDlg::Show(Shown(m.m_pWndMgr, m.m_pPropertyDlg) ? 0 : 1, m.m_pPropertyDlg);
        return;
    }
    if (command == MapCommand::kTogglePetProperty && m.m_pPetDlg) {
        UIPetProperty::Show(m.m_pPetDlg, Shown(m.m_pWndMgr, m.m_pPetDlg) ? 0 : 1);
        return;
    }
    // A shown window is hidden. A hidden one opens only if there is a fighting pet, and it is
    // filled with that pet before it appears; with no such pet the command ends here without a
    // window.
    if (command == MapCommand::kTogglePetBase && m.m_pPetBaseProperty) {
        if (Shown(m.m_pWndMgr, m.m_pPetBaseProperty)) {
            m.m_pWndMgr->ShowWindow(m.m_pPetBaseProperty, 0);
        } else if (m.m_pData && m.m_pData->m_Pets.GetFightPet()) {
            UIPetBaseProperty::Refresh(m.m_pData->m_Pets.GetFightPet(), m.m_pPetBaseProperty);
            m.m_pWndMgr->ShowWindow(m.m_pPetBaseProperty, 1);
        }
        return;
    }
    if ((command == MapCommand::kToggleSystemSet || command == MapCommand::kHideSettings) && m.m_pSystemSet) {
        // Only a toggle of a hidden dialog gives true. A toggle of a shown dialog and
        // kHideSettings both give false, so hiding twice does no harm to the state.
        const bool show = command == MapCommand::kToggleSystemSet && !Shown(m.m_pWndMgr, m.m_pSystemSet);
        // The resolution options are unlocked each time the dialog is opened from here, before it
        // is shown, and not when it is hidden.
        if (show)
            m.m_pSystemSet->UnlockResolutionOptions();
        UISystemSet::Show(m.m_pSystemSet, show ? 1 : 0);
        return;
    }
    // The click is passed to the dialog's own notification handler with the portrait's id and
    // control, so the item is used by the same path as a real click on the portrait. PickToContext
    // follows whatever came of it.
    if (command == MapCommand::kUseHeldOnSelf && m.m_pEquipDlg) {
        // The portrait's click uses the held item on the own player.
        m.m_pEquipDlg->OnCtrlNotify(PlayerModelView::kNotifyClick, CUIEquipDlg::kPortraitId,
                                    m.m_pEquipDlg->GetControl(CUIEquipDlg::kPortraitId));
        m.PickToContext();
        return;
    }
    if (command == MapCommand::kPKModeTip && m.m_pHeadImage) {
        // The key can be null for a mode without a tip, and the button can be missing; in either
        // case the old tip stays.
        const char* key = PKModeTipKey(arg);
        if (wsControl* button = m.m_pHeadImage->GetControl(UIHeadImage::kPKSwitchId); button && key)
            button->SetTipText(Text(key));
        return;
    }
    if (command == MapCommand::kPickTarget && m.m_pPick) {
        // The waiting choice takes the pet; a use ends the targeting.
        auto* target = dynamic_cast<ItemTargetMode*>(m.m_pPick->GetTargetMode());
        auto* done = dynamic_cast<IItemTargetDone*>(m.m_pPick->GetCancelHandler());
        // The tests run in this order on purpose of effect: the use is tried even if no handler
        // can be told, and OnDone is called only when the try returns exactly 1. PickToContext
        // runs after success and failure alike.
        if (target && target->TryUseOnKindA(arg) == 1 && done)
            done->OnDone();
        m.PickToContext();
        return;
    }
    // Every other command, and one whose dialog is missing, has nothing
    // to act on.
}

void MapUIHost::LeaveWorld(bool) {
    // The newbie help's used ids go back before the connection closes,
    // which it does before the step changes.
    if (m_pManager->m_pGreenHand)
        m_pManager->m_pGreenHand->SendShownTips();
    // The flag kept in the manager's context is handed to the bound world before the resets begin;
    // with no world bound this has no effect.
    SetBulletinEnabled(m_pManager->m_Ctx.bulletinEnabled);
    m_pManager->ResetAll();
    m_pManager->Leave();
    m_pManager->m_bPlayerInit = 0;
    // Closing comes last, so SendShownTips, ResetAll and Leave all run before the connection is
    // closed here.
    if (m_pManager->m_pClient)
        m_pManager->m_pClient->Close();
}

void MapUIHost::ResetTargetViews() { m_pManager->ResetTargetViews(); }

void MapUIHost::OpenPetDetails(int petRow) {
    if (m_pManager->m_pPetDlg)
        m_pManager->m_pPetDlg->OpenPetDetails(petRow);
}

// Only the confirmation box is hidden; the task dialog itself stays as it is.
void MapUIHost::HideTaskPage() {
    clMapUIMgr& m = *m_pManager;
    if (m.m_pTaskDlg && Shown(m.m_pWndMgr, m.m_pTaskDlg->ConfirmBox()))
        m.m_pWndMgr->ShowWindow(m.m_pTaskDlg->ConfirmBox(), 0);
}

void MapUIHost::CloseNpcDialog() { m_pManager->CloseNpcDialog(); }

void MapUIHost::ToggleEquipment() {
    if (m_pManager->m_pEquipDlg)
        m_pManager->m_pEquipDlg->Toggle();
}

void MapUIHost::DropSelectedTask() {
    if (m_pManager->m_pTaskDlg)
        m_pManager->m_pTaskDlg->SendDropTask();
}

void MapUIHost::ToggleFriendList() {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->ToggleFriendList();
}

void MapUIHost::ShowMessengerChat() {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->ShowCurrentChat();
}

void MapUIHost::ToggleMessengerPanel() {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->ToggleMessengerPanel();
}

// The menu names the player by id; one who left the scene has no name.
void MapUIHost::OpenChatWith(uint32_t playerId) {
    // The name is looked up only if there is a messenger, so a name that is not empty also proves
    // that the pointer below is not null. NameOf gives an empty string when no world is bound, and
    // the request then ends here.
    IQQSystem* messenger = GetMessengerInterface();
    const std::string name = messenger ? NameOf(playerId) : std::string();
    if (!name.empty())
        messenger->OpenChatWith(name.c_str());
}

// Follows the same rule as OpenChatWith: the messenger works with names, and without one for this
// id nothing is asked of it.
void MapUIHost::AddFriend(uint32_t playerId) {
    IQQSystem* messenger = GetMessengerInterface();
    const std::string name = messenger ? NameOf(playerId) : std::string();
    if (!name.empty())
        messenger->AddFriend(name.c_str());
}

// The dialog writes the setting itself; only the device follows here.
void MapUIHost::SetVolume(int music, int volume) {
    // A nonzero value selects the music device, which is looked up among the published interfaces
    // on each call and may be absent. Zero selects the 3D audio that the manager holds for sounds.
    if (music) {
        const ekRef<IAudio> audio(ekGetPublished<IAudio>("IAudio"));
        if (audio)
            audio->SetMasterVolume(volume);
    } else if (m_pManager->m_3DAudio) {
        m_pManager->m_3DAudio->SetMasterVolume(volume);
    }
}

// Gives 1 when the box is on screen and the answer is awaited, and 0 when there is nothing to
// offer, so that the caller can go on by itself. While the box is up, Command treats
// kToggleSystemSet as the wish to end the program.
int MapUIHost::OfferQuitLock() {
    clMapUIMgr& m = *m_pManager;
    UIQuitLock* box = m.m_pQuitLock;
    if (!MessengerInstalled() || !box || !m.m_pWndMgr || !m.m_pWndMgr->IsWindow(box))
        return 0;
    if (m.m_pSystemSet)
        UISystemSet::Show(m.m_pSystemSet, 0);
    // The player chooses the lock; it is never taken for him.
    if (box->m_pHasLock)
        box->m_pHasLock->SetState(0);
    // The listener is set before the box is shown, so the manager is in place by the time the
    // player can answer.
    box->m_pListener = m_pManager;
    m.m_pWndMgr->ShowWindow(box, 1);
    return 1;
}

void MapUIHost::SystemMessage(const char* text) { PostChat(IChatChannels::kSystemChannel, text); }

void MapUIHost::SetLabelFlag(uint32_t flag, bool on) {
    if (!m_pWorld)
        return;
    // The current flags are read first so that the other bits survive. With flags 5, switching
    // flag 2 on gives 7; switching it off again gives 5.
    const uint32_t flags = m_pWorld->DisplayFlags();
    m_pWorld->SetDisplayFlags(on ? flags | flag : flags & ~flag);
}

// The manager's size is stored before anyone is told, then the world, the window manager and the
// desktop follow. The desktop is laid out last, when the others already have the new size.
void MapUIHost::ScreenChanged(int width, int height) {
    clMapUIMgr& m = *m_pManager;
    m.m_nScreenWidth = width;
    m.m_nScreenHeight = height;
    if (m_pWorld)
        m_pWorld->ScreenResized(width, height);
    if (m.m_pWndMgr)
        m.m_pWndMgr->SetDesktopSize(width, height);
    if (m.m_pDesktop)
        m.m_pDesktop->Layout(width, height);
}

void MapUIHost::ShowTradeRequest(const char* name) {
    UISysModalRequestTrade* box = m_pManager->m_pRequestTrade.get();
    if (!box || !box->m_pWindow)
        return;
    // The name is set before the window is shown, so the box does not appear with the previous
    // requester.
    box->SetRequester(name);
    m_pManager->m_pWndMgr->ShowWindow(box->m_pWindow, 1);
}

void MapUIHost::HideTradeRequest() {
    UISysModalRequestTrade* box = m_pManager->m_pRequestTrade.get();
    if (box && Shown(m_pManager->m_pWndMgr, box->m_pWindow))
        m_pManager->m_pWndMgr->ShowWindow(box->m_pWindow, 0);
}

void MapUIHost::ShowTradeDialog(int show) { UITrade::Show(m_pManager->m_pTradeDlg, show); }

void MapUIHost::RefreshTrade() {
    if (UITrade* trade = m_pManager->m_pTradeDlg) {
        trade->RefreshOtherItems();
        trade->RefreshSelfMoney();
        trade->RefreshPartnerMoney();
    }
}

void MapUIHost::SetTradeOtherSide(int notice) {
    // The range is checked before the cast, so OnOtherSide receives only values between
    // kOtherWithdrawn and kOtherConfirmed, both included; other numbers are dropped.
    if (m_pManager->m_pTradeDlg && notice >= UITrade::kOtherWithdrawn && notice <= UITrade::kOtherConfirmed)
        m_pManager->m_pTradeDlg->OnOtherSide(UITrade::OtherSide(notice));
}

void MapUIHost::RequestTrade(uint32_t playerId) {
    if (m_pManager->m_pTradeDlg)
        m_pManager->m_pTradeDlg->RequestTrade(playerId);
}

int MapUIHost::InStall() { return m_pManager->IsStallOpen(); }

// Walks the dialog table of the map scene and stops at the first row that carries the busy role
// and is visible. A dialog counts as busy through its role bit in that table, so a new one needs
// the bit there and no change here.
int MapUIHost::BusyDialogOpen() {
    const clMapUIMgr& m = *m_pManager;
    for (const DialogRow& row : SceneDialogRows(SceneDialogs::kMapScene))
        if ((row.roles & kDialogBusy) && Shown(m.m_pWndMgr, row.Window(m)))
            return 1;
    return 0;
}

int MapUIHost::HasTeam() { return m_pManager->m_pData && !m_pManager->m_pData->m_Team.IsEmpty(); }

void MapUIHost::RemoveCompanion(int petIndex) {
    if (m_pWorld)
        m_pWorld->RemoveCompanion(petIndex);
}

// A pickMode of 0 means "leave the mode alone", so 0 cannot be set through this call. The cursor
// shape has no such value and is selected each time, 0 included.
void MapUIHost::SetMapPointer(int pickMode, int cursorShape) {
    if (pickMode && m_pManager->m_pPick)
        m_pManager->m_pPick->m_nMode = pickMode;
    if (m_pManager->m_pCursor)
        m_pManager->m_pCursor->Select(cursorShape);
}
