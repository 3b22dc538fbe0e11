#include "tools/mapdata/AutoPathWriter.h"

namespace mapdata {

std::string BuildAutoPathCategories(const std::vector<AutoPathCategoryRow>& rows) {
    std::string text;
    for (const AutoPathCategoryRow& r : rows)
        text += std::to_string(r.id) + "," + r.name + "\n";
    return text;
}

std::string BuildAutoPathEntries(const std::vector<AutoPathRow>& rows) {
    std::string text;
    for (const AutoPathRow& r : rows)
        text += std::to_string(r.npcId) + "," + r.name + "," + r.category + "," + r.title + "," +
                std::to_string(r.mapId) + ",0," + std::to_string(r.order) + ",0," + r.listed + "," +
                std::to_string(r.x) + "," + std::to_string(r.y) + "," + r.tip + "\n";
    return text;
}

}  // namespace mapdata
