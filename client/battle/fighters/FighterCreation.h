// Making the fighters of a battle: the own player (with the own pet),
// other players and NPCs, each built as an actor at its slot's place,
// registered in its slot and in the battle's object manager, with its
// name and HP plate. Also the name colour by level difference, the facing
// of player fighters and the down pose.
#pragma once
#include <cstdint>

#include "client/battle/fighters/FightSetup.h"
#include "client/battle/fighters/FighterSlotTable.h"

class CIDParseTool;
class CPlayerData;
class IFightUI;
class GamePlayer;
class PetList;
class ekMagicSource;
class ekObjectMgr;
class ekPlayerModel;
class ekUnitImageMgr;

// What the battle takes from the world of the game (none owned).
struct FightWorld {
    enum { kPlayerModels = 2 };
    const CIDParseTool* tables = nullptr;
    CPlayerData* player = nullptr;
    PetList* pets = nullptr;
    GamePlayer* players = nullptr;
    ekPlayerModel* models = nullptr;  // kPlayerModels of them
    ekUnitImageMgr* units = nullptr;
    // Where the battle's magic effects load their projects from.
    ekMagicSource* magic = nullptr;
};

// Object kinds of the fighters in the object manager.
enum : int {
    kFighterObjectPlayer = 2,
    kFighterObjectPet = 3,
    kFighterObjectNpc = 4,
};

// RGB of a name by d = the fighter's level minus the own level.
uint32_t LevelDifferenceRgb(int d);
uint16_t LevelDifferenceColour(int d);
// The direction a player fighter faces at pos with that many directions.
int FighterFacing(int pos, int directionCount);
// The actor lies down (action 9); its object plays that once and holds.
void ShowFighterDown(FighterSlotTable* slots, ekObjectMgr* objects, int pos);

class FighterCreation {
public:
    enum { kUnknownUnit = -1, kSpeed = 160, kNoticeMs = 5000, kNoItem = 0xFFFF };

    FighterCreation(FighterSlotTable* slots, ekObjectMgr* objects, const FightTargetLists* lists,
                    const FightWorld* world)
        : m_pSlots(slots), m_pObjects(objects), m_pLists(lists), m_pWorld(world) {}

    // The camera the slots' screen places are relative to.
    void SetCamera(float x, float y) {
        m_fCameraX = x;
        m_fCameraY = y;
    }
    // The own player's 64-bit id.
    void SetOwnId(int64_t id) { m_nOwnId = id; }
    // Where each fighter made is registered with its name, level and type
    // sign (the status effect list); null: nowhere.
    void SetFightUI(IFightUI* ui) { m_pUI = ui; }

    // The own player at pos and, with a pet pos and pet id of 0 or more,
    // the own pet there. 1 when the player was placed.
    int InitPlayer(int pos, int petPos, int petId, int petIdHigh, int petModel);
    // Another player wearing items 1 to 6 (0xFFFF none) on the player
    // model of that index.
    int InitCostar(int pos, int id, int idHigh, const char* name, const uint16_t items[6], int model);
    // An NPC, monster or another player's pet (kind 1 or 2).
    int InitNpc(int pos, int id, int idHigh, int unitType, int kind, const char* name);

private:
    ekPlayerModel* Model(int index) const;
    // A fresh fighter resting at its slot's place, facing the other side.
    template <class Actor>
    void Stand(Actor* actor, int pos) const;
    // Its draw object (none without an object manager) and the slot's entry for it.
    void AddDrawObject(int pos, int objectKind);
    void MergeItemMask(int pos, int item);
    void SetNameColour(int pos, uint16_t colour);
    int OwnLevel() const;
    void Register(int pos, const char* name, int level, int type);

    FighterSlotTable* m_pSlots;
    ekObjectMgr* m_pObjects;
    const FightTargetLists* m_pLists;
    const FightWorld* m_pWorld;
    float m_fCameraX = 0;
    float m_fCameraY = 0;
    int64_t m_nOwnId = -1;
    IFightUI* m_pUI = nullptr;
};
