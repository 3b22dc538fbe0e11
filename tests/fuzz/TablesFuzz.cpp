// The resource-table loaders on untrusted bytes: the first byte picks one of
// the 52 table files, the rest of the input becomes that file, and its
// loader runs in a scratch client folder whose other files hold their
// samples. Then every query is asked with ids around the samples'.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/data/CIDParseTool.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/tabledata/TableWriter.h"

namespace {

using Loader = int (CIDParseTool::*)();

// One loader per file, in the order of tabledata::Files(); the two files
// of the pet-skill and skill-tree loaders share theirs.
const Loader kLoaders[] = {
    &CIDParseTool::LoadStaticItemLib,           &CIDParseTool::LoadStaticItemPropLib,
    &CIDParseTool::LoadStaticEquipLib,          &CIDParseTool::LoadStaticItemPropDescTable,
    &CIDParseTool::LoadStaticEquipPropDescTable, &CIDParseTool::LoadStaticEQPropSortTable,
    &CIDParseTool::LoadStaticItemPropSortTable, &CIDParseTool::LoadStaticTradeItemLib,
    &CIDParseTool::LoadStaticTradeItemPropLib,  &CIDParseTool::LoadStaticSkillLib,
    &CIDParseTool::LoadStaticSkillPropLib,      &CIDParseTool::LoadStaticMagicLib,
    &CIDParseTool::LoadStaticMagicPropLib,      &CIDParseTool::LoadStaticNPCChangeEquip,
    &CIDParseTool::LoadStaticNpcInfoLib,        &CIDParseTool::LoadStaticNpcDirectionAndOtherLib,
    &CIDParseTool::LoadMonsterAttackEffect,     &CIDParseTool::LoadFightSound,
    &CIDParseTool::LoadNpcEffect,               &CIDParseTool::LoadMonsterImgID,
    &CIDParseTool::LoadStaticMainTaskTable,     &CIDParseTool::LoadStaticRegionIndex,
    &CIDParseTool::LoadStaticSpecTaskIndex,     &CIDParseTool::LoadStaticPhaseTaskTable,
    &CIDParseTool::LoadStaticSubTaskTable,      &CIDParseTool::LoadStaticPrizeItemTable,
    &CIDParseTool::LoadStaticPrizeItemPropTable, &CIDParseTool::LoadStaticSpecialItemLib,
    &CIDParseTool::LoadStaticPetLib,            &CIDParseTool::LoadStaticPetAbilityStone,
    &CIDParseTool::LoadStaticRecipeTable,       &CIDParseTool::LoadStaticRecipeProductLib,
    &CIDParseTool::LoadStatic65535PropLib,      &CIDParseTool::LoadStaticMapNameInfoTable,
    &CIDParseTool::LoadEventTaskSpringTable,    &CIDParseTool::LoadStaticPetSkillLib,
    &CIDParseTool::LoadStaticPetSkillLib,       &CIDParseTool::LoadStaticPetSkillTree,
    &CIDParseTool::LoadStaticPetSkillTree,      &CIDParseTool::LoadEffect2NpcImg,
    &CIDParseTool::LoadStaticMazeTable,         &CIDParseTool::LoadStaticSpecialStatusLib,
    &CIDParseTool::LoadStaticItemStatusPropLib, &CIDParseTool::LoadStaticStatusPropDescLib,
    &CIDParseTool::LoadVehicleInfoLib,          &CIDParseTool::LoadStaticVehiclePartLib,
    &CIDParseTool::LoadStaticContainerInfoLib,  &CIDParseTool::LoadNpcShadowMap,
    &CIDParseTool::LoadStaticMapHls,            &CIDParseTool::LoadStaticEnhancePointLib,
    &CIDParseTool::LoadStaticMarrySkill,        &CIDParseTool::LoadStaticMapIndexTable,
};
// Taken from the array itself, so the modulus that picks a loader cannot index past its end.
constexpr size_t kFiles = sizeof(kLoaders) / sizeof(kLoaders[0]);

// The scratch folder (the current one) is the client folder: every table
// file holds its sample, written once per run.
void EnterFolder() {
    // A local static, so the folder is set up on the first input only. The operands' order
    // matters: the scratch folder must be there before the samples are written to the current one.
    // If either fails the run aborts, since the loaders would otherwise meet missing files.
    static const bool ready = !fuzz::Folder().empty() && tabledata::WriteMinimalTables(".");
    if (!ready)
        std::abort();
}

// Folds the answers into one number so that every query's result is used. The ids may be unknown
// to the table or negative; a query must cope with them by itself, as nothing is filtered here.
int64_t Ask(CIDParseTool& t, int id) {
    int64_t sum = 0;
    // Counts a found entry as 1 and a null as 0. It does not read what the pointer leads to.
    auto seen = [&](const void* p) { sum += p != nullptr; };
    seen(t.GetItemInfo(id));
    seen(t.GetItemPropList(id));
    // Widening the first operand makes the additions run in 64 bits, so large values from a
    // hostile table cannot overflow an int here. The other sums below do the same.
    sum += int64_t(t.GetItemMask1(id) ^ t.GetItemMask2(id)) + t.GetItemField9(id);
    seen(t.GetEquipInfo(id));
    seen(t.GetItemPropDesc(id));
    seen(t.GetEquipPropDesc(id));
    seen(t.GetEquipPropSort(id));
    seen(t.GetItemPropSort(id));
    sum += t.GetTradeItemCount(id);
    seen(t.GetTradeItemList(id));
    seen(t.GetTradeItemProp(id, 0));
    seen(t.GetSkillInfo(id, 1));
    seen(t.GetMagicInfo(id, 1));
    sum += int64_t(t.GetNpcChangeEquip1(id)) + t.GetNpcChangeEquip2(id);
    seen(t.GetNpcInfo(id));
    sum += int64_t(t.GetNpcDirectionValue2(id)) + t.GetNpcDirectionValue6(id);
    seen(t.GetNpcDirection(id));
    // The low bit picks the second argument, so odd ids ask with 1 and even ones with 0; -1 counts
    // as odd.
    seen(t.GetFightSoundPath(id, id & 1));
    seen(t.GetFightSoundIndex(id));
    sum += int64_t(t.GetMonsterEffect2(id)) + t.GetMonsterEffect4(id) + t.GetMonsterAttackEffect(id);
    sum += int64_t(t.GetMonsterAttackEffectFlag(id)) + t.GetMonsterImgID(id);
    seen(t.GetMainTask(id));
    seen(t.GetPhaseTask(id, 0));
    seen(t.GetSubTask(id, 0, 0));
    seen(t.GetPrizeItems(id));
    seen(t.GetPrizeItemProps(id, 1001));
    seen(t.GetRegion(id));
    seen(t.GetSpecTask(id));
    seen(t.GetEventDescription(id));
    seen(t.GetPetInfo(id));
    // The id is one part of a composed key here, with the other parts held fixed.
    seen(t.GetPetAbilityStone(PetAbilityStoneKey(2, id, 1, 1)));
    seen(t.GetRecipe(id));
    seen(t.GetRecipeProduct(id));
    seen(t.Get65535Prop(id));
    seen(t.GetItemStatusProp(id));
    seen(t.GetContainerInfo(id));
    seen(t.GetEnhancePoint(id));
    seen(t.GetMapName(id));
    seen(t.GetPetSkill(id));
    seen(t.GetPetSkillPos(id));
    sum += int64_t(t.GetEffectImage(id)) + t.IsMazeMap(id) + t.GetNpcShadow(id) + t.GetMapIndex(id);
    seen(t.GetSpecialStatus(id));
    seen(t.GetMapHls(id));
    seen(t.GetMarrySkills(id));
    return sum;
}

}  // namespace

// Loader and file are matched by position alone. This catches a table file added or dropped on one
// side of the pair only as far as the count shows it; the order has to be kept in step by hand.
static_assert(kFiles == 52, "one loader per table file");

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte must exist because it picks the file. An input of that one byte is valid and
    // makes the table empty.
    if (size < 1 || size > (1u << 20))
        return 0;
    EnterFolder();
    // The same index serves the path and the loader: a byte of 60 gives 60 % 52 = 8, the trade
    // item property table and its loader.
    const size_t which = data[0] % kFiles;
    const char* path = tabledata::Files()[which].path;
    if (!tabledata::WriteTable(".", path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1)))
        return 0;
    {
        // A new tool for each input, so no table carries over. The loader's result is ignored on
        // purpose of the queries below: they have to hold after a refused or half-read file as
        // well.
        CIDParseTool tool;
        (tool.*kLoaders[which])();
        int64_t sum = 0;
        // Besides ids near the samples' this takes the edges: -1, 0 and 65535, the largest 16-bit
        // value.
        for (int id : {-1, 0, 1, 2, 7, 99, 254, 1001, 1999, 2000, 65535})
            sum += Ask(tool, id);
        // Table numbers start at 1 and include kTableCount itself.
        for (int table = 1; table <= CIDParseTool::kTableCount; ++table)
            sum += int64_t(tool.TableSize(table));
        // Unlike the queries, these two walks read a field of each entry, so an entry with bad
        // storage is touched and not just counted.
        for (const SNpcDirection& d : tool.GetNpcDirectionList())
            sum += d.id;
        for (const auto& task : tool.GetMainTasks())
            sum += task.second.predecessor;
        // The comparison makes the sum matter, which keeps the optimiser from dropping the reads
        // that fed it.
        if (sum == 0x7FFFFFFFFFFFFFFF)
            std::abort();
        // Released by hand before the destructor runs, so the destructor is also tried on a tool
        // whose tables are already gone.
        tool.ReleaseTables();
    }
    // The partner file of a two-file loader must hold its sample again.
    tabledata::WriteTable(".", path, tabledata::MinimalFile(path));
    return 0;
}
