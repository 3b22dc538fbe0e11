// Text cells as the cell lists take them.
#pragma once
#include <initializer_list>
#include <memory>
#include <vector>

#include "ui/controls/wsCellItem.h"

namespace uitest {

inline std::unique_ptr<wsCellItem> TextCell(const char* text) {
    auto cell = wsCellItem::Create(wsCellItem::kText);
    cell->SetText(text);
    return cell;
}

// One text cell per text, in order.
inline std::vector<std::unique_ptr<wsCellItem>> TextCells(std::initializer_list<const char*> texts) {
    std::vector<std::unique_ptr<wsCellItem>> cells;
    for (const char* text : texts)
        cells.push_back(TextCell(text));
    return cells;
}

}  // namespace uitest
