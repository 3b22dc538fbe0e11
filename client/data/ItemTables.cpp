// Tables 1 to 7: items, item properties, equipment, property texts and order.
#include "client/data/ItemTables.h"

#include <new>

#include "base/ekReport.h"
#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"

using tables::CsvRowReader;

namespace {

// A hostile range row could otherwise ask for billions of keys.
constexpr int64_t kMaxRangeKeys = int64_t(1) << 20;

// Joins two signed table columns into one 64-bit mask. The low half goes through uint32_t first,
// because a negative number widened directly would set all the upper bits: high 1 and low -1 give
// 0x1FFFFFFFF.
uint64_t Mask(int32_t high, int32_t low) {
    return uint64_t(uint32_t(high)) << 32 | uint32_t(low);
}

// Fills the keys first..last of a range row; false when the table would
// hold more keys than any real one.
template <typename Entry>
bool AddRange(SRangeTable<Entry>& table, int32_t first, int32_t last, const Entry* entry, int64_t& total) {
    // A reversed range names no key and counts as success; its row still takes up an entry of the
    // table.
    if (last < first)
        return true;
    // Computed in 64 bits, since the full int32_t range spans 4294967296 keys. The 64-bit loop key
    // below likewise lets the loop end when last is the largest int32_t.
    const int64_t span = int64_t(last) - first + 1;
    // Tested before any key is added, so a refused range adds none of its keys. The total runs
    // over all rows of one file.
    if (total + span > kMaxRangeKeys)
        return false;
    total += span;
    for (int64_t key = first; key <= last; ++key)
        table.keys.emplace(int32_t(key), entry);
    return true;
}

}  // namespace

int CIDParseTool::LoadStaticItemLib() {
    static const SColumnsFile kFile = {"ResLib\\ItemLib.csv", 18, "CIDParseTool::LoadStaticItemLib(): Load %s failed!",
                                       "CIDParseTool::LoadStaticItemLib(): Load %s failed!",
                                       "CIDParseTool::LoadStaticItemLib(): %s is Empty!", true};
    // Records handed out by GetItemInfo live in this table, so loading again ends them; pointers
    // such as ItemEntry::m_pItem must not be used past this.
    auto& items = m_pTables->items;
    items.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SItemInfo item;
        item.id = r.Int(0);
        item.kind = r.Int(1);
        item.durability = r.Int(2);
        item.price = r.Int(3);
        item.stack = r.Int(4);
        item.targets = r.Int(5);
        item.level = r.Int(6);
        item.usePlace = r.Int(7);
        item.attackAction = r.Int(8);
        item.fightMagic = r.Int(9);
        // For both masks the row gives the high half first.
        item.mask1 = Mask(r.Int(10), r.Int(11));
        item.mask2 = Mask(r.Int(12), r.Int(13));
        // The cut applies to the finished path. The fixed parts take 17 bytes, so a name of more
        // than 238 bytes loses the end of the path, the extension first.
        item.icon = ("UIGame\\Icon\\" + r.Text(14) + ".mgff").substr(0, 255);
        item.nameColour = int16_t(r.Int(15));
        item.name = r.Text(16);
        item.flags = r.Int(17);
        items.emplace(item.id, std::move(item));
    });
}

int CIDParseTool::LoadStaticItemPropLib() {
    static const char kPath[] = "ResLib\\ItemPropLib.csv";
    auto& lists = m_pTables->itemProps;
    lists.clear();
    if (!Open(kPath, "\n")) {
        ekReport(kLevelError, "IDParseTool : LoadStaticItemPropLib 失败, 文件ResLib\\ItemPropLib.csv不存在");
        return 0;
    }
    // A bad line may come after lists that were already stored, so the table is emptied again: it
    // holds the whole file or nothing.
    if (!ReadPropertyLines(*this, lists)) {
        lists.clear();
        ekReport(kLevelError, "CIDParseTool::LoadStaticItemPropLib(): Load %s failed!", kPath);
        return 0;
    }
    return 1;
}

// Gathers the property lines into one list per item. A list is stored when the next item begins or
// the input ends, so after a failure the map can hold the lists finished before the bad line, and
// the caller has to drop them. Lines of the items 5, 5, 7, 5 leave 7 with its one property and 5
// with the last line's alone.
bool ReadPropertyLines(ekTextTokenizer& tokenizer, std::map<int32_t, SItemPropList>& lists) {
    int32_t current = 0;
    bool started = false;
    SItemPropList list;
    for (const std::string& line : tables::ReadLines(tokenizer)) {
        int32_t item = -1;
        SItemProp p;
        tables::LineScanner scan(line);
        scan >> item >> p.id >> p.value >> p.second >> p.group >> p.fourth >> p.fifth;
        // One unreadable line fails the whole input. An id of -1 is refused too, as it marks an
        // empty entry elsewhere.
        if (scan.Failed() || item == -1)
            return false;
        // A run of lines of one item is one list; a later run replaces it.
        if (started && item != current) {
            lists[current] = std::move(list);
            // A moved-from list has unspecified contents; clearing makes it a proper empty list
            // for the next item.
            list.clear();
        }
        current = item;
        started = true;
        list.push_back(p);
    }
    // The last run has no following item that would store it. Input without lines stores nothing
    // and still succeeds.
    if (started)
        lists[current] = std::move(list);
    return true;
}

int CIDParseTool::LoadStaticEquipLib() {
    static const SColumnsFile kFile = {"ResLib\\EquipLib.csv", 11, "CIDParseTool::LoadStaticEquipLib(): Load %s failed!",
                                       "CIDParseTool::LoadStaticEquipLib(): Load %s failed!",
                                       "CIDParseTool::LoadStaticEquipLib(): %s is Empty!", false};
    auto& equips = m_pTables->equips;
    equips.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SEquipInfo e;
        e.id = r.Int(0);
        // The casts keep the low bits: a profession of -1 in the file becomes 255, which stands
        // for any, and a level of 300 becomes 44.
        e.profession = uint8_t(r.Int(1));
        e.level = uint8_t(r.Int(2));
        e.sex = uint8_t(r.Int(3));
        e.strength = uint16_t(r.Int(4));
        e.sense = uint16_t(r.Int(5));
        e.resistance = uint16_t(r.Int(6));
        e.agility = uint16_t(r.Int(7));
        e.luck = uint16_t(r.Int(8));
        e.repairMoney = r.Int(9);
        e.repairMaterial = r.Int(10);
        equips.emplace(e.id, e);
    });
}

int CIDParseTool::LoadStaticItemPropDescTable() { return LoadPropDescTable(false); }
int CIDParseTool::LoadStaticEquipPropDescTable() { return LoadPropDescTable(true); }
int CIDParseTool::LoadStaticEQPropSortTable() { return LoadPropSortTable(true); }
int CIDParseTool::LoadStaticItemPropSortTable() { return LoadPropSortTable(false); }

namespace {

// Reads the range rows of an opened file into its table, afresh: row n
// fills entry n and every key of its range points at that entry. failed is
// logged with the file's name; name begins the texts of the limits.
template <typename Entry, typename Fill>
int ReadRangeRows(ekTextTokenizer& t, SRangeTable<Entry>& table, const char* name, const char* failed,
                  const char* file, Fill fill) {
    enum { kRows = SRangeTable<Entry>::kRows };
    table.Clear();
    // Allocated once at full size, because the keys hold pointers to these entries and a growing
    // array would move them. With nothrow, a lack of memory gives null and takes the logged path
    // below.
    table.rows.reset(new (std::nothrow) Entry[kRows]());
    if (!table.rows) {
        ekReport(kLevelError, failed, file);
        return 0;
    }
    CsvRowReader rows(t, 4);
    int64_t keys = 0;
    for (int n = 0; !t.IsEnd(); ++n) {
        if (rows.Read() != CsvRowReader::kRow) {
            ekReport(kLevelError, failed, file);
            return 0;
        }
        // Tested after a row was read and before it is stored, so exactly kRows rows pass and the
        // next one fails. A failure in this loop keeps the rows and keys read so far, unlike
        // LoadStaticItemPropLib, which empties its table.
        if (n >= kRows) {
            ekReport(kLevelError, "%s: %s holds more than %d rows!", name, file, int(kRows));
            return 0;
        }
        Entry& entry = table.rows[n];
        fill(entry, rows);
        // Columns 0 and 1 are the first and last key of the range; fill has taken the columns from
        // 2 on.
        if (!AddRange(table, rows.Int(0), rows.Int(1), &entry, keys)) {
            ekReport(kLevelError, "%s: %s names more than %d keys!", name, file, int(kMaxRangeKeys));
            return 0;
        }
    }
    return 1;
}

}  // namespace

// The keys of these ranges are those PropKey makes, with the group above the low 16 bits of the
// id: group 1 and id 5 give 65541. A range can therefore cover neighbouring ids of one group.
int CIDParseTool::LoadPropDescTable(bool equip) {
    const char* path = equip ? "ResLib\\EquipPropDesc.csv" : "ResLib\\ItemPropDesc.csv";
    const char* name = equip ? "CIDParseTool::LoadStaticEquipPropDescTable)" : "CIDParseTool::LoadStaticItemPropDescTable)";
    const char* failed = equip ? "CIDParseTool::LoadStaticEquipPropDescTable): Load %s failed!"
                               : "CIDParseTool::LoadStaticItemPropDescTable): Load %s failed!";
    if (!Open(path, ",")) {
        ekReport(kLevelError, failed, path);
        return 0;
    }
    return ReadRangeRows(*this, equip ? m_pTables->equipPropDesc : m_pTables->itemPropDesc, name, failed, path,
                         [](SPropDesc& e, const CsvRowReader& r) {
                             e.positive = r.Text(2);
                             e.negative = r.Text(3);
                         });
}

int CIDParseTool::LoadPropSortTable(bool equip) {
    const char* path = equip ? "ResLib\\EQPropSort.csv" : "ResLib\\ItemPropSort.csv";
    // The item table's text names the file "ItemPorpSort".
    const char* logged = equip ? path : "ResLib\\ItemPorpSort.csv";
    const char* name = equip ? "CIDParseTool::LoadStaticEQPropSortTable()" : "CIDParseTool::LoadStaticItemPropSortTable()";
    const char* failed = equip ? "CIDParseTool::LoadStaticEQPropSortTable(): Load %s failed!"
                               : "CIDParseTool::LoadStaticItemPropSortTable(): Load %s failed!";
    // Nothing is reported from here, unlike in LoadPropDescTable; the later failures are logged by
    // ReadRangeRows.
    if (!Open(path, ","))
        return 0;
    return ReadRangeRows(*this, equip ? m_pTables->equipPropSort : m_pTables->itemPropSort, name, failed, logged,
                         [](SPropSort& e, const CsvRowReader& r) {
                             e.order = r.Int(2);
                             e.colour = r.Int(3);
                         });
}

const SItemInfo* CIDParseTool::GetItemInfo(int id) const { return FindIn(m_pTables->items, id); }

const SItemPropList* CIDParseTool::GetItemPropList(int id) const { return FindIn(m_pTables->itemProps, id); }

// An unknown item gives 0, the same answer as an item whose mask is empty.
uint64_t CIDParseTool::GetItemMask1(int id) const {
    const SItemInfo* item = GetItemInfo(id);
    return item ? item->mask1 : 0;
}

uint64_t CIDParseTool::GetItemMask2(int id) const {
    const SItemInfo* item = GetItemInfo(id);
    return item ? item->mask2 : 0;
}

// The value is the fightMagic column of the item's row, 0 for an unknown item as well.
int CIDParseTool::GetItemField9(int id) const {
    const SItemInfo* item = GetItemInfo(id);
    return item ? item->fightMagic : 0;
}

const SEquipInfo* CIDParseTool::GetEquipInfo(int id) const { return FindIn(m_pTables->equips, id); }

namespace {

// Null for a key no range covers. The tooltip counts on this: it then uses a default order and
// colour, or does without a description.
template <typename Entry>
const Entry* FindKey(const SRangeTable<Entry>& table, int key) {
    auto it = table.keys.find(key);
    return it == table.keys.end() ? nullptr : it->second;
}

}  // namespace

const SPropDesc* CIDParseTool::GetItemPropDesc(int key) const { return FindKey(m_pTables->itemPropDesc, key); }
const SPropDesc* CIDParseTool::GetEquipPropDesc(int key) const { return FindKey(m_pTables->equipPropDesc, key); }
const SPropSort* CIDParseTool::GetEquipPropSort(int key) const { return FindKey(m_pTables->equipPropSort, key); }
const SPropSort* CIDParseTool::GetItemPropSort(int key) const { return FindKey(m_pTables->itemPropSort, key); }
