// A tab strip whose tabs carry a text written top to bottom (the market's
// showcases): white on the selected or hovered tab, grey on the others.
// DrawVerticalText writes such a text with any font.
#pragma once
#include <string>
#include <vector>

#include "base/ekRef.h"
#include "include/IWinFont.h"
#include "ui/controls/wsTabCtrl.h"

// One GBK character under the other from (x, y): a byte of 0x80 or above
// that is not the last takes the next byte with it; each character moves
// y down by the font's character width and 2 pixels.
void DrawVerticalText(IWinFont* font, const char* text, int x, int y);

class wsVTextTabCtrl : public wsTabCtrl {
public:
    enum : uint16_t { kLitColour = 0xFFFF, kDimColour = 0x8410 };

    // Fails without the font.
    int OnCreate() override;
    void Draw(ekPixelBuffer* surface) override;

    void SetTabText(int index, const char* text);
    const std::string& TabText(int index) const;
    // The colour the tab's text is drawn in.
    uint16_t TextColour(int index) const;
    void SetFont(IWinFont* font) { m_Font.reset(font); }

private:
    std::vector<std::string> m_texts;
    ekRef<IWinFont> m_Font;
};
