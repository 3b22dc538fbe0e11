/*
 * Looks a glyph up by its code, and on a miss allocates a cleared bitmap, has the source render
 * into it and keeps it for later calls; rows are padded to whole words, so size 33 takes 2 words a
 * row.
 */
#include "plugins/glyphora/ekFontCell.h"

#include <algorithm>
#include <new>

ekFontCell::ekFontCell(int size, int weight, std::unique_ptr<GlyphSource> source)
    : m_size(size), m_weight(weight), m_wordsPerRow((size + 31) / 32), m_source(std::move(source)) {}

const uint32_t* ekFontCell::GetGlyph(int codePage, uint16_t code, uint32_t now, uint32_t& lastPurge) {
    // Purging before the lookup keeps the result valid on return, but frees every pointer this
    // cell gave out earlier.
    if (m_cache.size() > kPurgeCount && now - lastPurge > kPurgeAge) {
        m_cache.clear();
        lastPurge = now;
    }
    auto it = m_cache.find(code);
    if (it != m_cache.end())
        return it->second.get();
    const size_t words = static_cast<size_t>(m_size) * m_wordsPerRow;
    std::unique_ptr<uint32_t[]> glyph(new (std::nothrow) uint32_t[words]);
    if (!glyph)
        return nullptr;
    std::fill(glyph.get(), glyph.get() + words, 0u);
    if (m_source)
        m_source->Render(codePage, code, glyph.get(), m_wordsPerRow);
    return m_cache.emplace(code, std::move(glyph)).first->second.get();
}
