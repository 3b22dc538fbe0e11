/*
 * Builds, loads, empties and hands out the state the map scene works on. The constructor ties the
 * parts together by pointer, InitAllResource fills them step by step, and GetMainSceneWorld passes
 * their addresses on. Release empties the loaded sets for a fresh load or the end, while
 * CheckRelease clears the map's objects but spares the own player. That player is known by a
 * 64-bit id kept in two halves; all bits set in both mean there is none.
 */
#include "client/app/clGameRes.h"

#include <cstdio>
#include <functional>

#include "base/ekReport.h"
#include "client/data/PlayerBuffs.h"
#include "client/world/GameCursor.h"
#include "engine/actors/ekCharPartDB.h"
#include "engine/core/ITaskMgr.h"
#include "engine/image/ekMGFFImageSource.h"
#include "ui/core/wsWndMgr.h"

namespace {

std::unique_ptr<ekImageSource> OrMgff(std::unique_ptr<ekImageSource> images) {
    return images ? std::move(images) : std::make_unique<ekMGFFImageSource>();
}

// The task manager pumps window messages between the loading steps; a
// reference count of 0 after the release means it is going away.
ITaskMgr* PumpingTaskMgr() {
    // The reference that came with GetObject is given back at once, so the pointer returned is a
    // borrowed one: it holds only while some other owner keeps the task manager. No registry, no
    // such object or a count of 0 all give null, and loading then runs without pumping.
    IICF* registry = ekGetRegistry();
    IEngineObject* object = registry ? registry->GetObject("ITaskMgr") : nullptr;
    if (!object)
        return nullptr;
    return object->Release() ? static_cast<ITaskMgr*>(object) : nullptr;
}

}  // namespace

clGameRes::clGameRes(clGameResImages images)
    : m_pUnitImages(OrMgff(std::move(images.units))),
      m_pModelImages{OrMgff(std::move(images.models[0])), OrMgff(std::move(images.models[1]))},
      m_MagicSource(OrMgff(std::move(images.magic))),
      m_pCursor(new ekCursor()),
      m_nOwnIdLow(0xFFFFFFFFu),
      m_nOwnIdHigh(0xFFFFFFFFu),
      m_nOwnIndex(-1),
      m_nPrevOwnIndex(-1),
      m_nMusicHandle(-1),
      m_nSpare(0) {
    SetImageSource(m_pUnitImages.get());
    // The models get plain pointers. m_pModelImages is declared ahead of m_PlayerModels and so is
    // destroyed after them; keep that order.
    for (int i = 0; i < 2; ++i) m_PlayerModels[i].SetImageSource(m_pModelImages[i].get());
    m_PlayerDataState.Init(this, &m_DataSet.m_Bag, &m_DataSet.m_Pets);
    m_GameMagic.SetMagicSource(&m_MagicSource);
    ekNodePool* nodes = &m_GameMap.GetBar().GetNodePool();
    m_GameNpc.SetDisplayOptions(&m_DisplayOptions);
    m_GameNpc.SetNodePool(nodes);
    m_GamePlayer.SetDisplayOptions(&m_DisplayOptions);
    m_GamePlayer.SetNodePool(nodes);
    SPlayerLookSources looks;
    looks.units = this;
    looks.tables = &m_IDParseTool;
    looks.players = &m_PlayerData;
    m_GamePlayer.SetLookSources(looks);
}

// Release still uses the members, the cursor among them, so it comes before the cursor's reference
// is given up.
clGameRes::~clGameRes() {
    Release();
    m_pCursor->Release();
    // The unit image base outlives the members; its cache goes with them.
    SetImageSource(nullptr);
}

// Starting with Release lets a second call load from empty. A quit returns 0 without releasing, so
// what is loaded by then waits for the caller's Release or the destructor.
int clGameRes::InitAllResource() {
    Release();
    ITaskMgr* taskMgr = PumpingTaskMgr();
    auto pump = [taskMgr]() {
        if (!taskMgr || taskMgr->PumpMessages())
            return true;
        ekReport(kLevelError, "Cancel Init by Quit message!");
        return false;
    };
    if (!pump())
        return 0;

    struct Step {
        std::function<int()> run;
        const char* failure;  // logged when the step fails; null: the step logs itself
        bool release;         // a failure releases what is loaded
    };
    // The steps run top to bottom, so m_GameMagic is set up before the NPC and player steps that
    // take it, and m_IDParseTool before m_DataSet.
    const Step steps[] = {
        {[this] { return ekUnitImageMgr::Init("NPC", kUnitBytes); }, nullptr, true},
        // What is loaded so far stays: the caller releases it.
        {[] { return LoadCharPartDB("Reslib\\CharPartDB.csv"); }, "Load Reslib\\CharPartDB.csv failed", false},
        {[this] {
             // The names come out as NPC\MLib000 and NPC\MLib001, one per model. What Initialize
             // returns is not looked at and the step returns 1, so it cannot fail the load.
             for (int i = 0; i < 2; ++i) {
                 char name[260];
                 std::snprintf(name, sizeof name, "%s%03d", "NPC\\MLib", i);
                 // A model set with missing actions still shows what it has.
                 m_PlayerModels[i].Initialize(kModelBytes, name, kModelActions, i);
             }
             return 1;
         },
         nullptr, false},
        {[this] { return m_MagicSource.Init(); }, nullptr, true},
        {[this] { return m_GameMap.Init(); }, nullptr, true},
        {[this] { return m_GameMagic.Init(&m_ObjectMgr); }, nullptr, true},
        {[this] { return m_GameObject.Init(nullptr); }, nullptr, true},
        {[this] { return m_GameNpc.Init(&m_ObjectMgr, &m_GameMagic, &m_FamilyIcons); }, nullptr, true},
        {[this] { return m_GamePlayer.Init(&m_FamilyIcons, &m_GameMagic, &m_ObjectMgr); }, nullptr, true},
        {[this] { return m_IDParseTool.Init(); }, nullptr, true},
        {[this] { return m_DataSet.Init(&m_PlayerData, &m_IDParseTool, &m_EffectContext); }, nullptr, true},
        {[this, taskMgr] {
             m_CursorPick.m_nMode = CursorPickState::kModeNone;
             return InitGameCursor(m_pCursor, taskMgr ? taskMgr->GetMainWnd() : nullptr);
         },
         nullptr, true},
        {[this] { return m_GameBulletin.Init(); }, "m_GameBulletin 初始化失败", true},
        {[this] { return m_ChatBubbles.LoadFaces(); }, "喊话模块初始化失败", true},
    };
    const size_t count = sizeof steps / sizeof steps[0];
    for (size_t i = 0; i < count; ++i) {
        if (!steps[i].run()) {
            if (steps[i].failure)
                ekReport(kLevelError, "%s", steps[i].failure);
            if (steps[i].release)
                Release();
            return 0;
        }
        // Nothing is left to keep the window waiting for after the last.
        if (i + 1 < count && !pump())
            return 0;
    }
    return 1;
}

void clGameRes::Release() {
    for (ekPlayerModel& model : m_PlayerModels) model.CheckRelease();
    m_MagicSource.CheckRelease();
    ekUnitImageMgr::CheckRelease();
    m_GameMap.GetTiles().Clear();

    m_GameMagic.RemoveAll();
    m_GameObject.Release();
    m_GameNpc.ReleaseFont();
    m_GameNpc.RemoveAll();
    m_GamePlayer.ReleaseFont();
    m_GamePlayer.RemoveAll(0xFFFFFFFFu, -1);
    m_GamePlayer.ReleaseImages();

    m_ObjectMgr.Clear();
    ekUnitImageMgr::Clear();
    for (ekPlayerModel& model : m_PlayerModels) model.Clear();

    m_DataSet.Release();
    m_IDParseTool.ReleaseTables();

    m_CursorPick.Clear();
    m_pCursor->Reset();

    m_FamilyIcons.Clear();
    m_FamilyIcons.SetClient(nullptr);

    m_nSpare = 0;
    m_nOwnIdLow = m_nOwnIdHigh = 0xFFFFFFFFu;
    m_nOwnIndex = m_nPrevOwnIndex = -1;
}

// Objects go first and the image caches are asked last, so that images only those objects used can
// be freed. While no own id is set, the halves pass on as 0xFFFFFFFF and -1, the same call as in
// Release, and no player is spared.
void clGameRes::CheckRelease() {
    m_ObjectMgr.Clear();
    m_GameObject.ClearObjects();
    m_GameNpc.RemoveAll();
    m_GamePlayer.RemoveAll(m_nOwnIdLow, int32_t(m_nOwnIdHigh));
    m_GameMagic.ReleaseFinished();
    for (ekPlayerModel& model : m_PlayerModels) model.CheckRelease();
    m_MagicSource.CheckRelease();
    ekUnitImageMgr::CheckRelease();
}

// Only addresses are handed out: the scene works on this object's own members, so the result must
// not be used after the object is gone. models points at the first of the two player models.
SMainSceneWorld clGameRes::GetMainSceneWorld() {
    SMainSceneWorld w;
    w.map = &m_GameMap;
    w.objects = &m_ObjectMgr;
    w.statics = &m_GameObject;
    w.players = &m_GamePlayer;
    w.npcs = &m_GameNpc;
    w.magic = &m_GameMagic;
    w.emblems = &m_FamilyIcons;
    w.playerData = &m_PlayerData;
    w.playerState = &m_PlayerDataState;
    w.data = &m_DataSet;
    w.tables = &m_IDParseTool;
    w.models = m_PlayerModels;
    w.units = this;
    w.cursor = m_pCursor;
    w.pick = &m_CursorPick;
    w.bulletin = &m_GameBulletin;
    w.options = &m_DisplayOptions;
    w.ownIndex = &m_nOwnIndex;
    w.ownIndexCopy = &m_nSpare;
    w.previousOwnIndex = &m_nPrevOwnIndex;
    w.musicChannel = &m_nMusicHandle;
    w.showNames = &m_bShowNames;
    w.bubbles = &m_ChatBubbles;
    return w;
}

int clGameRes::LoadGameImages(wsWndMgr* windows) { return m_GameImage.LoadAllImage(windows); }

void clGameRes::ResetPlayers() {
    m_GamePlayer.RemoveAll(0xFFFFFFFFu, -1);
    m_nOwnIdLow = m_nOwnIdHigh = 0xFFFFFFFFu;
    m_nOwnIndex = -1;
}

void clGameRes::SetOwnPlayerId(uint32_t id) {
    m_PlayerData.m_Info.m_nId = id;
    m_nOwnIdLow = id;
    // The high half must leave 0xFFFFFFFF or the id would stay negative: with low 5 and high 0
    // GetOwnPlayerId gives 5.
    m_nOwnIdHigh = 0;
    m_GamePlayer.SetOwnPlayerId(id);
    m_GameNpc.SetOwnPlayerId(id);
}

// Frees the old buffs first, so a repeated call leaves one set. The bag's hook captures the raw
// pointer, not the global, and so must not outlive the buffs it points at.
void clGameRes::CreatePlayerBuffs() {
    FreePlayerBuffs();
    g_pPlayerBuffs = new PlayerBuffs();
    g_pPlayerBuffs->m_pStatus = &m_DataSet.m_Status;
    g_pPlayerBuffs->m_pTables = m_DataSet.GetTables();
    PlayerBuffs* buffs = g_pPlayerBuffs;
    m_DataSet.m_Bag.SetUseRefusal([buffs](const SItemStatusProp& props, std::string* text) {
        SUseItemCheck check;
        buffs->CheckUseItem(props, &check);
        *text = check.m_strMessage;
        return check.m_bRefused != 0;
    });
}

void clGameRes::FreePlayerBuffs() {
    // The hook goes before the delete: a use check made through it later would reach freed buffs.
    m_DataSet.m_Bag.SetUseRefusal(nullptr);
    delete g_pPlayerBuffs;
    g_pPlayerBuffs = nullptr;
}
