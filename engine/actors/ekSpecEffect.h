// Looping effects drawn behind or in front of units and players, ground
// shadows by unit type and direction, and the PK, leader and stall flags.
// One process-wide module with an image cache of its own.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/image/ekImageSource.h"
#include "include/ekPixelBuffer.h"

// Eight int32; the flags use the same record.
struct ekEffectRecord {
    int32_t handle;
    int32_t frame;
    int32_t frameCount;
    int32_t duration;  // period x frame count
    int32_t period;    // ms, at least 1
    int32_t front;     // 1 drawn in front of the figure
    int32_t additive;
    int32_t elapsed;   // ms accumulated toward the next frame
};

// Which effects a unit shows: int32 byte size, one unused int32, then
// (size - 4) / 8 64-bit words; effect k is bit k % 64 of word k / 64. A size
// below 16 means none.
class ekPictureKey;

struct ekEffectBits {
    int32_t size;
    int32_t unused;
    // 64-bit words follow.
    uint64_t Word(int i) const;
    int WordCount() const { return size < 16 ? 0 : (size - 4) / 8; }
};

// Builds an effect bit set in memory for the unit and player code.
class ekEffectBitSet {
public:
    explicit ekEffectBitSet(int words = 1);
    void Set(int effect);
    const ekEffectBits* Bits() const { return reinterpret_cast<const ekEffectBits*>(m_block.data()); }

private:
    std::vector<uint64_t> m_block;  // header in the first word
};

class ekSpecEffect {
public:
    enum { kUnitTypes = 8, kDirections = 8, kFlagPeriod = 150, kNameChars = 63 };

    // The cache every image of the module goes to (not owned). Set before
    // LoadAll.
    static void SetImageSource(ekImageSource* images);
    static ekImageSource* GetImageSource();

    static int LoadAll(uint32_t budget);
    static void Release();
    static int LoadEffectConfig(const char* file);
    static int AddEffect(const char* name, int period, int front, int additive);
    static void Update(int elapsed);

    static void DrawEffect(int handle, int y, int x, ekPixelBuffer* dst, int additive);
    static void DrawBackEffects(const ekEffectBits* bits, int x, int y, ekPixelBuffer* dst);
    static void DrawFrontEffects(const ekEffectBits* bits, int x, int y, ekPixelBuffer* dst);
    // What both of the above draw for bits at any place: each effect's
    // current frame (Update moves them on).
    static void AddEffectsKey(const ekEffectBits* bits, ekPictureKey& key);
    static void DrawShadow(int mode, int type, int x, int y, int direction, ekPixelBuffer* dst);
    static void DrawPKFlag(int friendFlag, int* counter, ekPixelBuffer* dst, int x, int y, uint8_t alpha);
    static void DrawTeamLeaderFlag(int x, int y, ekPixelBuffer* dst, uint8_t alpha);

    static int GetEffectCount();
    // Null outside the list.
    static const ekEffectRecord* GetEffect(int index);
    static int GetShadowHandle(int type, int direction);
    // 0 PK, 1 PK friend, 2 leader, 3 stall.
    static const ekEffectRecord& GetFlag(int which);

private:
    static void LoadShadows();
    static void LoadFlags();
    static void DrawEffects(const ekEffectBits* bits, int x, int y, ekPixelBuffer* dst, bool front);
    // Each loaded effect whose bit is set, in order: fn(index, record).
    template <typename Fn>
    static void ForEachSet(const ekEffectBits* bits, Fn fn);
};
