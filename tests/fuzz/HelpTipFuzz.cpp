// "helpTip.csv" from untrusted bytes: the row of a tip id the first bytes
// choose, at the three desktop widths.
#include <cstdint>
#include <string>

#include "client/dialogs/maps/HelpTips.h"
#include "engine/core/ekTextTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    const int tip = int(int8_t(data[0]));
    for (int width : {640, 800, 1024}) {
        ekTextTokenizer table;
        if (!table.LoadMemory(data + 1, int(size - 1)))
            return 0;
        HelpTipRow row;
        FindHelpTipRow(table, tip, width, &row);
    }
    return 0;
}
