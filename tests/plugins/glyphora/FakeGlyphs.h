// A glyph source for font tests: every character is drawn from a pattern
// of its own (a full cell unless told otherwise), and every render is
// counted with the code page it was asked in.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "plugins/glyphora/GlyphSource.h"

namespace ektest {

struct FakeGlyphLog {
    std::map<uint16_t, int> renders;
    std::map<uint16_t, int> codePages;
    std::vector<int> sizesMade;
    std::vector<int> weightsMade;
    std::vector<std::string> facesMade;
};

// pattern(row, column) -> set; the default fills the whole cell.
using GlyphPattern = std::function<bool(int, int)>;

class FakeGlyphSource : public GlyphSource {
public:
    FakeGlyphSource(int size, FakeGlyphLog& log, std::map<uint16_t, GlyphPattern>& patterns)
        : m_size(size), m_log(log), m_patterns(patterns) {}
    void Render(int codePage, uint16_t code, uint32_t* glyph, int wordsPerRow) override {
        ++m_log.renders[code];
        m_log.codePages[code] = codePage;
        auto it = m_patterns.find(code);
        for (int r = 0; r < m_size; ++r)
            for (int c = 0; c < m_size; ++c)
                if (it == m_patterns.end() || it->second(r, c))
                    glyph[r * wordsPerRow + c / 32] |= 0x80000000u >> (c % 32);
    }

private:
    int m_size;
    FakeGlyphLog& m_log;
    std::map<uint16_t, GlyphPattern>& m_patterns;
};

class FakeGlyphFactory : public GlyphSourceFactory {
public:
    std::unique_ptr<GlyphSource> Create(int, int size, int weight, const char* face) override {
        if (refuse || size <= 0)
            return nullptr;
        log.sizesMade.push_back(size);
        log.weightsMade.push_back(weight);
        log.facesMade.push_back(face ? face : "(null)");
        return std::make_unique<FakeGlyphSource>(size, log, patterns);
    }
    bool refuse = false;
    FakeGlyphLog log;
    std::map<uint16_t, GlyphPattern> patterns;
};

}  // namespace ektest
