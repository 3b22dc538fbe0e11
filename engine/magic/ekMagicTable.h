// The magic-source table: "ResLib\Magic.ini" maps magic ids to two
// project names; projects are loaded on demand, shared by name with a
// reference count and kept after their last release until CheckRelease.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/image/ekImageSource.h"
#include "engine/magic/ekMagicSourceList.h"
#include "engine/magic/ekMagicTrack.h"

class ekMagicSource {
public:
    enum { kNameSize = 260, kIndexNameLength = 15, kDefaultMaximum = 100 };

    struct Entry {
        int32_t inUse = 0;
        int32_t references = 0;
        char name[kNameSize] = {};  // upper-case; empty when cleared
        std::unique_ptr<mgSource> sources;
        std::unique_ptr<mgTrackSet> tracks;
    };
    struct IndexRecord {
        char names[2][kIndexNameLength + 1] = {};
    };

    // The table owns the image cache every magic image lives in; without
    // one it makes an MGFF cache.
    explicit ekMagicSource(std::unique_ptr<ekImageSource> cache = nullptr);
    ~ekMagicSource();

    // The game's set-up: maximum 100, a 1000 MiB cache of 1000 handles,
    // "ResLib\Magic.ini". 0 (everything released, reported) on failure.
    int Init();
    // Reads "ResLib\<fileName>" into the index; 1 on success.
    int LoadIndexFile(const char* fileName);
    // A project index, or -1.
    int Acquire(int magicId, int variant);
    int LoadProject(const char* name);
    int FindProject(const char* name);
    int AddProject();
    void ReleaseProject(int index);
    // The entry's data while it is held; else null.
    mgTrackSet* GetTrackSet(int index) const;
    mgSource* GetSourceList(int index) const;
    // Deletes the data of every released entry.
    void CheckRelease();
    void Free();

    void SetMaximum(int maximum) { m_nMaximum = maximum; }
    int GetMaximum() const { return m_nMaximum; }
    int GetLoadedCount() const { return m_nLoaded; }
    int GetEntryCount() const { return int(m_entries.size()); }
    const Entry* GetEntry(int index) const;
    const std::map<int32_t, IndexRecord>& GetIndex() const { return m_index; }
    ekImageSource* GetImageCache() const { return m_cache.get(); }

    ekMagicSource(const ekMagicSource&) = delete;
    ekMagicSource& operator=(const ekMagicSource&) = delete;

private:
    const Entry* Held(int index) const;

    int32_t m_nMaximum = 0;
    int32_t m_nLoaded = 0;
    std::unique_ptr<ekImageSource> m_cache;
    std::vector<Entry> m_entries;
    std::map<int32_t, IndexRecord> m_index;
};
