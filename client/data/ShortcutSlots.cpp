/*
 * Keeps each shortcut as a reference, a bag page and offset or a list number and index, and looks
 * up the count, icon and tooltip only when asked. Init binds the bag, skills and magics together
 * or not at all, and the lookups then test for null. After the bag changes, SwapItemPositions and
 * RemoveItemShortcuts keep the item slots in step with it. Describe also clears a slot whose
 * target it can't find, so asking for a view can change the slots.
 */
#include "client/data/ShortcutSlots.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "client/data/CPlayerBag.h"
#include "client/data/SkillLists.h"

bool IsShortcutItemKind(int kind) {
    return kind == 1024 || (kind >= 2048 && kind <= 2054) || kind == 2064 || kind == 2082 || kind == 2087 ||
           kind == 2088 || kind == 32768;
}

// The row holding the player's profession decides. Profession 22 falls in the row of 21, 22 and
// 23, so item code 106 fits and 103 does not. A profession found in no row can wear only items of
// code 255.
bool IsItemForCharKind(int itemProfession, int playerProfession) {
    if (itemProfession == 255)
        return true;
    struct Row {
        std::initializer_list<int> professions;
        std::initializer_list<int> items;
    };
    static const Row rows[] = {
        {{10}, {1, 2, 3, 5, 101, 102, 103, 104}},
        {{11}, {1, 2, 3, 4, 5, 7, 101, 102, 103, 104, 105, 106, 107, 108}},
        {{12}, {1, 2, 3, 5, 101, 102, 103, 104, 106, 107, 108}},
        {{20}, {2, 3, 101, 102}},
        {{21, 22, 23}, {2, 3, 101, 102, 106}},
        {{30}, {2, 3, 101, 102, 103}},
        {{31, 32, 33}, {2, 3, 4, 101, 102, 103, 106, 107}},
        {{40}, {2, 3, 6, 101, 102, 103}},
        {{41}, {2, 6, 101, 102, 103, 106, 107}},
        {{42, 43}, {2, 101, 102, 103, 106, 107}},
        {{50}, {2, 3, 5, 7, 101, 102, 103}},
        {{51, 52}, {2, 3, 5, 6, 7, 101, 102, 103, 106, 107}},
        {{255}, {2, 3, 101}},
    };
    for (const Row& row : rows)
        if (std::find(row.professions.begin(), row.professions.end(), playerProfession) != row.professions.end())
            return std::find(row.items.begin(), row.items.end(), itemProfession) != row.items.end();
    return false;
}

int ShortcutSlots::Init(CPlayerBag* bag, SkillList* skills, MagicList* magics) {
    ClearAll();
    // One missing pointer unbinds all three, and the slots are emptied even then.
    const bool all = bag && skills && magics;
    m_pBag = all ? bag : nullptr;
    m_pSkills = all ? skills : nullptr;
    m_pMagics = all ? magics : nullptr;
    return all ? 1 : 0;
}

void ShortcutSlots::ClearAll() {
    for (SShortcutSlot& slot : m_Slots)
        slot = SShortcutSlot();
}

void ShortcutSlots::ClearSlot(int index) {
    if (InRange(index))
        m_Slots[index] = SShortcutSlot();
}

void ShortcutSlots::SetSlot(int index, int source, int value, int indexInSource) {
    if (InRange(index))
        m_Slots[index] = {1, source, value, indexInSource};
}

SShortcutSlot* ShortcutSlots::GetSlot(int index) { return IsSet(index) ? &m_Slots[index] : nullptr; }

bool ShortcutSlots::IsSet(int index) const { return InRange(index) && m_Slots[index].IsSet(); }

void ShortcutSlots::MoveSlot(int from, int to) {
    if (!InRange(from) || !InRange(to))
        return;
    if (!m_Slots[to].IsSet()) {
        m_Slots[to] = m_Slots[from];
        if (from != to)
            m_Slots[from] = SShortcutSlot();
    } else {
        // An empty source swaps too, so the target's shortcut then moves to from.
        std::swap(m_Slots[from], m_Slots[to]);
    }
}

int ShortcutSlots::BagPosition(const SShortcutSlot& slot) {
    // Pages count from 1 and positions from 0: page 3, index 4 is 4 + 20 * 2 = 44. The sum is done
    // in 64 bits so that odd stored values can't overflow; page 0, index 4 gives -16 and so -1.
    const int64_t position = int64_t(slot.m_nIndex) + int64_t(kPageSize) * (int64_t(slot.m_nValue) - 1);
    return position >= 0 && position <= INT32_MAX ? int(position) : -1;
}

int ShortcutSlots::FindItemShortcut(int bagPosition, int start) const {
    // Without this, -5 would divide to page 1 with index -5 and be compared as if it were a real
    // place.
    if (bagPosition < 0)
        return -1;
    // A negative start searches from slot 0, and one past the last slot finds nothing. Passing the
    // last hit plus 1 finds further slots for the same position.
    for (int i = std::max(start, 0); i < kSlotCount; ++i) {
        const SShortcutSlot& s = m_Slots[i];
        if (s.IsSet() && s.m_nSource == SShortcutSlot::kItem && s.m_nValue == bagPosition / kPageSize + 1 &&
            s.m_nIndex == bagPosition % kPageSize)
            return i;
    }
    return -1;
}

bool ShortcutSlots::IsItemUsable(int bagPosition) const {
    const SBagSlot* slot = m_pBag ? m_pBag->GetSlot(bagPosition) : nullptr;
    return slot && IsShortcutItemKind(slot->m_nKind);
}

bool ShortcutSlots::RemoveItemShortcuts(int bagPosition) {
    // The bag must have freed the position before this call, or the shortcut stays. Each call
    // clears one slot, so duplicates take repeated calls until it returns false.
    if (!m_pBag || !m_pBag->IsValidIndex(bagPosition) || m_pBag->IsSlotUsed(bagPosition))
        return false;
    const int slot = FindItemShortcut(bagPosition, 0);
    if (slot < 0)
        return false;
    ClearSlot(slot);
    return true;
}

void ShortcutSlots::SwapItemPositions(int positionA, int positionB) {
    if (positionA < 0 || positionB < 0)
        return;
    // Both slots are found before either is written; otherwise slot A, already pointed at position
    // B, could be taken for slot B. With positions 3 and 25, slot A becomes page 2, index 5 and
    // slot B page 1, index 3.
    const int slotA = FindItemShortcut(positionA, 0);
    const int slotB = FindItemShortcut(positionB, 0);
    if (slotA >= 0)
        m_Slots[slotA] = {1, SShortcutSlot::kItem, positionB / kPageSize + 1, positionB % kPageSize};
    if (slotB >= 0)
        m_Slots[slotB] = {1, SShortcutSlot::kItem, positionA / kPageSize + 1, positionA % kPageSize};
}

SShortcutView ShortcutSlots::Describe(int index) {
    if (!IsSet(index))
        return {};
    const SShortcutSlot& s = m_Slots[index];
    const SSkillEntry* entry = nullptr;
    switch (s.m_nSource) {
    case SShortcutSlot::kItem: {
        const SBagSlot* slot = m_pBag ? m_pBag->GetSlot(BagPosition(s)) : nullptr;
        // The icon pointer borrows the bag's own string, so it must not be kept past a change to
        // that slot. An item of a kind the bar doesn't take counts as gone.
        if (slot && IsShortcutItemKind(slot->m_nKind))
            return {slot->m_nCount, slot->m_strIcon.c_str()};
        break;
    }
    // The stored value carries an offset: 7 means skill list 2, and 11 means magic list 2.
    // GetEntry answers null for numbers outside its lists.
    case SShortcutSlot::kSkill: entry = m_pSkills ? m_pSkills->GetEntry(s.m_nValue - 5, s.m_nIndex) : nullptr; break;
    case SShortcutSlot::kMagic: entry = m_pMagics ? m_pMagics->GetEntry(s.m_nValue - 9, s.m_nIndex) : nullptr; break;
    default: break;
    }
    if (entry)
        return {entry->m_nLevel, entry->m_strIcon.c_str()};
    // Reached when the target is missing or the source unknown.
    ClearSlot(index);
    return {};
}

const char* ShortcutSlots::GetTooltip(int index) {
    if (!IsSet(index))
        return nullptr;
    const SShortcutSlot& s = m_Slots[index];
    const SSkillEntry* entry = nullptr;
    switch (s.m_nSource) {
    case SShortcutSlot::kItem: {
        if (!m_pBag)
            return nullptr;
        const int position = BagPosition(s);
        if (m_pBag->HasSlotDetail(position))
            return m_pBag->GetSlotTooltip(position);
        // The slot stays set while the detail is on its way, so the caller has to ask again later.
        // Each call before it arrives makes another request.
        m_pBag->RequestSlotDetail(position);
        return nullptr;
    }
    case SShortcutSlot::kSkill: entry = m_pSkills ? m_pSkills->GetEntry(s.m_nValue - 5, s.m_nIndex) : nullptr; break;
    case SShortcutSlot::kMagic: entry = m_pMagics ? m_pMagics->GetEntry(s.m_nValue - 9, s.m_nIndex) : nullptr; break;
    default: break;
    }
    return entry ? entry->m_strTooltip.c_str() : nullptr;
}
