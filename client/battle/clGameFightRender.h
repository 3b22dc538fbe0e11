// The scene of the game step "Fight": it owns every module of a battle
// (the battle map and its object set, the fighter slots, the shouts, the
// magic effects, the floating numbers, the hover name tag, the entry
// transitions) and reaches the fight UI manager, the command manager and
// the map scene through the small interfaces of FightParts.h. GameStep
// initialises it with the map scene, enters it when a battle starts and
// leaves it when the battle ends. The set-up records lay the fighters out.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/battle/CFightYell.h"
#include "client/battle/FightParts.h"
#include "client/battle/ScreenTransitionSet.h"
#include "client/battle/fighters/FightSetup.h"
#include "client/battle/fighters/FighterCreation.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/mainscene/UIPlayerName.h"
#include "client/shell/core/SceneTask.h"
#include "client/world/GameAfloat.h"
#include "client/world/GameMagic.h"
#include "client/world/clGameCamera.h"
#include "client/world/clGameMap.h"
#include "client/world/clGameObject.h"
#include "engine/map/ekObjectMgr.h"
#include "include/I3DAudio.h"
#include "include/IAudio.h"
#include "include/IGraphicx.h"
#include "include/IInput.h"
#include "include/IWinFont.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPetRecord;
class CursorPickState;
class ekCursor;
class wsWndMgr;

// p below 5 gives p + 5 (the front row before it), 15 to 19 gives p - 5,
// anything else -1.
int FrontRowPosition(int pos);

class clGameFightRender final : public SceneTask, public IDlgListener {
public:
    enum { kAfloatEntries = 20, kEntryMs = 1000, kSetupBacklogMs = 30000 };
    enum { kStepMain = 3, kStepFight = 4 };

    clGameFightRender();
    ~clGameFightRender() override;

    // The world the fighters come from, the map music channel and the
    // cursor's pick state (none owned); set by the composition before Init.
    void SetWorld(const FightWorld& world, int32_t* mapMusic, CursorPickState* pick);
    // Parts built elsewhere (not owned); null goes back to the stand-in.
    void SetFightUI(IFightUI* ui);
    void SetCommands(IFightCommands* commands);
    // Null while the map scene does not exist.
    void SetMapScene(IFightMapScene* map) { m_pMapScene = map; }

    int Init(ITaskMgr* taskMgr, const SceneContext& context) override { return Init(taskMgr, &context); }
    // 1 on success; a null task manager or service block logs and changes
    // nothing.
    int Init(ITaskMgr* taskMgr, const SceneContext* block);
    void Enter(int previousStep) override;
    void Leave(int nextStep) override;
    // Undoes Init; also run by the destructor.
    void ReleaseScene() override;

    void Render(ekPixelBuffer* surface, int time, int delta) override;
    int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
    int OnSubscribedEvent(const ekEvent*) override { return 0; }
    int OnDlgCommand(wsDialogBase*, int, int, wsControl*) override { return 0; }

    // The set-up records: the line-up at the start of a battle and the
    // whole round state sent again.
    void NetEventFightSetup(const unsigned char* record, size_t length);
    void NetEventFightRound(const unsigned char* record, size_t length);

    int InitPlayer(int pos, int petPos, int petId, int petIdHigh, int petModel);
    int InitCostar(int pos, int id, int idHigh, const char* name, const uint16_t items[6], int model);
    int InitNpc(int pos, int id, int idHigh, int unitType, int kind, const char* name);

    int MirrorFightPosition(int pos) const { return m_Mirror.Mirror(pos); }
    // 1 when the own pet stands in 0-19 and shows at pos.
    int IsOwnPetPosition(int pos) const;

    // Music: the battle music channel, -1 none.
    void SetMusicChannel(int channel) { m_nMusicChannel = channel; }
    int GetMusicChannel() const { return m_nMusicChannel; }

    const FightMirror& GetMirror() const { return m_Mirror; }
    const FightTargetLists& GetTargetLists() const { return m_Lists; }
    FighterSlotTable& GetSlots() { return m_Slots; }
    ekObjectMgr& GetObjects() { return m_Objects; }
    GameAfloat& GetAfloat() { return m_Afloat; }
    const UIPlayerName& GetNameTag() const { return m_NameTag; }
    int GetOwnPetPos() const { return m_nOwnPetPos; }
    int GetDefaultTarget() const { return m_nCommandDefaults[5]; }
    int GetSetupGuard() const { return m_nSetupGuard; }
    void SetSetupGuard(int guard) { m_nSetupGuard = guard; }
    int GetRoundFinished(int which) const { return m_nRoundFinished[which & 1]; }
    uint32_t GetFightClock() const { return m_nFightClock; }
    void SetFightClock(uint32_t ms) { m_nFightClock = ms; }
    int GetEntryTimer() const { return m_nEntryTimer; }

    clGameFightRender(const clGameFightRender&) = delete;
    clGameFightRender& operator=(const clGameFightRender&) = delete;

private:
    void DropServices();
    void ResetCursor();
    void BeginSetup(int rawOwnPos, int rawPetPos);
    void ListOwnFighters(int ownDisplay, int petDisplay, const CPetRecord* pet);
    void SetHpPlate(int pos, int maxHp, int hp, const char* text, int own);
    void SetFighterState(int pos, int state, int a, int b);
    void AddPoints(int pos, const FightRoundRecord& record, int first, int end);
    int EntryPosition(int rawPos, const char* handler);
    int UnitTypeOf(int npcId) const;
    CPetRecord* PetAt(int index) const;

    // Engine interfaces.
    ekRef<ITaskMgr> m_pTaskMgr;
    ekRef<IInput> m_pInput;
    ekRef<IAudio> m_pAudio;
    ekRef<IWinFont> m_pFont;
    ekRef<IGraphicx> m_pGraphicx;
    ekRef<I3DAudio> m_p3DAudio;

    // Services.
    ekRef<CKelGameClient> m_pClient;
    wsWndMgr* m_pWndMgr = nullptr;
    IGameResources* m_pGameRes = nullptr;
    FightWorld m_World;
    int32_t* m_pMapMusic = nullptr;
    CursorPickState* m_pPick = nullptr;
    IFightUI* m_pFightUI;
    IFightCommands* m_pCommands;
    IFightMapScene* m_pMapScene = nullptr;
    RecordingFightUI m_StandInUI;
    RecordingFightCommands m_StandInCommands;

    // World.
    clGameMap m_Map;
    clGameCamera m_Camera;
    ekObjectMgr m_Objects;
    clGameObject m_MapObjects;
    GameMagic m_Magic;
    GameAfloat m_Afloat;
    ScreenTransitionSet* m_pTransitions = nullptr;
    int32_t m_nEntryTimer = 0;

    // Fighters.
    FighterSlotTable m_Slots;
    UIPlayerName m_NameTag;
    CFightYell m_Yell;
    int32_t m_nMusicChannel = -1;
    FightTargetLists m_Lists;

    // Round state.
    uint32_t m_nSetupTime = 0;
    uint32_t m_nFightClock = 0;
    FightMirror m_Mirror;
    int32_t m_nOwnPetPos = -1;
    int32_t m_nOwnPetIndex = -1;
    int32_t m_nSetupGuard = 0;
    int32_t m_nRoundFinished[2] = {1, 1};
    int32_t m_nResultReceived = 0;
    int32_t m_nResultWait = 0;
    int32_t m_nScreenShake = 0;
    int32_t m_nWatchedBattle = -1;
    int32_t m_nCommandDefaults[6] = {1, 1, 3, 0, -1, 2};
};
