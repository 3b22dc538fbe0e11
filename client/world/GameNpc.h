// The non-player figures of the map scene: server NPCs, escort carts and
// the companions shown beside players. Each record owns its unit actor and
// may hold a counted reference to its family's emblem.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actors/ekUnitObj.h"

class CFamilyIconCache;
class GameMagic;
class IWinFont;
class ekObjectMgr;
struct SFamilyIconEntry;

struct SGameNpcRecord {
    uint32_t m_nIdLow = 0xFFFFFFFFu;  // both -1: a free record
    uint32_t m_nIdHigh = 0xFFFFFFFFu;
    ekUnitObj* m_pActor = nullptr;
    int32_t m_nFamilyId = -1;
    SFamilyIconEntry* m_pEmblem = nullptr;
    char m_szTitle[35] = {};
    char m_szName[33] = {};
    int16_t m_nNameColor = 0;
    int32_t m_nDrawIndex = -1;
    int32_t m_nEffectIndex = -1;
    int32_t m_nKind = -1;  // 1 NPC or escort cart, 3 companion

    bool IsFree() const { return m_nIdLow == 0xFFFFFFFFu && m_nIdHigh == 0xFFFFFFFFu; }
};

class GameNpc {
public:
    enum { kMaxNpcs = 1024 };

    GameNpc() = default;
    ~GameNpc();

    // 0 when the draw list or the magic set is missing.
    int Init(ekObjectMgr* objects, GameMagic* magic, CFamilyIconCache* emblems);
    // Gives back the font the set holds.
    void ReleaseFont();
    // Every record released, the list freed, the count 0.
    void RemoveAll();

    int GetCount() const { return m_nCount; }
    IWinFont* GetFont() const { return m_pFont; }
    ekObjectMgr* GetObjectMgr() const { return m_pObjects; }
    GameMagic* GetMagic() const { return m_pMagic; }
    CFamilyIconCache* GetEmblems() const { return m_pEmblems; }

    GameNpc(const GameNpc&) = delete;
    GameNpc& operator=(const GameNpc&) = delete;

private:
    void ReleaseRecord(SGameNpcRecord& record);

    IWinFont* m_pFont = nullptr;
    int32_t m_nCount = 0;
    std::vector<SGameNpcRecord> m_Records;
    ekObjectMgr* m_pObjects = nullptr;
    GameMagic* m_pMagic = nullptr;
    CFamilyIconCache* m_pEmblems = nullptr;
};
