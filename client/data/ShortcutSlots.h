// The 30 shortcut slots of the shortcut bar, each empty or naming a bag
// item, a learned skill or a learned magic; and which equipment each
// profession may wear.
#pragma once
#include <cstdint>

class CPlayerBag;
class MagicList;
class SkillList;

struct SShortcutSlot {
    enum Source : int32_t { kNone = 0, kItem = 1, kSkill = 2, kMagic = 3 };
    int32_t m_nState = -1;  // 1 set, -1 empty
    int32_t m_nSource = kNone;
    // Items: the bag page from 1; skills: 5 + list 1..4; magic: 9 + list 1..3.
    int32_t m_nValue = 0;
    // Items: the position in the page, 0..19; skills and magic: the index in the list.
    int32_t m_nIndex = -1;

    bool IsSet() const { return m_nState != -1; }
};

// What a slot shows: the item count or the skill level, and the icon
// (null for nothing to show).
struct SShortcutView {
    int32_t m_nNumber = 0;
    const char* m_pIcon = nullptr;
};

// The item kinds the bar takes.
bool IsShortcutItemKind(int kind);
// Whether equipment of a profession code (255 any) fits a player's profession.
bool IsItemForCharKind(int itemProfession, int playerProfession);

class ShortcutSlots {
public:
    enum { kSlotCount = 30, kPageSize = 20 };

    // Empties every slot; binds and 1 when all three are given, else
    // unbinds and 0.
    int Init(CPlayerBag* bag, SkillList* skills, MagicList* magics);
    void ClearAll();
    // Outside 0..29 nothing happens.
    void ClearSlot(int index);
    void SetSlot(int index, int source, int value, int indexInSource);
    // Null outside 0..29 or for an empty slot.
    SShortcutSlot* GetSlot(int index);
    bool IsSet(int index) const;
    // The source moves to an empty target, else the two swap.
    void MoveSlot(int from, int to);

    // The first item slot from start naming a bag position, -1 when none.
    int FindItemShortcut(int bagPosition, int start) const;
    // The bag holds an item of a kind the bar takes at that position.
    bool IsItemUsable(int bagPosition) const;
    // Clears the first item slot naming a position that is now free in the
    // bag; true when one was cleared.
    bool RemoveItemShortcuts(int bagPosition);
    // After the bag swapped the items of two positions, the first slot
    // naming each follows its item.
    void SwapItemPositions(int positionA, int positionB);

    // Empties a slot whose item, skill or magic is gone.
    SShortcutView Describe(int index);
    // Null while an item's detail is asked of the server.
    const char* GetTooltip(int index);

    CPlayerBag* GetBag() const { return m_pBag; }
    SkillList* GetSkills() const { return m_pSkills; }
    MagicList* GetMagics() const { return m_pMagics; }

private:
    // The bag position an item slot names; -1 for none a bag can have.
    static int BagPosition(const SShortcutSlot& slot);
    static bool InRange(int index) { return index >= 0 && index < kSlotCount; }

    CPlayerBag* m_pBag = nullptr;
    SkillList* m_pSkills = nullptr;
    MagicList* m_pMagics = nullptr;
    SShortcutSlot m_Slots[kSlotCount];
};
