/*
 * Keeps the bag's slots and amounts and answers what a slot holds, whether it can be worn or used,
 * and what its tooltip says. Indexed lookups mostly stop at the capacity, while Reset and
 * SwapSlots work on all 40 records. Changing a slot or an amount tells no listener, so the caller
 * runs the matching Notify method afterwards. Filling a slot and the equip and level checks need
 * the tables given to Bind.
 */
#include "client/data/CPlayerBag.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/ItemTooltip.h"
#include "client/data/ShortcutSlots.h"
#include "client/data/SlotDetailRequest.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// The item kind each of the ten equipment positions takes.
const int kPositionKinds[10] = {257, 258, 259, 265, 260, 261, 263, 264, 262, 266};

}  // namespace

void CPlayerBag::NotifyItemChanged() {
    m_ItemListeners.Notify([](IChangeListener* l) { l->OnChanged(); });
}

void CPlayerBag::NotifyItemRefresh() {
    m_ItemListeners.Notify([](IChangeListener* l) { l->OnChanged2(); });
}

// Passes the amount held at the moment of the call, so SetMoney has to come first; gold and silver
// work the same way.
void CPlayerBag::NotifyMoneyChanged() {
    m_MoneyListeners.Notify([this](IValueListener* l) { l->OnValueChanged(m_nMoney); });
}

void CPlayerBag::NotifyGoldChanged() {
    m_GoldListeners.Notify([this](IValueListener* l) { l->OnValueChanged(m_nGold); });
}

void CPlayerBag::NotifySilverChanged() {
    m_SilverListeners.Notify([this](IValueListener* l) { l->OnValueChanged(m_nSilver); });
}

void CPlayerBag::SetCapacity(int capacity) {
    // The clamp comes before the loop, so that a negative argument cannot start it below slot 0.
    m_nCapacity = capacity < 0 ? 0 : capacity > kSlotCount ? int32_t(kSlotCount) : capacity;
    // Slots cut off are emptied here, or a later, larger capacity would bring their old items
    // back.
    for (int i = m_nCapacity; i < kSlotCount; ++i)
        m_Slots[i].Clear();
}

void CPlayerBag::ClearAll() {
    for (int i = 0; i < m_nCapacity; ++i)
        m_Slots[i].Clear();
}

void CPlayerBag::Reset() {
    for (SBagSlot& slot : m_Slots)
        slot.Clear();
    // With capacity 0 every index is invalid until SetCapacity is called again.
    m_nCapacity = 0;
}

void CPlayerBag::AddSlotCount(int index, int delta) {
    if (!IsSlotUsed(index))
        return;
    SBagSlot& slot = m_Slots[index];
    // Summed in 64 bits, so a large delta cannot overflow. A count of 5 with delta -7 gives -2 and
    // frees the slot; a sum above INT32_MAX is held at that value.
    const int64_t count = int64_t(slot.m_nCount) + delta;
    slot.m_nCount = int32_t(std::min<int64_t>(count, INT32_MAX));
    if (count <= 0)
        slot.Clear();
}

int CPlayerBag::CountUsedSlots() const {
    int used = 0;
    for (int i = 0; i < m_nCapacity; ++i)
        used += m_Slots[i].IsUsed() ? 1 : 0;
    return used;
}

int CPlayerBag::CountItem(int itemId) const {
    // The wide total keeps several large stacks from overflowing before the final clamp.
    int64_t total = 0;
    for (int i = 0; i < m_nCapacity; ++i)
        if (m_Slots[i].IsUsed() && m_Slots[i].m_nItemId == itemId)
            total += m_Slots[i].m_nCount;
    return int(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

int CPlayerBag::FindSlot(int start, int itemId) const {
    for (int i = std::max(start, 0); i < m_nCapacity; ++i) {
        const SBagSlot& slot = m_Slots[i];
        // Id -1 turns the search into one for a free slot: with capacity 10 and slots 0 to 3 used,
        // FindSlot(0, -1) returns 4.
        if (itemId == -1 ? !slot.IsUsed() : slot.IsUsed() && slot.m_nItemId == itemId)
            return i;
    }
    return -1;
}

int CPlayerBag::FindStackSlot(int start, int itemId, const SItemPropList& props) const {
    for (int i = std::max(start, 0); i < m_nCapacity; ++i) {
        const SBagSlot& slot = m_Slots[i];
        // Properties are compared only once the detail is cached, so a stack whose detail has not
        // arrived is passed over even if it would match.
        if (slot.IsUsed() && slot.m_nItemId == itemId && slot.m_bDetailCached && SamePropLists(slot.m_Props, props))
            return i;
    }
    return -1;
}

int CPlayerBag::SetSlot(int index, int itemId, int count, int instance) {
    if (!IsValidIndex(index))
        return 0;
    // Tested before the table lookup, so a slot can be freed whatever the item id, even with no
    // tables bound.
    if (count <= 0) {
        m_Slots[index].Clear();
        return 0;
    }
    const SItemInfo* item = m_pTables ? m_pTables->GetItemInfo(itemId) : nullptr;
    if (!item) {
        ekReport(kLevelError, "客户端找不到物品信息%d", itemId);
        return 0;
    }
    m_Slots[index].Fill(*item, count, instance);
    return 1;
}

void CPlayerBag::SwapSlots(int a, int b) {
    // The bound is the 40 records and not the capacity, so a swap may reach slots that the other
    // methods ignore.
    if (a == b || a < 0 || b < 0 || a >= kSlotCount || b >= kSlotCount)
        return;
    std::swap(m_Slots[a], m_Slots[b]);
}

void CPlayerBag::DropSlotDetail(int index) {
    if (IsSlotUsed(index) && m_Slots[index].m_bDetailCached)
        m_Slots[index].DropDetail();
}

// For a slot without its detail this call only sends the request and returns null; the caller has
// to ask again once the detail is there.
const char* CPlayerBag::GetSlotTooltip(int index) {
    if (!IsSlotUsed(index))
        return nullptr;
    const SBagSlot& slot = m_Slots[index];
    if (!slot.m_bDetailCached) {
        RequestSlotDetail(index);
        return nullptr;
    }
    if (!m_pTooltip)
        return nullptr;
    m_pTooltip->Reset();
    m_pTooltip->Build(slot.m_nItemId, slot.m_nInstance, slot.m_Props);
    // Kept in the bag's own string, so the returned pointer does not depend on the shared builder,
    // which the next Build reuses.
    m_strTooltip = m_pTooltip->GetText();
    return m_strTooltip.c_str();
}

void CPlayerBag::RefreshTooltipsOfItem(int itemId) {
    if (!m_pTooltip)
        return;
    for (int i = 0; i < m_nCapacity; ++i) {
        SBagSlot& slot = m_Slots[i];
        if (!slot.IsUsed() || slot.m_nItemId != itemId || !slot.m_bDetailCached)
            continue;
        m_pTooltip->Reset();
        m_pTooltip->Build(slot.m_nItemId, slot.m_nInstance, slot.m_Props);
        // Stored in the slot itself, unlike the text of GetSlotTooltip, which goes to the one
        // string of the bag.
        slot.m_strTooltip = m_pTooltip->GetText();
    }
}

void CPlayerBag::RequestSlotDetail(int index) {
    // The leading colons pick the free function; without them the name would find this method,
    // which takes a single argument.
    if (IsValidIndex(index))
        ::RequestSlotDetail(m_Slots[index], index, PacketType::KELGP_C_TYPE_QUERYBAGSLOTDETAIL);
}

int CPlayerBag::CheckEquipRequirement(int index) {
    const SBagSlot* slot = GetSlot(index);
    // 257 to 266 are the kinds listed in kPositionKinds. Any other kind, a free slot or a missing
    // binding refuses without a notice.
    if (!slot || slot->m_nKind < 257 || slot->m_nKind > 266 || !m_pPlayer || !m_pTables)
        return 0;
    const SEquipInfo* equip = m_pTables->GetEquipInfo(slot->m_nItemId);
    if (!equip)
        return 0;
    const SPlayerInfo& player = m_pPlayer->m_Info;
    // Attributes are compared as unsigned 16-bit values.
    auto attribute = [&player](int i) { return uint16_t(player.m_nAttr[i]); };
    // The order decides which notice appears: sex, level, profession, then the five attributes. A
    // sex other than 0 or 1 and a profession of 255 set no limit.
    const struct {
        bool failed;
        const char* text;
    } rules[] = {
        {(equip->sex == 0 || equip->sex == 1) && equip->sex != player.m_btSex, GAME_TEXT("STR_SEX_LIMIT")},
        {player.m_wLevel < equip->level, GAME_TEXT("STR_LEVEL_LIMIT")},
        {equip->profession != 255 && !IsItemForCharKind(equip->profession, player.m_btProfession),
         GAME_TEXT("STR_PRO_LIMIT")},
        {attribute(0) < equip->strength, GAME_TEXT("STR_STRENG_LIMIT")},
        {attribute(1) < equip->sense, GAME_TEXT("STR_SENCE_LIMIT")},
        {attribute(2) < equip->resistance, GAME_TEXT("STR_RESTIT_LIMIT")},
        {attribute(3) < equip->agility, GAME_TEXT("STR_AGILITY_LIMIT")},
        {attribute(4) < equip->luck, GAME_TEXT("STR_LUCK_LIMIT")},
    };
    for (const auto& rule : rules)
        if (rule.failed) {
            wsMessageBoxDlg::ShowNotice(rule.text, kNoticeMs, 0);
            return 0;
        }
    return 1;
}

int CPlayerBag::IsEquipForSlot(int index, int position) {
    // The requirements are checked before the position, so a notice can appear for an item that
    // would not fit there anyway. A pass also proves the index valid for the direct access below:
    // kind 265, for example, fits position 3 only.
    if (position < 0 || position > 9 || !CheckEquipRequirement(index))
        return 0;
    return m_Slots[index].m_nKind == kPositionKinds[position] ? 1 : 0;
}

int CPlayerBag::CheckUseLevel(int index) {
    const SBagSlot* slot = GetSlot(index);
    const SItemInfo* item = slot && m_pPlayer && m_pTables ? m_pTables->GetItemInfo(slot->m_nItemId) : nullptr;
    if (!item)
        return 0;
    if (int(m_pPlayer->m_Info.m_wLevel) < item->level) {
        wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_LEVEL_LIMIT"), kNoticeMs, 0);
        return 0;
    }
    if (const SItemStatusProp* status = m_pTables->GetItemStatusProp(item->id)) {
        std::string refusal;
        // An empty std::function throws when called, hence the test before it.
        if (m_UseRefusal && m_UseRefusal(*status, &refusal)) {
            wsMessageBoxDlg::ShowNotice(refusal.c_str(), kNoticeMs, 0);
            return 0;
        }
    }
    return 1;
}

void CPlayerBag::CheckUseTarget(int mask) {
    static const char* const names[] = {"玩家", "宠物", "自已", "自已的宠物", "怪物", "NPC"};
    std::string text = "物品使用对象错误\n该物品只能";
    int written = 0;
    for (int bit = 0; bit < 6; ++bit) {
        // Each set bit adds one name, joined by 和 from the second on: mask 5 has bits 0 and 2 and
        // names 玩家和自已.
        if (!(mask & (1 << bit)))
            continue;
        if (written++)
            text += "和";
        text += names[bit];
    }
    if (written)
        text += "使用!";
    wsMessageBoxDlg::ShowNotice(text.c_str(), kTargetNoticeMs, 0);
}
