// What playing a round back needs of the battle scene beyond the fighters,
// the object manager and the effect sets: the screen, the view offset, the
// fight clock, the own player and pet, sounds, the screen shake, and the
// dialogs the results show in. The hooks have empty defaults so that a
// scene wires only what it has.
#pragma once
#include <cstdint>

struct FightTargetLists;

// Numbers of the own player or the own fight pet the results change.
struct FightVitals {
    int32_t* hp = nullptr;
    int32_t* maxHp = nullptr;
    int32_t* mana = nullptr;
    int32_t* maxMana = nullptr;
};

class IFightPlaybackScene {
public:
    virtual ~IFightPlaybackScene() = default;

    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    // Added to every slot place to get a screen point of the battle map.
    virtual float GetSceneOffsetX() const = 0;
    virtual float GetSceneOffsetY() const = 0;
    // The clock the charging and chanting bars count on, ms.
    virtual uint32_t GetFightClock() const = 0;
    // Display positions; -1 or 255 while there is none.
    virtual int GetOwnFightPosition() const = 0;
    virtual int GetOwnPetPosition() const = 0;
    virtual int64_t GetOwnId() const = 0;
    virtual int GetOwnLevel() const { return 0; }
    // False (and nothing filled) when there is no such fighter.
    virtual bool GetOwnVitals(bool pet, FightVitals* out) {
        (void)pet;
        (void)out;
        return false;
    }
    virtual const FightTargetLists* GetTargetLists() const { return nullptr; }
    // The unit of an NPC type (0-1999), -1 for none.
    virtual int GetUnitType(int npcId) const {
        (void)npcId;
        return -1;
    }

    virtual void StartScreenShake() {}
    virtual void PlaySound(const char* path) { (void)path; }

    // The own player's or pet's numbers changed.
    virtual void OnOwnVitalsChanged(bool pet) { (void)pet; }
    virtual void EnableCommands(bool pet, bool enable) {
        (void)pet;
        (void)enable;
    }
    // The own player fell while the fight pet could act for it.
    virtual bool CanPetActForPlayer() const { return false; }
    virtual void ShowPetForPlayer() {}
    virtual void ApplyStatusProperties(int kind, int pos, int value) {
        (void)kind;
        (void)pos;
        (void)value;
    }
    virtual void RefreshEffectLists() {}
    virtual void RefreshPetProperty(int pos) { (void)pos; }
    // The fighter fell or left: the target selection moves on.
    virtual void OnFighterGone(int pos) { (void)pos; }
    // A pet of the own player came in (index into the pet list) or went.
    virtual void SetOwnPet(int pos, int index) {
        (void)pos;
        (void)index;
    }
    virtual int GetOwnPetCount() const { return 0; }
    virtual void DisableOwnPet() {}
    // The own player left the battle by escaping.
    virtual void OnOwnEscape() {}
    virtual void SetEffectListEntry(int pos, const char* name, int level) {
        (void)pos;
        (void)name;
        (void)level;
    }
    virtual void SetFighterStat(int pos, int word, int32_t value) {
        (void)pos;
        (void)word;
        (void)value;
    }
    // The own player's or pet's counter came (clear its command, let
    // auto-fight go on).
    virtual void OnPointCounter(int pos, int value) {
        (void)pos;
        (void)value;
    }
    virtual void ShowNotice(const char* text, int ms, int user) {
        (void)text;
        (void)ms;
        (void)user;
    }
};
