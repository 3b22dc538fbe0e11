// Tables 10 to 13: skills and magic by (id, level), and their property rows.
#include "client/data/SkillTables.h"

#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"

using tables::CsvRowReader;

namespace {

// Id goes in the high half and level in the low: id 5 at level 3 gives 0x00050003. Both are cut to
// 16 bits, so a negative level cannot spill into the id half.
uint32_t LevelKey(int32_t id, int32_t level) { return (uint32_t(id) & 0xFFFFu) << 16 | (uint32_t(level) & 0xFFFFu); }

// Low 16 bits the MP cost, bits 16..23 the cost kind.
void SplitCost(int32_t packed, int32_t& cost, uint8_t& kind) {
    // A packed 65586 is 0x10032: cost 50, kind 1, a percentage.
    cost = packed & 0xFFFF;
    kind = uint8_t(uint32_t(packed) >> 16);
}

// Both property tables share this row shape: id, level, then columns 2 to 8 as values[0] to
// values[6], which makes up the 9 columns their loaders declare.
void ReadPropRow(const CsvRowReader& r, SSkillPropInfo& p) {
    p.id = r.Int(0);
    p.level = r.Int(1);
    for (int i = 0; i < 7; ++i)
        p.values[i] = r.Int(2 + i);
}

}  // namespace

int CIDParseTool::LoadStaticSkillLib() {
    static const SColumnsFile kFile = {"ResLib\\SkillLib.csv", 19, "CIDParseTool::LoadStaticSkillLib(): Load %s failed!",
                                       "CIDParseTool::LoadStaticSkillLib(): Load %s failed!", nullptr, false};
    auto& skills = m_pTables->skills;
    // Emptied before the file is read, so a load that fails leaves none of the old rows behind.
    skills.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SSkillInfo s;
        s.id = r.Int(0);
        s.level = r.Int(1);
        s.category = r.Int(2);
        // The valueN fields are numbered by column counted from one, while Int counts from zero:
        // value4 is Int(3) and value19 is Int(18).
        s.value4 = r.Int(3);
        s.weapons = r.Int(4);
        s.fightTargets = r.Int(5);
        s.value7 = r.Int(6);
        s.value8 = r.Int(7);
        s.value9 = r.Int(8);
        s.storePoints = r.Int(9);
        SplitCost(r.Int(10), s.mpCost, s.costKind);
        s.value12 = r.Int(11);
        s.value13 = r.Int(12);
        s.value14 = r.Int(13);
        s.value15 = r.Int(14);
        s.name = r.Text(15);
        s.icon = r.Text(16);
        s.description = r.Text(17);
        s.value19 = r.Int(18);
        skills.emplace(LevelKey(s.id, s.level), std::move(s));
    });
}

int CIDParseTool::LoadStaticSkillPropLib() {
    // The row text has the file's words in the other order.
    static const SColumnsFile kFile = {"ResLib\\SkillPropLib.csv", 9,
                                       "CIDParseTool::LoadStaticSkillPropLib(): Load ResLib\\SkillLibProp.csv failed!",
                                       "CIDParseTool::LoadStaticSkillPropLib(): Open %s File failed!", nullptr, false};
    auto& props = m_pTables->skillProps;
    props.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SSkillPropInfo p;
        ReadPropRow(r, p);
        // The (id, level) key fills the high 32 bits and the low ones stay zero: id 5, level 3
        // gives 0x0005000300000000.
        props.emplace(uint64_t(LevelKey(p.id, p.level)) << 32, p);
    });
}

int CIDParseTool::LoadStaticMagicLib() {
    static const SColumnsFile kFile = {"ResLib\\magicLib.csv", 18, "CIDParseTool::LoadStaticMagicLib(): Load %s failed!",
                                       "CIDParseTool::LoadStaticMagicLib(): Open %s File failed!", nullptr, false};
    auto& magics = m_pTables->magics;
    magics.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SMagicInfo m;
        m.id = r.Int(0);
        m.level = r.Int(1);
        m.category = r.Int(2);
        m.value4 = r.Int(3);
        m.fightTargets = r.Int(4);
        m.value6 = r.Int(5);
        m.value7 = r.Int(6);
        m.value8 = r.Int(7);
        // The column order differs from the skill table: the cost is at 8 instead of 10 and the
        // weapons at 13 instead of 4.
        SplitCost(r.Int(8), m.mpCost, m.costKind);
        m.storePoints = r.Int(9);
        for (int i = 0; i < 3; ++i)
            m.effect[i] = r.Int(10 + i);
        m.weapons = r.Int(13);
        m.name = r.Text(14);
        m.icon = r.Text(15);
        m.description = r.Text(16);
        m.value18 = r.Int(17);
        magics.emplace(LevelKey(m.id, m.level), std::move(m));
    });
}

int CIDParseTool::LoadStaticMagicPropLib() {
    static const SColumnsFile kFile = {"ResLib\\MagicPropLib.csv", 9, "CIDParseTool::LoadStaticMagicPropLib(): Load %s failed!",
                                       "CIDParseTool::LoadStaticMagicPropLib(): Open %s failed!", nullptr, false};
    auto& props = m_pTables->magicProps;
    props.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SMagicPropInfo p;
        ReadPropRow(r, p);
        // Here the low 16 bits of the first value join the key, which keeps rows of one id and
        // level apart when that value differs: id 5, level 3, value 7 gives 0x0005000300000007.
        props.emplace((uint64_t(LevelKey(p.id, p.level)) << 32) + (uint32_t(p.values[0]) & 0xFFFFu), p);
    });
}

// Builds the same key as LevelKey for levels 0 to 65535; the level is added unmasked, so it has to
// stay in that range.
const SSkillInfo* CIDParseTool::GetSkillInfo(int id, int level) const {
    return FindIn(m_pTables->skills, (uint32_t(id) << 16) + uint32_t(level));
}

const SMagicInfo* CIDParseTool::GetMagicInfo(int id, int level) const {
    return FindIn(m_pTables->magics, (uint32_t(id) << 16) + uint32_t(level));
}
