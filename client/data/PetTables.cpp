// Tables 29 and 30: pet kinds and the abilities of pet stones and books.
#include "client/data/PetTables.h"

#include <string>

#include "base/ekReport.h"
#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"
#include "client/shell/text/GameString.h"

using tables::CsvRowReader;

// Packs the four values into 16-bit fields from a at the top to d at the bottom, so (1, 2, 3, 4)
// gives 0x0001000200030004.
int64_t PetAbilityStoneKey(int32_t a, int32_t b, int32_t c, int32_t d) {
    // 64-bit arithmetic on the sign-extended values, wrapping like the table's own.
    uint64_t key = uint64_t(int64_t(a));
    // The fields are added, not or-ed, so a negative or wider value reaches into the field above
    // it: (1, 2, 3, -1) gives 0x000100020002FFFF. Lookups must build their keys with this same
    // function to match.
    key = (key << 16) + uint64_t(int64_t(b));
    key = (key << 16) + uint64_t(int64_t(c));
    key = (key << 16) + uint64_t(int64_t(d));
    return int64_t(key);
}

int CIDParseTool::LoadStaticPetLib() {
    static const SColumnsFile kFile = {"ResLib\\PetLib.csv", 7, "CIDParseTool::LoadStaticPetLib(): Load %s failed!", nullptr,
                                       nullptr, false};
    auto& pets = m_pTables->pets;
    // The old rows go before the file is read, so a failed load does not bring them back, and row
    // pointers taken earlier must not be used after a reload.
    pets.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SPetInfo p;
        p.id = r.Int(0);
        p.level = r.Int(1);
        p.value3 = r.Text(2);
        p.image = r.Text(3);
        p.skillColour = uint8_t(r.Int(4));
        p.petType = uint8_t(r.Int(5));
        p.name = r.Text(6);
        pets.emplace(p.id, std::move(p));
    });
}

int CIDParseTool::LoadStaticPetAbilityStone() {
    // The text names the pet table's loader.
    static const SColumnsFile kFile = {"ResLib\\PetAbilityStone.csv", 6, "CIDParseTool::LoadStaticPetLib(): Load %s failed!",
                                       nullptr, nullptr, false};
    auto& stones = m_pTables->stones;
    stones.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SPetAbilityStone s;
        // Columns 0, 2 and 4 keep only their low 8 bits here: 257 is stored as 1.
        s.a = uint8_t(r.Int(0));
        s.b = r.Int(1);
        s.c = uint8_t(r.Int(2));
        s.d = r.Int(3);
        s.petLevel = uint8_t(r.Int(4));
        s.name = r.Text(5);
        // The key takes the whole column values, not the stored bytes.
        stones.emplace(PetAbilityStoneKey(r.Int(0), r.Int(1), r.Int(2), r.Int(3)), std::move(s));
    });
}

const SPetInfo* CIDParseTool::GetPetInfo(int id) const { return FindIn(m_pTables->pets, id); }

const SPetAbilityStone* CIDParseTool::GetPetAbilityStone(int64_t key) const { return FindIn(m_pTables->stones, key); }

// The texts are looked up on the first call and their pointers reused while the first is not null.
// Property n sits at index n - 1, so 6 returns the text of STR_PET_PROP_6.
const char* GetPetPropName(int n) {
    static const char* names[6] = {};
    if (!names[0])
        for (int i = 0; i < 6; ++i)
            names[i] = GetGameStringByKey(("STR_PET_PROP_" + std::to_string(i + 1)).c_str());
    if (n < 1 || n > 6) {
        ekReport(kLevelError, "宠物技能色%d不存在", n);
        return nullptr;
    }
    return names[n - 1];
}
