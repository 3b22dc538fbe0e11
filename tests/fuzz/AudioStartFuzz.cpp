// Music files from untrusted bytes: the container probe over a file that
// seeks and one that cannot, its input (a range, the system stream
// demultiplexer or the file) read to the end in the decode thread's block
// size, and the demultiplexer told to skip system headers.
#include <cstdint>
#include <vector>

#include "plugins/cinevox/AudioStart.h"
#include "plugins/cinevox/FileStream.h"
#include "plugins/cinevox/SystemStreamDemux.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzReadToEnd.h"

using fuzz::ReadToEnd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size);
    if (path.empty())
        return 0;
    for (const int mode : {kFileReadSeek, kFileRead}) {
        FileStream file;
        if (file.Open(path.c_str(), mode) != 0)
            return 0;
        AudioStart start;
        if (FindAudioStart(&file, &start)) {
            if (!start.input)
                __builtin_trap();
            ReadToEnd(start.input);
        } else if (!start.error) {
            __builtin_trap();
        }
    }
    FileStream file;
    SystemStreamDemux demux;
    if (file.Open(path.c_str(), kFileRead) == 0 && demux.Open(&file, 0xC0, 1) == 0)
        ReadToEnd(&demux);
    return 0;
}
