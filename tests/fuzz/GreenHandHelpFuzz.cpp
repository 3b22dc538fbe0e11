// "GreenHand.csv" from untrusted bytes, then the seen flags and the queue
// driven by the same bytes.
#include <cstdint>
#include <string>

#include "client/data/GreenHandHelp.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteTableInput(data, size);
    if (path.empty())
        return 0;
    GreenHandHelp help;
    help.Load(path.c_str());
    for (int n = -1; n <= help.GetEntryCount(); ++n)
        help.GetEntry(n);

    uint8_t flags[GreenHandHelp::kServerBytes] = {};
    for (size_t i = 0; i < sizeof(flags) && i < size; ++i)
        flags[i] = data[i];
    help.SetShownFlags(flags);
    // Signed bytes reach outside 0..48 both ways.
    for (size_t i = 0; i < size && i < 64; ++i)
        help.QueueTip(int(int8_t(data[i])));
    help.MarkQueued(1);
    help.PopNext();
    uint8_t bits[GreenHandHelp::kShownBitsSize];
    help.GetShownBits(bits);
    return 0;
}
