// A stream read to its end in the decode thread's block size; one that
// never ends within a million blocks is a finding.
#pragma once
#include <cstdint>
#include <vector>

namespace fuzz {

template <class Stream>
void ReadToEnd(Stream* s) {
    std::vector<uint8_t> block(4608);
    // Every turn reads at least a byte, or the stream has ended.
    for (int turn = 0; turn < (1 << 20); ++turn)
        if (s->Read(block.data(), int64_t(block.size())) <= 0)
            return;
    __builtin_trap();
}

}  // namespace fuzz
