// The static decorations of a map (houses, trees, signs): the object types
// of "Object.ini" and the image cache their MGFF files open in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/ekMGFF.h"

struct SObjectType {
    char m_szName[36] = {};
    char m_szPath[36] = {};
};

struct SGameObjectSlot {
    float x = 0, y = 0, z = 0;
    int32_t image = -1;
    int32_t type = -1;
    int32_t id = -1;  // -1: free
    int32_t bounds[4] = {};
    char name[36] = {};
};

class clGameObject {
public:
    enum : uint32_t { kImageBytes = 0x20000000, kImageHandles = 9000, kNameChars = 35 };

    clGameObject() = default;
    ~clGameObject() { Release(); }

    // folder null or empty: "Object". 0 when the cache cannot be made or
    // the type table does not load.
    int Init(const char* folder);
    int LoadObjTypeSet();
    // Closes every object's image and empties the slot list.
    void ClearObjects();
    void Release();

    const char* GetFolder() const { return m_szFolder; }
    const std::vector<SObjectType>& GetTypes() const { return m_Types; }
    const std::vector<SGameObjectSlot>& GetSlots() const { return m_Slots; }
    ekMGFF& GetImages() { return m_Images; }

    clGameObject(const clGameObject&) = delete;
    clGameObject& operator=(const clGameObject&) = delete;

private:
    char m_szFolder[260] = {};
    ekMGFF m_Images;
    std::vector<SObjectType> m_Types;
    std::vector<SGameObjectSlot> m_Slots;
};
