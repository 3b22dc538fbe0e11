// The auto-path tables from untrusted bytes: the category file and the NPC
// file as two parts, then the menu list of the maps the entries name.
#include <cstdint>
#include <string>

#include "client/dialogs/maps/AutoPathTables.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::vector<fuzz::Part> parts = fuzz::Split(data, size, 2);
    if (!fuzz::WriteFile("cat.csv", parts[0]) || !fuzz::WriteFile("npc.csv", parts[1]))
        return 0;
    AutoPathTables tables;
    tables.LoadCategories("cat.csv");
    tables.LoadEntries("npc.csv", "cat.csv");
    for (const SAutoPathEntry& e : tables.m_Entries) {
        tables.GetCategoryName(e.categoryId);
        tables.EntriesOf(e.mapId);
    }
    return 0;
}
