// The name lookup of a mounted archive: the pair of name hashes to its
// hash-table slot, in one open-addressed array (one probe sequence per
// lookup, no allocation per entry), so mounting is linear in the entry
// count and a lookup touches one or two cache lines.
#pragma once
#include <cstdint>
#include <vector>

class ekArchiveNameIndex {
public:
    enum : uint32_t { kNone = 0xFFFFFFFFu };

    void Clear();
    // Room for count pairs without growing.
    void Reserve(uint32_t count);
    // Adds the pair unless it is there already: the first slot of a pair wins.
    // False (nothing added) when the table cannot grow.
    bool Insert(uint32_t hash1, uint32_t hash2, uint32_t slot);
    // What inserting every pair in order gives (the first slot of a pair
    // wins), with the table sized once and walked front to back: pairs go
    // in by the part of the table they land in, so a large archive's mount
    // does not miss the cache on every pair. False when the table cannot
    // grow (some pairs may be in).
    struct Pair {
        uint32_t hash1, hash2, slot;
    };
    bool InsertAll(const std::vector<Pair>& pairs);
    uint32_t Find(uint32_t hash1, uint32_t hash2) const;
    // Drops the pair; false when it was not there.
    bool Erase(uint32_t hash1, uint32_t hash2);
    uint32_t Size() const { return m_size; }

private:
    struct Cell {
        uint32_t hash1, hash2;
        uint32_t slot;  // kNone: empty
    };
    uint32_t Home(uint32_t hash1, uint32_t hash2) const;
    bool Grow(uint32_t cells);

    std::vector<Cell> m_cells;  // a power of two, at most 3/4 full
    uint32_t m_mask = 0;
    uint32_t m_size = 0;
};
