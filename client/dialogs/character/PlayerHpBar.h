// The plate drawn under a fighter in a battle: the name, the HP bar, a
// second bar (the charge or chant of the fighter), a short text and the
// catch sign. The battle keeps one per fight position; its images live in
// the fighter table's cache, which outlives the plates.
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "include/IWinFont.h"
#include "include/ekPixelBuffer.h"

class ekMGFF;

class PlayerHpBar {
public:
    enum Image { kBackground, kHp, kPlayerPrem, kTeamPrem, kCatch, kCatchDis, kImageCount };
    enum { kNameBytes = 17, kTextBytes = 16, kFontSize = 14, kTextColour = 0x06FF };

    PlayerHpBar();
    ~PlayerHpBar() { Release(); }

    // Keeps the cache and a reference to the font, then loads the six
    // images of "UIGame\UIPlayerHp\" (a missing one stays -1 and is not
    // drawn). 0 without a cache or a font.
    int Init(ekMGFF* cache, IWinFont* font);
    // Gives the images back to the cache and drops the font.
    void Release();
    // At most 16 bytes, never half a double-byte character; null changes
    // nothing.
    void SetName(const char* text);
    // (x, y) is the plate's top-left less 10 pixels of name line above it.
    // Nothing unless shown, or without a font or cache.
    void Draw(int x, int y, ekPixelBuffer* surface);

    int GetImage(int which) const { return which >= 0 && which < kImageCount ? m_nImages[which] : -1; }
    // The pixels of a bar of sourceWidth showing value of maximum: 0 for a
    // maximum of 0 or a value of 0 or less, never above sourceWidth.
    static int BarWidth(int value, int maximum, int sourceWidth);

    char m_szName[kNameBytes] = {};
    uint16_t m_nNameColor = 0xFFFF;  // RGB565
    int32_t m_nMaxHp = 0;
    int32_t m_nHp = 0;
    int32_t m_nMaxValue = 0;  // the second bar
    int32_t m_nValue = 0;
    char m_szText[kTextBytes] = {};
    int32_t m_bOwn = 0;  // second bar "Playerprem" when set, else "PlayerTeamprem"
    int32_t m_bShown = 0;
    int32_t m_bCatchSign = 0;
    int32_t m_bCaught = 0;

    PlayerHpBar(const PlayerHpBar&) = delete;
    PlayerHpBar& operator=(const PlayerHpBar&) = delete;

private:
    void DrawImage(int which, int x, int y, ekPixelBuffer* surface);
    void DrawBar(int which, const ekRect& source, int width, int x, int y, ekPixelBuffer* surface);

    ekMGFF* m_pCache = nullptr;
    ekRef<IWinFont> m_pFont;
    int32_t m_nImages[kImageCount];
    ekRect m_tHpSource;
    ekRect m_tSecondSource;
};
