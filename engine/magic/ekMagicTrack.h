// The timeline of a magic project: three tracks of timed keys.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/magic/ekMagicFormat.h"

class mgSource;

struct mgKey {
    uint32_t flags = 0;
    int32_t start = 0;                // ms from the start of the track
    std::unique_ptr<mgKeyData> data;  // ordinary keys (flags 0) only
    int32_t played = 0;               // the key's value
};

class mgTrack {
public:
    // 0 for a key without data that is no divider; otherwise inserts the
    // key (played cleared) before position, or appends when position is
    // not an index; 1.
    int InsertKey(int position, mgKey&& key);
    int GetKeyCount() const { return int(m_keys.size()); }
    uint32_t GetKeyFlags(int index) const;
    int GetKeyStart(int index) const;
    mgKeyData* GetKeyData(int index) const;
    int GetKeySource(int index) const;
    int GetKeySound(int index) const;
    int GetKeyDrawMode(int index) const;
    void SetKeyValue(int index, int value);
    int GetKeyValue(int index) const;
    // The first divider key; 0 when there is none.
    int GetDividerIndex() const;
    // Drops every key; the values stay.
    void Clear();

    uint32_t valueA = 0;
    uint32_t valueB = 0;

private:
    const mgKey* Key(int index) const;

    std::vector<mgKey> m_keys;
    std::vector<mgKey> m_spare;  // carried, never filled
};

class mgTrackSet {
public:
    mgTrackSet() = default;
    ~mgTrackSet();

    // Tracks 0, 1, 2; null otherwise.
    mgTrack* GetTrack(int n);
    // The latest end (start + source length) of track n's keys; 0 for an
    // empty track; 0x7FFFFFFF without sources or for another n.
    int GetEndTime(int n, const mgSource* sources);

    int32_t projectValue = 0;

    mgTrackSet(const mgTrackSet&) = delete;
    mgTrackSet& operator=(const mgTrackSet&) = delete;

private:
    mgTrack m_tracks[kMagicTrackCount];
};
