/*
 * Decodes the mall packets into goods held by slot and answers questions about those goods. The
 * ordinary mall keeps one page per currency and category: OnPagePacket decides whether the page is
 * emptied first, then UpdateStoreBar reads the same record again from its start and stores the
 * goods. The special mall keeps columns of slots, filled by LoadFromPacket, whose stock
 * UpdateFromPacket then lowers. Both look item ids up in the bound tables and pass over goods
 * whose id is not found, so without tables no goods are stored.
 */
#include "client/data/MallModels.h"

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTables.h"
#include "client/data/ItemTooltip.h"
#include "client/data/SItemPropWire.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/text/GameString.h"

namespace {

enum { kLogDetail = 10 };

std::string Cut(const std::string& text, size_t most) { return text.size() > most ? text.substr(0, most) : text; }

}  // namespace

// ---------------------------------------------------------------------------
// The item mall's pages.

int StoreBarData::OnPagePacket(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint8_t count = 0, category = 0, code = 0, mode = 0;
    if (!r.U8(&count) || !r.U8(&category) || !r.U8(&code) || !r.U8(&mode)) {
        ekReport(kLevelError, "StoreBarData::OnPagePacket: a record of %zu bytes", length);
        return 0;
    }
    // Codes 1 and 2 become currencies 0 and 1; a record with another code is dropped before it
    // touches a page.
    const int currency = code == 1 ? 0 : code == 2 ? 1 : -1;
    if (currency < 0 || category >= kCategories)
        return 0;
    // Modes 1 and 3 start the page afresh, the others add to it; modes 2 and 3 return 1. A page
    // split over records can thus open with mode 1 and close with mode 2, while mode 3 does both
    // in one record.
    if (mode == 1 || mode == 3)
        ClearPage(currency, category);
    UpdateStoreBar(category, currency, record, length);
    return mode == 2 || mode == 3 ? 1 : 0;
}

void StoreBarData::UpdateStoreBar(int category, int currency, const unsigned char* record, size_t length) {
    if (!ValidPage(currency, category))
        return;
    PacketReader r(record, length);
    uint8_t count = 0;
    if (!r.U8(&count) || !r.Skip(3)) {
        ekReport(kLevelError, "StoreBarData::UpdateStoreBar: a record of %zu bytes", length);
        return;
    }
    const int index = PageIndex(currency, category);
    // Set before the goods are read, so a page without goods counts as loaded too. ClearPage
    // passes over pages without this mark, so it must be set before anything is stored.
    m_bLoaded[index] = 1;
    if (count == 0)
        return;
    // Room for the new goods beside those the page holds; they stay.
    std::vector<SMallGoods>& goods = m_Pages[index].m_Goods;
    goods.resize(goods.size() + count);
    for (int i = 0; i < count; ++i) {
        int32_t itemId = 0, price = 0, second = 0;
        uint32_t instance = 0;
        uint16_t slot = 0;
        uint8_t flag = 0, propCount = 0;
        r.I32(&itemId);
        r.U32(&instance);
        r.I32(&price);
        r.I32(&second);
        r.U16(&slot);
        r.U8(&flag);
        r.U8(&propCount);
        SItemPropList props;
        // One check covers the field reads above as well. Property lists vary in length, so after
        // a failure the next goods cannot be found; those already stored stay.
        if (!ReadItemPropWires(r, propCount, &props) || !r.Ok()) {
            ekReport(kLevelError, "StoreBarData::UpdateStoreBar: goods %d of %d run past the record", i + 1,
                     int(count));
            return;
        }
        // Looked up only after the properties are read, so that skipping an unknown item leaves
        // the reader at the next goods.
        const SItemInfo* item = m_pTables ? m_pTables->GetItemInfo(itemId) : nullptr;
        if (!item) {
            ekReport(kLevelError, "客房端无法解析物品信息(UpdateStoreBar), %d", itemId);
            continue;
        }
        // The slot is a position in the whole page, not in this record. With 4 entries held and 3
        // arriving the page has 7; slot 9 then grows it to 10.
        if (slot >= goods.size())
            goods.resize(size_t(slot) + 1);
        SMallGoods& entry = goods[slot];
        // Assigns only the ItemEntry part; the mall's own fields are set one by one below, so a
        // slot sent twice keeps the later goods.
        static_cast<ItemEntry&>(entry) = MakeItemEntry(itemId, 1, int32_t(instance), item);
        entry.m_bDetailCached = 1;
        entry.m_Props = std::move(props);
        entry.m_nPrice = price;
        entry.m_nSecondValue = second;
        entry.m_nFlag = flag == 1 ? 1 : 0;
    }
}

void StoreBarData::ClearPage(int currency, int category) {
    if (!ValidPage(currency, category))
        return;
    const int index = PageIndex(currency, category);
    if (!m_bLoaded[index])
        return;
    // Swapping with a temporary gives the memory back, which clear() need not do. Pointers to the
    // page's goods are invalid afterwards.
    std::vector<SMallGoods>().swap(m_Pages[index].m_Goods);
    m_bLoaded[index] = 0;
}

void StoreBarData::ClearCurrency(int currency) {
    for (int category = 0; category < kCategories; ++category) ClearPage(currency, category);
}

void StoreBarData::ClearAll() {
    for (int currency = 0; currency < kCurrencies; ++currency) ClearCurrency(currency);
}

// Null only for an invalid pair; a page not yet loaded is returned as well, and IsLoaded tells the
// two states apart.
MallPage* StoreBarData::GetPage(int currency, int category) {
    return ValidPage(currency, category) ? &m_Pages[PageIndex(currency, category)] : nullptr;
}

int StoreBarData::IsLoaded(int currency, int category) const {
    return ValidPage(currency, category) ? m_bLoaded[PageIndex(currency, category)] : 0;
}

// ---------------------------------------------------------------------------
// The special mall.

SpecialMallGoods::SpecialMallGoods() {
    for (auto& column : m_Columns) column.reserve(kReservedSlots);
}

void SpecialMallGoods::Clear() {
    for (auto& column : m_Columns) column.clear();
    m_nState = -1;
}

void SpecialMallGoods::LoadFromPacket(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t state = 0;
    uint8_t count = 0, kind = 0;
    if (!r.U32(&state) || !r.U8(&count) || !r.U8(&kind) || !r.Skip(2)) {
        ekReport(kLevelError, "SpecialMallGoods::LoadFromPacket: a record of %zu bytes", length);
        return;
    }
    if (kind > 3)
        return;
    // Kinds 1 and 3 begin a new list. Clear sets the state to -1, so the packet's state must be
    // stored after it; kinds 0 and 2 add goods and leave the state alone.
    if (kind == 1 || kind == 3) {
        Clear();
        m_nState = int32_t(state);
    }
    for (int i = 0; i < count; ++i) {
        SSpecialGoods goods;
        uint32_t instance = 0;
        uint8_t column = 0, slot = 0, propCount = 0;
        r.I32(&goods.m_nItemId);
        r.U32(&instance);
        r.I32(&goods.m_nStock);
        r.I32(&goods.m_nPrice);
        r.I32(&goods.m_nFifthValue);
        r.U8(&column);
        r.U8(&slot);
        r.U8(&propCount);
        r.Skip(1);
        if (!ReadItemPropWires(r, propCount, &goods.m_Props) || !r.Ok()) {
            ekReport(kLevelError, "SpecialMallGoods::LoadFromPacket: goods %d of %d run past the record", i + 1,
                     int(count));
            return;
        }
        goods.m_nInstance = int32_t(instance);
        const SItemInfo* item = m_pTables ? m_pTables->GetItemInfo(goods.m_nItemId) : nullptr;
        if (column >= kColumns || slot >= kMaxSlots || !item)
            continue;
        std::vector<SSpecialGoods>& goodsColumn = m_Columns[column];
        // Slots may arrive in any order; the resize can leave gaps, and m_bUsed tells filled slots
        // from them.
        if (slot >= goodsColumn.size())
            goodsColumn.resize(size_t(slot) + 1);
        SSpecialGoods& at = goodsColumn[slot];
        if (at.m_bUsed)
            ekReport(kLevelError, "收到的特殊商场物品数据包有重复的槽数据,栏号%d,槽号%d", int(column), int(slot));
        goods.m_nKind = item->kind;
        goods.m_nField9 = item->fightMagic;
        goods.m_nStack = item->stack;
        goods.m_strIcon = Cut(item->icon, 255);
        goods.m_strName = Cut(item->name, 127);
        goods.m_bUsed = 1;
        // The later entry takes the slot whole, properties included.
        at = std::move(goods);
    }
}

void SpecialMallGoods::UpdateFromPacket(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t state = 0;
    uint16_t quantity = 0;
    uint8_t column = 0, slot = 0, result = 0;
    if (!r.U32(&state) || !r.Skip(4) || !r.U16(&quantity) || !r.U8(&column) || !r.U8(&slot) || !r.U8(&result)) {
        ekReport(kLevelError, "SpecialMallGoods::UpdateFromPacket: a record of %zu bytes", length);
        return;
    }
    // The state is taken even when the result is not 0; only the stock change depends on the
    // result and on an existing slot.
    m_nState = int32_t(state);
    if (result != 0 || column >= kColumns || slot >= m_Columns[column].size())
        return;
    SSpecialGoods& goods = m_Columns[column][slot];
    if (goods.m_bUsed)
        goods.m_nStock -= quantity;
}

SSpecialGoods* SpecialMallGoods::GetGoods(int column, int slot) {
    std::vector<SSpecialGoods>* goods = Column(column);
    return goods && slot >= 0 && size_t(slot) < goods->size() ? &(*goods)[size_t(slot)] : nullptr;
}

// Takes the slot first and the column second, the reverse of GetGoods. The returned text lives in
// m_strTooltip, so it holds only until the next successful call.
const char* SpecialMallGoods::GetGoodsTooltip(int slot, int column) {
    const SSpecialGoods* goods = GetGoods(column, slot);
    if (!goods || !goods->m_bUsed || !m_pTooltip)
        return nullptr;
    // The builder appends, so an earlier tooltip would otherwise remain in front of this one.
    m_pTooltip->Reset();
    m_pTooltip->Build(goods->m_nItemId, goods->m_nInstance, goods->m_Props);
    m_strTooltip = m_pTooltip->GetText();
    char price[260];
    ekFormatTo(price, sizeof price, "\n\n#65535%s: %d", GAME_TEXT("STR_TAVRO_PRICE"), goods->m_nPrice);
    m_strTooltip += price;
    return m_strTooltip.c_str();
}

// Free slots are counted first, then the space left in matching stacks. For 50 pieces in stacks of
// 20 with 2 free slots, 50 - 40 leaves 10; a matching stack of 13 takes 7 and one of 15 takes the
// last 3, so the result is 1.
int SpecialMallGoods::CheckBagRoom(int column, int slot, int count) const {
    const SSpecialGoods* goods = const_cast<SpecialMallGoods*>(this)->GetGoods(column, slot);
    const SItemInfo* item = goods && m_pTables ? m_pTables->GetItemInfo(goods->m_nItemId) : nullptr;
    if (!item || item->stack <= 0) {
        ekReport(kLogDetail, "无法解析指定物品信息或叠放个数");
        return 0;
    }
    if (!m_pBag)
        return 0;
    const int64_t stack = item->stack;
    // Worked in 64 bits, so that a large stack size times the free slots does not overflow.
    int64_t rest = int64_t(count) - int64_t(m_pBag->GetCapacity() - m_pBag->CountUsedSlots()) * stack;
    if (rest <= 0)
        return 1;
    // Each search resumes one past the last match, so no stack is counted twice; a negative slot
    // ends it.
    for (int at = m_pBag->FindStackSlot(0, goods->m_nItemId, goods->m_Props); at >= 0;
         at = m_pBag->FindStackSlot(at + 1, goods->m_nItemId, goods->m_Props)) {
        rest -= stack - m_pBag->GetSlotCount(at);
        if (rest <= 0)
            return 1;
    }
    return 0;
}
