// Where the audio of a music file starts, found by the file's first bytes:
// an MPEG-1 system stream gives its first audio stream (0xC0) through a
// demultiplexer; a RIFF file the body of its "data" chunk; an ID3v2 tag,
// an "INFO" block or up to 1024 bytes of junk before the first frame sync
// are stepped over, and an ID3v1 tag ("TAG", the last 128 bytes) is cut
// off (not behind an ID3v2 tag). A file that cannot seek is read from
// where the probe stops.
#pragma once
#include <memory>

#include "plugins/cinevox/MediaStream.h"

struct AudioStart {
    // What the decoder reads: the container below, or the file itself.
    MediaStream* input = nullptr;
    // The range or demultiplexer made over the file; it reads the file,
    // which must outlive it.
    std::unique_ptr<MediaStream> container;
    // Why there is no input: "mpeg stream does not contain audio data" or
    // "Could not find data chunk in RIFF file".
    const char* error = nullptr;
};

// Probes the opened, readable file; false with out->error on failure.
bool FindAudioStart(MediaStream* file, AudioStart* out);
