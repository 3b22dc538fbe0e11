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
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/dialogs/social/UIBoard.h"
#include "client/dialogs/social/UICityFightIcon.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/UIAccountServer.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/OuterChatHost.h"
#include "client/world/CursorPickState.h"
#include "client/mainscene/ui/handlers/DesktopCommands.h"
#include "include/ISysConfig.h"
#include "platform/Launcher.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/mainscene/ui/DialogFactory.h"
#include "client/mainscene/ui/SceneUIHelpers.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/login/UIProtectDlg.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketWriter.h"
#include "engine/core/ITaskMgr.h"
#include "engine/image/ekCursor.h"
#include "include/I3DAudio.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

CUITeam* g_pUITeam = nullptr;

namespace {

// The game-step event that goes back to the login screen.
constexpr uint32_t kStepEventClass = 5, kStepEventCode = 1;
constexpr intptr_t kStepLogin = 1;
// The controls of the account-lock boxes and of the duel preparation's
// close button.
constexpr int kQuitLockQuit = 256, kLockSuccessOk = 259, kDuelPrepClose = 2;

const char* const kSubWindowClosed = "sound\\8050103.wav";
const char* const kSubWindowOpened = "sound\\8050102.wav";

bool Visible(wsWndMgr* manager, wsDialogBase* w) { return manager && w && manager->IsWindow(w) && w->IsVisible(); }

}  // namespace

clMapUIMgr::clMapUIMgr() : m_pHost(std::make_unique<MapUIHost>(this)) {
    m_nSceneKind = kMapScene;
    m_Ctx.host = m_pHost.get();
    m_Ctx.scene = m_pHost.get();
}

void clMapUIMgr::BindSceneQueries(IMapScene* world) { m_pHost->BindWorld(world); }

clMapUIMgr::~clMapUIMgr() { Release(); }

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
    m_PlayerBits.Bind(init.players);
    m_pScenePlayers = init.players;
    m_pBubbles = init.bubbles;
    m_CityFightLink.BindCurrentMap(init.currentMapId);
    m_TaskMgr.reset(ekGetPublished<ITaskMgr>("ITaskMgr"));
    if (!m_TaskMgr)
        return 0;

    m_pTeam = new CUITeam();
    m_pTeam->m_bVisible = 1;
    m_pLittleMapMgr = new CLittleMapMgr();
    if (!m_pLittleMapMgr->Create(m_pWndMgr))
        return 0;
    m_pLittleMapMgr->m_pAreaMap->m_pWalk = m_pHost.get();
    // The city-fight icons are a nicety: the scene works without them.
    if (!Refused("cityficon"))
        CreateCityFightIcon(*this, m_pData->GetTables());
    g_pUITeam = m_pTeam;

    if (!CreateDialogs(init) || !BindDialogs()) {
        Release();
        return 0;
    }
    FillGroup();
    HideEverything();
    if (m_pRelation) {
        m_pRelation->m_pRelations = m_pData->GetRelations();
        m_pRelation->m_pConfirm = m_pRelationConfirm;
        m_pRelation->m_pClient = m_pClient;
    }
    if (RelationData* relations = m_pData->GetRelations())
        relations->BindClient(m_pClient);
    m_nRemember[kRememberShortcutBar] = kRememberShown;
    m_nRemember[kRememberLittleMap] = kRememberShown;
    m_pChat->SetVisible(1);
    m_pStall = new StallManager();
    m_pStall->Create(m_pWndMgr);
    // The player data refreshes the map's views from here on.
    g_pMapViews = this;
    return 1;
}

bool clMapUIMgr::Refused(const char* step) const { return m_RefuseStep && m_RefuseStep(step); }

int clMapUIMgr::CreateDialogs(const SMapUIInit& init) {
    using Creator = std::function<int(SceneDialogs&)>;
    const int screenWidth = init.screenWidth;
    CKelGameClient* client = m_pClient;
    CPlayerDataState* state = m_pPlayerState;
    CGameDataSet* data = m_pData;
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
             m_pBattleField = new UIBattleField();
             return m_pBattleField->Create(m_pWndMgr, &m_PlayerBits);
         }},
        {"QuitLock", CreateQuitLock},
        {"LockSuccess", CreateLockSuccess},
    };
    for (const auto& step : steps)
        if (Refused(step.first) || !step.second(*this)) {
            ekReport(kLevelError, "clMapUIMgr::Init(): %s failed", step.first);
            return 0;
        }
    return 1;
}

int clMapUIMgr::BindDialogs() {
    CGameDataSet& data = *m_pData;
    m_pGreenHand = std::make_unique<CUIGreenHand>();
    if (!m_pGreenHand->Init(m_pWndMgr, &data.m_GreenHand, m_pClient))
        return 0;
    if (!m_pNPCTrade->Create(m_pClient, m_pPlayerState, &data.m_ShopBuy, m_TaskMgr.get()))
        return 0;
    if (!m_pEquipDlg->Create(&data.m_Bag, &data.m_Equip, &data.m_VehicleBar, nullptr, m_pItemDesc, m_pWndMgr,
                             m_pClient))
        return 0;
    if (!m_pNPCTradeSale->Create(&data.m_ShopSell, &data.m_Bag, m_pPlayerState, m_pClient) || !m_pTradeDlg->Init(&data.m_Trade, &data.m_Bag) ||
        !m_pMagicSkill->Create(&data.m_Skills, &data.m_Magics))
        return 0;
    m_pDesktop = std::make_unique<UIMapDesktop>();
    if (!m_pDesktop->Create(m_pWndMgr, m_nScreenWidth, m_nScreenHeight, this))
        return 0;
    if (!m_pPropertyDlg->Create(m_pPlayer) || !m_pHeadImage->Create(m_nScreenWidth, m_nScreenHeight) ||
        !m_pPetHeadImage->Create(&data.m_Pets) || !m_pPetBaseProperty->Build(nullptr) ||
        !m_pEndurance->BuildIcons(&data.m_Equip) || !m_pSystemSet->Init() || !m_pHelpDlg->Create(&data.m_Help))
        return 0;
    m_pNpcDialog = std::make_unique<UISysModalNPCDialog>();
    if (!m_pNpcDialog->Create(m_pClient, m_pWndMgr, this))
        return 0;
    if (!m_pShortcutBar->Create(&data.m_Shortcuts, &data.m_Bag))
        return 0;
    m_pChat = std::make_unique<CUIChat>();
    if (!m_pChat->Init(m_pClient, m_pWndMgr, this, m_nScreenWidth, m_nScreenHeight))
        return 0;
    BindChatWorld();
    if (!m_pStudyDlg->Create())
        return 0;
    m_pPopMenu = std::make_unique<UIMapPopMenu>();
    if (!m_pPopMenu->Create(m_pWndMgr, this))
        return 0;
    if (!m_pRequestPK->Init(this) || !m_pReceivePK->Init(this) || !m_pPlayerPK->Init(m_pClient))
        return 0;
    m_pRequestTrade = std::make_unique<UISysModalRequestTrade>();
    if (!m_pRequestTrade->Create(m_pWndMgr, this))
        return 0;
    if (!m_pTaskDlg->Init(&data.m_Tasks, m_pWndMgr, this) || !m_pPetDlg->Create(&data.m_Pets, m_pClient) ||
        !m_pDescryDlg->BuildPlayerDescryDlg(&data.m_Tooltip))
        return 0;
    m_pFamily = std::make_unique<CUIFamily>();
    if (!m_pFamily->Init(m_pWndMgr, &data.m_Family, m_pClient))
        return 0;
    if (!m_pRecipeDlg->Init(&data.m_Recipes, m_pClient) || !m_pBoard->Init() ||
        !m_pStore->Init(&data.m_StoreBar, &data.m_Tooltip) ||
        !m_pAccountItemBar->Init(&data.m_AccountBar, m_pClient, &data.m_Tooltip) ||
        !m_pMarket->Init(&data.m_SpecialMall, m_pClient) || !m_pAccountServer->Init(m_pClient))
        return 0;
    m_pProtectPassword->SetClient(m_pClient, this);
    m_pDeleteRoleProtect->SetClient(m_pClient, this);
    if (!m_pQuestion->Init(m_pClient) || !m_pRepair->Init(&data.m_Bag, m_pClient, data.GetTables()) ||
        !m_pStatusDlg->Init(m_pClient, &data.m_Status, 0) || !m_pPetBank->Init(&data.m_PetBank, &data.m_Pets))
        return 0;
    BindNpcCursor();
    return m_pTeam->Create(m_pWndMgr, m_pClient, &data.m_Team);
}

void clMapUIMgr::FillGroup() {
    if (g_pPlayerBuffs)
        g_pPlayerBuffs->m_pMapUIMgr = this;
    m_Group.Clear();
    m_Group.m_pManager = m_pWndMgr;
    wsDialogBase* const members[] = {
        m_pTradeDlg,
        m_pEquipDlg,
        m_pStudyDlg,
        m_pPropertyDlg,
        m_pReceivePK,
        m_pRequestPK,
        m_pPlayerPK,
        m_pTeam->m_pTeamDlg,
        m_pDescryDlg,
        m_pPetDlg,
        m_pPetBaseProperty,
        m_pSystemSet,
        m_pHelpDlg,
        m_pRecipeDlg,
        m_pNPCTradeSale,
        m_pNPCTrade,
        m_pMagicSkill,
        m_pTaskDlg,
        m_pTaskDlg->m_pSecondPage,
        m_pBank,
        m_pFamily->m_pMainWnd,
        m_pBoard,
        m_pStore,
        m_pAccountItemBar,
        m_pMarket,
        m_pAccountServer,
        m_pProtectPassword,
        m_pDeleteRoleProtect,
        m_pRepair,
        m_pLetter,
        m_pPetBank,
        m_pRelation,
        m_pRelationConfirm,
        m_pStatistics,
        m_pWndMgr->FindWindow("FriendLIst"),
    };
    // Windows not built yet (the team dialog, the family window, the
    // messenger's friend list) are refused by the group.
    for (wsDialogBase* w : members)
        if (w)
            m_Group.Add(w);
    for (wsDialogBase* fly : m_pEquipDlg->m_pFlyWindows)
        if (fly && m_pWndMgr->IsWindow(fly))
            fly->m_pListener = this;
}

void clMapUIMgr::HideEverything() {
    for (wsDialogBase* w :
         std::initializer_list<wsDialogBase*>{m_pEquipDlg, m_pNPCTrade, m_pNPCTradeSale, m_pTradeDlg, m_pMagicSkill,
                                               m_pTaskDlg, m_pBank, m_pPropertyDlg, m_pRequestPK, m_pReceivePK,
                                               m_pPlayerPK, m_pPetDlg, m_pPetBaseProperty, m_pDescryDlg, m_pSystemSet,
                                               m_pHelpDlg, m_pRecipeDlg, m_pBoard, m_pProtectPassword,
                                               m_pDeleteRoleProtect, m_pQuestion, m_pRepair, m_pStore,
                                               m_pAccountItemBar, m_pLetter, m_pPetBank, m_pRelation,
                                               m_pRelationConfirm, m_pStatistics, m_pMarket, m_pAccountServer,
                                               m_pQuitLock, m_pLockSuccess, m_pPetHeadImage})
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    if (m_pStudyDlg)
        m_pStudyDlg->Hide();
    if (m_pNpcDialog && Visible(m_pWndMgr, m_pNpcDialog->m_pWindow)) {
        m_pNpcDialog->OnCommand(1, UISysModalNPCDialog::kCloseId);
        m_pWndMgr->ShowWindow(m_pNpcDialog->m_pWindow, 0);
    }
    if (m_pShortcutBar)
        m_pShortcutBar->SetExpanded(0);
}

void clMapUIMgr::Release() {
    m_Group.Clear();
    m_Group.m_pManager = nullptr;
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
    if (m_pWndMgr) {
        if (m_pEquipDlg && m_pWndMgr->IsWindow(m_pEquipDlg))
            m_pEquipDlg->Destroy();
        if (m_pTradeDlg && m_pWndMgr->IsWindow(m_pTradeDlg))
            m_pTradeDlg->Destroy();
        if (m_pBank && m_pWndMgr->IsWindow(m_pBank))
            m_pBank->Destroy();
        DestroySceneDialogs(*this);
    }
    m_TaskMgr.reset();
    m_3DAudio.reset();
    m_pPlayer = nullptr;
    m_pPlayerState = nullptr;
    m_pClient = nullptr;
    m_pData = nullptr;
    m_pWndMgr = nullptr;
    m_pListener = nullptr;
    for (int32_t& v : m_nRemember) v = 0;
    m_bTeamButton = 0;
    m_bPlayerInit = 0;
}

void clMapUIMgr::PlaySound(const char* name) {
    if (m_3DAudio)
        m_3DAudio->PlaySound(name, 0);
}

void clMapUIMgr::Leave() {
    m_Calls.Note("Leave");
    if (!m_pDesktop || !Visible(m_pWndMgr, m_pDesktop->m_pWindow))
        return;
    auto remember = [this](int row, bool shown) { m_nRemember[row] = shown ? kRememberShown : kRememberHidden; };
    remember(kRememberShortcutBar, Visible(m_pWndMgr, m_pShortcutBar));
    remember(kRememberLittleMap,
             m_pLittleMapMgr && (Visible(m_pWndMgr, m_pLittleMapMgr->m_pLittleMap) ||
                                 Visible(m_pWndMgr, m_pLittleMapMgr->m_pAreaMap)));
    remember(kRememberProperty, Visible(m_pWndMgr, m_pPropertyDlg));
    remember(kRememberSkillBook, Visible(m_pWndMgr, m_pMagicSkill));
    const bool taskSecond = m_pTaskDlg && Visible(m_pWndMgr, m_pTaskDlg->m_pSecondPage);
    remember(kRememberTask, Visible(m_pWndMgr, m_pTaskDlg) || taskSecond);
    m_nTaskPage = taskSecond ? 2 : (m_pTaskDlg ? (m_pTaskDlg->m_nPage == 1 ? 1 : 0) : 0);
    remember(kRememberTeam, m_pTeam && Visible(m_pWndMgr, m_pTeam->m_pTeamDlg));
    remember(kRememberPetProperty, Visible(m_pWndMgr, m_pPetDlg));
    remember(kRememberReceivePK, Visible(m_pWndMgr, m_pReceivePK));
    remember(kRememberRequestTrade, m_pRequestTrade && Visible(m_pWndMgr, m_pRequestTrade->m_pWindow));
    m_nRemember[kRememberBagRefresh] = kRememberShown;
    remember(kRememberTeamSubWindow, m_pTeam && Visible(m_pWndMgr, m_pTeam->m_InviteBox.m_pWindow));
    remember(kRememberStore, Visible(m_pWndMgr, m_pStore));
    remember(kRememberRelation, Visible(m_pWndMgr, m_pRelation));
    remember(kRememberRelationConfirm, Visible(m_pWndMgr, m_pRelationConfirm));
    remember(kRememberStatistics, Visible(m_pWndMgr, m_pStatistics));
    HideForLeave();
}

void clMapUIMgr::HideForLeave() {
    if (m_pEquipDlg)
        m_pEquipDlg->CloseItemMenus();
    if (m_pBattleField)
        m_pBattleField->RememberVisibleDialogs();
    // The sub-windows that were open are closed with their sound.
    if (m_pTeam && Visible(m_pWndMgr, m_pTeam->m_InviteBox.m_pWindow)) {
        m_pWndMgr->ShowWindow(m_pTeam->m_InviteBox.m_pWindow, 0);
        PlaySound(kSubWindowClosed);
    }
    if (m_pTeam && Visible(m_pWndMgr, m_pTeam->m_pTeamDlg))
        m_pWndMgr->ShowWindow(m_pTeam->m_pTeamDlg, 0);
    if (m_pLittleMapMgr)
        m_pLittleMapMgr->HideAll();
    if (m_pFamily)
        m_pFamily->ShowDialogs(0);
    if (m_pStall)
        m_pStall->CloseAll();
    if (m_pRequestTrade && Visible(m_pWndMgr, m_pRequestTrade->m_pWindow))
        m_pWndMgr->ShowWindow(m_pRequestTrade->m_pWindow, 0);
    if (m_pDesktop && Visible(m_pWndMgr, m_pDesktop->m_pWindow))
        m_pWndMgr->ShowWindow(m_pDesktop->m_pWindow, 0);
    if (m_pCityFightIcon && m_pWndMgr->IsWindow(m_pCityFightIcon))
        m_pWndMgr->ShowWindow(m_pCityFightIcon, 0);
    if (m_pShortcutBar && m_pWndMgr->IsWindow(m_pShortcutBar))
        m_pWndMgr->ShowWindow(m_pShortcutBar, 0);
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pHeadImage), static_cast<wsDialogBase*>(m_pEndurance),
                            static_cast<wsDialogBase*>(m_pStatusDlg)})
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    HideEverything();
}

void clMapUIMgr::Enter() {
    m_Calls.Note("Enter");
    if (!m_pWndMgr)
        return;
    RefreshBagViews();
    if (m_bPlayerInit) {
        if (m_pHeadImage)
            m_pHeadImage->Refresh();
        if (m_pPropertyDlg)
            m_pPropertyDlg->RefreshAll();
    }
    if (m_pShortcutBar)
        m_pShortcutBar->RefreshSlots();
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pCityFightIcon), static_cast<wsDialogBase*>(m_pHeadImage),
                            static_cast<wsDialogBase*>(m_pEndurance), static_cast<wsDialogBase*>(m_pStatusDlg)})
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 1);
    if (m_pDesktop && m_pDesktop->m_pWindow && m_pWndMgr->IsWindow(m_pDesktop->m_pWindow))
        m_pWndMgr->ShowWindow(m_pDesktop->m_pWindow, 1);
    if (m_pGreenHand)
        m_pGreenHand->UpdatePageButtons();
    if (m_pPetHeadImage)
        UIPetHeadImage::Refresh(m_pPlayer, m_pPetHeadImage, m_pData ? &m_pData->m_Pets : nullptr);
    ApplyRemembered();
    if (m_pBattleField)
        m_pBattleField->RestoreVisibleDialogs();
    if (m_pChat)
        m_pChat->SetVisible(1);
}

void clMapUIMgr::ApplyRemembered() {
    auto shown = [this](int row) { return m_nRemember[row] == kRememberShown; };
    auto show = [this](wsDialogBase* w) {
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 1);
    };
    if (m_pShortcutBar && m_nRemember[kRememberShortcutBar]) {
        show(m_pShortcutBar);
        m_pShortcutBar->SetExpanded(shown(kRememberShortcutBar) ? 1 : 0);
    }
    if (m_pLittleMapMgr) {
        if (shown(kRememberLittleMap)) {
            show(m_pLittleMapMgr->m_pLittleMap);
            show(m_pLittleMapMgr->m_Strip.m_pWindow);
        } else if (m_nRemember[kRememberLittleMap] == kRememberHidden) {
            for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pLittleMapMgr->m_pLittleMap),
                                    m_pLittleMapMgr->m_Strip.m_pWindow})
                if (w && m_pWndMgr->IsWindow(w))
                    m_pWndMgr->ShowWindow(w, 0);
        }
    }
    if (shown(kRememberProperty) && m_pPropertyDlg) {
        show(m_pPropertyDlg);
        m_pPropertyDlg->RefreshAll();
    }
    if (shown(kRememberSkillBook))
        show(m_pMagicSkill);
    if (shown(kRememberTask) && m_pTaskDlg) {
        if (m_nTaskPage == 2)
            show(m_pTaskDlg->m_pSecondPage);
        else
            show(m_pTaskDlg);
    }
    if (shown(kRememberTeam) && m_pTeam)
        show(m_pTeam->m_pTeamDlg);
    if (shown(kRememberPetProperty) && m_pPetDlg) {
        show(m_pPetDlg);
        RefreshPetViews();
    }
    if (shown(kRememberReceivePK))
        show(m_pReceivePK);
    if (shown(kRememberRequestTrade) && m_pRequestTrade)
        show(m_pRequestTrade->m_pWindow);
    if (shown(kRememberBagRefresh))
        RefreshBagViews();
    if (shown(kRememberTeamSubWindow) && m_pTeam && m_pTeam->m_InviteBox.m_pWindow) {
        if (!m_pTeam->m_InviteBox.m_pWindow->IsVisible())
            PlaySound(kSubWindowOpened);
        show(m_pTeam->m_InviteBox.m_pWindow);
    }
    if (shown(kRememberStore))
        show(m_pStore);
    if (shown(kRememberRelation))
        show(m_pRelation);
    if (shown(kRememberRelationConfirm))
        show(m_pRelationConfirm);
    if (shown(kRememberStatistics))
        show(m_pStatistics);
}

int clMapUIMgr::CloseTopDialog() {
    wsDialogBase* top = m_Group.FindTopVisible();
    if (!top)
        return 0;
    return CloseDialog(top);
}

int clMapUIMgr::CloseDialog(wsDialogBase* dialog) {
    if (!m_pWndMgr || !dialog || !m_pWndMgr->IsWindow(dialog) || !dialog->IsVisible())
        return 0;
    auto hide = [this](wsDialogBase* w) {
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    };
    wsDialogBase* const hidden[] = {m_pRequestPK, m_pDescryDlg, m_pPetBaseProperty, m_pPetDlg, m_pSystemSet,
                                    m_pHelpDlg, m_pTeam ? m_pTeam->m_pTeamDlg : nullptr};
    wsDialogBase* const hiddenLater[] = {m_pAccountItemBar, m_pMarket,  m_pAccountServer, m_pProtectPassword,
                                         m_pDeleteRoleProtect, m_pRepair, m_pLetter,       m_pPetBank};
    if (dialog == m_pEquipDlg) {
        CUIEquipDlg::Show(m_pEquipDlg, 0);
    } else if (dialog == m_pPropertyDlg) {
        CUIPropertyDlg::Show(0, m_pPropertyDlg);
    } else if (std::find(std::begin(hidden), std::end(hidden), dialog) != std::end(hidden)) {
        hide(dialog);
    } else if (dialog == m_pRecipeDlg) {
        if (wsDialogBase* sub = m_pRecipeDlg->GetChildWindow(-1))
            sub->RaiseAndShow(0);
        hide(dialog);
    } else if (dialog == m_pMagicSkill) {
        hide(dialog);
    } else if (dialog == m_pTaskDlg) {
        if (wsDialogBase* confirm = m_pTaskDlg->m_ConfirmBox.m_pWindow)
            hide(confirm);
        hide(m_pTaskDlg);
        hide(m_pTaskDlg->m_pSecondPage);
    } else if (dialog == m_pWndMgr->FindWindow("FriendLIst")) {
        if (IQQSystem* messenger = GetMessengerInterface())
            messenger->ToggleFriendList();
    } else if (dialog == m_pTradeDlg) {
        m_pTradeDlg->SendCancel();
        UITrade::Show(m_pTradeDlg, 0);
    } else if (dialog == m_pStudyDlg) {
        if (m_pClient) {
            // The request carries nothing the server reads.
            unsigned char record[4] = {};
            m_pClient->SendPacket(record, kStudyCloseType, sizeof record);
        }
        m_pStudyDlg->Hide();
    } else if (dialog == m_pReceivePK) {
        if (m_pClient) {
            unsigned char record[8];
            PacketWriter w(record, sizeof record);
            w.U32(uint32_t(m_pReceivePK->m_nChallengerId));
            w.U32(0);
            m_pClient->SendPacket(record, kDuelRefusalType, w.Finish());
        }
        hide(dialog);
    } else if (dialog == m_pPlayerPK) {
        m_pPlayerPK->OnDlgCommand(m_pPlayerPK, 1, kDuelPrepClose, nullptr);
        hide(dialog);
    } else if (dialog == m_pNPCTradeSale) {
        m_pNPCTradeSale->SendClose();
        UINPCTradeSale::Show(m_pNPCTradeSale, 0);
    } else if (dialog == m_pNPCTrade) {
        m_pNPCTrade->SendClose();
        hide(m_pNPCTrade);
        hide(m_pNPCTrade->m_QuantityBox.m_pWindow);
        if (m_pCursor)
            m_pCursor->ShowDragImage(1);
    } else if (dialog == m_pBank) {
        m_pBank->SendClose();
        UIBank::Show(m_pBank, 0);
    } else if (m_pFamily && dialog == m_pFamily->m_pMainWnd) {
        hide(dialog);
    } else if (dialog == m_pBoard) {
        UIBoard::Show(m_pBoard, 0);
    } else if (dialog == m_pStore) {
        UIStore::Show(m_pStore, 0);
    } else if (std::find(std::begin(hiddenLater), std::end(hiddenLater), dialog) != std::end(hiddenLater)) {
        hide(dialog);
    } else {
        // The relation dialog, its confirm box, the hall of fame and the
        // task's second page close themselves.
        return 0;
    }
    return 1;
}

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

void clMapUIMgr::ResetTargetViews() {
    if (m_pEquipDlg)
        m_pEquipDlg->m_nSelected[0] = m_pEquipDlg->m_nSelected[1] = -1;
    if (m_pTradeDlg)
        m_pTradeDlg->ClearCells();
    if (m_pNPCTradeSale)
        m_pNPCTradeSale->ClearCells();
    if (m_pMagicSkill)
        m_pMagicSkill->ClearSelections();
    m_Calls.Note("ResetTargetViews");
}

void clMapUIMgr::ResetAll() {
    if (m_pTradeDlg)
        m_pTradeDlg->ClearAll();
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
    if (m_pShortcutBar)
        m_pShortcutBar->SetExpanded(1);
    if (m_pRecipeDlg) {
        m_pRecipeDlg->ClearGatherSkill();
        m_pRecipeDlg->ClearProduceSkill();
    }
    if (m_pFamily)
        m_pFamily->Reset();
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pAccountItemBar), static_cast<wsDialogBase*>(m_pLetter),
                            static_cast<wsDialogBase*>(m_pPetBank)})
        if (w && m_pWndMgr && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    if (m_pLetter)
        m_pLetter->SetContent("", "");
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

void clMapUIMgr::OnQuitLockCommand(wsDialogBase* dialog, int ctrlId) {
    if (dialog == m_pQuitLock && ctrlId == kQuitLockQuit && m_pQuitLock->WantsLock()) {
        // The messenger has no account lock of its own yet.
        m_Calls.Note("AccountLockRequest");
        return;
    }
    if (dialog == m_pQuitLock ? ctrlId != kQuitLockQuit : ctrlId != kLockSuccessOk)
        return;
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pQuitLock), static_cast<wsDialogBase*>(m_pLockSuccess)})
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    PostSceneEvent(m_TaskMgr.get(), kStepEventClass, kStepEventCode, kStepLogin);
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->Logout();
    CloseStall();
}

int clMapUIMgr::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    OnControlEvent(dialog, code, ctrlId, ctrl);
    return 0;
}

void clMapUIMgr::OnControlEvent(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    if (!dialog || !m_pWndMgr)
        return;
    if (m_pDesktop && dialog == m_pDesktop->m_pWindow) {
        m_Calls.Note("OnDesktopCommand", {ctrlId, code});
        PickToContext();
        OnDesktopCommand(m_Ctx, ctrlId, code);
        PickFromContext();
    } else if (dialog == m_pSystemSet) {
        m_Calls.Note("OnSystemSetCommand", {ctrlId});
        m_pSystemSet->OnCtrlNotify(code, ctrlId, ctrl);
        int music = 0, effects = 0;
        if (ctrlId == 1102 || ctrlId == 1103)
            m_pSystemSet->GetVolumes(&music, &effects);
        ekRef<ISysConfig> config;
        if (ctrlId == 1109 || ctrlId == 1110)
            config.reset(ekGetPublished<ISysConfig>("ISysConfig"));
        OnSystemSetCommand(m_Ctx, ctrlId, ctrlId == 1102 ? music : effects, config.get(),
                           &platform::systemLauncher());
    } else if (dialog == m_pHeadImage) {
        m_Calls.Note("OnHeadImageCommand", {ctrlId, code});
        PickToContext();
        OnHeadImageCommand(m_Ctx, code, ctrlId, m_pHeadImage->m_nMode);
        PickFromContext();
    } else if (dialog == m_pPetHeadImage) {
        m_Calls.Note("OnPetHeadCommand", {ctrlId, code});
        PickToContext();
        OnPetHeadCommand(m_Ctx, ctrlId);
        PickFromContext();
    } else if (dialog == m_pBank) {
        m_pBank->OnDlgCommand(dialog, code, ctrlId, ctrl);
    } else if (dialog == m_pPlayerPK) {
        m_pPlayerPK->OnDlgCommand(dialog, code, ctrlId, ctrl);
    } else if (dialog == m_pPetBaseProperty || dialog == m_pReceivePK || dialog == m_pRequestPK ||
               dialog == m_pDescryDlg || dialog == m_pTaskDlg) {
        dialog->OnCtrlNotify(code, ctrlId, ctrl);
    } else if (dialog == m_pPropertyDlg) {
        // Its pages handle themselves.
    } else if (m_pNpcDialog && dialog == m_pNpcDialog->m_pWindow) {
        m_pNpcDialog->OnCommand(code, ctrlId);
    } else if (m_pPopMenu && dialog == m_pPopMenu->m_pWindow) {
        m_Calls.Note("OnPopMenuCommand", {ctrlId, code});
        OnPopMenuCommand(m_Ctx, ctrlId, uint32_t(m_pPopMenu->m_nPlayerId));
    } else if (IsChatWindow(dialog) || dialog == CUIChat::s_pSysInfo) {
        if (m_pChat)
            m_pChat->OnDlgCommand(dialog, code, ctrlId, ctrl);
    } else if (m_pRequestTrade && dialog == m_pRequestTrade->m_pWindow) {
        if (IsStallOpen())
            return;
        m_Calls.Note("OnTradeRequestCommand", {ctrlId, code});
        OnTradeRequestCommand(m_Ctx, ctrlId);
    } else if (m_pEquipDlg && std::find(std::begin(m_pEquipDlg->m_pFlyWindows), std::end(m_pEquipDlg->m_pFlyWindows),
                                        dialog) != std::end(m_pEquipDlg->m_pFlyWindows)) {
        m_pEquipDlg->UseFlyItem(dialog, code, ctrlId);
    } else if (dialog == m_pPetDlg) {
        m_Calls.Note("OnPetPropertyCommand", {ctrlId, code});
        if (ctrlId >= kPetRowFirst && ctrlId <= kPetRowFirst + 2 * kPetRowStep) {
            PickToContext();
            OnPetRowCommand(m_Ctx, (ctrlId - kPetRowFirst) / kPetRowStep, ctrlId);
            PickFromContext();
        }
        m_pPetDlg->OnDlgCommand(dialog, code, ctrlId, ctrl);
    } else if (m_pPetDlg && std::find(std::begin(m_pPetDlg->m_pPetRows), std::end(m_pPetDlg->m_pPetRows), dialog) !=
                                std::end(m_pPetDlg->m_pPetRows)) {
        PickToContext();
        OnPetRowCommand(m_Ctx, int(std::find(std::begin(m_pPetDlg->m_pPetRows), std::end(m_pPetDlg->m_pPetRows), dialog) -
                                   std::begin(m_pPetDlg->m_pPetRows)),
                        ctrlId);
        PickFromContext();
    } else if (m_pTaskDlg && dialog == m_pTaskDlg->m_pSecondPage) {
        m_Calls.Note("OnTaskPageCommand", {ctrlId, code});
        OnTaskPageCommand(m_Ctx, ctrlId);
    } else if (dialog == m_pQuitLock || dialog == m_pLockSuccess) {
        OnQuitLockCommand(dialog, ctrlId);
    }
    if (m_pTeam)
        m_pTeam->OnDlgCommand(dialog, code, ctrlId, ctrl);
    if (m_pLittleMapMgr)
        m_pLittleMapMgr->OnDlgCommand(dialog, code, ctrlId, ctrl);
}

void clMapUIMgr::PickToContext() {
    m_Ctx.pickMode = m_pPick ? m_pPick->m_nMode : int(CursorPickState::kModeNone);
    m_Ctx.pickKind = m_pPick ? m_pPick->m_nKind : 0;
    m_Ctx.pickSlot = m_pPick ? m_pPick->m_Source.slot : 0;
}

void clMapUIMgr::PickFromContext() {
    if (!m_pPick || m_Ctx.pickMode == m_pPick->m_nMode)
        return;
    // A pick the command ended lets go of what it held.
    if (m_Ctx.pickMode == CursorPickState::kModeNone)
        m_pPick->Reset();
    else
        m_pPick->m_nMode = m_Ctx.pickMode;
    if (m_pCursor)
        m_pCursor->Select(m_Ctx.cursorShape);
}

void clMapUIMgr::RefreshPetViews() {
    if (m_pPetHeadImage && m_pData)
        UIPetHeadImage::Refresh(m_pPlayer, m_pPetHeadImage, &m_pData->m_Pets);
    if (m_pPetDlg) {
        m_pPetDlg->UpdateFightPetMark();
        m_pPetDlg->UpdateShownPetMark();
    }
}

void clMapUIMgr::EquipmentToAppearance() { m_Calls.Note("EquipmentToAppearance"); }

// What the scene asks of the dialogs.

void clMapUIMgr::SetShowNames(int on) {
    m_nShowNames = on;
    m_Calls.Note("SetShowNames", {on});
}

int clMapUIMgr::IsModalOpen() {
    return (m_pNpcDialog && Visible(m_pWndMgr, m_pNpcDialog->m_pWindow)) ||
                   (m_pRequestTrade && Visible(m_pWndMgr, m_pRequestTrade->m_pWindow)) ||
                   Visible(m_pWndMgr, m_pQuitLock) || Visible(m_pWndMgr, m_pLockSuccess)
               ? 1
               : 0;
}

int clMapUIMgr::NotifyDesktop(int controlId, int code) {
    if (!m_pDesktop || !m_pWndMgr || !m_pWndMgr->IsWindow(m_pDesktop->m_pWindow))
        return 0;
    OnControlEvent(m_pDesktop->m_pWindow, code, controlId, nullptr);
    return 1;
}

int clMapUIMgr::NotifyHeadImage(int controlId, int code) {
    if (!m_pWndMgr || !m_pHeadImage || !m_pWndMgr->IsWindow(m_pHeadImage))
        return 0;
    OnControlEvent(m_pHeadImage, code, controlId, nullptr);
    return 1;
}

int clMapUIMgr::NotifyPetHead(int controlId, int code) {
    if (!Visible(m_pWndMgr, m_pPetHeadImage))
        return 0;
    OnControlEvent(m_pPetHeadImage, code, controlId, nullptr);
    return 1;
}

void clMapUIMgr::ToggleMapWindow(MapWindow which) {
    if (!m_pLittleMapMgr || !m_pWndMgr)
        return;
    wsDialogBase* const windows[] = {m_pLittleMapMgr->m_pLittleMap, m_pLittleMapMgr->m_pAreaMap,
                                     m_pLittleMapMgr->m_pWorldMap};
    if (which < kLittleMap || which > kWorldMap)
        return;
    wsDialogBase* target = windows[which];
    if (!target || !m_pWndMgr->IsWindow(target))
        return;
    const bool open = !target->IsVisible();
    for (wsDialogBase* w : windows)
        if (w && w != target && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    m_pWndMgr->ShowWindow(target, open ? 1 : 0);
    PlaySound(open ? kSubWindowOpened : kSubWindowClosed);
}

void clMapUIMgr::UseShortcut(int key) {
    if (m_pShortcutBar)
        m_pShortcutBar->TriggerSlotByKey(key);
}

void clMapUIMgr::SetShortcutPage(int page) {
    if (m_pShortcutBar)
        m_pShortcutBar->SetPage(page);
}

// The detached window has a window manager of its own; the game window's
// is not needed there.
int clMapUIMgr::InitOuterChat(ITaskMgr* taskMgr, wsWndMgr*) { return m_OuterChat.Init(taskMgr, this); }
void clMapUIMgr::ReleaseOuterChat() { m_OuterChat.Release(m_pChat.get()); }
void clMapUIMgr::LayoutOuterChat(int height) { m_OuterChat.Layout(height); }
void clMapUIMgr::RenderOuterChat(ekPixelBuffer* surface, int delta) { m_OuterChat.Render(surface, delta); }
void clMapUIMgr::OuterChatInput(uint32_t code, uint32_t position, int flags) {
    m_OuterChat.Input(code, position, flags);
}
void clMapUIMgr::MoveChatToOuterPanel() { m_OuterChat.Detach(m_pChat.get()); }
void clMapUIMgr::MoveChatToMainWindow() { m_OuterChat.Reattach(m_pChat.get()); }
void clMapUIMgr::RefreshChatOutput() {
    if (m_pChat)
        m_pChat->RefreshOutput();
}

void clMapUIMgr::ClearAndHideChat() {
    if (m_pChat) {
        m_pChat->SaveAndReset();
        m_pChat->SetVisible(0);
    }
}

void clMapUIMgr::LayoutChatInput() {
    if (m_pChat && m_pWndMgr)
        m_pChat->Relayout(m_nScreenWidth, m_nScreenHeight);
}

void clMapUIMgr::SaveChatInput() {
    if (m_pChat)
        m_pChat->SaveInputText();
}

void clMapUIMgr::RestoreChatInput() {
    if (m_pChat)
        m_pChat->RestoreInputText();
}

int clMapUIMgr::OnChatHistoryKey(uint32_t code) { return m_pChat ? m_pChat->HandleChatHistoryKey(code) : 0; }

void clMapUIMgr::DropChatFocus() {
    if (m_pChat)
        m_pChat->DropInputFocus();
}

void clMapUIMgr::SetChatBattle(std::unique_ptr<IChatBattle> battle) {
    m_pChatBattle = std::move(battle);
    BindChatWorld();
}

void clMapUIMgr::BindChatWorld() {
    if (!m_pChat)
        return;
    ChatWorld world;
    world.player = m_pPlayer;
    world.data = m_pData;
    world.players = m_pScenePlayers;
    world.bubbles = m_pBubbles;
    world.battle = m_pChatBattle.get();
    world.help = m_pGreenHand.get();
    m_pChat->SetWorld(world);
}

int clMapUIMgr::GetChatRect(ekRect* rect) {
    wsDialogBase* output = CUIChat::s_pChatOutput;
    if (!rect || !output || !m_pWndMgr || !m_pWndMgr->IsWindow(output))
        return 0;
    *rect = output->m_tWndRect;
    return 1;
}

void clMapUIMgr::OnEnterMap(int mapId, int x, int y) {
    if (!m_pLittleMapMgr)
        return;
    m_pLittleMapMgr->OnEnterMap(mapId, x, y);
    CIDParseTool* tables = m_pData ? m_pData->GetTables() : nullptr;
    if (m_pLittleMapMgr->m_pAreaMap)
        m_pLittleMapMgr->m_pAreaMap->SetMap(mapId, tables && tables->IsMazeMap(mapId),
                                            tables ? tables->GetMapIndex(mapId) : -1);
    if (m_pLittleMapMgr->m_pAreaMap)
        m_pLittleMapMgr->m_pAreaMap->SetMapName(tables ? tables->GetMapName(mapId) : nullptr);
}

void clMapUIMgr::SetMapPlayerPos(int x, int y) {
    if (!m_pLittleMapMgr)
        return;
    if (m_pLittleMapMgr->m_pLittleMap)
        m_pLittleMapMgr->m_pLittleMap->SetPlayerPos(x, y);
    if (m_pLittleMapMgr->m_pAreaMap)
        m_pLittleMapMgr->m_pAreaMap->SetPlayerPos(x, y);
}

void clMapUIMgr::ClearMapPlayers() {}

void clMapUIMgr::AddMapPlayer(uint32_t id, int kind, int sameFamily, int x, int y) {
    if (m_pLittleMapMgr && m_pLittleMapMgr->m_pLittleMap)
        m_pLittleMapMgr->m_pLittleMap->AddPathPoint(id, kind, sameFamily, x, y);
}

void clMapUIMgr::ResumeAutoPath() {
    if (m_pLittleMapMgr && m_pLittleMapMgr->m_pAreaMap)
        m_pLittleMapMgr->m_pAreaMap->GetAutoPathTarget(nullptr, nullptr);
}

void clMapUIMgr::ClearAutoPathTarget() {
    if (m_pLittleMapMgr && m_pLittleMapMgr->m_pAreaMap)
        m_pLittleMapMgr->m_pAreaMap->ClearTarget();
}

void clMapUIMgr::EnableFlyButton(int enable) { m_Calls.Note("EnableFlyButton", {enable}); }

void clMapUIMgr::HideTradeAndDuel() {
    if (m_pTradeDlg)
        UITrade::Show(m_pTradeDlg, 0);
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pRequestPK), static_cast<wsDialogBase*>(m_pReceivePK),
                            static_cast<wsDialogBase*>(m_pPlayerPK)})
        if (w && m_pWndMgr && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
}

void clMapUIMgr::HideDuelPreparation() {
    if (Visible(m_pWndMgr, m_pPlayerPK))
        m_pWndMgr->ShowWindow(m_pPlayerPK, 0);
}

void clMapUIMgr::SetReturnPoint(uint32_t mapId, uint32_t x, uint32_t y, uint32_t word, uint32_t) {
    m_Calls.Note("SetReturnPoint", {mapId, x, y, word});
}

int clMapUIMgr::LoadEquipModel(int sex) { return m_pEquipDlg ? m_pEquipDlg->SetPlayerModel(sex) : 0; }
void clMapUIMgr::ClearTitles() { m_Calls.Note("ClearTitles"); }
void clMapUIMgr::SetVehicle(uint32_t vehicleId) { m_Calls.Note("SetVehicle", {vehicleId}); }

void clMapUIMgr::RefreshPKState() {
    if (m_pHeadImage)
        m_pHeadImage->RefreshPKState();
}

int clMapUIMgr::IsPKMode() { return m_pHeadImage && m_pHeadImage->IsPKMode() ? 1 : 0; }
int clMapUIMgr::IsRobDartMode() { return m_pHeadImage && m_pHeadImage->IsRobDartMode() ? 1 : 0; }

void clMapUIMgr::RefreshRobDartMode() {
    if (m_pHeadImage)
        m_pHeadImage->RefreshRobDartMode();
}

void clMapUIMgr::OnBattleFieldMapChange() {
    if (m_pBattleField)
        m_pBattleField->OnMapChange();
}

void clMapUIMgr::RemoveCityFightEntries(int kind) {
    if (m_pCityFightIcon)
        m_pCityFightIcon->RemoveEntry(-1, kind);
}

int clMapUIMgr::IsNpcDialogShown() { return m_pNpcDialog && Visible(m_pWndMgr, m_pNpcDialog->m_pWindow) ? 1 : 0; }

void clMapUIMgr::CloseNpcDialog() {
    if (!IsNpcDialogShown())
        return;
    m_pNpcDialog->OnCommand(1, UISysModalNPCDialog::kCloseId);
    m_pWndMgr->ShowWindow(m_pNpcDialog->m_pWindow, 0);
}

int clMapUIMgr::IsStallOpen() { return m_pStall && m_pStall->m_bStallOpen ? 1 : 0; }
uint32_t clMapUIMgr::GetBrowsedStallOwner() { return m_pStall ? m_pStall->m_nBrowsedOwner : 0; }

void clMapUIMgr::ResetStall() {
    if (m_pStall)
        m_pStall->Reset();
}

void clMapUIMgr::CloseStall() {
    if (m_pStall)
        m_pStall->Close();
}

int clMapUIMgr::StallOnPacket(uint16_t type, const unsigned char* record, size_t length) {
    return m_pStall ? m_pStall->OnPacket(type, record, length) : 0;
}
