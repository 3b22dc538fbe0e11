#include "base/ekArchiveNameIndex.h"

#include <algorithm>
#include <new>

namespace {
const uint32_t kFirstCells = 16;
}

void ekArchiveNameIndex::Clear() {
    std::vector<Cell>().swap(m_cells);
    m_mask = 0;
    m_size = 0;
}

uint32_t ekArchiveNameIndex::Home(uint32_t hash1, uint32_t hash2) const {
    // Both words are already hashes; mixing them spreads pairs that share one.
    uint64_t key = (uint64_t(hash1) << 32 | hash2) * 0x9E3779B97F4A7C15ull;
    return uint32_t(key >> 32) & m_mask;
}

bool ekArchiveNameIndex::Grow(uint32_t cells) {
    std::vector<Cell> old;
    old.swap(m_cells);
    try {
        m_cells.assign(cells, Cell{0, 0, kNone});
    } catch (const std::bad_alloc&) {
        m_cells.swap(old);
        return false;
    }
    m_mask = cells - 1;
    for (const Cell& c : old) {
        if (c.slot == kNone) continue;
        uint32_t at = Home(c.hash1, c.hash2);
        while (m_cells[at].slot != kNone) at = (at + 1) & m_mask;
        m_cells[at] = c;
    }
    return true;
}

void ekArchiveNameIndex::Reserve(uint32_t count) {
    uint64_t cells = kFirstCells;
    while (cells * 3 / 4 < count) cells *= 2;
    if (cells > m_cells.size() && cells <= 0x80000000u) Grow(uint32_t(cells));
}

bool ekArchiveNameIndex::Insert(uint32_t hash1, uint32_t hash2, uint32_t slot) {
    if (slot == kNone) return false;
    if ((uint64_t(m_size) + 1) * 4 > uint64_t(m_cells.size()) * 3) {
        uint64_t cells = m_cells.empty() ? kFirstCells : uint64_t(m_cells.size()) * 2;
        if (cells > 0x80000000u || !Grow(uint32_t(cells))) return false;
    }
    uint32_t at = Home(hash1, hash2);
    for (;; at = (at + 1) & m_mask) {
        Cell& c = m_cells[at];
        if (c.slot == kNone) {
            c = Cell{hash1, hash2, slot};
            ++m_size;
            return true;
        }
        if (c.hash1 == hash1 && c.hash2 == hash2) return true;
    }
}

bool ekArchiveNameIndex::InsertAll(const std::vector<Pair>& pairs) {
    if (pairs.empty()) return true;
    Reserve(uint32_t(std::min<uint64_t>(uint64_t(m_size) + pairs.size(), 0xFFFFFFFFu)));
    // A stable counting sort on the top bits of each pair's home cell:
    // pairs keep their order inside a group, so of two equal pairs the
    // first still goes in first.
    const uint32_t cells = m_mask + 1;
    uint32_t groupBits = 0;
    while ((1u << groupBits) < cells && groupBits < 14) ++groupBits;
    const uint32_t shift = [&] {
        uint32_t bits = 0;
        while ((1u << bits) < cells) ++bits;
        return bits - groupBits;
    }();
    std::vector<uint32_t> start((size_t(1) << groupBits) + 1, 0);
    for (const Pair& p : pairs) ++start[(Home(p.hash1, p.hash2) >> shift) + 1];
    for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
    // The pairs themselves are moved, so the inserting pass reads them in
    // order (the scattered stores do not wait on memory as loads would).
    std::vector<Pair> sorted(pairs.size());
    for (const Pair& p : pairs) sorted[start[Home(p.hash1, p.hash2) >> shift]++] = p;
    for (const Pair& p : sorted)
        if (p.slot != kNone && !Insert(p.hash1, p.hash2, p.slot)) return false;
    return true;
}

uint32_t ekArchiveNameIndex::Find(uint32_t hash1, uint32_t hash2) const {
    if (m_cells.empty()) return kNone;
    for (uint32_t at = Home(hash1, hash2);; at = (at + 1) & m_mask) {
        const Cell& c = m_cells[at];
        if (c.slot == kNone) return kNone;
        if (c.hash1 == hash1 && c.hash2 == hash2) return c.slot;
    }
}

bool ekArchiveNameIndex::Erase(uint32_t hash1, uint32_t hash2) {
    if (m_cells.empty()) return false;
    uint32_t at = Home(hash1, hash2);
    for (;; at = (at + 1) & m_mask) {
        const Cell& c = m_cells[at];
        if (c.slot == kNone) return false;
        if (c.hash1 == hash1 && c.hash2 == hash2) break;
    }
    // Pull later cells of the run back into the hole so no probe stops early.
    uint32_t hole = at;
    for (uint32_t next = (hole + 1) & m_mask; m_cells[next].slot != kNone; next = (next + 1) & m_mask) {
        uint32_t home = Home(m_cells[next].hash1, m_cells[next].hash2);
        // The cell may move into the hole when its home is not cyclically
        // in (hole, next].
        bool stays = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (stays) continue;
        m_cells[hole] = m_cells[next];
        hole = next;
    }
    m_cells[hole].slot = kNone;
    --m_size;
    return true;
}
