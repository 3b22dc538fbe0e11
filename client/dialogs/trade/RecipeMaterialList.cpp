/*
 * Draws the recipe dialog's material counts from one packed number per item. PackCounts builds
 * that number and DrawItems takes it apart again, so the two must agree on the bit layout.
 * CreateGrid loads the slash and asterisk images that DrawItems needs beside the base list's
 * digits, and FreeImages gives them back.
 */
#include "client/dialogs/trade/RecipeMaterialList.h"

#include <algorithm>
#include <cstdio>

#include "base/ekReport.h"
#include "ui/controls/wsControlOps.h"

namespace {

constexpr int kGlyphStep = 7;

}  // namespace

// Needed 3 and owned 12 give 3 * 65536 + 12 = 196620. An owned count of 40000 is stored as 32767,
// because DrawItems reads each half as a signed 16-bit number.
int32_t RecipeMaterialList::PackCounts(int needed, int owned) {
    const uint32_t low = uint32_t(std::clamp(owned, 0, 0x7FFF));
    return int32_t(uint32_t(needed) << 16 | low);
}

RecipeMaterialList::~RecipeMaterialList() { RecipeMaterialList::FreeImages(); }

int RecipeMaterialList::CreateGrid(int count, int columns, int rows) {
    if (!wsIconSlotList::CreateGrid(count, columns, rows))
        return 0;
    struct Glyph {
        int* id;
        int code;
        const char* fault;
    } glyphs[] = {{&m_nSlash, 47, "无法打开斜杠图像: %s"}, {&m_nAsterisk, 42, "无法打开星号图像: %s"}};
    for (const Glyph& g : glyphs) {
        char path[64];
        std::snprintf(path, sizeof path, "UIGame\\Digital\\white12\\%d.mgff", g.code);
        // The old image is released before its id is overwritten, so making the grid again doesn't
        // leak it. A failed load is reported, but the grid still counts as created.
        wsReleaseImage(this, g.id);
        *g.id = wsLoadImage(this, path);
        if (*g.id == -1)
            ekReport(100, g.fault, path);
    }
    return 1;
}

void RecipeMaterialList::FreeImages() {
    wsReleaseImage(this, &m_nSlash);
    wsReleaseImage(this, &m_nAsterisk);
    wsIconSlotList::FreeImages();
}

void RecipeMaterialList::DrawItems(ekPixelBuffer* surface) {
    wsIconSlotList::DrawItems(surface);
    if (!m_pImageSource)
        return;
    for (int i = 0; i < GetCellCount(); ++i) {
        const IconSlotCell* cell = GetCell(i);
        const IconSlotItem* item = cell && cell->kind == 1 ? GetItem(cell->item) : nullptr;
        if (!item || item->kind != 1)
            continue;
        const int owned = int16_t(uint32_t(item->count) & 0xFFFF);
        const int needed = int16_t(uint32_t(item->count) >> 16);
        // A negative half means a bad packed value; the report ends the drawing for this cell and
        // those after it.
        if (needed < 0) {
            ekReport(100, "%s", "配方原料需要的数量小于0");
            return;
        }
        if (owned < 0) {
            ekReport(100, "%s", "玩家拥有的配方原料的数量小于0");
            return;
        }
        // The pen starts at the right end and moves 7 pixels left per glyph, so everything is
        // drawn backwards: needed, slash, owned.
        int x = m_tWndRect.left + cell->x + 29;
        const int y = m_tWndRect.top + cell->y + 26;
        auto glyph = [&](int id) {
            m_pImageSource->DrawImage(id, x, y, surface);
            x -= kGlyphStep;
        };
        // Units come first, then the tens or the asterisk. Needed 12 and owned 105 are drawn as 2,
        // 1, slash, 5, asterisk, and read "*5/12"; a 7 takes one glyph.
        auto number = [&](int n) {
            glyph(m_nDigits[n % 10]);
            if (n >= 100)
                glyph(m_nAsterisk);
            else if (n >= 10)
                glyph(m_nDigits[n / 10]);
        };
        number(needed);
        glyph(m_nSlash);
        number(owned);
    }
}
