// Writes the resource tables under "ResLib\" in their own layouts: rows of
// comma-separated columns ending in a line feed (INI rows end in ";"), and
// for every one of the 52 files a small valid sample that loads.
#pragma once
#include <string>
#include <vector>

namespace tabledata {

// The sample folder's clothes: item kSampleShirtItem + n wears shirt piece
// n (model part 5), n from 0 to kSampleShirts - 1. A test server dresses a
// role's base shirt in the world with them.
enum { kSampleShirtItem = 5100, kSampleShirts = 8, kShirtPart = 5 };
// The sample folder's potion: used on the own player at once (item flag
// bit 2), it may go on the shortcut bar.
enum { kSamplePotionItem = 5200 };

// The sample folder's shop list 1 sells, for money, the sword 1001 (goods
// 0), the repair material (goods 1) and a cloth armour (goods 2), which
// wears out and is repaired like the sword.
enum { kSampleShopList = 1, kRepairMaterialItem = 32040, kSampleArmourItem = 1101 };
// The sample folder's production: recipe 1 (the sample row, two of the
// wood make item 1001) and recipe 2 of branch 1 (three of the ore).
enum { kSampleWoodItem = 1002, kSampleOreItem = 1003, kSampleBranchRecipe = 2 };
struct ShopGoods {
    int item, price, stack;
};
const std::vector<ShopGoods>& SampleShopGoods();
// The rows the sample folder writes after a file's sample row: the shop's
// further goods with their items, the task library's further tasks (none
// for most files).
std::vector<std::vector<std::string>> SampleFolderRows(const std::string& name);

enum class Style {
    Columns,  // column tokens joined by ","; a fixed token count a row
    Records,  // lines of a fixed field count, empty fields allowed
    Lines,    // whole lines scanned as numbers
    Ini,      // numbers joined by ",", a row ended by ";"
    Recipe,   // lines of 21 fields
    Maze,     // map ids joined by ","
};

struct TableFile {
    const char* path;  // as the client names it: "ResLib\ItemLib.csv"
    int table;         // 1..50 in the client's load order
    Style style;
    int columns;       // fields of a row; 0 when the count varies
};

// The 52 files in the order the client reads them.
const std::vector<TableFile>& Files();
// By path or by file name ("ItemLib.csv", "TaskLib\MainTask.csv"); null
// when no table file has that name.
const TableFile* FindFile(const std::string& name);

// One row in the style's layout.
std::string Row(const std::vector<std::string>& columns, Style style = Style::Columns);
// A valid row of the file with every column set; the samples of the
// different files refer to each other (item 1001, task 1, map 1, ...).
std::vector<std::string> SampleRow(const std::string& name);
// The file holding its sample row.
std::string MinimalFile(const std::string& name);

// "ResLib\EffectList.csv", which only the fight's effect lists read: rows
// of icon, first and last status id, name and an unread column. Status 1
// (poison) shows icon 1, statuses 2 to 5 icon 2, and the fight's poisons
// (2001 to 2400) icon 1 as well.
extern const char kEffectListPath[];
std::string EffectListFile();

// Writes text to folder + the file's path ("\" as "/"), making folders.
// A name that is no table file is taken as a path below the folder.
bool WriteTable(const std::string& folder, const std::string& name, const std::string& text);
// Writes every one of the 52 files with its sample row, and the effect table.
bool WriteMinimalTables(const std::string& folder);

}  // namespace tabledata
