// The players shown on the map, the own player included: one record per
// player with its actor and its draw record (kind 2) in the object
// manager. Player ids are 64-bit {low, high}; the server's ids have high
// word 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actors/ekPlayerObj.h"
#include "engine/map/IMapObjectSet.h"

class CFamilyIconCache;
class GameMagic;
class IWinFont;
class ekObjectMgr;
struct SFamilyIconEntry;

struct SGamePlayerRecord {
    uint32_t m_nIdLow = 0xFFFFFFFFu;  // both -1: a free record
    uint32_t m_nIdHigh = 0xFFFFFFFFu;
    ekPlayerObj* m_pActor = nullptr;
    int32_t m_nFamilyId = -1;
    SFamilyIconEntry* m_pEmblem = nullptr;
    char m_szTitle[25] = {};
    char m_szName[17] = {};
    int32_t m_nDrawIndex = -1;
    int32_t m_nEffectIndex = -1;
    int32_t m_nCostarNpcIndex = -1;
    int32_t m_nDartNpcIndex = -1;
    uint32_t m_nStateFlags = 0;

    bool IsFree() const { return m_nIdLow == 0xFFFFFFFFu && m_nIdHigh == 0xFFFFFFFFu; }
};

class GamePlayer : public IMapObjectSet {
public:
    enum { kMaxPlayers = 512, kDrawKind = 2, kFramePeriod = 72 };

    GamePlayer() = default;
    virtual ~GamePlayer();

    // 0 when the emblem cache or the magic set is missing.
    int Init(CFamilyIconCache* emblems, GameMagic* magic, ekObjectMgr* objects);
    // Gives back the font the set holds.
    void ReleaseFont();

    int AllocSlot();
    // The record index; -1 for a negative high word, no actor or a full
    // set. The set owns the actor from here on.
    int AddPlayer(const char* name, uint32_t idLow, int32_t idHigh, ekPlayerObj* actor);
    void RemoveAt(int index);
    // Releases every record but the one of the kept id; a negative kept
    // high word releases all.
    void RemoveAll(uint32_t keepLow, int32_t keepHigh);

    int FindIndex(uint64_t id) const;
    ekPlayerObj* GetActor(int index) const;
    // -1 for an index that holds no player.
    int64_t GetId(int index) const;
    const SGamePlayerRecord* GetRecord(int index) const;
    int GetCount() const { return m_nCount; }
    int GetSlotCount() const { return int(m_Records.size()); }
    IWinFont* GetFont() const { return m_pFont; }
    ekObjectMgr* GetObjectMgr() const { return m_pObjects; }
    GameMagic* GetMagic() const { return m_pMagic; }
    CFamilyIconCache* GetEmblems() const { return m_pEmblems; }

    void GetPosition(int index, int* x, int* y, int* z) override;
    int GetFrameCount(int index) override;
    const ekRect* GetBounds(int index) override;
    int HitTest(int index, int x, int y) override;
    void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) override;
    void DrawOverlay(int, int, int, ekPixelBuffer*) override {}

    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;

private:
    bool InUse(int index) const {
        return index >= 0 && size_t(index) < m_Records.size() && !m_Records[size_t(index)].IsFree();
    }
    void ReleaseRecord(SGamePlayerRecord& record);

    IWinFont* m_pFont = nullptr;
    int32_t m_nCount = 0;
    std::vector<SGamePlayerRecord> m_Records;
    GameMagic* m_pMagic = nullptr;
    ekObjectMgr* m_pObjects = nullptr;
    CFamilyIconCache* m_pEmblems = nullptr;
    ekRect m_tBounds = {};
};
