#include "engine/map/ekObjectMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "base/ekReport.h"

namespace {
const int kGrowStep = 10;
// How many records ahead a drawing walk fetches the next one it needs.
const int kPrefetchAhead = 8;
// How many records ahead a drawing walk asks the set to fetch its object
// (the record itself is fetched by then).
const int kSetPrefetchAhead = 4;

// The part of a record a draw reads (it may cross into a second line).
inline void Prefetch(const ekObjectRecord& r) {
    __builtin_prefetch(&r.index);
    __builtin_prefetch(&r.drawValue);
}

bool IsStatic(const ekObjectRecord& r) { return r.z == 0; }

// Wrapping, not overflow: keys of absurd positions still order.
int32_t KeyOf(const ekObjectRecord& r) {
    return IsStatic(r) ? r.y : static_cast<int32_t>(static_cast<uint32_t>(r.y) + static_cast<uint32_t>(r.z));
}
}  // namespace

ekObjectMgr::~ekObjectMgr() {
    std::free(m_pRecords);
    std::free(m_pOrder);
}

int ekObjectMgr::Grow() {
    if (m_pRecords && m_pOrder && m_nCapacity - m_nUsed > 0)
        return 1;
    int capacity = m_nCapacity + kGrowStep;
    auto* records = static_cast<ekObjectRecord*>(
        std::realloc(m_pRecords, sizeof(ekObjectRecord) * capacity));
    if (!records)
        return 0;
    m_pRecords = records;
    auto* order = static_cast<OrderEntry*>(std::realloc(m_pOrder, sizeof(OrderEntry) * capacity));
    if (!order)
        return 0;
    m_pOrder = order;
    std::memset(m_pRecords + m_nCapacity, 0, sizeof(ekObjectRecord) * kGrowStep);
    for (int i = m_nCapacity; i < capacity; ++i)
        m_pRecords[i].index = -1;
    // The static list keeps to the end of the array.
    std::memmove(m_pOrder + capacity - m_nStatic, m_pOrder + m_nStaticBegin, sizeof(OrderEntry) * m_nStatic);
    std::memset(m_pOrder + m_nCapacity - m_nStatic, 0xFF, sizeof(OrderEntry) * kGrowStep);
    m_nCapacity = capacity;
    m_nStaticBegin = m_nCapacity - m_nStatic;
    return 1;
}

void ekObjectMgr::Clear() {
    std::free(m_pRecords);
    std::free(m_pOrder);
    m_pRecords = nullptr;
    m_pOrder = nullptr;
    m_nCapacity = m_nUsed = m_nLive = 0;
    m_nDynamic = m_nStatic = m_nStaticBegin = 0;
    m_nFreeHint = 0;
    m_bStale = false;
    m_bCoverKept = false;
    Grow();
}

int ekObjectMgr::CopyFrom(const ekObjectMgr& source, IMapObjectSet* set) {
    if (&source != this) {
        const int capacity = source.m_pRecords && source.m_pOrder ? source.m_nCapacity : 0;
        if (capacity == 0) {
            Clear();
            return 1;
        }
        auto* records = static_cast<ekObjectRecord*>(std::malloc(sizeof(ekObjectRecord) * capacity));
        auto* order = static_cast<OrderEntry*>(std::malloc(sizeof(OrderEntry) * capacity));
        if (!records || !order) {
            std::free(records);
            std::free(order);
            Clear();
            return 0;
        }
        std::memcpy(records, source.m_pRecords, sizeof(ekObjectRecord) * capacity);
        std::memcpy(order, source.m_pOrder, sizeof(OrderEntry) * capacity);
        std::free(m_pRecords);
        std::free(m_pOrder);
        m_pRecords = records;
        m_pOrder = order;
        m_nCapacity = capacity;
        m_nUsed = source.m_nUsed;
        m_nLive = source.m_nLive;
        m_nFreeHint = source.m_nFreeHint;
        m_nDynamic = source.m_nDynamic;
        m_nStatic = source.m_nStatic;
        m_nStaticBegin = source.m_nStaticBegin;
        m_bStale = source.m_bStale;
    }
    if (set)
        for (int i = 0; i < m_nUsed; ++i)
            if (m_pRecords[i].index != -1)
                m_pRecords[i].set = set;
    return 1;
}

int ekObjectMgr::AddObject(IMapObjectSet* set, int kind, int objectIndex) {
    return Add(set, kind, objectIndex, true);
}

int ekObjectMgr::AddObjectNoSort(IMapObjectSet* set, int kind, int objectIndex) {
    return Add(set, kind, objectIndex, false);
}

int ekObjectMgr::Add(IMapObjectSet* set, int kind, int objectIndex, bool sort) {
    if (!set || kind < 0 || objectIndex < 0)
        return -1;
    // A fresh manager, or one whose Clear could not allocate, is prepared here.
    if (!m_pRecords && m_nCapacity == 0 && !Grow())
        return -1;
    if (!m_pRecords || !m_pOrder)
        return -1;
    // No record below the hint is free, so bulk loads do not rescan.
    int slot = -1;
    for (int i = m_nFreeHint; i < m_nUsed; ++i) {
        if (m_pRecords[i].index == -1) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        if (!Grow())
            return -1;
        slot = m_nUsed++;
    }
    m_nFreeHint = slot + 1;
    ekObjectRecord& r = m_pRecords[slot];
    // Every field not set below starts as all ones: the accumulator at
    // 0xFFFFFFFF, frame and frame count -1, draw value -1.
    std::memset(&r, 0xFF, sizeof r);
    set->GetPosition(objectIndex, &r.x, &r.y, &r.z);
    r.set = set;
    r.flags = 0;
    r.kind = kind;
    r.index = objectIndex;
    r.reserved = -1;
    r.drawMode = 0;
    r.animMode = kObjAnimLoop;
    r.period = kObjDefaultPeriod;
    r.set->GetPosition(r.index, &r.x, &r.y, &r.z);
    r.frameCount = r.set->GetFrameCount(r.index);
    if (!sort) {
        m_bStale = true;
        ++m_nLive;
    } else if (m_bStale) {
        SortDrawOrder();  // recounts the live records itself
    } else {
        Insert(slot);
        ++m_nLive;
    }
    return slot;
}

// The lists are as a sort would leave them: dynamic by (key, ascending
// record), static by (key, descending record), so a record's place is
// found by binary search.
ekObjectMgr::OrderEntry* ekObjectMgr::PlaceOf(int record) {
    const ekObjectRecord& r = m_pRecords[record];
    const OrderEntry e = {record, KeyOf(r)};
    if (IsStatic(r)) {
        OrderEntry* begin = m_pOrder + m_nStaticBegin;
        return std::lower_bound(begin, begin + m_nStatic, e, [](const OrderEntry& a, const OrderEntry& b) {
            return a.key < b.key || (a.key == b.key && a.record > b.record);
        });
    }
    return std::lower_bound(m_pOrder, m_pOrder + m_nDynamic, e, [](const OrderEntry& a, const OrderEntry& b) {
        return a.key < b.key || (a.key == b.key && a.record < b.record);
    });
}

// The entries on one side of the record's place move by one: the static
// list grows towards the front, the dynamic one towards the back.
void ekObjectMgr::Insert(int record) {
    OrderEntry* at = PlaceOf(record);
    const OrderEntry e = {record, KeyOf(m_pRecords[record])};
    if (IsStatic(m_pRecords[record])) {
        OrderEntry* begin = m_pOrder + m_nStaticBegin;
        std::memmove(begin - 1, begin, sizeof(OrderEntry) * size_t(at - begin));
        at[-1] = e;
        --m_nStaticBegin;
        ++m_nStatic;
    } else {
        std::memmove(at + 1, at, sizeof(OrderEntry) * size_t(m_pOrder + m_nDynamic - at));
        *at = e;
        ++m_nDynamic;
    }
}

// False when the record is not where its key says, which the lists never
// allow while they are not stale.
bool ekObjectMgr::Remove(int record) {
    OrderEntry* at = PlaceOf(record);
    if (IsStatic(m_pRecords[record])) {
        OrderEntry* begin = m_pOrder + m_nStaticBegin;
        if (at == begin + m_nStatic || at->record != record)
            return false;
        std::memmove(begin + 1, begin, sizeof(OrderEntry) * size_t(at - begin));
        ++m_nStaticBegin;
        --m_nStatic;
    } else {
        OrderEntry* end = m_pOrder + m_nDynamic;
        if (at == end || at->record != record)
            return false;
        std::memmove(at, at + 1, sizeof(OrderEntry) * size_t(end - at - 1));
        --m_nDynamic;
    }
    return true;
}

int ekObjectMgr::DelObject(int record) {
    if (!Valid(record))
        return 0;
    ekObjectRecord& r = m_pRecords[record];
    ekReport(0, "ekObjectMgr::DelObject (index = %d):Object(type = %d,index = %d) be deleted!",
             record, r.kind, r.index);
    // A free record is in no list, so deleting it twice counts it once.
    const bool listed = r.index != -1;
    if (!m_bStale && listed && Remove(record))
        --m_nLive;
    else if (listed)
        m_bStale = true;
    r.index = -1;
    r.set = nullptr;
    m_nFreeHint = std::min(m_nFreeHint, record);
    if (m_bStale)
        SortDrawOrder();
    return 1;
}

const ekObjectRecord* ekObjectMgr::GetRecord(int record) const {
    return Valid(record) ? &m_pRecords[record] : nullptr;
}

void ekObjectMgr::SetPosition(int record, int x, int y, int z) {
    if (!Valid(record))
        return;
    ekObjectRecord& r = m_pRecords[record];
    const bool wasStatic = IsStatic(r);
    const int32_t key = KeyOf(r);
    r.x = x;
    r.y = y;
    r.z = z;
    if (r.index != -1 && (IsStatic(r) != wasStatic || KeyOf(r) != key))
        m_bStale = true;
}

void ekObjectMgr::Refresh(ekObjectRecord& r) {
    const bool wasStatic = IsStatic(r);
    const int32_t key = KeyOf(r);
    r.set->GetPosition(r.index, &r.x, &r.y, &r.z);
    r.frameCount = r.set->GetFrameCount(r.index);
    if (IsStatic(r) != wasStatic || KeyOf(r) != key)
        m_bStale = true;
}

void ekObjectMgr::SetFlags(int record, int flags) {
    if (Valid(record))
        m_pRecords[record].flags = flags;
}

void ekObjectMgr::SetDrawParams(int record, int mode, int value) {
    if (!Valid(record))
        return;
    m_pRecords[record].drawMode = mode;
    m_pRecords[record].drawValue = value;
}

void ekObjectMgr::SetAnimation(int record, int mode, int value) {
    if (!Valid(record))
        return;
    ekObjectRecord& r = m_pRecords[record];
    r.animMode = mode;
    r.modeValue = value;
    r.frame = 0;
}

void ekObjectMgr::SetFramePeriod(int record, int ms) {
    if (!Valid(record))
        return;
    ekObjectRecord& r = m_pRecords[record];
    r.period = ms;
    if (ms == kObjDefaultPeriod)
        r.flags &= ~kObjFlagOwnPeriod;
    else
        r.flags |= kObjFlagOwnPeriod;
}

void ekObjectMgr::UpdateObjectInfo(int record) {
    if (!Valid(record))
        return;
    ekObjectRecord& r = m_pRecords[record];
    if (!r.set || r.index < 0)
        return;
    Refresh(r);
}

void ekObjectMgr::SortDrawOrder() {
    m_nDynamic = 0;
    m_nStatic = 0;
    m_nStaticBegin = m_nCapacity;
    if (!m_pRecords || !m_pOrder)
        return;
    m_bStale = false;
    for (int i = 0; i < m_nUsed; ++i) {
        const ekObjectRecord& r = m_pRecords[i];
        if (r.index == -1)
            continue;
        if (IsStatic(r)) {
            ++m_nStatic;
            m_pOrder[m_nCapacity - m_nStatic] = {i, KeyOf(r)};
        } else {
            m_pOrder[m_nDynamic++] = {i, KeyOf(r)};
        }
    }
    m_nStaticBegin = m_nCapacity - m_nStatic;
    m_nLive = m_nDynamic + m_nStatic;
    // Equal keys keep the order they were listed in: ascending record index
    // in the dynamic list, descending in the static list.
    SortStable(m_pOrder, m_nDynamic);
    SortStable(m_pOrder + m_nStaticBegin, m_nStatic);
}

// Runs once per frame and per add or delete over every record, so it is a
// stable radix sort on the key (four byte passes, passes that change
// nothing skipped) rather than a comparison sort.
void ekObjectMgr::SortStable(OrderEntry* entries, int count) {
    if (count < 2)
        return;
    if (count < 32) {
        for (int i = 1; i < count; ++i) {
            OrderEntry e = entries[i];
            int j = i;
            for (; j > 0 && entries[j - 1].key > e.key; --j)
                entries[j] = entries[j - 1];
            entries[j] = e;
        }
        return;
    }
    if (m_scratch.size() < size_t(count))
        m_scratch.resize(size_t(count));
    auto digit = [](const OrderEntry& e, int pass) {
        return ((uint32_t(e.key) ^ 0x80000000u) >> (8 * pass)) & 0xFF;
    };
    uint32_t histogram[4][256] = {};
    for (int i = 0; i < count; ++i)
        for (int pass = 0; pass < 4; ++pass)
            ++histogram[pass][digit(entries[i], pass)];
    OrderEntry* from = entries;
    OrderEntry* to = m_scratch.data();
    for (int pass = 0; pass < 4; ++pass) {
        uint32_t* h = histogram[pass];
        if (h[digit(from[0], pass)] == uint32_t(count))
            continue;  // every key has the same byte here
        uint32_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            uint32_t n = h[b];
            h[b] = sum;
            sum += n;
        }
        for (int i = 0; i < count; ++i)
            to[h[digit(from[i], pass)]++] = from[i];
        std::swap(from, to);
    }
    if (from != entries)
        std::copy(from, from + count, entries);
}

void ekObjectMgr::Step(ekObjectRecord& r, uint32_t elapsedMs) {
    int period = (r.flags & kObjFlagOwnPeriod) ? r.period : kObjDefaultPeriod;
    // Data gives positive periods; anything else falls back to the default
    // rather than dividing by zero.
    if (period <= 0)
        period = kObjDefaultPeriod;
    r.time += elapsedMs;
    uint32_t steps = r.time / static_cast<uint32_t>(period);
    r.time %= static_cast<uint32_t>(period);
    if (steps > 0xFFFF) {  // a stalled clock
        r.time = 0;
        steps &= 0xFF;
    }
    if (r.animMode == kObjAnimHold) {
        r.frame = r.modeValue;
        return;
    }
    if (steps == 0)
        return;
    if (r.set && r.index >= 0)
        Refresh(r);
    int64_t frame = r.frame;
    int64_t count = r.frameCount;
    if (r.animMode == kObjAnimStopAtEnd) {
        frame = std::min(frame + steps, count - 1);
    } else {
        // The first step wraps a frame past a shrunk count back to 0; the
        // rest wrap modulo the count.
        frame += 1;
        if (frame >= count)
            frame = 0;
        if (count > 0)
            frame = (frame + steps - 1) % count;
    }
    r.frame = static_cast<int32_t>(frame);
}

void ekObjectMgr::Update(uint32_t elapsedMs) {
    // Unless something moved since, the last sort still stands.
    if (m_bStale || !m_pOrder)
        SortDrawOrder();
    for (int i = 0; i < m_nUsed; ++i) {
        ekObjectRecord& r = m_pRecords[i];
        if (r.index != -1)
            Step(r, elapsedMs);
    }
}

void ekObjectMgr::DrawStaticLayer(int x, int y, ekPixelBuffer* dest) {
    if (!m_pOrder)
        return;
    try {
        const int end = m_nStaticBegin + m_nStatic;
        for (int i = m_nStaticBegin; i < end; ++i) {
            // Records are visited in drawing order, not in memory order: the
            // one a few steps on is fetched while this one draws.
            if (i + kPrefetchAhead < end)
                Prefetch(m_pRecords[m_pOrder[i + kPrefetchAhead].record]);
            const ekObjectRecord& r = m_pRecords[m_pOrder[i].record];
            if (r.index != -1 && r.set)
                r.set->Draw(r.index, r.frame, x, y, dest, r.drawMode, r.drawValue);
        }
    } catch (...) {
        ekReport(kLevelError, "%s",
                 "Memory access violation on ekObjectMgr::m_taStaticLayerObjs[]!\n"
                 "Please restart this application and try again!");
    }
}

void ekObjectMgr::MakeCoverPass(int x, int y, const ekPixelBuffer& dest) {
    m_Cover.Reset(dest.width, dest.height);
    m_CoverAsked.clear();
    m_CoverSets.clear();
    m_CoverX = x, m_CoverY = y;
    for (int i = m_nDynamic - 1; i >= 0; --i) {
        if (i - kPrefetchAhead >= 0)
            Prefetch(m_pRecords[m_pOrder[i - kPrefetchAhead].record]);
        if (i - kSetPrefetchAhead >= 0) {
            const ekObjectRecord& soon = m_pRecords[m_pOrder[i - kSetPrefetchAhead].record];
            if (soon.index != -1 && soon.set)
                soon.set->Prefetch(soon.index);
        }
        const int record = m_pOrder[i].record;
        const ekObjectRecord& r = m_pRecords[record];
        if (r.index == -1 || !r.set || !r.set->Covers())
            continue;
        if (std::find(m_CoverSets.begin(), m_CoverSets.end(), r.set) == m_CoverSets.end())
            m_CoverSets.push_back(r.set);
        CoverEntry& e = m_CoverAsked.emplace_back();
        e.record = record, e.index = r.index, e.frame = r.frame, e.set = r.set;
        e.hidden = !r.set->Cover(r.index, r.frame, x, y, &m_Cover);
        m_Hidden[size_t(i)] = e.hidden ? 1 : 0;
    }
    m_bCoverKept = true;
}

bool ekObjectMgr::RepeatCoverPass(int x, int y, const ekPixelBuffer& dest) {
    if (!m_bCoverKept || x != m_CoverX || y != m_CoverY || dest.width != m_Cover.Width() ||
        dest.height != m_Cover.Height())
        return false;
    size_t asked = 0;
    for (int i = m_nDynamic - 1; i >= 0; --i) {
        if (i - kPrefetchAhead >= 0)
            Prefetch(m_pRecords[m_pOrder[i - kPrefetchAhead].record]);
        const int record = m_pOrder[i].record;
        const ekObjectRecord& r = m_pRecords[record];
        if (r.index == -1 || !r.set || !r.set->Covers())
            continue;
        if (asked == m_CoverAsked.size())
            return false;
        const CoverEntry& e = m_CoverAsked[asked++];
        if (e.record != record || e.set != r.set || e.index != r.index || e.frame != r.frame)
            return false;
        m_Hidden[size_t(i)] = e.hidden ? 1 : 0;
    }
    if (asked != m_CoverAsked.size())
        return false;
    for (IMapObjectSet* set : m_CoverSets)
        if (!set->RepeatCovers(m_Cover))
            return false;
    return true;
}

void ekObjectMgr::Draw(int x, int y, ekPixelBuffer* dest) {
    // Back to front first: an object whose pixels the later ones all
    // overwrite is not drawn, which leaves the frame as it would be. Only
    // the static objects cover, so a still view asks the same again and
    // the last pass stands.
    m_Hidden.assign(size_t(m_nDynamic), 0);
    if (m_bCoverPass && dest && dest->rows && dest->width > 0 && dest->height > 0 && !RepeatCoverPass(x, y, *dest)) {
        m_Hidden.assign(size_t(m_nDynamic), 0);
        MakeCoverPass(x, y, *dest);
    }
    for (int i = 0; i < m_nDynamic; ++i) {
        if (i + kPrefetchAhead < m_nDynamic)
            Prefetch(m_pRecords[m_pOrder[i + kPrefetchAhead].record]);
        if (i + kSetPrefetchAhead < m_nDynamic) {
            const ekObjectRecord& soon = m_pRecords[m_pOrder[i + kSetPrefetchAhead].record];
            if (soon.index != -1 && soon.set)
                soon.set->Prefetch(soon.index);
        }
        const ekObjectRecord& r = m_pRecords[m_pOrder[i].record];
        if (r.index != -1 && r.set)
            r.set->Draw(r.index, r.frame, x, y, m_Hidden[size_t(i)] ? nullptr : dest, r.drawMode, r.drawValue);
    }
}

void ekObjectMgr::DrawOverlay(int x, int y, ekPixelBuffer* dest) {
    for (int i = 0; i < m_nDynamic; ++i) {
        if (i + kPrefetchAhead < m_nDynamic)
            Prefetch(m_pRecords[m_pOrder[i + kPrefetchAhead].record]);
        if (i + kSetPrefetchAhead < m_nDynamic) {
            const ekObjectRecord& soon = m_pRecords[m_pOrder[i + kSetPrefetchAhead].record];
            if (soon.index != -1 && soon.set)
                soon.set->Prefetch(soon.index);
        }
        const ekObjectRecord& r = m_pRecords[m_pOrder[i].record];
        if (r.index != -1 && r.set)
            r.set->DrawOverlay(r.index, x, y, dest);
    }
}

int ekObjectMgr::HitTest(int x, int y, ekObjectHit* out, int kindFilter, int exact) {
    ekObjectHit none = {kObjKindNone, -1};
    if (out)
        *out = none;
    try {
        for (int i = m_nDynamic - 1; i >= 0; --i) {
            int record = m_pOrder[i].record;
            const ekObjectRecord& r = m_pRecords[record];
            if (r.index == -1 || !r.set)
                continue;
            if (kindFilter == -1 ? r.kind == 0 : r.kind != kindFilter)
                continue;
            bool hit;
            if (exact) {
                hit = r.set->HitTest(r.index, x, y) != 0;
            } else {
                const ekRect* b = r.set->GetBounds(r.index);
                hit = b && b->left <= x && x < b->right && b->top <= y && y < b->bottom;
            }
            if (hit) {
                if (out)
                    *out = {r.kind, r.index};
                return record;
            }
        }
    } catch (...) {
        ekReport(kLevelError, "%s",
                 "Memory access violation on ekObjectMgr::HitTest()!\n"
                 "Please restart this application and try again!");
    }
    return -1;
}
