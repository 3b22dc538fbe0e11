// The 30 shortcut slots of the shortcut bar, bound to the bag and the
// skill and magic lists their entries name.
#pragma once
#include <cstdint>

class CPlayerBag;
class MagicList;
class SkillList;

struct SShortcutSlot {
    int32_t m_nKind = 0;  // 0 empty
    int32_t m_nId = 0;
    int32_t m_nLevel = 0;
};

class ShortcutSlots {
public:
    enum { kSlotCount = 30 };

    // Empties every slot; binds and 1 when all three are given, else
    // unbinds and 0.
    int Init(CPlayerBag* bag, SkillList* skills, MagicList* magics);
    void ClearAll() {
        for (SShortcutSlot& slot : m_Slots) slot = SShortcutSlot();
    }

    CPlayerBag* GetBag() const { return m_pBag; }
    SShortcutSlot m_Slots[kSlotCount];

private:
    CPlayerBag* m_pBag = nullptr;
    SkillList* m_pSkills = nullptr;
    MagicList* m_pMagics = nullptr;
};
