// The auto-path menu's two tables: the NPC categories and the NPCs one can
// walk to, read once; and the sorted list of one map's entries the menu
// shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SAutoPathCategory {
    std::string name;
    int32_t reserved = 0;
    int32_t id = 0;
};

struct SAutoPathEntry {
    int32_t id = 0;
    std::string name;
    int32_t categoryId = 0;
    std::string title;
    int32_t mapId = 0;
    int32_t order = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::string tip;
};

struct SAutoPathMenuEntry {
    // The main item made for this entry's category, on its first entry only.
    int32_t mainItemId = 0;
    SAutoPathEntry entry;
};

class AutoPathTables {
public:
    static constexpr const char* kCategoryFile = "Reslib\\AutoPathCategory.csv";
    static constexpr const char* kEntryFile = "Reslib\\AutoPath.csv";
    static constexpr int kUnknownCategory = 99;

    // The number of categories read; 0 when the file cannot be opened.
    int LoadCategories(const char* path = kCategoryFile);
    // The number of entries kept; loads the categories first when there are
    // none; 0 without categories or when the file cannot be opened.
    int LoadEntries(const char* path = kEntryFile, const char* categoryPath = kCategoryFile);

    int GetCategoryId(const std::string& name) const;
    std::string GetCategoryName(int id) const;
    // The entries of a map, stably sorted by (map, category, order).
    std::vector<SAutoPathMenuEntry> EntriesOf(int mapId) const;
    void Clear();

    std::vector<SAutoPathCategory> m_Categories;
    std::vector<SAutoPathEntry> m_Entries;
};
