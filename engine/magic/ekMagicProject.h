// Reads a magic project file (".ekm") into a source list and a track set,
// its own or ones lent by the caller.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/image/ekImageSource.h"
#include "engine/magic/ekMagicSourceList.h"
#include "engine/magic/ekMagicTrack.h"

class mgProject {
public:
    explicit mgProject(ekImageSource* cache) : m_pCache(cache) {}
    ~mgProject() = default;

    // 1 on success, 0 on failure (reported).
    int LoadFromFile(const char* path);
    // The same over bytes already read; name is used in the reports.
    int LoadFromBytes(const char* name, const uint8_t* data, size_t size);

    // Borrowed: when set, loading fills them instead of the own ones.
    void SetExternal(mgSource* sources, mgTrackSet* tracks) {
        m_pExtSources = sources;
        m_pExtTracks = tracks;
    }
    mgSource* GetSourceList() const { return m_pExtSources ? m_pExtSources : m_ownSources.get(); }
    mgTrackSet* GetTrackSet() const { return m_pExtTracks ? m_pExtTracks : m_ownTracks.get(); }

    mgProject(const mgProject&) = delete;
    mgProject& operator=(const mgProject&) = delete;

private:
    ekImageSource* m_pCache;
    std::unique_ptr<mgTrackSet> m_ownTracks;
    std::unique_ptr<mgSource> m_ownSources;
    mgTrackSet* m_pExtTracks = nullptr;
    mgSource* m_pExtSources = nullptr;
};
