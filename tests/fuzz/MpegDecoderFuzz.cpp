// The MPEG audio decoder opened on untrusted bytes and read to the end, as
// a file that seeks and one that cannot, at every rate and channel
// request; a seekable one is also seeked about.
#include <cstdint>
#include <vector>

#include "plugins/cinevox/FileStream.h"
#include "plugins/cinevox/MpegAudioDecoder.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzReadToEnd.h"

using fuzz::ReadToEnd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size);
    if (path.empty())
        return 0;
    const int kinds[3][3] = {{1, 0, 0}, {0, 1, 1}, {1, 2, -2}};
    int k = 0;
    for (const int mode : {kFileReadSeek, kFileRead}) {
        for (const auto& kind : kinds) {
            FileStream file;
            if (file.Open(path.c_str(), mode) != 0)
                return 0;
            MpegAudioDecoder decoder;
            int rate = 0, stereo = 0;
            if (decoder.Open(&file, &rate, &stereo, kind[0], kind[1], kind[2]) != 0)
                continue;
            if (rate <= 0 || decoder.UnitBytes() <= 0)
                __builtin_trap();
            if (mode == kFileReadSeek && (k++ & 1)) {
                decoder.Seek(decoder.Size() / 2);
                decoder.Control(kCtlDecoderSetExact, nullptr, 1);
                decoder.Seek(decoder.UnitBytes() * 3 + 7);
            }
            ReadToEnd(&decoder);
        }
    }
    return 0;
}
