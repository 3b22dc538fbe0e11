// Tables 8 and 9: the goods of the NPC shops and their fixed properties.
#include "client/data/ShopTables.h"

#include "base/ekReport.h"
#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"

namespace {

uint64_t GoodsKey(int32_t list, int32_t slot) { return uint64_t(uint32_t(list)) << 32 | uint32_t(slot); }

}  // namespace

int CIDParseTool::LoadStaticTradeItemLib() {
    static const char kPath[] = "ResLib\\TradeItemLib.csv";
    auto& lists = m_pTables->tradeLists;
    lists.clear();
    bool atEnd = false;
    if (Open(kPath, ",\n")) {
        tables::CsvRecordReader records(*this, 6);
        STradeItemList current;
        bool started = false;
        while (records.Next()) {
            // The first record of a run gives the list's currency.
            const int32_t id = records.Int(0);
            if (!started || id != current.id) {
                if (started)
                    lists.emplace(current.id, std::move(current));
                current = STradeItemList();
                current.id = id;
                current.currencyKind = records.Int(4);
                current.currencyParam = records.Int(5);
                started = true;
            }
            current.goods.push_back({records.Int(1), records.Int(2), records.Int(3)});
        }
        if (started)
            lists.emplace(current.id, std::move(current));
        atEnd = records.AtEnd();
    }
    if (!atEnd) {
        lists.clear();
        ekReport(kLevelError, "CIDParseTool::LoadStaticTradeItemLib() failed!");
        return 0;
    }
    return 1;
}

int CIDParseTool::LoadStaticTradeItemPropLib() {
    static const char kPath[] = "ResLib\\TradeItemPropLib.csv";
    if (!Open(kPath, ","))
        return 0;
    auto& props = m_pTables->tradeProps;
    props.clear();
    tables::CsvRowReader rows(*this, 9);
    uint64_t key = 0;
    bool started = false;
    SItemPropList list;
    while (!IsEnd()) {
        if (rows.Read() != tables::CsvRowReader::kRow) {
            ekReport(kLevelError, "CIDParseTool::LoadStaticTradeItemPropLib(): Load %s failed!", kPath);
            return 0;
        }
        const uint64_t rowKey = GoodsKey(rows.Int(0), rows.Int(1));
        if (started && rowKey != key) {
            props.emplace(key, std::move(list));
            list.clear();
        }
        key = rowKey;
        started = true;
        SItemProp p;
        p.id = rows.Int(2);
        p.value = rows.Int(3);
        p.second = rows.Int(4);
        p.group = rows.Int(5);
        p.fifth = rows.Int(7);
        p.fourth = rows.Int(8);
        list.push_back(p);
    }
    if (started)
        props.emplace(key, std::move(list));
    return 1;
}

int CIDParseTool::GetTradeItemCount(int listId) const {
    const STradeItemList* list = GetTradeItemList(listId);
    return list ? static_cast<int>(list->goods.size()) : -1;
}

const STradeItemList* CIDParseTool::GetTradeItemList(int listId) const {
    return listId < 0 ? nullptr : FindIn(m_pTables->tradeLists, listId);
}

const SItemPropList* CIDParseTool::GetTradeItemProp(int listId, int slot) const {
    if (listId < 0 || slot < 0)
        return nullptr;
    return FindIn(m_pTables->tradeProps, GoodsKey(listId, slot));
}
