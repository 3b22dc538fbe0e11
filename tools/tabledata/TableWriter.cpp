/*
 * Builds a small set of game tables as text and writes them into a folder, with ids that refer to
 * each other across the tables. One static list of samples holds each table's description and one
 * row; the file list, the lookups by name and the one-row files are all drawn from it, so a table
 * added there is also written by WriteMinimalTables. The effect list stands outside that list and
 * is written separately. Further rows for a fuller folder are only returned to the caller, who has
 * to join them to the sample row.
 */
#include "tools/tabledata/TableWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tabledata {

namespace {

using S = Style;

// Pairs a table's description with one row for it, kept as separate text cells; the separators and
// the line end are added only when Row joins them.
struct Sample {
    TableFile file;
    std::vector<std::string> row;
};

// Item 1001 is a weapon sold by shop list 1 and made by recipe 1; task 1
// starts at "村口" in region 1 on map 1; monster and NPC 1, skill and magic
// (1, 1), pet kind 1 with skill colour 1 and pet skill 1.
const std::vector<Sample>& Samples() {
    // Built on the first call and kept until the program ends, so the pointers that FindSample and
    // FindFile hand out stay valid. The rows depend on each other: item 1001 stands in the item,
    // equipment, shop, recipe and prize tables, so changing an id here means changing it in every
    // row that names it. Where the last number of a description is not 0, it equals the number of
    // cells in the row.
    static const std::vector<Sample> samples = {
        {{"ResLib\\ItemLib.csv", 1, S::Columns, 18},
         {"1001", "257", "100", "500", "1", "1", "1", "0", "-1", "0", "0", "0", "0", "0", "sword", "0", "木剑", "1"}},
        {{"ResLib\\ItemPropLib.csv", 2, S::Lines, 7}, {"1001", "1", "10", "0", "0", "0", "0"}},
        {{"ResLib\\EquipLib.csv", 3, S::Columns, 11}, {"1001", "255", "1", "2", "0", "0", "0", "0", "0", "10", "1"}},
        {{"ResLib\\ItemPropDesc.csv", 4, S::Columns, 4}, {"1", "1", "攻击+%d", "攻击%d"}},
        {{"ResLib\\EquipPropDesc.csv", 5, S::Columns, 4}, {"1", "1", "攻击+%d", "攻击%d"}},
        {{"ResLib\\EQPropSort.csv", 6, S::Columns, 4}, {"1", "1", "1", "65535"}},
        {{"ResLib\\ItemPropSort.csv", 7, S::Columns, 4}, {"1", "1", "1", "65535"}},
        {{"ResLib\\TradeItemLib.csv", 8, S::Records, 6}, {"1", "0", "1001", "500", "1", "0"}},
        {{"ResLib\\TradeItemPropLib.csv", 9, S::Columns, 9}, {"1", "0", "1", "10", "0", "0", "0", "0", "0"}},
        {{"ResLib\\SkillLib.csv", 10, S::Columns, 19},
         {"1", "1", "1", "0", "255", "1", "0", "0", "0", "0", "10", "0", "0", "0", "0", "重击", "skill1", "用力一击", "0"}},
        {{"ResLib\\SkillPropLib.csv", 11, S::Columns, 9}, {"1", "1", "0", "0", "0", "0", "0", "0", "0"}},
        {{"ResLib\\magicLib.csv", 12, S::Columns, 18},
         {"1", "1", "1", "0", "1", "0", "0", "0", "10", "0", "1", "1", "1", "255", "火球", "magic1", "火系法术", "0"}},
        {{"ResLib\\MagicPropLib.csv", 13, S::Columns, 9}, {"1", "1", "0", "0", "0", "0", "0", "0", "0"}},
        {{"ResLib\\NPCChangEquipLib.csv", 14, S::Columns, 3}, {"1001", "2", "1"}},
        {{"ResLib\\MonsterID.csv", 15, S::Columns, 6}, {"0", "1", "0", "0", "野狼", "0"}},
        {{"ResLib\\NPCDirection.csv", 16, S::Columns, 15},
         {"1", "4", "1", "-1", "1", "村长", "-1", "0", "1", "100", "100", "0", "1", "0", "1"}},
        {{"ResLib\\MonsterAttackEffect.ini", 17, S::Ini, 3}, {"1", "0", "3"}},
        {{"ResLib\\FightSound.ini", 18, S::Ini, 5}, {"1", "0", "0", "-1", "hit"}},
        {{"ResLib\\MonsterEffect.ini", 19, S::Ini, 5}, {"1", "0", "0", "0", "0"}},
        {{"ResLib\\MonsterImgID.ini", 20, S::Ini, 2}, {"1", "1"}},
        {{"ResLib\\TaskLib\\MainTask.csv", 21, S::Columns, 14},
         {"1", "1", "10", "初入江湖", "0", "1", "1", "-1", "-1", "100", "100", "0", "258", "0"}},
        {{"ResLib\\TaskLib\\RegionIndex.csv", 22, S::Records, 3}, {"1", "新手村", "村口"}},
        {{"ResLib\\TaskLib\\SpecTaskIndex.csv", 23, S::Records, 2}, {"0", "节日任务"}},
        {{"ResLib\\TaskLib\\phasetask.csv", 24, S::Records, 11},
         {"1", "0", "拜见村长", "村口", "100", "100", "村长", "村口", "100", "100", "去见村长"}},
        {{"ResLib\\TaskLib\\SubTask.csv", 25, S::Columns, 5}, {"1", "0", "0", "找到村长", "已找到村长"}},
        {{"ResLib\\TaskLib\\PrizeItems.csv", 26, S::Columns, 4}, {"1", "1001", "1", "0"}},
        {{"ResLib\\TaskLib\\PrizeItemProp.csv", 27, S::Columns, 9}, {"1", "1001", "1", "10", "0", "0", "0", "0", "0"}},
        {{"ResLib\\SpecialItemLib.csv", 28, S::Columns, 2}, {"1001", "0"}},
        {{"ResLib\\PetLib.csv", 29, S::Columns, 7}, {"1", "1", "0", "pet1", "1", "2", "小狗"}},
        {{"ResLib\\PetAbilityStone.csv", 30, S::Columns, 6}, {"2", "1", "1", "1", "1", "重击"}},
        {{"ResLib\\RecipeLib.csv", 31, S::Recipe, 21},
         {"1", "1", "1", "1", "1001", "0", "0", "1002", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "木剑",
          "两块木头做一把木剑"}},
        {{"ResLib\\RecipeProductProp.csv", 32, S::Lines, 7}, {"1", "1", "10", "0", "0", "0", "0"}},
        {{"ResLib\\65535PropLib.csv", 33, S::Columns, 2}, {"1", "传送到新手村"}},
        {{"ResLib\\MapNameLib.csv", 34, S::Columns, 2}, {"1", "新手村"}},
        {{"ResLib\\EventDescription.csv", 35, S::Columns, 2}, {"1", "村长有话要说"}},
        {{"ResLib\\PetSkill.csv", 36, S::Records, 3}, {"1", "撕咬", "宠物的基本技能"}},
        {{"ResLib\\PetSkillLevel.csv", 36, S::Records, 8}, {"65537", "0", "1", "0", "0", "0", "0", "一级撕咬"}},
        {{"ResLib\\PetSkillPos.csv", 37, S::Lines, 4}, {"0", "0", "10", "10"}},
        {{"ResLib\\PetSkillTree.csv", 37, S::Lines, 0}, {"1", "1", "1", "基础", "1", "0", "0"}},
        {{"ResLib\\effectcode2ImgID.csv", 38, S::Columns, 2}, {"1", "1"}},
        {{"ResLib\\maze.csv", 39, S::Maze, 0}, {"99"}},
        {{"ResLib\\SpecialStatusLib.csv", 40, S::Records, 6}, {"1", "中毒", "poison", "3000", "0", "每回合损失生命"}},
        {{"ResLib\\ItemStatusPropLib.csv", 41, S::Records, 3}, {"1001", "1", "1"}},
        {{"ResLib\\StatusPropDesc.csv", 42, S::Records, 4}, {"1", "1", "1", "中毒"}},
        {{"ResLib\\VehicleInfo.csv", 43, S::Records, 6}, {"2001", "4", "2", "1", "1", "1"}},
        {{"ResLib\\VehiclePart.csv", 44, S::Records, 4}, {"1", "鞍", "马鞍", "0"}},
        {{"ResLib\\ContainerInfoLib.csv", 45, S::Records, 3}, {"3001", "0", "10"}},
        {{"ResLib\\NpcShadow.csv", 46, S::Columns, 2}, {"1", "1"}},
        {{"ResLib\\maphls.csv", 47, S::Records, 7}, {"1", "0", "0", "0", "0", "0", "0"}},
        {{"ResLib\\EnhancePointLib.csv", 48, S::Records, 3}, {"1", "1", "1"}},
        {{"ResLib\\MarrySkill.csv", 49, S::Records, 5}, {"1", "同心", "1", "0", "夫妻技能"}},
        {{"ResLib\\mapindextable.csv", 50, S::Records, 2}, {"1", "1"}},
    };
    return samples;
}

// Accepts three spellings of a table's name: the full path, the path without its leading ResLib
// folder, or the bare file name. Matching is exact, including upper and lower case and the
// backslashes. The list is searched in order and the first match wins, so a new table should not
// reuse a bare file name that is already there.
const Sample* FindSample(const std::string& name) {
    for (const Sample& s : Samples()) {
        const std::string path = s.file.path;
        // For ResLib\TaskLib\SubTask.csv the accepted names are that path, TaskLib\SubTask.csv and
        // SubTask.csv. A path without a backslash would be compared whole, because rfind then
        // gives npos and adding 1 wraps to 0.
        if (path == name || path == "ResLib\\" + name || path.substr(path.rfind('\\') + 1) == name)
            return &s;
    }
    return nullptr;
}

}  // namespace

// Copies the descriptions out of the samples once, in the same order, and returns the same vector
// on each call.
const std::vector<TableFile>& Files() {
    static const std::vector<TableFile> files = [] {
        std::vector<TableFile> out;
        for (const Sample& s : Samples())
            out.push_back(s.file);
        return out;
    }();
    return files;
}

// The pointer leads into the sample list, not into the vector from Files, and is null for a name
// that no sample has.
const TableFile* FindFile(const std::string& name) {
    const Sample* s = FindSample(name);
    return s ? &s->file : nullptr;
}

// Joins the cells with commas and ends the line, with a semicolon before the line end in the Ini
// style alone: cells 1 and 1 become "1,1;" there and "1,1" elsewhere. Nothing is quoted or
// escaped, so a cell that contains a comma would read back as two cells.
std::string Row(const std::vector<std::string>& columns, Style style) {
    std::string line;
    // The comma goes in front of each cell but the first, which leaves none trailing; an empty
    // cell still keeps its place.
    for (size_t i = 0; i < columns.size(); ++i)
        line += (i ? "," : "") + columns[i];
    return line + (style == Style::Ini ? ";\n" : "\n");
}

// Returns a copy that the caller may alter without touching the samples; an unknown name gives an
// empty row.
std::vector<std::string> SampleRow(const std::string& name) {
    const Sample* s = FindSample(name);
    return s ? s->row : std::vector<std::string>();
}

// One line in the table's own style. An unknown name gives empty text, the same as a table without
// content, so callers that must tell the two apart should ask FindFile.
std::string MinimalFile(const std::string& name) {
    const Sample* s = FindSample(name);
    return s ? Row(s->row, s->file.style) : std::string();
}

// Not among the samples, so FindFile does not know it and WriteTable uses this path as it stands.
const char kEffectListPath[] = "ResLib\\EffectList.csv";

// The first and third rows share their first cell and their name and differ in the two numbers
// between, so the first cell alone does not identify a row.
std::string EffectListFile() {
    return Row({"1", "1", "1", "中毒", "0"}) + Row({"2", "2", "5", "眩晕", "0"}) + Row({"1", "2001", "2400", "中毒", "0"});
}

// Writes the text as the whole content of a table, replacing an older file. A known name, even a
// bare one, is resolved to its full path: SubTask.csv in folder "out" goes to
// out/ResLib/TaskLib/SubTask.csv. An unknown name is taken as a path relative to the folder.
bool WriteTable(const std::string& folder, const std::string& name, const std::string& text) {
    const TableFile* file = FindFile(name);
    std::string relative = file ? file->path : name;
    // Where the backslash is not a path separator it would become part of one long file name, and
    // no subfolders would be made.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::filesystem::path path = std::filesystem::path(folder) / relative;
    std::error_code ec;
    // The error code form keeps a failure from throwing. The code is not read, because a folder
    // that could not be made shows up when the file fails to open, and the function then returns
    // false.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Binary mode keeps the line ends and the text's bytes exactly as given on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing before the state is read brings errors from buffered data into the result; without
    // it a full disk could go unnoticed until the stream closes.
    return static_cast<bool>(out.flush());
}

// The order is part of the data: an entry's index becomes its position in the shop list's rows.
// The first entry has to agree with the sample row of TradeItemLib, item 1001 at price 500,
// because SampleFolderRows leaves that one out.
const std::vector<ShopGoods>& SampleShopGoods() {
    static const std::vector<ShopGoods> goods = {{1001, 500, 1}, {kRepairMaterialItem, 50, 20}, {kSampleArmourItem, 300, 1}};
    return goods;
}

// Gives the rows a fuller folder has beyond the sample row, which is not repeated here. The result
// is empty both for an unknown name and for a table that needs no more rows.
std::vector<std::vector<std::string>> SampleFolderRows(const std::string& name) {
    const Sample* s = FindSample(name);
    // The sample's full path is used for the comparisons below, so the short spellings of a name
    // work here too.
    const std::string path = s ? s->file.path : "";
    const std::string material = std::to_string(int(kRepairMaterialItem)), armour = std::to_string(int(kSampleArmourItem));
    // The stone and the armour may be sold on a stall (flag 2) as well as traded.
    if (path == "ResLib\\ItemLib.csv")
        return {{material, "1", "0", "50", "20", "0", "1", "0", "-1", "0", "0", "0", "0", "0", "stone", "0", "修理石", "3"},
                {armour, "258", "80", "300", "1", "0", "1", "0", "-1", "0", "0", "0", "0", "0", "armour", "0", "布甲", "3"},
                {std::to_string(int(kSampleWoodItem)), "1", "0", "5", "20", "0", "1", "0", "-1", "0", "0", "0", "0", "0",
                 "wood", "0", "木头", "1"},
                {std::to_string(int(kSampleOreItem)), "1", "0", "8", "20", "0", "1", "0", "-1", "0", "0", "0", "0", "0",
                 "ore", "0", "铁矿", "1"}};
    // Recipe 1 (the sample row) needs no branch; recipe 2 that of branch 1.
    if (path == "ResLib\\RecipeLib.csv")
        return {{std::to_string(int(kSampleBranchRecipe)), "1", "1", "1", "1001", "0", "1",
                 std::to_string(int(kSampleOreItem)), "3", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "铁剑",
                 "三块铁矿做一把铁剑"}};
    // The armour's equipment row carries the same id as its row in ItemLib above.
    if (path == "ResLib\\EquipLib.csv")
        return {{armour, "255", "1", "2", "0", "0", "0", "0", "0", "20", "1"}};
    // Effect 1008: a stall may open anywhere (it shows the poison's icon).
    if (path == "ResLib\\SpecialStatusLib.csv")
        return {{"1008", "摆摊", "poison", "3000", "0", "可以摆摊"}};
    // The goods' fixed properties, which their descriptions show.
    if (path == "ResLib\\TradeItemPropLib.csv")
        return {{"1", "1", "1", "0", "0", "0", "0", "0", "0"}, {"1", "2", "1", "5", "0", "0", "0", "0", "0"}};
    // Made from the goods list so that ids and prices are kept in one place. Index 1 gives the
    // repair material at 50 and index 2 the armour at 300; the same positions 1 and 2 key the
    // property rows above, so reordering the goods means reordering those as well.
    if (path == "ResLib\\TradeItemLib.csv") {
        std::vector<std::vector<std::string>> rows;
        const std::vector<ShopGoods>& goods = SampleShopGoods();
        // Row 0 is the sample row.
        for (size_t i = 1; i < goods.size(); ++i)
            rows.push_back({std::to_string(int(kSampleShopList)), std::to_string(i), std::to_string(goods[i].item),
                            std::to_string(goods[i].price), "1", "0"});
        return rows;
    }
    // Map 1's smith and its east exit, both shown on the maps (the exit
    // also as the little map's edge arrow).
    if (path == "ResLib\\NPCDirection.csv")
        return {{"901", "4", "1", "-1", "1", "铁匠", "-1", "0", "1", "900", "700", "10", "1", "0", "1"},
                {"902", "4", "1", "-1", "1", "东出口", "-1", "0", "1", "2400", "960", "17", "1", "0", "1"}};
    // The task library's tasks: 2 (festival group 0, two prizes to choose
    // from) in region 2; 3, a story task in region 3 followed by 4.
    if (path == "ResLib\\TaskLib\\MainTask.csv")
        return {{"2", "5", "20", "山林除害", "1", "2", "0", "0", "-1", "1500", "200", "0", "257", "0"},
                {"3", "1", "1", "进城", "1", "3", "1", "-1", "4", "0", "50", "5", "0", "0"},
                {"4", "12", "30", "城中差事", "1", "4", "1", "0", "-1", "0", "300", "0", "0", "0"}};
    // The place names here are the ones the phase rows below use for regions 2 and 3.
    if (path == "ResLib\\TaskLib\\RegionIndex.csv")
        return {{"2", "山林", "林间"}, {"3", "城镇", "集市"}};
    // Task 3 ends with the guard at (420, 430), and task 4, which follows it, begins with him at
    // the same point; the two rows have to be moved together.
    if (path == "ResLib\\TaskLib\\phasetask.csv")
        return {{"2", "0", "猎户", "林间", "200", "300", "猎户", "林间", "210", "310", "赶走山林里的野狼"},
                {"3", "0", "村长", "集市", "400", "400", "守卫", "集市", "420", "430", "去城里看看"},
                {"4", "0", "守卫", "集市", "420", "430", "掌柜", "集市", "500", "500", "帮掌柜送货"}};
    if (path == "ResLib\\TaskLib\\SubTask.csv")
        return {{"2", "0", "0", "赶走野狼", "野狼已赶走"}, {"3", "0", "0", "进城", "已进城"}, {"4", "0", "0", "送货", "货已送到"}};
    if (path == "ResLib\\TaskLib\\PrizeItems.csv")
        return {{"2", "1001", "1", "0"}, {"2", "1002", "2", "0"}};
    // Each row repeats the task and item ids of a prize row above, one for each of the two prizes.
    if (path == "ResLib\\TaskLib\\PrizeItemProp.csv")
        return {{"2", "1001", "1", "10", "0", "0", "0", "0", "0"}, {"2", "1002", "1", "1", "0", "0", "0", "0", "0"}};
    return {};
}

// Writes each sample table with its single row, then the effect list. It stops at the first
// failure and leaves the files already written in place, so false can mean a partly filled folder.
bool WriteMinimalTables(const std::string& folder) {
    for (const TableFile& file : Files())
        if (!WriteTable(folder, file.path, MinimalFile(file.path)))
            return false;
    return WriteTable(folder, kEffectListPath, EffectListFile());
}

}  // namespace tabledata
