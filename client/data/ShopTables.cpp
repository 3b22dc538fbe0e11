// Tables 8 and 9: the goods of the NPC shops and their fixed properties.
#include "client/data/ShopTables.h"

#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"

using tables::CsvRecordReader;
using tables::CsvRowReader;

namespace {

// Packs the pair into one key, list in the high half: list 2, slot 5 gives 0x0000000200000005. The
// slot goes through uint32_t first, or a negative one would sign-extend over the list half.
uint64_t GoodsKey(int32_t list, int32_t slot) { return uint64_t(uint32_t(list)) << 32 | uint32_t(slot); }

}  // namespace

int CIDParseTool::LoadStaticTradeItemLib() {
    auto& lists = m_pTables->tradeLists;
    STradeItemList current;
    bool started = false;
    auto each = [&](const CsvRecordReader& r) {
        // The first record of a run gives the list's currency; a later run
        // of a stored list is dropped.
        const int32_t id = r.Int(0);
        if (!started || id != current.id) {
            // A change of id closes the run before it: ids 1, 1, 2 store list 1 at the third
            // record.
            if (started)
                lists.emplace(current.id, std::move(current));
            // A fresh object is needed because the moved-from list may still hold goods, above all
            // when emplace found the id taken.
            current = STradeItemList();
            current.id = id;
            current.currencyKind = r.Int(4);
            current.currencyParam = r.Int(5);
            started = true;
        }
        current.goods.push_back({r.Int(1), r.Int(2), r.Int(3)});
        return true;
    };
    if (!LoadRecords("ResLib\\TradeItemLib.csv", 6, true, "CIDParseTool::LoadStaticTradeItemLib() failed!",
                     [&] { lists.clear(); }, each))
        return 0;
    // No later id closes the last run, so it is stored here.
    if (started)
        lists.emplace(current.id, std::move(current));
    return 1;
}

int CIDParseTool::LoadStaticTradeItemPropLib() {
    static const SColumnsFile kFile = {"ResLib\\TradeItemPropLib.csv", 9,
                                       "CIDParseTool::LoadStaticTradeItemPropLib(): Load %s failed!", nullptr, nullptr, false};
    auto& props = m_pTables->tradeProps;
    props.clear();
    uint64_t key = 0;
    bool started = false;
    SItemPropList list;
    // A run of rows of one (list, slot) is one list; the first run stays.
    const int ok = LoadColumns(kFile, [&](const CsvRowReader& r) {
        const uint64_t rowKey = GoodsKey(r.Int(0), r.Int(1));
        if (started && rowKey != key) {
            props.emplace(key, std::move(list));
            // Emplace may leave the list unmoved when the key is already stored; clearing keeps
            // those rows out of the next run.
            list.clear();
        }
        key = rowKey;
        started = true;
        SItemProp p;
        // The columns do not follow the field order: 3 is value, 4 second, 7 fifth and 8 fourth,
        // and column 6 is not read.
        p.id = r.Int(2);
        p.value = r.Int(3);
        p.second = r.Int(4);
        p.group = r.Int(5);
        p.fifth = r.Int(7);
        p.fourth = r.Int(8);
        list.push_back(p);
    });
    if (ok && started)
        props.emplace(key, std::move(list));
    return ok;
}

// An unknown list gives -1, which keeps it apart from a list with no goods, 0.
int CIDParseTool::GetTradeItemCount(int listId) const {
    const STradeItemList* list = GetTradeItemList(listId);
    return list ? static_cast<int>(list->goods.size()) : -1;
}

const STradeItemList* CIDParseTool::GetTradeItemList(int listId) const {
    return listId < 0 ? nullptr : FindIn(m_pTables->tradeLists, listId);
}

const SItemPropList* CIDParseTool::GetTradeItemProp(int listId, int slot) const {
    // Negative numbers stop here, since GoodsKey would turn them into large unsigned halves.
    if (listId < 0 || slot < 0)
        return nullptr;
    return FindIn(m_pTables->tradeProps, GoodsKey(listId, slot));
}
