// Writes the auto-path tables: "Reslib\AutoPathCategory.csv" (id, name a
// line) and "Reslib\AutoPath.csv" (twelve fields a line: NPC id, name,
// category name, title, map id, a free column, order, a free column, the
// listed flag, x, y, tip).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mapdata {

struct AutoPathCategoryRow {
    int32_t id = 0;
    std::string name;
};

struct AutoPathRow {
    int32_t npcId = 0;
    std::string name;
    std::string category;
    std::string title;
    int32_t mapId = 0;
    int32_t order = 0;
    std::string listed = "1";  // exactly "0" drops the row
    int32_t x = 0;
    int32_t y = 0;
    std::string tip;
};

std::string BuildAutoPathCategories(const std::vector<AutoPathCategoryRow>& rows);
std::string BuildAutoPathEntries(const std::vector<AutoPathRow>& rows);

// Both files under folder; the default rows are map 1's two NPCs, the
// village head and the grocer, in the categories "NPC" (1) and "Shop" (2).
std::vector<AutoPathCategoryRow> SampleAutoPathCategories();
std::vector<AutoPathRow> SampleAutoPathRows();
bool WriteAutoPathTables(const std::string& folder,
                         const std::vector<AutoPathCategoryRow>& categories = SampleAutoPathCategories(),
                         const std::vector<AutoPathRow>& rows = SampleAutoPathRows());

}  // namespace mapdata
