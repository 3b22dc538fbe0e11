// A tab strip whose captions stand vertically in the tabs, one character
// (a double-byte one whole) under the other: light for the selected or
// hovered tab, grey for the rest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ekRef.h"
#include "include/IWinFont.h"
#include "ui/controls/wsTabCtrl.h"

class PetSkillTabCtrl : public wsTabCtrl {
public:
    enum : uint16_t { kBrightColour = 0xFFFF, kDimColour = 0x8410 };
    enum { kCaptionLeft = 6, kCaptionTop = 16 };

    PetSkillTabCtrl();

    void Draw(ekPixelBuffer* surface) override;
    // Null or "" removes it; an index outside the tabs does nothing.
    void SetTabCaption(int index, const char* text);
    // The caption's pieces as drawn, top to bottom.
    static std::vector<std::string> SplitCaption(const std::string& text);

    std::vector<std::string> m_captions;
    uint16_t m_wBright = kBrightColour;
    uint16_t m_wDim = kDimColour;

private:
    ekRef<IWinFont> m_pCaptionFont;
};
