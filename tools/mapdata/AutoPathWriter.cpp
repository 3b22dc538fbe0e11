/*
 * Formats the auto-path categories and entries as comma-separated lines and writes both tables
 * below a folder. WriteAutoPathTables builds both texts first, then stores them one after the
 * other; the sample functions provide its default rows. An entry names its category by text, not
 * by id, so the two tables must spell it alike.
 */
#include "tools/mapdata/AutoPathWriter.h"

#include <filesystem>
#include <fstream>

namespace mapdata {

std::string BuildAutoPathCategories(const std::vector<AutoPathCategoryRow>& rows) {
    std::string text;
    for (const AutoPathCategoryRow& r : rows)
        text += std::to_string(r.id) + "," + r.name + "\n";
    return text;
}

std::string BuildAutoPathEntries(const std::vector<AutoPathRow>& rows) {
    std::string text;
    // Fields are joined without quoting, so a comma or line break inside one would shift the
    // columns after it. The sample grocer ends in "Shop,Shop,1,0,1,0,1,330,440,20002".
    for (const AutoPathRow& r : rows)
        text += std::to_string(r.npcId) + "," + r.name + "," + r.category + "," + r.title + "," +
                std::to_string(r.mapId) + ",0," + std::to_string(r.order) + ",0," + r.listed + "," +
                std::to_string(r.x) + "," + std::to_string(r.y) + "," + r.tip + "\n";
    return text;
}

std::vector<AutoPathCategoryRow> SampleAutoPathCategories() { return {{1, "NPC"}, {2, "Shop"}}; }

std::vector<AutoPathRow> SampleAutoPathRows() {
    AutoPathRow head;
    head.npcId = 20001;
    head.name = "\xB4\xE5\xB3\xA4";  // the village head
    head.category = "NPC";
    head.title = "NPC";
    head.mapId = 1;
    head.order = 1;
    head.x = 330;
    head.y = 380;
    head.tip = "20001";
    // Starts as a copy, so map, order, listed flag and x stay those of the head; changing them
    // there moves both.
    AutoPathRow grocer = head;
    grocer.npcId = 20002;
    grocer.name = "\xD4\xD3\xBB\xF5\xC9\xCC";  // the grocer
    grocer.category = "Shop";
    grocer.title = "Shop";
    grocer.y = 440;
    grocer.tip = "20002";
    return {head, grocer};
}

bool WriteAutoPathTables(const std::string& folder, const std::vector<AutoPathCategoryRow>& categories,
                         const std::vector<AutoPathRow>& rows) {
    const std::filesystem::path dir = std::filesystem::path(folder) / "Reslib";
    std::error_code ec;
    // The error is not examined here: if the folder is missing, opening the file fails and the
    // flush test below returns false.
    std::filesystem::create_directories(dir, ec);
    const std::pair<const char*, std::string> files[] = {
        {"AutoPathCategory.csv", BuildAutoPathCategories(categories)},
        {"AutoPath.csv", BuildAutoPathEntries(rows)},
    };
    for (const auto& f : files) {
        // Binary mode keeps the LF line ends as they are on Windows.
        std::ofstream out(dir / f.first, std::ios::binary | std::ios::trunc);
        out.write(f.second.data(), std::streamsize(f.second.size()));
        // Flushing before the test brings out write errors that buffering would hide until the
        // destructor. A failure on the second file leaves the first one in place.
        if (!out.flush())
            return false;
    }
    return true;
}

}  // namespace mapdata
