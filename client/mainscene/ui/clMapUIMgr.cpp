/*
 * Builds, links and tears down the windows of the map scene. Init stores the borrowed services,
 * then CreateDialogs makes the dialogs, BindDialogs connects them to the player's data and to each
 * other, and FillGroup collects those that can be closed from the top. The table from
 * SceneDialogRows drives the bulk work: the roles of a row decide whether its window is grouped or
 * hidden. Release undoes all of it and can be repeated, since it nulls what it frees. The refresh
 * and reset methods accept missing dialogs.
 */
#include "client/mainscene/ui/clMapUIMgr.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <initializer_list>
#include <iterator>

#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/RelationData.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/character/UIPetBank.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/dialogs/character/UISkillStudy.h"
#include "client/dialogs/character/UIStatusDlg.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/UIHelpDlg.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/maps/UIMapPopMenu.h"
#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/PlayerTeamDlg.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/dialogs/social/UIBoard.h"
#include "client/dialogs/social/UICityFightIcon.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/UIAccountServer.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/OuterChatHost.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/CursorPickState.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "ui/controls/wsIconSlotList.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/mainscene/ui/DialogFactory.h"
#include "client/mainscene/ui/SceneUIHelpers.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/login/UIProtectDlg.h"
#include "client/shell/net/CKelGameClient.h"
#include "engine/core/ITaskMgr.h"
#include "engine/image/ekCursor.h"
#include "include/I3DAudio.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

// A borrowed pointer to the current manager's team object. Init sets it and Release clears it
// before that object is deleted.
CUITeam* g_pUITeam = nullptr;

// The host is made first because the context takes its plain pointer twice, as host and as scene;
// the manager keeps the ownership.
clMapUIMgr::clMapUIMgr() : m_pHost(std::make_unique<MapUIHost>(this)) {
    m_nSceneKind = kMapScene;
    m_Ctx.host = m_pHost.get();
    m_Ctx.scene = m_pHost.get();
}

// A null world unbinds the host and clears the menu's judge as well. The pop menu is made during
// Init, so before that only the host is bound.
void clMapUIMgr::BindSceneQueries(IMapScene* world) {
    m_pHost->BindWorld(world);
    if (m_pPopMenu)
        m_pPopMenu->m_pJudge = world ? world->MenuJudge() : nullptr;
}

clMapUIMgr::~clMapUIMgr() { Release(); }

// The host is set before the dialog's own Init runs. The result is passed on so that BindDialogs
// can use this call as one link in its chain of conditions.
int clMapUIMgr::InitSystemSet() {
    m_pSystemSet->SetHost(m_pHost.get());
    return m_pSystemSet->Init();
}

// Returns 1 when the whole UI is ready and 0 otherwise. A failure in creating or binding the
// dialogs releases everything at once; the earlier exits leave what was made so far to Release,
// which the destructor also calls. The client, windows, data, player and player state are borrowed
// and must stay valid until Release.
int clMapUIMgr::Init(const SMapUIInit& init) {
    m_3DAudio.reset(ekGetPublished<I3DAudio>("I3DAudio"));
    if (!m_3DAudio || !init.client || !init.windows || !init.data || !init.player || !init.playerState)
        return 0;
    m_pClient = init.client;
    m_pWndMgr = init.windows;
    m_pData = init.data;
    m_pPlayer = init.player;
    m_pPlayerState = init.playerState;
    m_nScreenWidth = init.screenWidth;
    m_nScreenHeight = init.screenHeight;
    m_pListener = this;
    m_Ctx.data = m_pData;
    m_Ctx.player = m_pPlayer;
    m_Ctx.state = m_pPlayerState;
    m_Ctx.dialogs = this;
    m_Ctx.buffs = g_pPlayerBuffs;
    m_nSceneKind = kMapScene;
    if (init.cursor || init.pick)
        SetCursor(init.cursor, init.pick);
    // Bound before the dialogs are created, because the battle field step hands out the address of
    // m_PlayerBits.
    m_PlayerBits.Bind(init.players);
    m_pScenePlayers = init.players;
    m_pBubbles = init.bubbles;
    m_pPlayerMove = init.move;
    m_CityFightLink.BindCurrentMap(init.currentMapId);
    m_TaskMgr.reset(ekGetPublished<ITaskMgr>("ITaskMgr"));
    if (!m_TaskMgr)
        return 0;

    // Only the team object is made here; its windows follow at the end of BindDialogs, once the
    // data and the scene parts are at hand. The little map, in contrast, is created completely at
    // this point.
    m_pTeam = new CUITeam();
    m_pLittleMapMgr = new CLittleMapMgr();
    if (!m_pLittleMapMgr->Create(m_pWndMgr))
        return 0;
    m_pLittleMapMgr->BindScene(m_pHost.get(), m_pData ? m_pData->GetTables() : nullptr);
    // The city-fight icons are a nicety: the scene works without them.
    if (!Refused("cityficon"))
        CreateCityFightIcon(*this, m_pData->GetTables());
    g_pUITeam = m_pTeam;

    // BindDialogs uses the created dialogs without null tests, so it may run only after
    // CreateDialogs succeeded; the short-circuit of the condition sees to that.
    if (!CreateDialogs(init) || !BindDialogs()) {
        Release();
        return 0;
    }
    // Needs the team and family windows that BindDialogs has just made. HideEverything then gives
    // the scene a hidden start until Enter shows what belongs on the screen.
    FillGroup();
    HideEverything();
    if (m_pRelation)
        m_pRelation->Bind(m_pData->GetRelations(), m_pRelationConfirm, m_pClient);
    if (RelationData* relations = m_pData->GetRelations())
        relations->BindClient(m_pClient);
    // Release leaves all remembered states at 0. These two defaults make the first Enter, which
    // has no Leave before it, bring up the shortcut bar expanded and the little map shown.
    m_nRememberDialog[size_t(DialogId::ShortcutBar)] = kRememberShown;
    m_nRemember[kRememberLittleMap] = kRememberShown;
    m_pChat->SetVisible(1);
    m_pStall = new StallManager();
    m_pStall->SetHost(m_pHost.get());
    m_pStall->SetTooltip(&m_pData->m_Tooltip);
    m_pStall->SetCursor(m_pCursor, m_pPick);
    m_pStall->Create(m_pClient, &m_pData->m_Bag, m_pData->GetTables(), m_pWndMgr);
    // The player data refreshes the map's views from here on.
    g_pMapViews = this;
    return 1;
}

// Without a callback no step is refused. With one, a true result for a step's name makes
// CreateDialogs fail at that step, while Init merely goes without the city-fight icons.
bool clMapUIMgr::Refused(const char* step) const { return m_RefuseStep && m_RefuseStep(step); }

// Returns 0 at the first step that fails and leaves the dialogs already made in place; Init then
// frees them through Release.
int clMapUIMgr::CreateDialogs(const SMapUIInit& init) {
    using Creator = std::function<int(SceneDialogs&)>;
    const int screenWidth = init.screenWidth;
    CKelGameClient* client = m_pClient;
    CPlayerDataState* state = m_pPlayerState;
    CGameDataSet* data = m_pData;
    // The order counts: the bank's step reads d.m_pItemDesc when it runs, so the "ItemDesc" step
    // has to stand before it. The lambdas with [=] copy the locals above, while the other entries
    // are plain creator functions.
    const std::pair<const char*, Creator> steps[] = {
        {"EquipDlg", CreateEquipDlg},
        {"NPCTrade", CreateNPCTrade},
        {"NPCTradeSale", CreateNPCTradeSale},
        {"TradeDlg", CreateTradeDlg},
        {"MagicSkill", CreateMagicSkill},
        {"UITaskDlg2", CreateTaskDlg},
        {"ItemDesc", CreateItemDesc},
        {"ShortcutBar", CreateShortcutBar},
        {"UIBank", [=](SceneDialogs& d) { return CreateBank(d, client, state, data, d.m_pItemDesc); }},
        {"StudyDlg", CreateStudyDlg},
        {"NewProperty", CreatePropertyDlg},
        {"RequestPK", CreateRequestPK},
        {"ReceivePK", CreateReceivePK},
        {"PlayerPK", CreatePlayerPK},
        {"PlayerHeadDlg", [=](SceneDialogs& d) { return CreateHeadImage(d, screenWidth); }},
        {"PetHeadDlg", CreatePetHeadImage},
        {"petproperty", CreatePetBaseProperty},
        {"EnduranceDlg", CreateEndurance},
        {"PlayerPet", CreatePetDlg},
        {"PlayerDescry", CreateDescryDlg},
        {"SystemSet", CreateSystemSet},
        {"HelpDlg", CreateHelpDlg},
        {"RecipeDlg", CreateRecipeDlg},
        {"Board", CreateBoard},
        {"bv", CreateProtectPassword},
        {"in", CreateDeleteRoleProtect},
        {"Question", CreateQuestion},
        {"Repair", CreateRepair},
        {"status", CreateStatusDlg},
        {"Store", CreateStore},
        {"ABar", CreateAccountItemBar},
        {"Letter", CreateLetter},
        {"PetBank", CreatePetBank},
        {"UIRelation", CreateRelation},
        {"UIRelationConfirm", CreateRelationConfirm},
        {"UIStatistics", CreateStatistics},
        {"Market", CreateMarket},
        {"AS", CreateAccountServer},
        {"battlefield",
         [this](SceneDialogs&) {
             // The pointer is stored before Create is tried, so that Release finds and deletes the
             // object even when Create fails.
             m_pBattleField = new UIBattleField();
             return m_pBattleField->Create(m_pWndMgr, &m_PlayerBits);
         }},
        {"QuitLock", CreateQuitLock},
        {"LockSuccess", CreateLockSuccess},
    };
    // The refusal is tested first, so a refused step is not run at all, and it is reported like a
    // real failure under the step's name.
    for (const auto& step : steps)
        if (Refused(step.first) || !step.second(*this)) {
            ekReport(kLevelError, "clMapUIMgr::Init(): %s failed", step.first);
            return 0;
        }
    return 1;
}

// Expects every dialog from CreateDialogs to exist. The order follows the links between the parts:
// whatever is handed to another dialog is made earlier, and each failure returns 0 with the rest
// undone. Init answers that with Release.
int clMapUIMgr::BindDialogs() {
    CGameDataSet& data = *m_pData;
    m_pGreenHand = std::make_unique<CUIGreenHand>();
    if (!m_pGreenHand->Init(m_pWndMgr, &data.m_GreenHand, m_pClient))
        return 0;
    if (!m_pNPCTrade->Create(m_pClient, m_pPlayerState, &data.m_ShopBuy, m_TaskMgr.get()))
        return 0;
    // The equipment dialog is set up early because the shortcut bar takes it further down, as it
    // takes the magic dialog set up next.
    if (!m_pEquipDlg->Create(&data.m_Bag, &data.m_Equip, &data.m_VehicleBar, nullptr, m_pItemDesc, m_pWndMgr,
                             m_pClient))
        return 0;
    if (!m_pNPCTradeSale->Create(&data.m_ShopSell, &data.m_Bag, m_pPlayerState, m_pClient) || !m_pTradeDlg->Init(&data.m_Trade, m_pClient, m_pPlayerState, m_pItemDesc) ||
        !m_pMagicSkill->Create(&data.m_Skills, &data.m_Magics, m_pItemDesc, m_pPlayerState, m_pClient))
        return 0;
    m_pDesktop = std::make_unique<UIMapDesktop>();
    if (!m_pDesktop->Create(m_pWndMgr, m_nScreenWidth, m_nScreenHeight, this))
        return 0;
    // The desktop's tips aim at its window, which only now exists.
    m_pGreenHand->SetTipWindow(CUIGreenHand::kMapDesktop, m_pDesktop->m_pWindow);
    m_pGreenHand->SetTipWindow(CUIGreenHand::kHeadImage, m_pHeadImage);
    // The conditions run from left to right and stop at the first failure, so the later dialogs in
    // the chain are then not set up.
    if (!m_pPropertyDlg->Create(m_pClient, m_pPlayer) || !m_pHeadImage->Create(m_nScreenWidth, m_nScreenHeight, m_pPlayer, 0) ||
        !m_pPetHeadImage->Create(&data.m_Pets) || !m_pPetBaseProperty->Build(new FightPetSlotAdapter(&data.m_Pets, m_pPetDlg), m_pItemDesc) ||
        !m_pEndurance->BuildIcons(&data.m_Equip) || !InitSystemSet() || !m_pHelpDlg->Create(&data.m_Help))
        return 0;
    m_pNpcDialog = std::make_unique<UISysModalNPCDialog>();
    if (!m_pNpcDialog->Create(m_pClient, m_pWndMgr, this))
        return 0;
    if (!m_pShortcutBar->Create(m_pPlayerState, &data.m_Shortcuts, m_pEquipDlg, m_pMagicSkill, m_pItemDesc, &data.m_Bag))
        return 0;
    // The chat has to be initialised before BindChatWorld is called for it.
    m_pChat = std::make_unique<CUIChat>();
    if (!m_pChat->Init(m_pClient, m_pWndMgr, this, m_nScreenWidth, m_nScreenHeight))
        return 0;
    BindChatWorld();
    if (!m_pStudyDlg->Create(&data, m_pPlayer, m_pItemDesc, m_pClient))
        return 0;
    m_pPopMenu = std::make_unique<MapPopMenuHolder>();
    if (!UIMapPopMenu::Create(m_pClient, m_pWndMgr, m_pPopMenu.get(), this))
        return 0;
    if (!m_pRequestPK->Init(m_pClient) || !m_pReceivePK->Init(m_pClient) || !m_pPlayerPK->Init(m_pClient))
        return 0;
    m_pRequestPK->BindTargets(m_pHost.get());
    m_pPlayerPK->BindPlayer(m_pPlayer, &data.m_Bag);
    m_pRequestTrade = std::make_unique<UISysModalRequestTrade>();
    if (!m_pRequestTrade->Create(m_pWndMgr, this))
        return 0;
    if (!m_pTaskDlg->Init(&data.m_Tasks, m_pClient, m_pWndMgr, this, m_pItemDesc, m_pPlayer) || !m_pPetDlg->Create(m_pClient, &data.m_Pets, m_pItemDesc, &data.m_Bag, m_pPlayer) ||
        !m_pDescryDlg->BuildPlayerDescryDlg(&data.m_Tooltip))
        return 0;
    // Possible only now: the desktop is made in this method, after CreateDialogs has made the task
    // dialog.
    m_pTaskDlg->m_pDesktop = m_pDesktop.get();
    m_pFamily = std::make_unique<CUIFamily>();
    if (!m_pFamily->Init(m_pWndMgr, &data.m_Family, m_pClient))
        return 0;
    if (!m_pRecipeDlg->Init(&data.m_Recipes, m_pClient, m_pItemDesc) || !m_pBoard->Init() ||
        !m_pStore->Init(&data.m_StoreBar, &data.m_Bag, &data.m_Tooltip) ||
        !m_pAccountItemBar->Init(&data.m_AccountBar, m_pClient, &data.m_Tooltip) ||
        !m_pMarket->Init(&data.m_Bag, &data.m_SpecialMall, m_pClient) || !m_pAccountServer->Init(m_pClient, &data.m_Bag))
        return 0;
    // The address of the record inside the player object is passed, hence the test that there is a
    // player.
    if (data.GetPlayer())
        m_pAccountServer->SetPlayerInfo(&data.GetPlayer()->m_Info);
    m_pProtectPassword->SetClient(m_pClient, this);
    m_pDeleteRoleProtect->SetClient(m_pClient, this);
    if (!m_pQuestion->Init(m_pClient) || !m_pRepair->Init(&data.m_Bag, m_pClient, data.GetTables()) ||
        !m_pStatusDlg->Init(m_pClient, &data.m_Status, 0) || !m_pPetBank->Init(&data.m_PetBank, &data.m_Pets, &data.m_Bag, m_pItemDesc, &data.m_Tooltip))
        return 0;
    BindPetBank();
    BindNpcCursor();
    // From here on m_pTeamDlg can be set, which FillGroup reads. The scene parts follow directly,
    // built from the pointers Init stored before the dialogs were made.
    if (!m_pTeam->Create(m_pWndMgr, m_pClient, &data.m_Team))
        return 0;
    TeamScene scene;
    scene.player = m_pPlayer;
    scene.players = m_pScenePlayers;
    scene.move = m_pPlayerMove;
    scene.alert = &m_TeamAlert;
    scene.cursor = m_pCursor;
    scene.pick = m_pPick;
    scene.duelPreparation = m_pPlayerPK;
    m_pTeam->SetScene(scene);
    // The family window gets only the players, the cursor and the pick; the team also needs
    // movement, the alert and the duel dialog.
    FamilyScene family;
    family.players = m_pScenePlayers;
    family.cursor = m_pCursor;
    family.pick = m_pPick;
    m_pFamily->SetScene(family);
    return 1;
}

// Rebuilds the group that CloseTopDialog searches. It starts with an empty group, so a second run
// does not enter windows twice. The team, family, task and equipment objects must exist, though
// some of their windows may be null.
void clMapUIMgr::FillGroup() {
    if (g_pPlayerBuffs)
        g_pPlayerBuffs->m_pMapUIMgr = this;
    m_Group.Clear();
    m_Group.m_pManager = m_pWndMgr;
    for (const DialogRow& row : SceneDialogRows(kMapScene))
        if (row.roles & kDialogCloseGroup)
            if (wsDialogBase* w = row.Window(*this))
                m_Group.Add(w);
    // Windows that may not exist at this point (the team dialog, the
    // family window, the messenger's friend list) are skipped while null.
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pTeam->m_pTeamDlg), m_pTaskDlg->m_pSecondPage,
                            m_pFamily->m_pMainWnd, m_pWndMgr->FindWindow("FriendLIst")})
        if (w)
            m_Group.Add(w);
    // The fly windows belong to the equipment dialog but report to this manager, so their listener
    // is set one by one.
    for (wsDialogBase* fly : m_pEquipDlg->m_pFlyWindows)
        if (fly && m_pWndMgr->IsWindow(fly))
            fly->m_pListener = this;
}

// Used by Init for the hidden start and by HideForLeave. It changes visibility without recording
// it, so Leave has to store the states beforehand.
void clMapUIMgr::HideEverything() {
    for (const DialogRow& row : SceneDialogRows(kMapScene)) {
        wsDialogBase* w = row.roles & kDialogHideOnLeave ? row.Window(*this) : nullptr;
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    }
    if (m_pStudyDlg)
        m_pStudyDlg->Hide();
    // The close command is sent while the dialog is still shown, so its own closing steps run
    // before the window is hidden. A dialog that is not up gets no command.
    if (m_pNpcDialog && IsWindowShown(m_pWndMgr, m_pNpcDialog->m_pWindow)) {
        m_pNpcDialog->OnCommand(1, UISysModalNPCDialog::kCloseId);
        m_pWndMgr->ShowWindow(m_pNpcDialog->m_pWindow, 0);
    }
    // Folds the bar as well. Leave has stored its state by then, and RestoreDialog unfolds it
    // again if it was shown.
    if (m_pShortcutBar)
        m_pShortcutBar->SetExpanded(0);
}

// Takes things down in a fixed order: first the global pointers that lead here, then the
// controllers, then the dialogs, and last the services and borrowed pointers. Running it again is
// harmless, as it happens when Init fails and the destructor follows.
void clMapUIMgr::Release() {
    m_Group.Clear();
    m_Group.m_pManager = nullptr;
    // Each global is cleared only if it still points to this manager or its team, so a manager
    // that took it over in the meantime keeps it. The comparison with m_pTeam has to come before
    // that pointer is deleted and nulled below.
    if (g_pPlayerBuffs && g_pPlayerBuffs->m_pMapUIMgr == this)
        g_pPlayerBuffs->m_pMapUIMgr = nullptr;
    if (g_pUITeam == m_pTeam)
        g_pUITeam = nullptr;
    if (g_pMapViews == this)
        g_pMapViews = nullptr;
    if (m_pStall) {
        m_pStall->Destroy();
        delete m_pStall;
        m_pStall = nullptr;
    }
    if (m_pBattleField) {
        m_pBattleField->Destroy();
        delete m_pBattleField;
        m_pBattleField = nullptr;
    }
    if (m_pTeam) {
        m_pTeam->Destroy();
        delete m_pTeam;
        m_pTeam = nullptr;
    }
    if (m_pLittleMapMgr) {
        m_pLittleMapMgr->Destroy();
        delete m_pLittleMapMgr;
        m_pLittleMapMgr = nullptr;
    }
    // The controllers' windows go before the dialogs they may point at.
    if (m_pChat) {
        m_pChat->Release();
        m_pChat.reset();
    }
    m_pNpcDialog.reset();
    m_pPopMenu.reset();
    m_pRequestTrade.reset();
    if (m_pGreenHand) {
        m_pGreenHand->Release();
        m_pGreenHand.reset();
    }
    if (m_pFamily) {
        m_pFamily->Release();
        m_pFamily.reset();
    }
    m_pDesktop.reset();
    // The window manager is still needed here, which is why its pointer is cleared only further
    // down. The equipment, trade and bank dialogs get their own Destroy before the table-driven
    // one, and the IsWindow test skips any that are already gone.
    if (m_pWndMgr) {
        if (m_pEquipDlg && m_pWndMgr->IsWindow(m_pEquipDlg))
            m_pEquipDlg->Destroy();
        if (m_pTradeDlg && m_pWndMgr->IsWindow(m_pTradeDlg))
            m_pTradeDlg->Destroy();
        if (m_pBank && m_pWndMgr->IsWindow(m_pBank))
            m_pBank->Destroy();
        DestroySceneDialogs(*this);
    }
    // The task manager was handed to the NPC trade dialog, so it is let go only after the dialogs
    // are destroyed.
    m_TaskMgr.reset();
    m_3DAudio.reset();
    m_pPlayer = nullptr;
    m_pPlayerState = nullptr;
    m_pClient = nullptr;
    m_pData = nullptr;
    m_pWndMgr = nullptr;
    m_pListener = nullptr;
    // 0 stands for nothing remembered, which ApplyRemembered and RestoreDialog leave alone. A
    // later Init sets its two defaults again.
    for (int32_t& v : m_nRemember) v = 0;
    for (int32_t& v : m_nRememberDialog) v = 0;
    m_bTeamButton = 0;
    m_bPlayerInit = 0;
}

// Silent without the audio service, as before Init and after Release, so callers need no test of
// their own.
void clMapUIMgr::PlaySound(const char* name) {
    if (m_3DAudio)
        m_3DAudio->PlaySound(name, 0);
}

// Returns 0 when no window of the group is visible or the top one was not closed here, so the
// caller can tell whether anything was done.
int clMapUIMgr::CloseTopDialog() {
    wsDialogBase* top = m_Group.FindTopVisible();
    if (!top)
        return 0;
    return CloseDialog(top);
}

// Chooses the way to close by the kind of window. Dialogs from the table decide for themselves
// through CloseByKey, whose result is returned; the team and family windows are simply hidden; the
// friend list goes through the messenger. A null, unknown or hidden window gives 0.
int clMapUIMgr::CloseDialog(wsDialogBase* dialog) {
    if (!m_pWndMgr || !dialog || !m_pWndMgr->IsWindow(dialog) || !dialog->IsVisible())
        return 0;
    for (const DialogRow& row : SceneDialogRows(kMapScene))
        if ((row.roles & kDialogCloseGroup) && row.Window(*this) == dialog)
            return dialog->CloseByKey();
    if ((m_pTeam && dialog == m_pTeam->m_pTeamDlg) || (m_pFamily && dialog == m_pFamily->m_pMainWnd)) {
        m_pWndMgr->ShowWindow(dialog, 0);
        return 1;
    }
    // The list is looked up by name on each call, so no pointer to it is kept. Toggling works as
    // closing here because hidden windows were turned away at the top. The result is 1 even when
    // there is no messenger to ask.
    if (dialog == m_pWndMgr->FindWindow("FriendLIst")) {
        if (IQQSystem* messenger = GetMessengerInterface())
            messenger->ToggleFriendList();
        return 1;
    }
    // The task's second page closes itself.
    return 0;
}

// Refreshes every view that depends on the bag, not just the bag dialog: listeners of the bag
// data, the durability icons, the pet views and the magic dialog. Enter calls it, and
// ApplyRemembered may call it a second time. Without data nothing is touched.
void clMapUIMgr::RefreshBagViews() {
    if (!m_pData)
        return;
    if (m_pEquipDlg)
        m_pEquipDlg->RefreshBagSlots();
    m_pData->m_Bag.NotifyItemRefresh();
    m_pData->m_Bag.NotifyItemChanged();
    if (m_pEndurance)
        m_pEndurance->Refresh();
    RefreshPetViews();
    if (m_pMagicSkill) {
        m_pMagicSkill->RefreshSkills();
        m_pMagicSkill->RefreshMagic();
    }
}

namespace {

// Hover, press and selections back to none; the cells keep their items.
void ClearGridStates(CellGrid* grid) {
    // -1 is the index for no cell, as 0 would be the first one.
    if (grid)
        grid->m_nHover = grid->m_nPressed = grid->m_nSelected = grid->m_nRightSelected = -1;
}

}  // namespace

// A pick ended on a target: no cell stays marked as the one it came from.
void clMapUIMgr::ResetTargetViews() {
    // Both selection entries are reset along with the grids, because the dialog keeps them apart
    // from the grids' own marks.
    if (m_pEquipDlg) {
        m_pEquipDlg->m_nSelected[0] = m_pEquipDlg->m_nSelected[1] = -1;
        ClearGridStates(m_pEquipDlg->m_pEquipGrid);
        ClearGridStates(m_pEquipDlg->m_pBagGrid);
    }
    if (m_pTradeDlg)
        m_pTradeDlg->ClearCellStates();
    if (m_pNPCTradeSale)
        m_pNPCTradeSale->ClearGridStates();
    // Either list may be null even when the dialog exists, so each is tested, as are the bank's
    // pages below.
    if (m_pNPCTrade)
        for (wsIconSlotList* list : {m_pNPCTrade->m_pGoods, m_pNPCTrade->m_pBasket})
            if (list)
                list->ClearStates();
    if (m_pShortcutBar)
        m_pShortcutBar->ClearStates();
    if (m_pBank) {
        if (m_pBank->m_pBank)
            m_pBank->m_pBank->ClearStates();
        for (wsIconSlotList* page : m_pBank->m_pPages)
            if (page)
                page->ClearStates();
    }
    if (m_pMagicSkill)
        m_pMagicSkill->ClearSelections();
}

// Empties the dialogs but keeps the objects and their bindings, unlike Release, so the UI can be
// used again without another Init. Each part is optional.
void clMapUIMgr::ResetAll() {
    if (m_pTradeDlg)
        m_pTradeDlg->ClearAll();
    if (m_pDesktop) {
        m_pDesktop->SetPropertyAlert(0);
        m_pDesktop->SetTaskAlert(0);
    }
    if (m_pEquipDlg)
        m_pEquipDlg->ResetPages();
    if (m_pMagicSkill)
        m_pMagicSkill->ResetScroll();
    if (m_pTaskDlg)
        m_pTaskDlg->ClearAll();
    if (m_pNPCTradeSale)
        m_pNPCTradeSale->ClearAll();
    if (m_pNPCTrade)
        m_pNPCTrade->ClearAll();
    // Expanded here, whereas HideEverything folds the bar; the remembered state is not changed by
    // either.
    if (m_pShortcutBar)
        m_pShortcutBar->SetExpanded(1);
    if (m_pRecipeDlg) {
        m_pRecipeDlg->ClearGatherSkill();
        m_pRecipeDlg->ClearProduceSkill();
    }
    if (m_pFamily)
        m_pFamily->Reset();
    // The casts give the three pointers one common type, which the braced list needs. These
    // windows are also hidden, while the other dialogs in this method only lose their contents.
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pAccountItemBar), static_cast<wsDialogBase*>(m_pLetter),
                            static_cast<wsDialogBase*>(m_pPetBank)})
        if (w && m_pWndMgr && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    if (m_pLetter)
        m_pLetter->SetContent("", 0);
    if (m_pMarket)
        m_pMarket->Reset();
    if (m_pAccountServer)
        m_pAccountServer->ClearInput();
    if (m_pQuestion)
        m_pQuestion->Reset();
    if (m_pStatusDlg)
        m_pStatusDlg->ClearList();
    if (m_pBattleField)
        m_pBattleField->Reset();
}
