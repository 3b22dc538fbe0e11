// The static decorations of a map (houses, trees, signs): the object types
// of "Object.ini", one slot per object placed by the map file, and the
// image cache their MGFF files open in. As a map object set it draws and
// hit-tests each slot's image at its map position.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image/ekMGFF.h"
#include "engine/map/IMapObjectSet.h"
#include "engine/raster/ekCoverMask.h"
#include "engine/raster/ekRecolor.h"

struct SObjectType {
    char m_szName[36] = {};
    char m_szPath[36] = {};
};

struct SGameObjectSlot {
    float x = 0, y = 0, z = 0;  // z: the image's depth
    int32_t image = -1;
    int32_t type = -1;
    int32_t id = -1;  // -1: free
    ekRect bounds = {0, 0, 0, 0};
    char name[36] = {};
};

class ekPictureKey;
class clGameObject : public IMapObjectSet {
public:
    enum : uint32_t { kImageBytes = 0x20000000, kImageHandles = 9000, kNameChars = 35, kMaxObjects = 9000 };

    clGameObject() = default;
    virtual ~clGameObject() { Release(); }

    // folder null or empty: "Object". 0 when the cache cannot be made or
    // the type table does not load.
    int Init(const char* folder);
    int LoadObjTypeSet();
    // Places an object whose image is "<folder>\<type's Path>\<name>.mgff",
    // recoloured by key unless it is null or all zero. The slot index, or
    // -1 for a type outside the table, no name, a full set or an image
    // that does not open (its slot stays free).
    int AddGameObject(int type, int id, const char* name, float x, float y, const ekRecolorKey* key);
    // Closes every object's image and empties the slot list (and with it
    // the images known by name).
    void ClearObjects();
    void Release();
    // Takes the other set's types, slots and an own copy of its images
    // (the scene takes the loader's set this way).
    void CopyFrom(const clGameObject& other);

    const char* GetFolder() const { return m_szFolder; }
    const std::vector<SObjectType>& GetTypes() const { return m_Types; }
    const std::vector<SGameObjectSlot>& GetSlots() const { return m_Slots; }
    const SGameObjectSlot* GetSlot(int index) const;
    ekMGFF& GetImages() { return m_Images; }

    void GetPosition(int index, int* x, int* y, int* z) override;
    int GetFrameCount(int index) override;
    const ekRect* GetBounds(int index) override;
    int HitTest(int index, int x, int y) override;
    void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) override;
    void AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key) override;
    void DrawOverlay(int, int, int, ekPixelBuffer*) override {}
    bool Cover(int index, int frame, int x, int y, ekCoverMask* covered) override;
    bool Covers() override { return true; }
    bool RepeatCovers(const ekCoverMask& covered) override;
    // The slot's two cache lines: the draw order visits slots out of turn.
    void Prefetch(int index) override {
        if (index >= 0 && size_t(index) < m_Slots.size()) {
            const char* at = reinterpret_cast<const char*>(&m_Slots[size_t(index)]);
            __builtin_prefetch(at);
            __builtin_prefetch(at + sizeof(SGameObjectSlot) - 1);
        }
    }

    clGameObject(const clGameObject&) = delete;
    clGameObject& operator=(const clGameObject&) = delete;

private:
    SGameObjectSlot* InUse(int index);
    // The rows of an image frame's sprite, made on first use; null when
    // its rows cannot say what a draw covers.
    const ekSpriteCover* CoverOf(int image, int frame, const ekSprite* sprite);
    struct DrawRows;
    bool CoverSlot(const SGameObjectSlot& slot, int frame, int x, int y, ekCoverMask* covered, DrawRows* drawRows);

    struct KeptCover {
        const ekSprite* sprite = nullptr;
        bool ok = false;
        ekSpriteCover rows;
    };

    uint32_t m_nHeader = 0;
    char m_szFolder[260] = {};
    ekMGFF m_Images;
    std::vector<SObjectType> m_Types;
    std::vector<SGameObjectSlot> m_Slots;
    // The image each type and name (and colour key) opened as, while a
    // slot holds it: a map names the same picture for many objects, and
    // the cache would find it again by its path anyway.
    std::unordered_map<std::string, int32_t> m_OpenByName;
    std::string m_NameKey;  // kept to spare an allocation per object
    // By image handle and frame; emptied whenever images close.
    std::unordered_map<uint64_t, KeptCover> m_Covers;
    // Per slot, the sprite rows the next draw needs, as its last Cover
    // found them under the mask of generation mask; the draw takes them
    // and leaves the whole sprite for the next, unless a repeated pass
    // gives them back.
    struct DrawRows {
        int first = 0, end = 0;
        bool narrowed = false;
    };
    struct KeptRows {
        uint64_t mask = 0;
        DrawRows rows;
        bool taken = false;
    };
    std::vector<KeptRows> m_DrawRows;
    // The generation of the mask the last Covers were asked under, and
    // what the slots were then. Slots change only by an add or by clearing
    // them all.
    struct SlotSeen {
        float x, y;
        int32_t image, id;
    };
    uint64_t m_nCoverMask = 0;
    std::vector<SlotSeen> m_CoverSlots;
};
