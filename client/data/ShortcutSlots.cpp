#include "client/data/ShortcutSlots.h"

int ShortcutSlots::Init(CPlayerBag* bag, SkillList* skills, MagicList* magics) {
    ClearAll();
    const bool all = bag && skills && magics;
    m_pBag = all ? bag : nullptr;
    m_pSkills = all ? skills : nullptr;
    m_pMagics = all ? magics : nullptr;
    return all ? 1 : 0;
}
