// The 20 fighters of a battle, one slot per fight position. The table owns
// each fighter's actor (a player actor for kinds 0 and 3, a unit actor for
// kinds 1 and 2), its place on the screen, its queue of pending actions,
// its status mask and attribute points, and the HP plate drawn under it;
// it draws the fighters as one set of the battle's object manager, with
// the target markers around them.
#pragma once
#include <cstdint>
#include <deque>
#include <forward_list>
#include <memory>
#include <vector>

#include "base/ekRef.h"
#include "client/battle/fighters/FightAction.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/dialogs/character/PlayerHpBar.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/image/ekMGFF.h"
#include "engine/map/IMapObjectSet.h"
#include "include/IWinFont.h"

class CIDParseTool;
class GameMagic;

struct FighterAttributePoint {
    uint32_t key = 0;
    uint32_t value = 0;
    uint32_t extra = 0;
};

// The special effects shown around a fighter, in the layout the effect
// module reads (ekEffectBits): its byte size, a spare word and the two
// words of the 128-bit mask, low first (bit n selects effect n).
struct FighterEffectSet {
    int32_t size = 0;
    int32_t unused = 0;
    uint64_t low = 0;
    uint64_t high = 0;
};
static_assert(sizeof(FighterEffectSet) == 24, "the effect set is 24 bytes");

struct FighterSlot {
    enum { kKindEmpty = -1, kKindPlayer = 0, kKindNpc = 1, kKindPet = 2, kKindOwnPlayer = 3 };
    enum : uint8_t { kNoAction = 254, kIdle = 254, kCumulating = 'A', kIntonating = 'B' };
    enum { kItemWords = 6, kAttributeGroups = 66, kNameBytes = 129 };

    // Screen pixels relative to the camera.
    int32_t m_nScreenX = 0;
    int32_t m_nScreenY = 0;
    int32_t m_nFrontX = 0;  // where an attacker stands before the fighter
    int32_t m_nFrontY = 0;
    uint8_t m_btAction = kNoAction;
    uint8_t m_btState = kIdle;
    uint8_t m_btPlayback = 0;  // the routine that plays the current action
    int32_t m_nDrawEntry = -1;
    int32_t m_nKind = kKindEmpty;
    int32_t m_nReserved = 0;
    int64_t m_nId = -1;
    char m_szName[kNameBytes] = {};
    char m_szSecondText[kNameBytes] = {};
    uint16_t m_nNameColor = 0xFFFF;  // RGB565
    uint32_t m_nReserved2 = 0xDEDEDEDEu;
    int32_t m_nReserved3[2] = {0, 1};
    int32_t m_nHp = 0;
    int32_t m_nMaxHp = 0;
    // Appearance equipment ids 1 to 6, -1 none; the fifth is the weapon.
    int32_t m_nItems[kItemWords] = {-1, -1, -1, -1, -1, -1};
    int32_t m_nStateTime = -1;  // fight clock when the state began
    int32_t m_nStateTotal = -1;  // intonation total
    int32_t m_nPointCounter = 0;  // 0-5, shown on the HP plate
    int32_t m_bDown = 0;  // 1 once fallen
    int32_t m_bDefending = 0;  // in the defend pose until its next round's action
    int32_t m_nMagicIndex = -1;  // the fighter's instance in the magic set
    int32_t m_nReserved4 = -1;
    int32_t m_nWords[2] = {0, 0};
    int32_t m_nFadeAlpha = 255;
    int32_t m_nAttributeCounters[kAttributeGroups] = {};
    FighterEffectSet m_Effects;
    int32_t m_nModel = -1;  // player model for player fighters, -1 otherwise
    // Newest first.
    std::forward_list<FighterAttributePoint> m_Attributes;
    // Points that came while the slot had no fighter id.
    std::vector<FighterAttributePoint> m_PendingPoints;
    // One of the two is set while the slot holds a fighter.
    std::unique_ptr<ekPlayerObj> m_pPlayer;
    std::unique_ptr<ekUnitObj> m_pUnit;
    // Sorted by start time.
    std::deque<FightAction> m_Actions;

    bool HasActor() const { return m_pPlayer || m_pUnit; }
};

struct FightSlotPoint {
    int32_t x;
    int32_t y;
};

class FighterSlotTable : public IMapObjectSet {
public:
    enum {
        kSlotCount = kFightPositionCount,
        kImageHandles = 64,
        kFrontDx = 72,
        kFrontDy = 42,
        kRestAction = 4,
        kHpBarDx = -40,
        kHpBarDy = -120,
    };
    enum : uint32_t { kImageBytes = 0x100000 };

    // Every slot empty.
    FighterSlotTable();
    // Release, and the target markers let go of the table.
    virtual ~FighterSlotTable();

    // The font, the HP plates' image cache and the 20 plates; keeps the
    // magic set the fighters' effects are drawn from. 0 when any is
    // missing.
    int Init(GameMagic* magic);
    // Every slot reset, the plates freed, the cache and the font given back.
    void Release();
    // Where the NPC shadows and the big-marker flags come from (not owned).
    void SetTables(const CIDParseTool* tables) { m_pTables = tables; }
    const CIDParseTool* GetTables() const { return m_pTables; }
    GameMagic* GetMagic() const { return m_pMagic; }

    // The standing places of the 20 positions on a screen of that size:
    // below 800 x 600 the small table, 800 x 600 the middle one, anything
    // larger the large one.
    static const FightSlotPoint* LayoutFor(int screenWidth, int screenHeight);
    // The place in front of a fighter standing at (x, y).
    static FightSlotPoint FrontOf(int pos, int x, int y);

    // Null for a position outside 0-19.
    FighterSlot* GetSlot(int pos);
    const FighterSlot* GetSlot(int pos) const;
    int GetFighterCount() const { return m_nFighterCount; }
    PlayerHpBar* GetHpBar(int pos);

    // The table owns the actor from a return of 1 on. 0, leaving the slot
    // as it was, for a position outside 0-19, a kind outside 0-3 or one the
    // actor cannot show (players 0 and 3, units 1 and 2), a null actor, a
    // negative id or a null name.
    int SetFighter(int pos, int kind, ekPlayerObj* actor, int64_t id, const char* name, int model);
    int SetFighter(int pos, int kind, ekUnitObj* actor, int64_t id, const char* name, int model);
    // Releases the slot's actor, when it has one, with what it was doing.
    void ClearSlot(int pos);
    // Every slot back to nothing, places 0.
    void ResetAll();
    // ResetAll, then every slot empty again; with a screen (null: the map
    // scene does not exist yet) each slot stands at its layout place.
    void ResetLayout(const ekSize* screen);

    // One step of the actor towards its target; within a pixel it stands
    // there at rest, facing the screen.
    void MoveActorStep(int pos, int elapsedMs);
    // 0 without an actor.
    int GetActorPosition(int pos, float* x, float* y) const;
    void SetActorPosition(int pos, float x, float y);
    void SetActorTarget(int pos, float x, float y);
    // The rest action (4) without an actor.
    int GetActorAction(int pos) const;
    int ChangeActorAction(int pos, int action);
    // Player actors take only a direction their animation has.
    void SetActorDirection(int pos, int direction);
    int GetActorFrame(int pos) const;
    void SetActorSpeed(int pos, float speed);
    ekPlayerObj* GetPlayerActor(int pos) const;
    ekUnitObj* GetUnitActor(int pos) const;

    // The 128-bit status mask; bits 0-63 in the low word, 64-127 in the
    // high word; other bit numbers do nothing.
    void OrMask(int pos, uint64_t high, uint64_t low);
    void SetMaskBit(int bit, int pos);
    void ClearMaskBits(int pos, uint64_t high, uint64_t low);
    void ClearMaskBit(int bit, int pos);
    void ClearMask(int pos);

    // To the front of the list, or to the pending points while the slot
    // has no fighter id.
    void AddAttributePoint(int pos, uint32_t key, uint32_t value, uint32_t extra);
    // The first point with that key; logged when there is none.
    void RemoveAttributePoint(int pos, uint32_t key);
    // The list and the attribute counters.
    void ClearAttributePoints(int pos);

    // 0 for a position outside 0-19.
    int SetDrawEntry(int pos, int entry);
    int GetDrawEntry(int pos) const;
    // Every queue by start time; actions that start together keep their order.
    void SortActionQueues();

    // The object-manager set, one object per position.
    void GetPosition(int index, int* x, int* y, int* z) override;
    // The actor's frames per direction, at least 1; 0 without an actor.
    int GetFrameCount(int index) override;
    const ekRect* GetBounds(int index) override;
    int HitTest(int index, int x, int y) override;
    // (x, y) is the camera.
    void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) override;
    void DrawOverlay(int, int, int, ekPixelBuffer*) override {}
    void AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key) override;

    FighterSlotTable(const FighterSlotTable&) = delete;
    FighterSlotTable& operator=(const FighterSlotTable&) = delete;

private:
    static bool CanTake(int pos, const void* actor, int64_t id, const char* name);
    // Fills the fighter part of a slot that holds the new actor.
    void Take(int pos, int kind, int64_t id, const char* name, int model);
    void FreeHpBars();

    int32_t m_nFighterCount = 0;
    FighterSlot m_Slots[kSlotCount];
    ekMGFF m_Images;
    ekRef<IWinFont> m_pFont;
    GameMagic* m_pMagic = nullptr;
    const CIDParseTool* m_pTables = nullptr;
    std::unique_ptr<PlayerHpBar> m_pHpBars[kSlotCount];
    ekRect m_tBounds = {};
};
