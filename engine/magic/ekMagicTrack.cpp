/*
 * Stores the timed keys of each track and answers reads outside the list with defaults instead of
 * failing. Keys keep the order they were inserted in and are not sorted by start, so GetEndTime
 * has to scan them all. It takes the lengths from the caller's source list, through the source
 * index in each key's data.
 */
#include "engine/magic/ekMagicTrack.h"

#include <algorithm>

#include "engine/magic/ekMagicSourceList.h"

int mgTrack::InsertKey(int position, mgKey&& key) {
    if (!key.data && !(key.flags & kMagicKeyDivider))
        return 0;
    key.played = 0;
    // With 3 keys, position 2 inserts before the last one, while 3 or -1 appends. Inserting shifts
    // the indices of the keys behind it.
    if (position >= 0 && position < GetKeyCount())
        m_keys.insert(m_keys.begin() + position, std::move(key));
    else
        m_keys.push_back(std::move(key));
    return 1;
}

const mgKey* mgTrack::Key(int index) const {
    return index >= 0 && index < GetKeyCount() ? &m_keys[size_t(index)] : nullptr;
}

uint32_t mgTrack::GetKeyFlags(int index) const {
    const mgKey* k = Key(index);
    return k ? k->flags : 0;
}

int mgTrack::GetKeyStart(int index) const {
    const mgKey* k = Key(index);
    return k ? k->start : 0;
}

mgKeyData* mgTrack::GetKeyData(int index) const {
    const mgKey* k = Key(index);
    return k ? k->data.get() : nullptr;
}

// Gives -1 for a key without data, such as a divider; GetSourceLength turns that into 0 ms.
int mgTrack::GetKeySource(int index) const {
    const mgKeyData* d = GetKeyData(index);
    return d ? d->source : -1;
}

int mgTrack::GetKeySound(int index) const {
    const mgKeyData* d = GetKeyData(index);
    return d ? d->sound : -1;
}

int mgTrack::GetKeyDrawMode(int index) const {
    const mgKeyData* d = GetKeyData(index);
    return d ? d->drawMode : 0;
}

void mgTrack::SetKeyValue(int index, int value) {
    if (index >= 0 && index < GetKeyCount())
        m_keys[size_t(index)].played = value;
}

int mgTrack::GetKeyValue(int index) const {
    const mgKey* k = Key(index);
    return k ? k->played : 0;
}

int mgTrack::GetDividerIndex() const {
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].flags & kMagicKeyDivider)
            return int(i);
    // Also the answer when key 0 is the divider; its flags tell the two cases apart.
    return 0;
}

void mgTrack::Clear() {
    m_keys.clear();
    m_spare.clear();
}

mgTrackSet::~mgTrackSet() {
    for (int n = kMagicTrackCount - 1; n >= 0; --n)
        m_tracks[n].Clear();
}

mgTrack* mgTrackSet::GetTrack(int n) {
    return n >= 0 && n < int(kMagicTrackCount) ? &m_tracks[n] : nullptr;
}

int mgTrackSet::GetEndTime(int n, const mgSource* sources) {
    mgTrack* track = GetTrack(n);
    if (!sources || !track)
        return 0x7FFFFFFF;
    // Keys at 500 lasting 1500 ms and at 1800 lasting 100 ms end at 2000 and 1900, which gives
    // 2000. The sums are 64-bit and capped on return, so a late start cannot overflow.
    int64_t end = 0;
    for (int i = 0; i < track->GetKeyCount(); ++i)
        end = std::max<int64_t>(end, int64_t(track->GetKeyStart(i)) + sources->GetSourceLength(track->GetKeySource(i)));
    return int(std::min<int64_t>(end, 0x7FFFFFFF));
}
