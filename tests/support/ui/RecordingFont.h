// A font for layout tests: draws nothing and records every DrawText with
// the state it was drawn in, so positions and colours can be checked
// without glyphs.
#pragma once
#include <string>
#include <vector>

#include "include/IWinFont.h"

namespace ektest {

struct DrawnText {
    int x, y;
    std::string text;
    int color, size, transparent, bkColor;
};

class RecordingFont final : public IWinFont {
public:
    int AddRef() override { return ++refs; }
    int Release() override { return --refs; }
    int GetRefCount() override { return refs; }
    int GetVersion() override { return 2; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }

    int CreateFont(int, int, const char*) override { return 1; }
    void SetTarget(ekPixelBuffer* t) override { target = t; }
    void ReleaseTarget() override { target = nullptr; }
    int SetTransparent(int t) override { return transparent = t != 0; }
    int IsTransparent() override { return transparent; }
    void SetTextColor(int c) override { color = c; }
    int GetTextColor() override { return color; }
    void SetBkColor(int c) override { bkColor = c; }
    int GetBkColor() override { return bkColor; }
    int SetFontSize(int s) override { sizes.push_back(s); return size = s; }
    void DrawText(int x, int y, const char* text, int) override {
        drawn.push_back({x, y, text, color, size, transparent, bkColor});
    }
    int GetCharWidth() override { return size; }
    int GetCharHeight() override { return size; }
    int GetCharset() override { return 134; }
    int GetCodePage() override { return 936; }
    void SetCodePage(int) override {}
    void AddStyle(int) override {}
    void RemoveStyle(int) override {}
    void SetStyleParam(int, int, int) override {}
    void SetOption(int, int) override {}

    // The drawn texts joined, for a quick look at what showed.
    std::string Joined() const {
        std::string out;
        for (const auto& d : drawn)
            out += d.text;
        return out;
    }

    int refs = 1;
    ekPixelBuffer* target = nullptr;
    int transparent = 1, color = 0xFFFF, bkColor = 0, size = 12;
    std::vector<int> sizes;
    std::vector<DrawnText> drawn;
};

}  // namespace ektest
