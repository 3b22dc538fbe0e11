/*
 * Runs the windows of a battle: it makes them, ties them to the game data and services, shows them
 * when a battle starts and hides them when it ends. Init releases what an earlier run left,
 * creates the windows, builds their contents, hides them and sets m_bReady last; Enter, Leave and
 * RefreshAll do nothing before that. m_Services has to be filled before Init, because the windows
 * take their data, pick state and cursor from it. The map scene's manager is fetched through MapUI
 * when needed and may be null. The remaining methods mostly forward a battle event to the dialog
 * concerned.
 */
#include "client/battle/ui/clFightUIMgr.h"

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/ui/FightCommands.h"
#include "client/battle/ui/FightConfirmBox.h"
#include "client/battle/ui/FightDialogCreators.h"
#include "client/battle/ui/FightPick.h"
#include "client/battle/ui/FightVictoryView.h"
#include "client/battle/ui/UIFightDesktop.h"
#include "client/battle/ui/UIQQSys.h"
#include "client/battle/ui/WatcherLists.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/EffectLists.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/data/SceneHooks.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetFightDesktop.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIStatusDlg.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/dialogs/common/WebPage.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/UIHelpDlg.h"
#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/mainscene/ui/DialogFactory.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/mainscene/ui/handlers/DesktopCommands.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/core/ITaskMgr.h"
#include "include/I3DAudio.h"
#include "include/IAudio.h"
#include "include/ISysConfig.h"
#include "platform/Launcher.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// The status window belongs to the map scene's manager, not to this one. Null is a fine result
// here, since both Show and Shown accept it.
wsDialogBase* StatusWindow(clMapUIMgr* map) { return map ? map->m_pStatusDlg : nullptr; }

bool Shown(wsDialogBase* w) { return w && w->IsVisible(); }

}  // namespace

// Static, so the choice outlasts a battle and even a rebuilt manager; Release leaves it alone.
// Enter reads it to pick between the full desktop and m_pStartUp.
int32_t clFightUIMgr::s_bMinimised = 0;

clFightUIMgr::clFightUIMgr() : m_pLauncher(&platform::systemLauncher()) { m_nSceneKind = kFightScene; }

clFightUIMgr::~clFightUIMgr() { Release(); }

// Hands m_Commands the service pointers and the desktop as they stand at the time of the call, so
// m_pDesktop and the cursor have to be set by then.
int clFightUIMgr::CommandsLink::Init() {
    clFightUIMgr& m = m_Owner;
    FightCmdContext context;
    context.data = m.m_Services.data;
    context.pick = m.m_Services.pick;
    context.cursor = m.m_Services.cursor;
    return m.m_Commands.Init(context, m.m_pDesktop);
}

IFightDesktop* clFightUIMgr::GetDesktop() { return m_pDesktop; }

// Asks the service function anew at each call instead of keeping the pointer, so a map manager
// that comes or goes later is noticed. Null when no function is set or the function returns null;
// callers must test it.
clMapUIMgr* clFightUIMgr::MapUI() const { return m_Services.mapUI ? m_Services.mapUI() : nullptr; }

// Lets Init end a failed start in one statement: whatever was made so far is released and 0 is
// returned.
int clFightUIMgr::Fail() {
    Release();
    return 0;
}

// Returns 1 when all windows stand, or 0 with everything released again. Data, player and state
// are required services; cursor, pick and map manager are not checked here.
int clFightUIMgr::Init(wsWndMgr* windows, CKelGameClient* client, int screenWidth, int screenHeight) {
    Release();
    // These must be fetched after Release, which resets both.
    m_p3DAudio.reset(ekGetPublished<I3DAudio>("I3DAudio"));
    m_pTaskMgr.reset(ekGetPublished<ITaskMgr>("ITaskMgr"));
    if (!m_p3DAudio || !m_pTaskMgr || !windows || !client || !m_Services.data || !m_Services.player ||
        !m_Services.state)
        return Fail();
    // The resources' cursor stands in only when the caller gave none. It has to be settled before
    // BuildContents, which copies the pointer into several dialogs.
    if (!m_Services.cursor && m_Services.resources)
        m_Services.cursor = m_Services.resources->GetCursor();
    // Set before any window is made: the creators receive this manager, and BuildContents reads
    // the window manager, client and screen size from these members.
    m_pWndMgr = windows;
    m_pClient = client;
    m_pListener = this;
    m_nScreenWidth = screenWidth;
    m_nScreenHeight = screenHeight;
    m_nSceneKind = kFightScene;
    if (!CreateWindows() || !BuildContents())
        return Fail();
    HideAtStart();
    if (m_pPropertyDlg)
        m_pPropertyDlg->SelectFirstPage();
    if (g_pPlayerBuffs)
        g_pPlayerBuffs->m_pFightUIMgr = this;
    // Registers the victory view for code outside this class. Release takes the pointer back only
    // if it still refers to this manager's view.
    g_pFightVictor = &m_Victor;
    // The map's window group holds plain references to the two victory windows, so Release has to
    // remove them again before it destroys the view.
    if (clMapUIMgr* map = MapUI()) {
        map->Group().Add(m_Victor.m_pVictory);
        map->Group().Add(m_Victor.m_pPetVictory);
    }
    // Set last, so that the methods testing it cannot work on a half-built set of windows.
    m_bReady = 1;
    return 1;
}

// Stops at the first window that cannot be made and returns 0. The windows made before it stay in
// their members for Init's Fail to destroy.
int clFightUIMgr::CreateWindows() {
    // In the order of the fight's rows; a refused step counts as a window
    // that could not be made.
    auto step = [this](const char* name, auto make) { return !Refused(name) && make(); };
    if (!step("EquipDlg", [&] { return CreateEquipDlg(*this); }))
        return 0;
    if (!step("MagicSkill", [&] { return CreateMagicSkill(*this); }))
        return 0;
    if (!step("ItemDesc", [&] { return CreateItemDesc(*this); }))
        return 0;
    if (!step("PetHeadDlg", [&] { return CreatePetHeadImage(*this); }))
        return 0;
    if (!step("FightDesktop", [&] { return CreateSceneWindow(*this, DialogId::FightDesktop, m_pDesktop); }))
        return 0;
    if (!step("PetFightDesktop", [&] { return CreatePetFightDesktop(*this); }))
        return 0;
    if (!step("PlayerHeadDlg", [&] { return CreateHeadImage(*this, m_nScreenWidth); }))
        return 0;
    if (!step("FightDesktopStartUp", [&] { return CreateFightDesktopStartUp(*this, m_pStartUp); }))
        return 0;
    if (!step("NewProperty", [&] { return CreatePropertyDlg(*this); }))
        return 0;
    if (!step("QQSys", [&] { return CreateQQSys(*this, m_pQQSys); }))
        return 0;
    if (!step("UIPetBaseProperty", [&] { return CreatePetBaseProperty(*this); }))
        return 0;
    if (!step("HelpDlg", [&] { return CreateHelpDlg(*this); }))
        return 0;
    if (!step("EffectList", [&] { return CreateEffectList(*this); }))
        return 0;
    if (!step("SelfEffectList", [&] { return CreateSelfEffectList(*this); }))
        return 0;
    return step("cooldown", [&] { return CreateItemCoolDown(*this); }) ? 1 : 0;
}

// Needs a successful CreateWindows, because the window members are used here without a null test.
// It also returns 0 at the first failure and leaves the cleanup to Init.
int clFightUIMgr::BuildContents() {
    CGameDataSet& data = *m_Services.data;
    // The one m_pItemDesc window is shared: the equipment, skill, pet and cooldown dialogs below
    // receive the same pointer.
    if (!m_pEquipDlg->Create(&data.m_Bag, &data.m_Equip, nullptr, nullptr, m_pItemDesc, m_pWndMgr, m_pClient))
        return 0;
    EquipSceneLinks equipLinks;
    equipLinks.pick = m_Services.pick;
    equipLinks.cursor = m_Services.cursor;
    equipLinks.dragImages = m_Services.dragImages;
    equipLinks.fight = this;
    m_pEquipDlg->SetSceneLinks(equipLinks);
    if (!m_pMagicSkill->Create(&data.m_Skills, &data.m_Magics, m_pItemDesc, m_Services.state, m_pClient))
        return 0;
    SkillBookLinks bookLinks;
    bookLinks.pick = m_Services.pick;
    bookLinks.cursor = m_Services.cursor;
    bookLinks.fight = this;
    // A function rather than a number, because the position is looked up when the skill book asks
    // for it. With no fight state at that moment the answer is -1.
    bookLinks.ownPosition = [] { return g_pFightState ? g_pFightState->GetOwnPosition() : -1; };
    m_pMagicSkill->SetLinks(bookLinks);
    UIFightDesktop::Binding binding;
    binding.commands = &m_Commands;
    binding.bars.data = &data;
    binding.bars.pick = m_Services.pick;
    binding.bars.cursor = m_Services.cursor;
    binding.bars.dragImages = m_Services.dragImages;
    binding.bars.digits = m_Services.digits;
    binding.fighters = m_Services.fighters;
    binding.listener = this;
    if (Refused("Desktop") || !m_pDesktop->Bind(binding))
        return 0;
    if (!m_pPetFightDesktop->Create())
        return 0;
    m_pPetFightDesktop->Bind(&data.m_Pets, m_pItemDesc, this, m_Services.pick);
    m_pPetFightDesktop->m_pCursor = m_Services.cursor;
    if (!m_pHeadImage->Create(m_nScreenWidth, m_nScreenHeight, m_Services.player, 1))
        return 0;
    if (!m_pPetHeadImage->Create(&data.m_Pets))
        return 0;
    m_pPetHeadImage->m_pPick = m_Services.pick;
    m_pPetHeadImage->m_pCursor = m_Services.cursor;
    if (Refused("Victory") || !m_Victor.Create(m_pWndMgr))
        return 0;
    // Set as soon as the view exists, so that a failure further down still makes Release destroy
    // it. ShowFightResultView tests the same flag before it passes the view on.
    m_bVictorMade = true;
    if (!m_pStartUp->Build())
        return 0;
    if (!m_pPropertyDlg->Create(m_pClient, m_Services.player))
        return 0;
    m_pPropertyDlg->DisablePointButtons();
    PropertyLinks propertyLinks;
    propertyLinks.pick = m_Services.pick;
    m_pPropertyDlg->SetLinks(propertyLinks);
    // The fighting pet's view: it follows whichever pet fights, read-only.
    if (!m_pPetBaseProperty->Build(new FightPetSlotAdapter(&data.m_Pets), m_pItemDesc))
        return 0;
    m_pPetBaseProperty->m_bActionsAllowed = 0;
    m_pPetBaseProperty->m_pPick = m_Services.pick;
    if (!m_pQQSys->Build())
        return 0;
    if (!m_pHelpDlg->Create(nullptr))
        return 0;
    // The quit confirmation and the pet-for-player question.
    const ekRect& desk = m_pWndMgr->GetDesktopRect();
    // Half of the space the box leaves free goes on either side: on a desktop 1024 wide, a box 300
    // wide would get x = (1024 - 300) / 2 = 362.
    const int x = (desk.right - desk.left - FightConfirmBox::kWidth) / 2;
    const int y = (desk.bottom - desk.top - FightConfirmBox::kHeight) / 2;
    // Makes one question box and returns null when the step is refused or the window cannot be
    // made. Both boxes take the same centred place and report to this manager, so their differing
    // button ids are what tells the answers apart.
    auto box = [&](const char* name, int ok, int cancel) -> FightConfirmBox* {
        if (Refused(name))
            return nullptr;
        FightConfirmBox* b = m_pWndMgr->TCreateWindow<FightConfirmBox>(name, 0, x, y, FightConfirmBox::kWidth,
                                                                      FightConfirmBox::kHeight);
        if (!b)
            return nullptr;
        b->SetIds(ok, cancel);
        b->m_pListener = this;
        return b;
    };
    // The member is assigned inside the test, so a box that was made is already known to Release
    // if the next one fails.
    if (!(m_pConfirm = box("Confirm", kConfirmOkId, kConfirmCancelId)))
        return 0;
    if (!(m_pPetForPlayer = box("PetForPlayer", kPetForPlayerOkId, kPetForPlayerCancelId)))
        return 0;
    m_pPetForPlayer->SetText(GAME_TEXT("STR_PET_REP_PLAYER"));
    if (Refused("EffectList.Build") || !m_pEffectList->Build())
        return 0;
    if (Refused("SelfEffectList.Create") || !m_pSelfEffectList->Create())
        return 0;
    m_pEffectList->m_pFight = m_Services.effects;
    m_pSelfEffectList->m_pFight = m_Services.effects;
    if (Refused("cooldown.Create") || !m_pItemCoolDown->Create(m_pItemDesc, m_Services.digits))
        return 0;
    // A failed Init leaves no windows behind, so dropping the holder is enough here, and Release
    // then finds no lists to destroy.
    m_pWatchers = std::make_unique<WatcherLists>();
    if (Refused("Watchers") || !m_pWatchers->Init(m_pWndMgr, m_nScreenWidth, m_nScreenHeight, m_Services.watcherHost)) {
        m_pWatchers.reset();
        return 0;
    }
    return 1;
}

// Null entries are harmless because Show skips them.
void clFightUIMgr::HideAtStart() {
    for (wsDialogBase* w : std::initializer_list<wsDialogBase*>{
             m_pDesktop, m_pEquipDlg, m_pMagicSkill, m_pHeadImage, m_pStartUp, m_pPetHeadImage, m_pPropertyDlg,
             m_pPetBaseProperty, m_pHelpDlg, m_pPetFightDesktop, m_pPetForPlayer, m_pConfirm})
        Show(w, 0);
    // WatcherLists::Init hides its two smaller windows itself but leaves the visibility of the
    // current one to its caller.
    if (m_pWatchers && m_pWatchers->m_pCurrent)
        Show(m_pWatchers->m_pCurrent, 0);
}

// Runs from Init, Fail and the destructor, so it has to cope with a manager that is empty, half
// built or already released. Each step therefore tests its own pointer or flag. Work that needs a
// living window comes before the windows are destroyed.
void clFightUIMgr::Release() {
    m_bReady = 0;
    m_p3DAudio.reset();
    m_pTaskMgr.reset();
    // Another manager may have registered itself in the meantime, so the two globals are cleared
    // only while they still point here.
    if (g_pFightVictor == &m_Victor)
        g_pFightVictor = nullptr;
    if (g_pPlayerBuffs && g_pPlayerBuffs->m_pFightUIMgr == this)
        g_pPlayerBuffs->m_pFightUIMgr = nullptr;
    wsWndMgr* windows = m_pWndMgr;
    // The auto-fight dialog is reachable only through the desktop, so it has to go first. IsWindow
    // is asked before m_autoDialog is read, because the window manager may have destroyed the
    // desktop already.
    if (m_pDesktop && windows && windows->IsWindow(m_pDesktop) && m_pDesktop->m_autoDialog) {
        wsDialogBase* autoDialog = m_pDesktop->m_autoDialog;
        m_pDesktop->m_autoDialog = nullptr;
        DestroyHeldWindow(windows, autoDialog);
    }
    m_Commands.Clear();
    m_PlayerHp.DestroyAll();
    // Has to come before the loop below, which destroys this window and clears its pointer.
    if (m_pQQSys && windows && windows->IsWindow(m_pQQSys))
        m_pQQSys->Reset();
    for (wsDialogBase** w : {reinterpret_cast<wsDialogBase**>(&m_pDesktop), reinterpret_cast<wsDialogBase**>(&m_pStartUp),
                             reinterpret_cast<wsDialogBase**>(&m_pQQSys), reinterpret_cast<wsDialogBase**>(&m_pConfirm),
                             reinterpret_cast<wsDialogBase**>(&m_pPetForPlayer)}) {
        // The member is cleared before the window is destroyed, so code that runs during the
        // destruction finds null instead of a dying window.
        wsDialogBase* window = *w;
        *w = nullptr;
        DestroyHeldWindow(windows, window);
    }
    if (m_pWatchers) {
        // Resetting the pointer frees only the holder, which has no destructor of its own for its
        // windows; Destroy must therefore be called first.
        m_pWatchers->Destroy();
        m_pWatchers.reset();
    }
    if (m_bVictorMade) {
        // The windows leave the map's group before Destroy, otherwise the group would keep
        // pointers to windows that are gone.
        if (clMapUIMgr* map = MapUI()) {
            map->Group().Remove(m_Victor.m_pVictory);
            map->Group().Remove(m_Victor.m_pPetVictory);
        }
        m_Victor.Destroy();
        m_bVictorMade = false;
    }
    // Takes down the remaining dialogs. It receives this manager, so m_pWndMgr is cleared only
    // afterwards.
    if (windows)
        DestroySceneDialogs(*this);
    m_pWndMgr = nullptr;
    m_pClient = nullptr;
}

// ------------------------------------------------------------ enter, leave

void clFightUIMgr::Show(wsDialogBase* dialog, int show) {
    // The central way to show or hide a window. The IsWindow test allows for a null pointer as
    // well as for a window the manager no longer knows, and after Release nothing happens because
    // m_pWndMgr is null.
    if (dialog && m_pWndMgr && m_pWndMgr->IsWindow(dialog))
        m_pWndMgr->ShowWindow(dialog, show);
}

void clFightUIMgr::Toggle(wsDialogBase* dialog) { Show(dialog, Shown(dialog) ? 0 : 1); }

// Sends a request that needs no arguments: the body is four zero bytes and the type alone says
// what is asked. Without a client nothing is sent.
void clFightUIMgr::Send(uint16_t type) {
    unsigned char zero[4] = {};
    if (m_pClient)
        m_pClient->SendPacket(zero, type, sizeof zero);
}

void clFightUIMgr::SendPropertyListsOnce() {
    // The flag is the map scene's too: the lists are asked for once.
    int32_t& asked = m_Services.state->m_bFlags[CPlayerDataState::kPropertyListsAsked];
    if (asked)
        return;
    Send(PacketType::KELGP_C_TYPE_QUERYPROPERTYA);
    Send(PacketType::KELGP_C_TYPE_QUERYPROPERTYB);
    asked = 1;
}

void clFightUIMgr::PlaySound(const char* name) {
    if (m_p3DAudio)
        m_p3DAudio->PlaySound(name, 0);
}

// Brings up the battle's windows and refills those whose contents may have changed since the last
// one. The ready test also guarantees m_pDesktop and m_pPetFightDesktop, which are used without a
// null test.
void clFightUIMgr::Enter() {
    if (!m_bReady)
        return;
    // Clears what the previous battle's result left, before the new battle's windows appear.
    m_Victor.ClearAndHide();
    // Only one of the two is shown and the other is not hidden here; that relies on HideAtStart
    // and Leave having hidden both.
    if (s_bMinimised) {
        Show(m_pStartUp, 1);
    } else {
        Show(m_pDesktop, 1);
    }
    // Called in the minimised case too, since the desktop runs the battle's commands whether or
    // not it is visible.
    m_pDesktop->OnBattleEnter();
    Show(m_pHeadImage, 1);
    if (m_pHeadImage) {
        const CPlayerData* player = m_Services.player;
        // With no player the tip is formatted with -1 in place of the id.
        const int32_t first = player ? int32_t(player->m_Info.m_nId) : -1;
        m_pHeadImage->SetPortraitTip(ekFormat(GAME_TEXT("STR_OPEN_PROP"), first).c_str());
    }
    clMapUIMgr* map = MapUI();
    if (map && map->Chat())
        map->Chat()->SetVisible(1);
    Show(m_pQQSys, 1);
    UIPetHeadImage::Refresh(m_Services.player, m_pPetHeadImage, &m_Services.data->m_Pets);
    SendPropertyListsOnce();
    RefreshEffectLists();
    Show(m_pEffectList, 1);
    UISelfEffectList::Show(m_pSelfEffectList, 1);
    if (map) {
        Show(StatusWindow(map), 1);
        // Only a question still open stays up: an empty one would cover
        // the battle.
        if (Shown(map->m_pQuestion))
            UIQuestion::Show(map->m_pQuestion, 1);
    }
    m_pPetFightDesktop->RefreshSkillSlots();
    if (m_pWatchers) {
        // Building the lines again from the ids gives a spectator listed under the fallback text
        // its real name, if the map scene knows it by now. The current window stays hidden until
        // something shows it.
        m_pWatchers->RefreshNames();
        Show(m_pWatchers->m_pCurrent, 0);
    }
}

// Hides the windows and drops the pending commands, but destroys nothing, so the next Enter can
// use the same windows.
void clFightUIMgr::Leave() {
    if (!m_bReady)
        return;
    Show(m_pEquipDlg, 0);
    Show(m_pMagicSkill, 0);
    Show(m_pItemDesc, 0);
    m_pDesktop->m_autoCount = 0;
    // The dialog is hidden only while auto-fight is on. The m_autoFight flag itself is not changed
    // here.
    if (m_pDesktop->m_autoFight && m_pDesktop->m_autoDialog)
        Show(m_pDesktop->m_autoDialog, 0);
    m_pDesktop->OnBattleLeave();
    m_Commands.Clear();
    for (wsDialogBase* w : std::initializer_list<wsDialogBase*>{m_pDesktop, m_pStartUp, m_pHeadImage, m_pPetHeadImage,
                                                                m_pPropertyDlg, m_pPetBaseProperty})
        Show(w, 0);
    // Tested before hiding, so the closing sound is heard only if the question was really open.
    if (Shown(m_pPetForPlayer)) {
        Show(m_pPetForPlayer, 0);
        PlaySound(kWindowCloseSound);
    }
    Show(m_pQQSys, 0);
    Show(SystemSet(), 0);
    Show(m_pHelpDlg, 0);
    Show(m_pConfirm, 0);
    Show(m_pEffectList, 0);
    UISelfEffectList::Show(m_pSelfEffectList, 0);
    m_PlayerHp.HideAll();
    Show(m_pPetFightDesktop, 0);
    UIItemCoolDown::Show(m_pItemCoolDown, 0);
    if (clMapUIMgr* map = MapUI()) {
        // The question and status windows are the map scene's own; Enter showed them over the
        // battle, so they are hidden along with it.
        if (map->m_pQuestion)
            Show(map->m_pQuestion, 0);
        Show(StatusWindow(map), 0);
    }
}

// Reads the game data into the equipment, portrait, skill, pet and effect displays again, without
// changing which windows are shown.
void clFightUIMgr::RefreshAll() {
    if (!m_bReady)
        return;
    if (m_pEquipDlg) {
        m_pEquipDlg->RefreshBagSlots();
        m_pEquipDlg->RefreshEquipSlots();
    }
    if (m_pHeadImage)
        m_pHeadImage->Refresh();
    if (m_pMagicSkill) {
        m_pMagicSkill->RefreshSkills();
        m_pMagicSkill->RefreshMagic();
    }
    UIPetHeadImage::Refresh(m_Services.player, m_pPetHeadImage, &m_Services.data->m_Pets);
    RefreshEffectLists();
}

void clFightUIMgr::ResetSelections() {
    if (m_pMagicSkill)
        m_pMagicSkill->ClearSelections();
    if (m_pEquipDlg) {
        m_pEquipDlg->ClearHoverIfSlot(-1);
    }
    RefreshEffectLists();
}

// The name serves only as a yes or no: null means that no pet fights, and any other pointer, even
// to an empty text, enables the pet commands. The pet skill bar is refreshed in both cases.
void clFightUIMgr::SetFightPet(const char* name) {
    if (!m_pDesktop)
        return;
    m_pDesktop->EnablePetCommands(name ? 1 : 0);
    m_pDesktop->GetBars().RefreshPetSkillBar();
}

// ------------------------------------------------------------- the desktop

void clFightUIMgr::ConfirmSentRequest() {
    if (m_pDesktop)
        m_pDesktop->ConfirmSentRequest();
}

void clFightUIMgr::ClearCurrentRequest(int actor) {
    if (m_pDesktop)
        m_pDesktop->ClearCurrentRequest(actor);
}

// Without a desktop the answer is 0, the same as auto-fight being off.
int clFightUIMgr::IsAutoFight() { return m_pDesktop ? m_pDesktop->m_autoFight : 0; }

void clFightUIMgr::AutoFightStep(int actor) {
    if (m_pDesktop)
        m_pDesktop->AutoFightStep(actor);
}

void clFightUIMgr::OnFighterReady(int actor, int points) {
    if (m_pDesktop)
        m_pDesktop->OnFighterReady(actor, points);
}

// Both commands return the desktop's own result, or 0 when there is no desktop.
int clFightUIMgr::PlayerCommand(int code) { return m_pDesktop ? m_pDesktop->PlayerCommand(code) : 0; }
int clFightUIMgr::PetCommand(int code) { return m_pDesktop ? m_pDesktop->PetCommand(code) : 0; }

// Turns a zero-based index into the desktop's hot key code: key 0 gives kKeyShortcutF1 and key 2
// the code two above it. This and the two methods below depend on each group of codes being
// consecutive, and the index is not range-checked here.
void clFightUIMgr::UseShortcut(int key) {
    if (m_pDesktop)
        m_pDesktop->OnHotKey(FightShortcutBars::kKeyShortcutF1 + key);
}

void clFightUIMgr::SetShortcutPage(int page) {
    if (m_pDesktop)
        m_pDesktop->OnHotKey(FightShortcutBars::kKeyPageF1 + page);
}

void clFightUIMgr::UsePetShortcut(int slot) {
    if (m_pDesktop)
        m_pDesktop->OnHotKey(FightShortcutBars::kKeyPetShortcut1 + slot);
}

void clFightUIMgr::DisableAllCommands() {
    if (m_pDesktop)
        m_pDesktop->DisableAllCommands();
}

// Feeds a portrait click into OnDlgCommand, so the shortcut and the mouse share one path and
// cannot drift apart.
void clFightUIMgr::PressPlayerInfo() {
    if (!m_pHeadImage)
        return;
    OnDlgCommand(m_pHeadImage, 0, kHeadClickId, nullptr);
}

// The same for the pet's portrait, with that dialog's own click id.
void clFightUIMgr::PressPetDialog() {
    if (!m_pPetHeadImage)
        return;
    OnDlgCommand(m_pPetHeadImage, 0, kPetHeadClickId, nullptr);
}

// The settings window is held by m_pQQSys, not by this manager. Opening goes through
// OpenSystemSet, and the listener is set on each opening because the window returned may be a new
// one; null means that none was opened.
void clFightUIMgr::ToggleSystemSettings() {
    if (!m_pQQSys)
        return;
    wsDialogBase* settings = SystemSet();
    if (Shown(settings)) {
        Show(settings, 0);
        return;
    }
    if (UISystemSet* opened = m_pQQSys->OpenSystemSet())
        opened->m_pListener = this;
}

void clFightUIMgr::DropChatFocus() {
    if (clMapUIMgr* map = MapUI())
        map->DropChatFocus();
}

wsDialogBase* clFightUIMgr::SystemSet() const { return m_pQQSys ? m_pQQSys->m_pSystemSet : nullptr; }

// Dialog packets that arrive during a battle go to the map scene's dispatcher. The result is its
// own, or 0 when this manager is not ready or there is no map manager.
int clFightUIMgr::OnDialogPacket(uint16_t type, const unsigned char* record, size_t length) {
    clMapUIMgr* map = m_bReady ? MapUI() : nullptr;
    return map ? map->Dispatch(type, record, length) : 0;
}

// Copies the slot's key and value pairs in their order and hands them over with the changed key
// and value. If the fighter table or the slot is missing, the list is empty but the dialog is
// still updated.
void clFightUIMgr::ApplyOwnStatus(int key, int value, int pos) {
    if (!m_pPropertyDlg)
        return;
    // The fighter's statuses, newest first as the slot keeps them.
    std::vector<PropertyStatus> list;
    if (const FighterSlot* slot = m_Services.fighters ? m_Services.fighters->GetSlot(pos) : nullptr)
        for (const FighterAttributePoint& a : slot->m_Attributes)
            list.push_back({int32_t(a.key), int32_t(a.value)});
    m_pPropertyDlg->ApplyStatusProperties(key, list, value);
}

void clFightUIMgr::ShowBattleHelp() {
    clMapUIMgr* map = MapUI();
    if (map && map->GreenHand())
        map->GreenHand()->EnterBattle(m_pDesktop);
}

void clFightUIMgr::ClearStatusBonuses() {
    if (m_pPropertyDlg)
        m_pPropertyDlg->ClearStatusBonuses();
}

// The position is checked before it is used to look up a slot. As with the player's own statuses,
// a missing slot leads to an update with an empty list.
void clFightUIMgr::ApplyPetAttributes(int pos) {
    if (!m_bReady || !m_pPetBaseProperty || !IsFightPosition(pos) || !m_Services.data)
        return;
    // The pet fighter's statuses, newest first as the slot keeps them.
    std::vector<PetStatusProp> props;
    if (const FighterSlot* slot = m_Services.fighters ? m_Services.fighters->GetSlot(pos) : nullptr)
        for (const FighterAttributePoint& a : slot->m_Attributes)
            props.push_back({a.key, int32_t(a.value)});
    m_pPetBaseProperty->ApplyAttributeUpdate(&m_Services.data->m_Pets, props);
}

void clFightUIMgr::ToggleFriendList() {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->ToggleFriendList();
}

void clFightUIMgr::RefreshCombatValues() {
    if (m_pPropertyDlg)
        m_pPropertyDlg->RefreshCombatValues();
}

// ------------------------------------------------------------- the results

void clFightUIMgr::ShowFightResultView(const unsigned char* record, size_t length) {
    if (!record || !m_Services.data)
        return;
    // The leading :: picks the free function; without it the name would mean this method. When the
    // victory view was not made, null is passed in its place and the record is still processed.
    const int outcome = ::ShowFightResultView(m_Services.data, m_bVictorMade ? &m_Victor : nullptr, record, length);
    // A lost battle has a help page of its own.
    clMapUIMgr* map = MapUI();
    if (outcome == 1 && map && map->GreenHand())
        map->GreenHand()->OnFightEvent(outcome);
    // Comes after the result was handled, so the pet portrait shows the data as the result left
    // it.
    UIPetHeadImage::Refresh(m_Services.player, m_pPetHeadImage, &m_Services.data->m_Pets);
}

void clFightUIMgr::RefreshEquipmentDialog() {
    if (m_pEquipDlg)
        m_pEquipDlg->RefreshEquipSlots();
}

void clFightUIMgr::RefreshRelationList() {
    clMapUIMgr* map = MapUI();
    if (map && map->m_pRelation)
        map->m_pRelation->RefreshList();
}

// Prefers the map manager's team dialog and falls back to the global g_pUITeam when there is no
// map manager or it has no team. With neither, nothing happens.
void clFightUIMgr::ClearTeam(int dropMark) {
    clMapUIMgr* map = MapUI();
    CUITeam* team = map && map->Team() ? map->Team() : g_pUITeam;
    if (team)
        team->ClearTeam(dropMark);
}
