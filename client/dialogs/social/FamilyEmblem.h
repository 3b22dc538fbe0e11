// A family emblem as the family windows and the map's names show it: a
// reference into an icon list (the system and own emblems of the
// information window) or to an entry of the family emblem cache (the own
// family's emblem), the view that draws one, and the provider that lets
// the emblem grids' cells draw references.
#pragma once
#include <vector>

#include "ui/controls/wsCellItem.h"
#include "ui/core/wsControl.h"

class ekIconList;
struct SFamilyIconEntry;

struct FamilyEmblemRef {
    const ekIconList* list = nullptr;
    const SFamilyIconEntry* entry = nullptr;  // the cache's entry; wins over the list
    int key = -1;

    // Null without a provider or while the emblem is not loaded.
    ekPixelBuffer* Get() const;
    bool Empty() const { return !list && !entry; }
};

class FamilyEmblemView : public wsControl {
public:
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    void Clear() { m_Ref = FamilyEmblemRef(); }

    FamilyEmblemRef m_Ref;
};

// Cell i of a grid draws refs[i].
class FamilyEmblemCells final : public wsCellBufferProvider {
public:
    ekPixelBuffer* GetCellBuffer(int index) override;
    // One buffer cell per reference, in order.
    std::vector<std::unique_ptr<wsCellItem>> MakeCells();

    std::vector<FamilyEmblemRef> m_Refs;
};
