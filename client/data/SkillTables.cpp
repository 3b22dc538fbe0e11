// Tables 10 to 13: skills and magic by (id, level), and their property rows.
#include "client/data/SkillTables.h"

#include "base/ekReport.h"
#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"

using tables::CsvRowReader;

namespace {

uint32_t LevelKey(int32_t id, int32_t level) { return (uint32_t(id) & 0xFFFFu) << 16 | (uint32_t(level) & 0xFFFFu); }

// Low 16 bits the MP cost, bits 16..23 the cost kind.
void SplitCost(int32_t packed, int32_t& cost, uint8_t& kind) {
    cost = packed & 0xFFFF;
    kind = uint8_t(uint32_t(packed) >> 16);
}

void ReadPropRow(const CsvRowReader& r, SSkillPropInfo& p) {
    p.id = r.Int(0);
    p.level = r.Int(1);
    for (int i = 0; i < 7; ++i)
        p.values[i] = r.Int(2 + i);
}

}  // namespace

int CIDParseTool::LoadStaticSkillLib() {
    static const char kPath[] = "ResLib\\SkillLib.csv";
    if (!Open(kPath, ",")) {
        ekReport(kLevelError, "CIDParseTool::LoadStaticSkillLib(): Load %s failed!", kPath);
        return 0;
    }
    auto& skills = m_pTables->skills;
    skills.clear();
    CsvRowReader rows(*this, 19);
    const auto end = tables::ReadRows(*this, rows, [&](const CsvRowReader& r) {
        SSkillInfo s;
        s.id = r.Int(0);
        s.level = r.Int(1);
        s.category = r.Int(2);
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
    if (end != CsvRowReader::kRow) {
        ekReport(kLevelError, "CIDParseTool::LoadStaticSkillLib(): Load %s failed!", kPath);
        return 0;
    }
    return 1;
}

int CIDParseTool::LoadStaticSkillPropLib() {
    static const char kPath[] = "ResLib\\SkillPropLib.csv";
    if (!Open(kPath, ",")) {
        ekReport(kLevelError, "CIDParseTool::LoadStaticSkillPropLib(): Open %s File failed!", kPath);
        return 0;
    }
    auto& props = m_pTables->skillProps;
    props.clear();
    CsvRowReader rows(*this, 9);
    const auto end = tables::ReadRows(*this, rows, [&](const CsvRowReader& r) {
        SSkillPropInfo p;
        ReadPropRow(r, p);
        props.emplace(uint64_t(LevelKey(p.id, p.level)) << 32, p);
    });
    if (end != CsvRowReader::kRow) {
        // The text has the file's words in the other order.
        ekReport(kLevelError, "CIDParseTool::LoadStaticSkillPropLib(): Load %s failed!", "ResLib\\SkillLibProp.csv");
        return 0;
    }
    return 1;
}

int CIDParseTool::LoadStaticMagicLib() {
    static const char kPath[] = "ResLib\\magicLib.csv";
    if (!Open(kPath, ",")) {
        ekReport(kLevelError, "CIDParseTool::LoadStaticMagicLib(): Open %s File failed!", kPath);
        return 0;
    }
    auto& magics = m_pTables->magics;
    magics.clear();
    CsvRowReader rows(*this, 18);
    const auto end = tables::ReadRows(*this, rows, [&](const CsvRowReader& r) {
        SMagicInfo m;
        m.id = r.Int(0);
        m.level = r.Int(1);
        m.category = r.Int(2);
        m.value4 = r.Int(3);
        m.fightTargets = r.Int(4);
        m.value6 = r.Int(5);
        m.value7 = r.Int(6);
        m.value8 = r.Int(7);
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
    if (end != CsvRowReader::kRow) {
        ekReport(kLevelError, "CIDParseTool::LoadStaticMagicLib(): Load %s failed!", kPath);
        return 0;
    }
    return 1;
}

int CIDParseTool::LoadStaticMagicPropLib() {
    static const char kPath[] = "ResLib\\MagicPropLib.csv";
    if (!Open(kPath, ",")) {
        ekReport(kLevelError, "CIDParseTool::LoadStaticMagicPropLib(): Open %s failed!", kPath);
        return 0;
    }
    auto& props = m_pTables->magicProps;
    props.clear();
    CsvRowReader rows(*this, 9);
    const auto end = tables::ReadRows(*this, rows, [&](const CsvRowReader& r) {
        SMagicPropInfo p;
        ReadPropRow(r, p);
        props.emplace((uint64_t(LevelKey(p.id, p.level)) << 32) + (uint32_t(p.values[0]) & 0xFFFFu), p);
    });
    if (end != CsvRowReader::kRow) {
        ekReport(kLevelError, "CIDParseTool::LoadStaticMagicPropLib(): Load %s failed!", kPath);
        return 0;
    }
    return 1;
}

const SSkillInfo* CIDParseTool::GetSkillInfo(int id, int level) const {
    return FindIn(m_pTables->skills, (uint32_t(id) << 16) + uint32_t(level));
}

const SMagicInfo* CIDParseTool::GetMagicInfo(int id, int level) const {
    return FindIn(m_pTables->magics, (uint32_t(id) << 16) + uint32_t(level));
}
