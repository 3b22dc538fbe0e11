// "CustomKey.cfg" from untrusted bytes, applied over the default tables.
#include <cstdint>
#include <string>

#include "client/shell/text/CHotKeyTable.h"
#include "tests/fuzz/FuzzInputFile.h"

// Applies the input as custom keys over the default tables, then looks up each entry by key and by
// command. The tables are static and outlive a run, so they are rebuilt first; otherwise one
// input's keys could affect the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size);
    if (path.empty())
        return 0;
    CHotKeyTable::DestroyTables();
    CHotKeyTable::LoadDefaults();
    CHotKeyTable::LoadCustomKeys(path.c_str());
    for (const CHotKeyTable* table : {&CHotKeyTable::GetMainTable(), &CHotKeyTable::GetFightTable()})
        for (const auto& entry : table->GetEntries()) {
            table->FindCommand(entry.second.keyCode, entry.second.modifiers);
            table->GetKeyText(entry.first);
        }
    return 0;
}
