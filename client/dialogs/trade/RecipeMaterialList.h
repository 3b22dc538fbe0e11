// The recipe dialog's material row: each item's value holds the needed
// count in its high 16 bits and the owned count in its low 16 bits, and
// each cell shows "owned/needed" in small digits, at most two glyphs a
// number (an asterisk stands for a hundred or more).
#pragma once
#include <cstdint>

#include "ui/controls/wsIconSlotList.h"

class RecipeMaterialList : public wsIconSlotList {
public:
    // The owned count is capped where the low half would turn negative.
    static int32_t PackCounts(int needed, int owned);

    ~RecipeMaterialList() override;
    int CreateGrid(int count, int columns, int rows) override;
    void FreeImages() override;
    void DrawItems(ekPixelBuffer* surface) override;
    // The counts are drawn with the items, never as a plain count.
    void DrawCounts(ekPixelBuffer*) override {}

    int m_nSlash = -1;
    int m_nAsterisk = -1;
};
