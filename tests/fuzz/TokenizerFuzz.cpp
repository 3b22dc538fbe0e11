// The text tokenizer on untrusted bytes: tokens with the default and the
// CSV separator sets, records, and the number helpers.
#include <cstdint>
#include <cstddef>

#include "engine/core/ekTextTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    ekTextTokenizer t;
    if (!t.LoadMemory(data, static_cast<int>(size)))
        return 0;
    while (!t.IsEnd()) {
        const char* token = t.NextToken();
        ParseNumber(token);
        t.GetOffset();
        t.IsSeparatorToken();
    }
    t.NextToken();

    // The first byte picks a separator set drawn from the input itself.
    char set[80] = {};
    size_t n = size ? data[0] % 80 : 0;
    for (size_t i = 0; i < n && i + 1 < size; ++i)
        set[i] = static_cast<char>(data[i + 1]);
    t.SetSeparators(set);
    t.Rewind();
    ekTokenizerRef ref;
    ref.Attach(&t);
    ref.SetFieldCount(3);
    ekCsvRecord record;
    while (ekCsvRecord::Read(record, ref, false)) {
        for (const auto& field : record)
            ParseNumber(field.c_str());
    }
    return 0;
}
