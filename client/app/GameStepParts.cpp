/*
 * Builds the resources object and the four scenes for the game-step controller, filling only the
 * slots the caller left empty. The battle scene takes the most work: its world and dialog services
 * are pointers into the resources object, and it is linked both ways with the map scene. Those
 * pointers own nothing. GameStepParts declares resources first, so its destructor frees the scenes
 * before the object they point into.
 */
#include "client/app/GameStepParts.h"

#include "client/app/clGameRes.h"
#include "client/app/GameStep.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/CFightHitedObjImgLoader.h"
#include "client/battle/ui/UIFightDesktop.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/SceneEvents.h"
#include "client/login/clGameLoginRender.h"
#include "client/role/clGameRoleSelRender.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The battle scene on the world of the resources object.
std::unique_ptr<clGameFightRender> MakeFightScene(clGameRes* res) {
    auto fight = std::make_unique<clGameFightRender>();
    FightWorld world;
    world.tables = &res->m_IDParseTool;
    world.player = &res->m_PlayerData;
    world.pets = &res->m_DataSet.m_Pets;
    world.players = &res->m_GamePlayer;
    world.models = res->m_PlayerModels;
    world.units = res;
    world.magic = &res->m_MagicSource;
    fight->SetWorld(world, &res->m_nMusicHandle, &res->m_CursorPick);
    return fight;
}

// The battle as the map scene's chat sees it.
class ChatBattleLink final : public IChatBattle {
public:
    explicit ChatBattleLink(clGameFightRender* fight) : m_pFight(fight) {}
    // Answers 0 while no controller exists, so the chat may ask at any time.
    int InFightStep() override { return g_pGameStep && g_pGameStep->GetCurrentStep() == kStepFight ? 1 : 0; }
    // An own position of -1 in the mirror, meaning no place among the fighters, counts as
    // watching.
    int IsWatching() override { return m_pFight->GetMirror().ownPos == -1 ? 1 : 0; }
    int GetWatchedBattle() override { return m_pFight->GetWatchedBattle(); }
    int Yell(int64_t id, const char* text) override {
        // Splits the 64-bit id into its low and high halves: 0x0000000500000007 is passed on as 7
        // and 5.
        m_pFight->GetYell().Yell(uint32_t(id), int32_t(id >> 32), text);
        return 1;
    }

private:
    clGameFightRender* m_pFight;
};

// The battle scene with its dialogs, desktop and commands on the game's
// own resources object; it keeps the map scene's world current when the
// map scene is the game's own too. A battle scene on resources of another
// kind has no world to show: it is a bare one.
std::unique_ptr<IGameScene> MakeBattle(IGameResources* resources, IGameScene* mainScene) {
    auto* res = dynamic_cast<clGameRes*>(resources);
    if (!res)
        return std::make_unique<clGameFightRender>();
    auto fight = MakeFightScene(res);
    auto* map = dynamic_cast<clMainGameRender*>(mainScene);
    if (map)
        fight->SetMainScene(map);
    fight->SetDataSet(&res->m_DataSet);
    auto ui = std::make_unique<clFightUIMgr>();
    FightUIServices services;
    services.player = &res->m_PlayerData;
    services.state = &res->m_PlayerDataState;
    services.data = &res->m_DataSet;
    services.pick = &res->m_CursorPick;
    services.resources = res;
    services.fighters = &fight->GetSlots();
    services.effects = fight->GetFightEffects();
    services.digits = res->m_GameImage.m_nWhite10;
    // The map dialogs are looked up again on each call rather than stored here, so the battle gets
    // whatever manager the map scene has at that moment.
    services.mapUI = [map] { return map ? dynamic_cast<clMapUIMgr*>(map->GetUI()) : nullptr; };
    ui->SetServices(services);
    if (auto* mapUI = map ? dynamic_cast<clMapUIMgr*>(map->GetUI()) : nullptr)
        mapUI->SetChatBattle(std::make_unique<ChatBattleLink>(fight.get()));
    if (auto* mapUI = dynamic_cast<clMapUIMgr*>(map->GetUI())) {
        clFightUIMgr* fightUI = ui.get();
        mapUI->SetAutoFightOff([fightUI] {
            if (UIFightDesktop* desktop = fightUI->GetFightDesktop())
                desktop->SetAutoFight(0);
        });
    }
    // Must be fetched before the next line, because std::move leaves ui empty once the scene has
    // taken ownership.
    IFightCommands* commands = ui->GetCommandsLink();
    fight->AdoptFightUI(std::move(ui), commands);
    return fight;
}

}  // namespace

GameStepParts MakeGameStepParts() {
    // Empty parts make the call below create all five objects; the two image functions are not
    // filled there, so they are set afterwards.
    GameStepParts parts = CompleteGameStepParts({});
    parts.loadFightTargetImages = [](wsWndMgr* windows) { return CFightHitedObjImgLoader::InitRes(windows); };
    parts.freeFightTargetImages = [] { CFightHitedObjImgLoader::FreeRes(); };
    return parts;
}

// The parts hold unique_ptrs, so a caller hands them over by move. The image functions come back
// as given, even when empty.
GameStepParts CompleteGameStepParts(GameStepParts parts) {
    if (!parts.resources)
        parts.resources = std::make_unique<clGameRes>();
    if (!parts.login)
        parts.login = std::make_unique<clGameLoginRender>();
    if (!parts.roleSel)
        parts.roleSel = std::make_unique<clGameRoleSelRender>();
    if (!parts.main)
        parts.main = std::make_unique<clMainGameRender>();
    // Comes last because MakeBattle inspects the final resources object and map scene, whether
    // given or just made.
    if (!parts.fight)
        parts.fight = MakeBattle(parts.resources.get(), parts.main.get());
    return parts;
}
