// One pixel size of the font: its glyph source and the cache of packed
// glyphs rendered at that size, keyed by the 16-bit character code alone
// (a glyph rendered under one code page is reused under any other).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include "plugins/glyphora/GlyphSource.h"

class ekFontCell {
public:
    enum : uint32_t {
        kPurgeCount = 4096,       // a cache holding more than this ...
        kPurgeAge = 36000000,     // ... is emptied once 10 hours have passed
    };

    ekFontCell(int size, int weight, std::unique_ptr<GlyphSource> source);

    int size() const { return m_size; }
    int weight() const { return m_weight; }
    int wordsPerRow() const { return m_wordsPerRow; }
    size_t cachedGlyphs() const { return m_cache.size(); }

    // size rows of wordsPerRow words, rendered on first use; null only
    // when memory runs out. lastPurge is the owning font's purge time.
    const uint32_t* GetGlyph(int codePage, uint16_t code, uint32_t now, uint32_t& lastPurge);

private:
    int m_size;
    int m_weight;
    int m_wordsPerRow;
    std::unique_ptr<GlyphSource> m_source;
    std::map<uint16_t, std::unique_ptr<uint32_t[]>> m_cache;
};
