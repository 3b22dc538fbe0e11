// Tables 14 to 16: worn-item pieces, NPC names, NPC placement.
#include "client/data/NpcTables.h"

#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"

using tables::CsvRowReader;

namespace {

// A column that holds either a number or a name: "-1" is no name at all,
// "0" an empty one, anything else is shown as written.
void NumberOrText(const std::string& token, int32_t& flag, std::string& text) {
    // An empty token keeps this 1 and gives an empty text, the same result as "0".
    flag = 1;
    text.clear();
    // Only a token starting with '-' or '0' is read as a number, so ordinary names skip the test.
    // "-1" gives flag 0, while "-5" falls through and is kept as text.
    if (!token.empty() && (token[0] == '-' || token[0] == '0')) {
        const int32_t n = tables::ToInt(token);
        if (n == -1)
            flag = 0;
        if (n == -1 || n == 0)
            return;
    }
    text = token;
}

}  // namespace

int CIDParseTool::LoadStaticNPCChangeEquip() {
    static const SColumnsFile kFile = {"ResLib\\NPCChangEquipLib.csv", 3,
                                       "CIDParseTool::LoadStaticNPCChangeEquip(): Load %s failed!", nullptr, nullptr, false};
    auto& changes = m_pTables->npcChangeEquip;
    // Emptied before reading, so a second load replaces the rows instead of adding to them.
    changes.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) { changes.push_back({r.Int(0), r.Int(1), r.Int(2)}); });
}

int CIDParseTool::LoadStaticNpcInfoLib() {
    static const SColumnsFile kFile = {"ResLib\\MonsterID.csv", 6, "CIDParseTool::LoadStaticNpcInfoLib(): Load %s failed!",
                                       nullptr, nullptr, false};
    auto& npcs = m_pTables->npcInfo;
    npcs.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SNpcInfo n;
        // The id sits in column 1; column 0 is not read.
        n.id = r.Int(1);
        n.orientation = r.Int(2);
        n.flag = uint8_t(r.Int(3));
        n.name = r.Text(4);
        n.value6 = uint8_t(r.Int(5));
        // Moving the record leaves its integer id intact, so using n.id as the key in the same
        // call is fine. emplace does not overwrite an entry already stored under that id.
        npcs.emplace(n.id, std::move(n));
    });
}

int CIDParseTool::LoadStaticNpcDirectionAndOtherLib() {
    // The texts spell the file "NPCDircction"; the row text takes the line counter.
    static const SColumnsFile kFile = {
        "ResLib\\NPCDirection.csv", 15,
        "CIDParseTool::LoadStaticNpcDirectionAndOtherLib(): Load ResLib\\NPCDircction.csv(line:(%d)) failed!",
        "ResLib\\NPCDircction.csv: Load failed!Perhaps opened by another program!", nullptr, false};
    auto& byId = m_pTables->npcDirection;
    auto& all = m_pTables->npcDirectionList;
    // The same rows are kept twice, by id for GetNpcDirection and in file order for
    // GetNpcDirectionList, so both are emptied together.
    byId.clear();
    all.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SNpcDirection d;
        d.id = r.Int(0);
        d.direction = r.Int(1);
        d.value3 = r.Int(2);
        d.cursor = r.Int(3);
        d.hover = r.Int(4);
        NumberOrText(r.Text(5), d.nameFlag, d.name);
        NumberOrText(r.Text(6), d.textFlag, d.text);
        d.colour = int16_t(r.Int(7));
        d.map = r.Int(8);
        // Coordinates are narrowed to 16 bits, so values in the file have to stay within -32768 to
        // 32767.
        d.x = int16_t(r.Int(9));
        d.y = int16_t(r.Int(10));
        d.function = r.Int(11);
        d.mapMarker = r.Int(12);
        d.liveMarker = r.Int(13);
        d.textsShown = r.Int(14);
        // Copied into the map first; the move into the list on the next line empties the record's
        // texts, so the order matters.
        byId.emplace(d.id, d);
        all.push_back(std::move(d));
    });
}

namespace {

// Scans in file order, so the first row of a repeated item wins. The pointer is into the table and
// ends with the next load.
const SNpcChangeEquip* FirstChange(const std::vector<SNpcChangeEquip>& rows, int item) {
    for (const SNpcChangeEquip& row : rows)
        if (row.item == item)
            return &row;
    return nullptr;
}

}  // namespace

int CIDParseTool::GetNpcChangeEquip1(int item) const {
    // -1 means that the item has no row.
    const SNpcChangeEquip* row = FirstChange(m_pTables->npcChangeEquip, item);
    return row ? row->part : -1;
}

int CIDParseTool::GetNpcChangeEquip2(int item) const {
    const SNpcChangeEquip* row = FirstChange(m_pTables->npcChangeEquip, item);
    return row ? row->piece : -1;
}

const SNpcInfo* CIDParseTool::GetNpcInfo(int id) const { return FindIn(m_pTables->npcInfo, id); }

int CIDParseTool::GetNpcDirectionValue2(int id) const {
    // Id 0 is turned away here, although GetNpcDirection itself looks it up.
    const SNpcDirection* d = id > 0 ? GetNpcDirection(id) : nullptr;
    return d ? d->direction : -1;
}

int CIDParseTool::GetNpcDirectionValue6(int id) const {
    // An unknown id gives -1, the same value a row uses for the default cursor, so callers cannot
    // tell the two apart.
    const SNpcDirection* d = id > 0 ? GetNpcDirection(id) : nullptr;
    return d ? d->cursor : -1;
}

const SNpcDirection* CIDParseTool::GetNpcDirection(int id) const {
    return id < 0 ? nullptr : FindIn(m_pTables->npcDirection, id);
}

// Hands out the table's own vector, so references to its rows do not survive another load.
const std::vector<SNpcDirection>& CIDParseTool::GetNpcDirectionList() const { return m_pTables->npcDirectionList; }
