/*
 * Decides what a bag item may be used on and sends the request when it is. MakeItemTargetMode
 * picks the mode from the item's kind or id. Pointing at a target runs a Hover method, which
 * validates and sets the cursor; clicking runs a TryUse method, which validates again and then
 * either acts or reports the refusal. The subclasses supply the validation, while the base class
 * keeps the shared message and sequence. EquipTargetDone clears up after a use.
 */
#include "client/dialogs/common/ItemTargetModes.h"

#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/UiLookups.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

void ItemTargetMode::Select(int valid) {
    if (m_Context.selectCursor)
        m_Context.selectCursor(GetCursor(valid));
}

int ItemTargetMode::Refuse(const char* key) {
    // Only stores the reason, so hovering over a wrong target stays quiet; Finish shows it after a
    // click. Returning 0 lets a validator refuse in one statement.
    m_strMessage = GetGameStringByKey(key);
    return 0;
}

int ItemTargetMode::Finish(int valid) {
    if (valid)
        return 1;
    // An empty message means the validator returned a plain 0, and the click is then ignored
    // without a notice.
    if (!m_strMessage.empty()) {
        if (g_pChatChannels)
            g_pChatChannels->AddChannelMessage(m_strMessage.c_str(), IChatChannels::kSystemChannel);
        wsMessageBoxDlg::ShowNotice(m_strMessage.c_str(), kNoticeMs, 0);
    }
    return 0;
}

int ItemTargetMode::TryUseOnKindA(SOwnTarget target) {
    m_strMessage.clear();
    if (!ValidateKindA(target))
        return Finish(0);
    ActOnKindA(target);
    return 1;
}

int ItemTargetMode::TryUseOnKindB(const SBagTarget& target) {
    // Hovering also runs the validators and can leave a reason behind. Without clearing it, a
    // click refused with a plain 0 would show that old reason.
    m_strMessage.clear();
    if (!ValidateKindB(target))
        return Finish(0);
    ActOnKindB(target);
    return 1;
}

int ItemTargetMode::TryUseOnKindC(const SMapTarget& target) {
    m_strMessage.clear();
    if (!ValidateKindC(target))
        return Finish(0);
    ActOnKindC(target);
    return 1;
}

int ItemTargetMode::HoverKindA(SOwnTarget target) {
    const int valid = ValidateKindA(target);
    Select(valid);
    return valid;
}

int ItemTargetMode::HoverKindB(const SBagTarget& target) {
    const int valid = ValidateKindB(target);
    Select(valid);
    return valid;
}

int ItemTargetMode::HoverKindC(const SMapTarget& target) {
    const int valid = ValidateKindC(target);
    Select(valid);
    return valid;
}

void ItemTargetMode::ResetCursor() { Select(0); }

bool ItemTargetMode::IsItemTarget(const SBagTarget& target) const {
    // The bag is tested here, so validators may use m_Context.bag without a check once this
    // returns true.
    return target.kind != 0 && m_Context.bag && m_Context.bag->IsSlotUsed(target.slot);
}

void ItemTargetMode::ActOnKindB(const SBagTarget& target) {
    // 4 + 1 + 1 bytes; the size must match the fields written below. This default serves the
    // enhancement and pet modes, which do not override it.
    unsigned char record[6];
    PacketWriter w(record, sizeof record);
    w.U32(0);
    w.U8(uint8_t(m_nItemSlot));
    w.U8(uint8_t(target.slot));
    if (m_Context.client)
        m_Context.client->SendPacket(record, PacketType::KELGP_C_TYPE_USEONITEM, int(sizeof record));
}

int EnhanceEquipTargetMode::ValidateKindA(SOwnTarget) { return Refuse("STR_ENHANCE_EQUIP_ONLY"); }

int EnhanceEquipTargetMode::ValidateKindC(const SMapTarget& target) {
    // Map kinds 1 to 3 get an explanation, and other kinds are refused silently.
    return target.kind >= 1 && target.kind <= 3 ? Refuse("STR_ENHANCE_EQUIP_ONLY") : 0;
}

int EnhanceEquipTargetMode::ValidateKindB(const SBagTarget& target) {
    if (!IsItemTarget(target))
        return 0;
    const SBagSlot* slot = m_Context.bag->GetSlot(target.slot);
    const CIDParseTool* tables = m_Context.bag->GetTables();
    // Missing tables leave equip null and are refused just below, which is why tables can be used
    // unchecked further down.
    const SEquipInfo* equip = tables ? tables->GetEquipInfo(slot->m_nItemId) : nullptr;
    if (!equip)
        return Refuse("STR_ENHANCE_EQUIP_ONLY");
    if (!m_pStone || !CanEnhanceEquipKind(m_pStone->value1, equip->profession))
        return Refuse("STR_ENHANCE_EQUIP_NOMATCH");
    int minimum = 0, maximum = 0;
    GetEnhanceLevelRange(m_pStone->value2, &minimum, &maximum);
    const SItemInfo* item = tables->GetItemInfo(slot->m_nItemId);
    const int level = item ? item->level : 0;
    // The range includes its minimum but not its maximum: for 30 to 60, levels 30 and 59 pass and
    // 60 is refused. An item without a record counts as level 0.
    if (level < minimum || level >= maximum)
        return Refuse("STR_ENHANCE_LEVEL_NOMATCH");
    // The limit can only be checked here once the slot's details are cached; until then the item
    // passes this test. A value of 11 passes and 12 is refused.
    if (slot->m_bDetailCached)
        for (const SItemProp& p : slot->m_Props)
            if (p.id == kLimitProperty && p.value >= kLimit)
                return Refuse("STR_ENHANCE_LIMIT");
    return 1;
}

int PetItemTargetMode::ValidateKindA(SOwnTarget) { return Refuse("STR_ONLY_PET"); }

int PetItemTargetMode::ValidateKindB(const SBagTarget& target) {
    if (!IsItemTarget(target))
        return 0;
    return m_Context.bag->GetSlot(target.slot)->m_nKind == kPetCard ? 1 : Refuse("STR_ONLY_PET");
}

int PetItemTargetMode::ValidateKindC(const SMapTarget& target) {
    return target.kind >= 1 && target.kind <= 3 ? Refuse("STR_CLEAN_TIP") : 0;
}

int OtherPlayerTargetMode::ValidateKindC(const SMapTarget& target) {
    // Without a lookup the own index is -1, which matches no real list index, so no player is then
    // excluded as oneself.
    const int own = m_Context.ownIndex ? m_Context.ownIndex() : -1;
    if (target.kind == kPlayer && target.value != own)
        return 1;
    return target.kind >= 1 && target.kind <= 3 ? Refuse("STR_ONLY_OTHER_PLAYER") : 0;
}

void OtherPlayerTargetMode::ActOnKindC(const SMapTarget& target) {
    unsigned char record[9];
    PacketWriter w(record, sizeof record);
    w.U32(0);
    // The target holds a list index, which is turned into the player's id only when sending. The
    // record is 4 + 4 + 1 bytes.
    w.I32(m_Context.playerId ? m_Context.playerId(target.value) : -1);
    w.U8(uint8_t(m_nItemSlot));
    if (m_Context.client)
        m_Context.client->SendPacket(record, PacketType::KELGP_C_TYPE_ITEMONPLAYER, int(sizeof record));
}

std::unique_ptr<ItemTargetMode> MakeItemTargetMode(const ItemTargetContext& context, int itemSlot) {
    const SBagSlot* slot = context.bag ? context.bag->GetSlot(itemSlot) : nullptr;
    if (!slot)
        return nullptr;
    if (slot->m_nKind == EnhanceEquipTargetMode::kKind) {
        const CIDParseTool* tables = context.bag->GetTables();
        // A stone without an enhancement record still gets a mode, but one that refuses every
        // target.
        return std::make_unique<EnhanceEquipTargetMode>(context, itemSlot,
                                                        tables ? tables->GetEnhancePoint(slot->m_nItemId) : nullptr);
    }
    if (slot->m_nItemId == PetItemTargetMode::kCleanA || slot->m_nItemId == PetItemTargetMode::kCleanB)
        return std::make_unique<PetItemTargetMode>(context, itemSlot);
    if (slot->m_nKind == OtherPlayerTargetMode::kKind)
        return std::make_unique<OtherPlayerTargetMode>(context, itemSlot);
    return nullptr;
}

void EquipTargetDone::OnDone() {
    if (m_pBagGrid)
        m_pBagGrid->SetRightSelected(-1);
    // Moved to a local because the reset destroys this object and its members; after it only the
    // local may be used.
    std::function<void(int)> select = std::move(m_SelectCursor);
    // Resetting destroys this object.
    if (m_pPick)
        m_pPick->Reset();
    if (select)
        select(ItemTargetMode::kNormalCursor);
}
