// The players shown on the map, the own player included: one record per
// player with its actor, its draw record (kind 2) in the object manager,
// labels, family emblem, state flags and marks, appearance and walking
// path. Player ids are 64-bit {low, high}; the server's ids have high word
// 0. Labels are drawn in the overlay pass only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ekRef.h"
#include "client/world/DisplayOptions.h"
#include "client/world/tPathList.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/map/IMapObjectSet.h"
#include "include/IWinFont.h"

struct SFamilyIconEntry;

class ekPictureKey;
class CFamilyIconCache;
class CIDParseTool;
class CPlayerData;
class GameMagic;
class ekObjectMgr;
class ekUnitImageMgr;

// A set of effect numbers as the effect module reads it: {size 24, spare,
// 128 bits}; number k is bit k % 64 of word k / 64.
struct SPlayerEffectSet {
    uint32_t m_nSize = 24;
    uint32_t m_nSpare = 0;
    uint64_t m_nWords[2] = {};

    void Set(int number, bool on);
    bool Has(int number) const;
    void Clear() { m_nWords[0] = m_nWords[1] = 0; }
};
static_assert(sizeof(SPlayerEffectSet) == 24, "an effect set is 24 bytes");

enum : uint32_t {
    // Look flags.
    kLookBusy = 0x1,  // the own player cannot walk while it is set
    kLookTransformed = 0x2,
    kLookActionSet4 = 0x4,
    kLookActionSet8 = 0x8,
    // State flags.
    kStateCityFight = 0x1,
    kStateFilterBit = 0x2,
    kStateTeam = 0x4,
    kStateBattleMark = 0x8,
    kStateStall = 0x10,
    kStateSecondMark = 0x2000,
    kStateEscort = 0x4000,
    kStateSuperEscort = 0x8000,
    kStateRobbing = 0x10000,
};

// The appearance modes, in the order they are chosen.
enum : int {
    kLookModeEquipment = 1,
    kLookModeActionSet = 2,
    kLookModeVehicle = 4,
    kLookModeNpc = 8,
    kLookModeTransformed = 16,
    kLookModeFixed = 32,
};

// What an appearance update changes: groups 0x1 equipment (read from the
// player data), 0x2 vehicle, 0x4 transformation, 0x8 action bits, 0x10 NPC
// look.
struct PlayerLookUpdate {
    uint32_t m_nGroups = 0;
    uint32_t m_nWords[7] = {};  // six equipment words, then the vehicle id
    int32_t m_nTransform = -1;
    uint32_t m_nActionBits = 0;  // bits 8 and 4
    int32_t m_nNpcLook = -1;
};

struct SGamePlayerRecord {
    // What a frame's drawing reads comes first.
    uint32_t m_nIdLow = 0xFFFFFFFFu;  // both -1: a free record
    uint32_t m_nIdHigh = 0xFFFFFFFFu;
    ekPlayerObj* m_pActor = nullptr;
    uint32_t m_nStateFlags = 0;
    int32_t m_nVehicleId = -1;
    SFamilyIconEntry* m_pEmblem = nullptr;
    int32_t m_nEffectIndex = -1;
    uint32_t m_nNameColor = 0xFFFFFF;
    char m_szTitle[25] = {};
    char m_szName[17] = {};
    uint8_t m_btSpare = 0;
    int32_t m_nFamilyId = -1;
    int32_t m_nFlagFrame = 0;
    SPlayerEffectSet m_StateEffects;
    std::string m_strSecondText;
    std::string m_strStallName;
    int32_t m_nStallSignX = 0;  // where the stall sign was drawn, from the actor
    int32_t m_nStallSignY = 0;
    int32_t m_nDrawIndex = -1;
    int32_t m_nCostarNpcIndex = -1;
    int32_t m_nDartNpcIndex = -1;
    uint32_t m_nLookFlags = 0;
    int32_t m_nTransform = -1;
    int32_t m_nNpcLook = -1;
    SPlayerEffectSet m_ItemEffects;
    uint32_t m_nSpare = 0;
    int32_t m_nFlagMs = 0;
    int32_t m_nNameColorLevel = 0;
    tPathList m_Path;

    bool IsFree() const { return m_nIdLow == 0xFFFFFFFFu && m_nIdHigh == 0xFFFFFFFFu; }
    uint64_t Id() const { return uint64_t(m_nIdHigh) << 32 | m_nIdLow; }
};

// Where appearances come from (none owned): the unit images that stand in
// for the figure, the tables and the players' equipment.
struct SPlayerLookSources {
    ekUnitImageMgr* units = nullptr;
    const CIDParseTool* tables = nullptr;
    const CPlayerData* players = nullptr;
};

class GamePlayer : public IMapObjectSet {
public:
    enum {
        kMaxPlayers = 512,
        kDrawKind = 2,
        kFramePeriod = 72,
        kNoFilter = 255,
        kFlagFrameMs = 100,
        kFirstFreeId = 100200,  // ids below stand as the fixed models
        kBattleMarkBit = 66,
        kCityFightBit = 105,
        kSecondMarkBit = 119,
    };

    GamePlayer() = default;
    virtual ~GamePlayer();

    // 0 when the emblem cache or the magic set is missing.
    int Init(CFamilyIconCache* emblems, GameMagic* magic, ekObjectMgr* objects);
    // Gives back the font the set holds.
    void ReleaseFont();
    // Gives the escort and robbing marks back to the effect module's image
    // cache before the cache goes (Init takes them again).
    void ReleaseImages();
    // Takes a reference of its own (the set fetches "IWinFont" in Init).
    void SetFont(IWinFont* font) { m_pFont = ekRef<IWinFont>::Share(font); }
    void SetDisplayOptions(const SDisplayOptions* options) { m_pOptions = options; }
    void SetLookSources(const SPlayerLookSources& sources) { m_Sources = sources; }
    const SPlayerLookSources& LookSources() const { return m_Sources; }
    // Where path nodes go back to when a record is released.
    void SetNodePool(ekNodePool* nodes) { m_pNodes = nodes; }
    void SetOwnPlayerId(uint32_t idLow) { m_nOwnId = idLow; }
    uint32_t GetOwnPlayerId() const { return m_nOwnId; }
    int GetOwnIndex() const { return FindIndex(m_nOwnId); }
    // 255: every player can be picked.
    void SetPickFilter(uint8_t filter) { m_btPickFilter = filter; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    int AllocSlot();
    // The record index; -1 for a negative high word, no actor or a full
    // set. The set owns the actor from here on.
    int AddPlayer(const char* name, uint32_t idLow, int32_t idHigh, ekPlayerObj* actor);
    void RemoveAt(int index);
    // The record's actor becomes this one (the old one is deleted) and its
    // name this name; id, draw record, path and state stay. 0, the actor
    // still the caller's, for an index that holds no player or no actor.
    int ReplaceActor(int index, const char* name, ekPlayerObj* actor);
    // Releases every record but the one of the kept id; a negative kept
    // high word releases all.
    void RemoveAll(uint32_t keepLow, int32_t keepHigh);

    int FindIndex(uint64_t id) const;
    ekPlayerObj* FindActorById(uint64_t id) const { return GetActor(FindIndex(id)); }
    const char* FindName(uint64_t id) const;
    ekPlayerObj* GetActor(int index) const;
    // -1 for an index that holds no player.
    int64_t GetId(int index) const;
    ekPlayerObj* FindActorByName(const char* name) const;
    int64_t FindIdByName(const char* name) const;
    int GetDrawIndex(int index) const;
    tPathList* GetPathList(int index);
    uint32_t GetAppearanceFlags(int index) const;
    uint32_t* GetStateFlags(int index);
    uint32_t* FindStateFlags(uint64_t id) { return GetStateFlags(FindIndex(id)); }
    // 0 for an index that holds no player.
    int GetFamilyId(int index, int* familyId) const;
    int FindFamilyIdById(uint64_t id, int* familyId) const { return GetFamilyId(FindIndex(id), familyId); }
    int GetCostarNpcIndex(int index) const;
    int GetDartNpcIndex(int index) const;
    void FindFamilyMember(int familyId, std::vector<int>* indexes) const;
    const SGamePlayerRecord* GetRecord(int index) const;

    // Each does nothing for an index that holds no player.
    void SetTitle(int index, const char* title);
    void SetTitleById(uint64_t id, const char* title) { SetTitle(FindIndex(id), title); }
    void SetStallName(int index, const char* name);
    void SetSecondText(int index, const char* text);
    void SetEffectIndex(int index, int slot);
    void SetCostarNpcIndex(int index, int npc);
    void SetDartNpcIndex(int index, int npc);
    void SetDrawIndex(int index, int draw);
    // Levels above 4 take the colour of 4.
    void SetNameColorLevel(int level, int index);
    void SetTeamFlag(int index, int on);
    void SetStateFlag(int index, uint32_t bits, int on);
    void SetLookFlag(int index, uint32_t bits, int on);
    void SetItemEffect(int index, int number, int on);
    // On every record.
    void ClearStateFlag(uint32_t bits);
    void SetFamilyId(int index, int familyId);
    int SetFamilyIdById(int64_t id, int familyId);
    void ReacquireFamilyEmblem(int index);

    void SetAppearanceFlags(int index, const PlayerLookUpdate& update);
    int GetAppearanceMode(int index) const { return SelectAppearanceMode(index, 0x3F); }
    // The first of 32, 16, 8, 4, 2, 1 that allowed has and the record
    // qualifies for; 0 for an index that holds no player.
    int SelectAppearanceMode(int index, int allowed) const;
    // The unit the mode shows the record as; -1 for the equipment mode or
    // when the mode's record is missing.
    int AppearanceModel(int index, int mode) const;
    // On the record's own actor when none is given; 0 when nothing applied.
    int ApplyAppearance(int index, int mode, ekPlayerObj* actor = nullptr);
    void RefreshAppearanceById(uint64_t id);
    // The attached effect leaves the magic set.
    void DetachEffect(int index);
    // The instance in the magic slot is drawn with the record's actor.
    void AttachEffect(int index, int slot);
    // Plays a magic on the player (track 0, stage 0, play state 5) in place
    // of its attached one; the slot or -1.
    int PlayEffectOn(int index, int magicId);
    void RefreshStateEffects(int index);
    void RefreshMarks(int index);
    void RefreshAllMarks();
    // Every frame: the city-fight flags' frames and the own family cache.
    void UpdateFlagAnimation(int elapsedMs);
    int GetCachedOwnFamilyId() const { return m_nOwnFamilyId; }
    // Switches the actor's action; a change gives the draw record the unit's
    // frame time for it (100 ms when none).
    void ChangeAction(int index, int action);
    // One frame of walking along the record's path.
    void AdvancePath(ekNodePool* nodes, int index, int elapsedMs);

    int GetCount() const { return m_nCount; }
    int GetSlotCount() const { return int(m_Records.size()); }
    IWinFont* GetFont() const { return m_pFont.get(); }
    ekObjectMgr* GetObjectMgr() const { return m_pObjects; }
    GameMagic* GetMagic() const { return m_pMagic; }
    CFamilyIconCache* GetEmblems() const { return m_pEmblems; }

    void GetPosition(int index, int* x, int* y, int* z) override;
    int GetFrameCount(int index) override;
    const ekRect* GetBounds(int index) override;
    int HitTest(int index, int x, int y) override;
    void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) override;
    void DrawOverlay(int index, int x, int y, ekPixelBuffer* dest) override;
    void AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key) override;
    // The record's first two cache lines.
    void Prefetch(int index) override {
        if (index >= 0 && size_t(index) < m_Records.size()) {
            const SGamePlayerRecord& r = m_Records[size_t(index)];
            __builtin_prefetch(&r);
            __builtin_prefetch(reinterpret_cast<const char*>(&r) + 64);
        }
    }

    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;

private:
    bool InUse(int index) const {
        return index >= 0 && size_t(index) < m_Records.size() && !m_Records[size_t(index)].IsFree();
    }
    SGamePlayerRecord* At(int index) { return InUse(index) ? &m_Records[size_t(index)] : nullptr; }
    void ReleaseRecord(SGamePlayerRecord& record);
    bool IsOwn(const SGamePlayerRecord& r) const { return r.m_nIdHigh == 0 && r.m_nIdLow == m_nOwnId; }
    uint32_t OptionsOf(const SGamePlayerRecord& r) const;
    // The record's flags as the pick filter reads them.
    uint32_t FilterFlags(const SGamePlayerRecord& r) const;
    bool StallSignHit(const SGamePlayerRecord& r, int x, int y) const;

    ekRef<IWinFont> m_pFont;
    uint32_t m_nOwnId = 0xFFFFFFFFu;
    int32_t m_nCount = 0;
    uint8_t m_btPickFilter = kNoFilter;
    std::vector<SGamePlayerRecord> m_Records;
    GameMagic* m_pMagic = nullptr;
    ekObjectMgr* m_pObjects = nullptr;
    CFamilyIconCache* m_pEmblems = nullptr;
    bool m_bEnabled = true;
    int32_t m_nOwnFamilyId = -1;
    int32_t m_bOwnCityFight = 0;
    const SDisplayOptions* m_pOptions = nullptr;
    SPlayerLookSources m_Sources;
    ekNodePool* m_pNodes = nullptr;
    int32_t m_nEscortImage = -1;  // handles in the effect module's image cache
    int32_t m_nRobbingImage = -1;
    ekRect m_tBounds = {};
};
