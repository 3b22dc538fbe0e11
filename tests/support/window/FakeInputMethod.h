// An input method for tests that answers what SDL cannot: a name, a
// description, a conversion mode and candidate lists. It installs itself
// as the process's input method for its life.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/InputMethod.h"

namespace platform {

class FakeInputMethod : public InputMethod {
public:
    FakeInputMethod() : m_pPrevious(SetInputMethod(this)) {}
    ~FakeInputMethod() override { SetInputMethod(m_pPrevious); }

    bool IsIme() override { return ime; }
    void OpenCandidateList(int index) override { openedCandidates.push_back(index); }
    std::string GetDescription() override { return description; }
    std::string GetName() override { return name; }
    uint32_t GetConversionMode() override { return conversionMode; }
    std::vector<uint8_t> GetCandidateList(int index) override { return index == 0 ? candidateList : std::vector<uint8_t>(); }

    // A candidate list block as an input method lays it out.
    static std::vector<uint8_t> MakeCandidateList(const std::vector<std::string>& candidates, uint32_t selection,
                                                  uint32_t pageStart, uint32_t pageSize) {
        const uint32_t count = uint32_t(candidates.size());
        std::vector<uint32_t> words = {0, 1, count, selection, pageStart, pageSize};
        uint32_t offset = uint32_t(4 * (words.size() + count));
        std::string strings;
        for (const std::string& c : candidates) {
            words.push_back(offset + uint32_t(strings.size()));
            strings += c;
            strings += '\0';
        }
        words[0] = offset + uint32_t(strings.size());
        std::vector<uint8_t> block(4 * words.size());
        for (size_t i = 0; i < words.size(); ++i)
            for (int b = 0; b < 4; ++b)
                block[4 * i + size_t(b)] = uint8_t(words[i] >> (8 * b));
        block.insert(block.end(), strings.begin(), strings.end());
        return block;
    }

    bool ime = true;
    std::string name;
    std::string description;
    uint32_t conversionMode = 0;
    std::vector<uint8_t> candidateList;
    std::vector<int> openedCandidates;

private:
    InputMethod* m_pPrevious;
};

}  // namespace platform
