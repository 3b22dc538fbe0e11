// Laying a text out into a kept layout block: the layout's items and its
// six values are copied, so that one layout object serves every entry of a
// list (skill grid tips, select list texts).
#pragma once
#include "ui/controls/wsIconSlotList.h"
#include "ui/text/wsTextLayout.h"

inline void wsLayOutInto(IconSlotTipLayout& block, wsTextLayout& layout, const char* text) {
    layout.SetText(text);
    block.wrap = layout.GetWrapInfo();
    block.metrics = layout.GetFontMetrics();
    block.extent = layout.GetExtent();
    block.lines = layout.GetItems();
    block.laidOut = 1;
}
