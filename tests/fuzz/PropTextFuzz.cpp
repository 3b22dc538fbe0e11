// Property descriptions from untrusted bytes: the first 24 bytes are the
// property's six values, the rest is the description its codes fill.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/data/ItemTooltip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t values[6] = {};
    const size_t head = size < sizeof values ? size : sizeof values;
    std::memcpy(values, data, head);
    SItemProp prop;
    prop.id = values[0];
    prop.second = values[1];
    prop.value = values[2];
    prop.fourth = values[3];
    prop.fifth = values[4];
    prop.group = values[5];
    const std::string text(reinterpret_cast<const char*>(data) + head, size - head);
    const std::string out = FormatPropText(text, prop);
    // Every byte that is not part of a replaced code stays.
    if (text.find('@') == std::string::npos && out != text)
        __builtin_trap();
    FormatThousandths(prop.value);
    return 0;
}
