// The magic effects playing on a map: each slot owns one magic instance
// under a 64-bit owner key and, while an object manager is bound, one
// draw record of type 5 there. Instances attached to an actor are drawn by
// that actor's set; this set draws those that stand on their own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/magic/ekMagicObj.h"
#include "engine/map/IMapObjectSet.h"

class ekPictureKey;
class ekMagicSource;
class ekObjectMgr;

struct GameMagicSlot {
    int64_t key = -1;  // -1: free
    ekMagicObj* instance = nullptr;
    char name[32] = {};
    int32_t drawRecord = -1;
};

class GameMagic : public IMapObjectSet {
public:
    enum { kMaxSlots = 1024, kDrawType = 5, kPlayState = 5 };

    GameMagic() = default;
    virtual ~GameMagic() { RemoveAll(); }

    // 0 for a null object manager; otherwise every instance is destroyed
    // and the manager bound.
    int Init(ekObjectMgr* objects);
    // Where PlayEffect loads its projects from (not owned).
    void SetMagicSource(ekMagicSource* source) { m_pSource = source; }
    ekMagicSource* GetMagicSource() const { return m_pSource; }
    // Plays a magic on a new instance under the magic id; the slot, or -1
    // (logged at level 50 when the magic cannot be loaded; silently for a
    // project without tracks or a stage outside 0..2).
    int PlayEffect(int magicId, int track, int stage, int playState);
    // name may be null; the slot owns the instance from here on. -1 for a
    // negative key, a null instance or a full set (the caller keeps it).
    int AddEffect(const char* name, int64_t key, ekMagicObj* instance);
    void RemoveAt(int slot);
    // Destroys every instance and unbinds the object manager; the callers
    // empty the object manager themselves.
    void RemoveAll();
    // The same, keeping the object manager bound.
    void ReleaseFinished();
    int AllocSlot();
    ekMagicObj* GetEffect(int slot) const;
    // One step of the slot's instance toward its destination, unless it is
    // within a pixel of it already.
    void SetEffectParam(int slot, int ms);

    int GetLiveCount() const { return m_nLive; }
    int GetSlotCount() const { return int(m_Slots.size()); }
    const GameMagicSlot* GetSlot(int slot) const { return Valid(slot) ? &m_Slots[size_t(slot)] : nullptr; }
    ekObjectMgr* GetObjectMgr() const { return m_pObjects; }

    void GetPosition(int index, int* x, int* y, int* z) override;
    int GetFrameCount(int) override { return 0; }
    const ekRect* GetBounds(int) override { return nullptr; }
    int HitTest(int, int, int) override { return 0; }
    void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) override;
    void AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key) override;
    void DrawOverlay(int, int, int, ekPixelBuffer*) override {}

    GameMagic(const GameMagic&) = delete;
    GameMagic& operator=(const GameMagic&) = delete;

private:
    bool Valid(int slot) const { return slot >= 0 && size_t(slot) < m_Slots.size(); }
    bool InUse(int slot) const { return Valid(slot) && m_Slots[size_t(slot)].key != -1; }
    void DestroyAll();

    int32_t m_nLive = 0;
    std::vector<GameMagicSlot> m_Slots;
    ekObjectMgr* m_pObjects = nullptr;
    ekMagicSource* m_pSource = nullptr;
};
