// Unit images: the three unit tables, and each unit action's images opened
// on first use and shared by reference count. Unit ids index the action
// slots, so usable ids run from 0 without gaps.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/actors/ekActionDir.h"
#include "engine/image/ekImageSource.h"

struct ekUnitPart {
    int32_t number = 0;  // 0 the base part; extra parts n + 1
    std::string names[kUnitActionCount];  // empty: no image for the action
    ekRecolorKey key = {0, 0, 0};
    int32_t fourth = 0;
};

struct ekUnitInfo {
    int32_t id = 0;
    std::vector<int32_t> periods;  // ms per action; shorter than 23 when the table is
    std::vector<ekUnitPart> parts;
};

class ekUnitImageMgr {
public:
    enum { kHandleCount = 512, kCachedActions = 20, kMaxActionFrames = 2048 };

    // images: the cache the unit images go to (not owned).
    explicit ekUnitImageMgr(ekImageSource* images = nullptr) : m_pImages(images) {}
    ~ekUnitImageMgr();

    void SetImageSource(ekImageSource* images) { m_pImages = images; }
    ekImageSource* GetImageSource() const { return m_pImages; }

    int Init(const char* folder, uint32_t poolBytes);
    void Clear();
    int Open(int unit, int action);
    void ReleaseAction(int action, int unit);
    void CheckRelease();
    uint16_t GetFrameCount(int unit, int action);
    const ekImageFrame* GetFrame(int unit, int action, int index);
    void SetActionFrame(int unit, int action, int frame);
    int GetPartCount(int action, int unit);
    int GetFrameTime(int unit, int action);

    int GetUnitCount() const { return int(m_slots.size()); }
    int GetLoadedCount() const { return m_nLoaded; }
    // Null for an id not in the table.
    const ekUnitInfo* GetUnitInfo(int unit) const;
    // References of a slot; 0 outside the table.
    int GetReferenceCount(int unit, int action) const;
    bool IsLoaded(int unit, int action) const;

    // The three table readers, each a file name below the folder.
    int LoadIndexFile(const char* file);
    int LoadFrameTimeFile(const char* file);
    int LoadPartInfoFile(const char* file);

    ekUnitImageMgr(const ekUnitImageMgr&) = delete;
    ekUnitImageMgr& operator=(const ekUnitImageMgr&) = delete;

private:
    struct Slot {
        std::vector<int32_t> handles;
        int32_t references = 0;
    };
    struct Record {
        Slot actions[kUnitActionCount];
    };

    Slot* FindSlot(int unit, int action);
    const Slot* FindSlot(int unit, int action) const;
    // The slot, opened first when it is not loaded; null when that fails.
    Slot* Loaded(int unit, int action);
    void Unload(Slot& slot);
    std::string PathOf(const char* file) const;

    ekImageSource* m_pImages;
    int32_t m_nLoaded = 0;
    char m_szFolder[260] = {};
    std::map<int32_t, ekUnitInfo> m_units;
    std::vector<Record> m_slots;
};
