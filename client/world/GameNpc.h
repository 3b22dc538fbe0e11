// The non-player figures of the map scene: server NPCs, escort carts and
// the companions shown beside players. Each record owns its unit actor,
// has a draw record (of its kind) in the object manager, may hold a
// counted reference to its family's emblem and walks its own path. Labels
// are drawn in the overlay pass only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ekRef.h"
#include "client/world/DisplayOptions.h"
#include "client/world/tPathList.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/map/IMapObjectSet.h"
#include "include/IWinFont.h"

class ekPictureKey;
class CFamilyIconCache;
class GameMagic;
class ekObjectMgr;
struct SFamilyIconEntry;

// The state effects drawn around an NPC: {size 40, nine masks}; masks 2
// to 9 are the effect words the effect module reads.
struct SNpcStateBlock {
    uint32_t m_nSize = 40;
    uint32_t m_nMasks[9] = {};
};
static_assert(sizeof(SNpcStateBlock) == 40, "the state block is 40 bytes");

struct SGameNpcRecord {
    // What a frame's drawing reads comes first.
    uint32_t m_nIdLow = 0xFFFFFFFFu;  // both -1: a free record
    uint32_t m_nIdHigh = 0xFFFFFFFFu;
    ekUnitObj* m_pActor = nullptr;
    int32_t m_nKind = -1;  // 1 NPC or escort cart, 3 companion
    int32_t m_bShowName = 1;
    int32_t m_bShowShadow = 1;
    int32_t m_nEffectIndex = -1;
    SFamilyIconEntry* m_pEmblem = nullptr;
    uint16_t m_nNameColor = 0;  // RGB565, both labels
    char m_szTitle[35] = {};
    char m_szName[33] = {};
    SNpcStateBlock m_States;
    int32_t m_nFamilyId = -1;
    int32_t m_nDrawIndex = -1;
    int32_t m_nIdleElapsed = 0;
    int32_t m_nIdleDelay = 0;
    int32_t m_nSpare = 0;
    int32_t m_bStandAtPathEnd = 1;
    tPathList m_Path;

    bool IsFree() const { return m_nIdLow == 0xFFFFFFFFu && m_nIdHigh == 0xFFFFFFFFu; }
    uint64_t Id() const { return uint64_t(m_nIdHigh) << 32 | m_nIdLow; }
};

class GameNpc : public IMapObjectSet {
public:
    enum { kMaxNpcs = 1024, kKindNpc = 1, kKindCompanion = 3, kDefaultPeriod = 100 };

    GameNpc() = default;
    virtual ~GameNpc();

    // 0 when the draw list or the magic set is missing.
    int Init(ekObjectMgr* objects, GameMagic* magic, CFamilyIconCache* emblems);
    // Gives back the font the set holds.
    void ReleaseFont();
    // Takes a reference of its own (the set fetches "IWinFont" in Init).
    void SetFont(IWinFont* font) { m_pFont = ekRef<IWinFont>::Share(font); }
    // The options the set reads (not owned); null: everything shown.
    void SetDisplayOptions(const SDisplayOptions* options) { m_pOptions = options; }
    // The own player: its companion is always labelled and shown.
    void SetOwnPlayerId(uint64_t id) { m_nOwnId = id; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    // Where path nodes go back to when a record is released.
    void SetNodePool(ekNodePool* nodes) { m_pNodes = nodes; }

    // The first free slot, else a new one below the limit; -1 (logged) at
    // the limit.
    int AllocSlot();
    // The index; -1 for a negative id, no actor or a full set, -2 when the
    // draw record cannot be made (the slot is given back). The set owns the
    // actor from here on.
    int AddNpc(int64_t id, const char* name, ekUnitObj* actor, int kind);
    void RemoveAt(int index);
    // Also deletes the record's draw entry.
    void RemoveWithDrawEntry(int index);
    // Every record released, the list freed, the count 0.
    void RemoveAll();
    // The draw entry's frame period: height, or the actor's frame time for
    // 0; 0 when the record has no draw entry.
    int UpdateDrawEntry(int index, int height);

    int FindIndex(int64_t id) const;
    ekUnitObj* FindActorById(int64_t id) const;
    const char* FindName(int64_t id) const;
    ekUnitObj* GetActor(int index) const;
    int64_t GetId(int index) const;
    int GetDrawIndex(int index) const;
    tPathList* GetPathList(int index);
    const SGameNpcRecord* GetRecord(int index) const;
    // The record to update in place (the scene's idle and walk step); null
    // for an index that holds no record.
    SGameNpcRecord* EditRecord(int index) { return At(index); }

    // Each does nothing for an index that holds no record.
    void SetNameText(int index, const char* text);
    void SetTitleText(int index, const char* text);
    void SetNameColor(int index, uint16_t colour);
    void SetShowShadow(int index, int show);
    void SetShowName(int index, int show);
    void SetStandAtPathEnd(int index, int stand);
    void SetEffectIndex(int index, int slot);
    // ORs masks 2 to 9; mask 1 stays.
    void OrStateBits(int index, uint32_t m4, uint32_t m5, uint32_t m2, uint32_t m3, uint32_t m8, uint32_t m9,
                     uint32_t m6, uint32_t m7);
    // A new emblem reference only when the family id changes.
    void SetFamilyId(int index, int familyId);

    // One frame of walking along the record's path; nodes go back to the
    // pool they came from.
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
            const SGameNpcRecord& r = m_Records[size_t(index)];
            __builtin_prefetch(&r);
            __builtin_prefetch(reinterpret_cast<const char*>(&r) + 64);
        }
    }

    GameNpc(const GameNpc&) = delete;
    GameNpc& operator=(const GameNpc&) = delete;

private:
    bool InUse(int index) const {
        return index >= 0 && size_t(index) < m_Records.size() && !m_Records[size_t(index)].IsFree();
    }
    SGameNpcRecord* At(int index) { return InUse(index) ? &m_Records[size_t(index)] : nullptr; }
    void ReleaseRecord(SGameNpcRecord& record);
    bool IsOwnCompanion(const SGameNpcRecord& r) const { return r.m_nKind == kKindCompanion && r.Id() == m_nOwnId; }
    // The option word of the record's kind; every bit for the own companion.
    uint32_t OptionsOf(const SGameNpcRecord& r) const;

    ekRef<IWinFont> m_pFont;
    int32_t m_nCount = 0;
    uint64_t m_nOwnId = ~uint64_t(0);
    std::vector<SGameNpcRecord> m_Records;
    ekObjectMgr* m_pObjects = nullptr;
    GameMagic* m_pMagic = nullptr;
    CFamilyIconCache* m_pEmblems = nullptr;
    const SDisplayOptions* m_pOptions = nullptr;
    ekNodePool* m_pNodes = nullptr;
    bool m_bEnabled = true;
    ekRect m_tBounds = {};
};
