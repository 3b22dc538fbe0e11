// "ResLib\EffectList.csv" from untrusted bytes: the rows, then a lookup of
// a status the first bytes choose.
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/dialogs/character/EffectTable.h"
#include "engine/core/ekTextTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > (1u << 20))
        return 0;
    int32_t status = 0;
    std::memcpy(&status, data, 4);
    ekTextTokenizer table;
    table.SetSeparators(",");
    if (!table.LoadMemory(data + 4, int(size - 4)))
        return 0;
    std::vector<EffectRecord> records;
    ReadEffectRows(table, &records);
    for (const EffectRecord& r : records)
        if (r.name.size() > kEffectNameBytes)
            __builtin_trap();
    FindEffect(records, status);
    return 0;
}
