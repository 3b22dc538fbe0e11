// Writes magic project files (".ekm"): a 276-byte header (or a longer
// one), the source entries, the project value and three tracks of 40-byte
// keys, little-endian. Also the WAVE files that wave sources name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace magicdata {

struct Source {
    std::string name;   // as the program opens it, e.g. "magic\fire\Ball.mgff"
    uint32_t rate = 0;  // frames per second; 0 keeps the default
    uint32_t unused = 0;
    // Written as the name length when not -1 (for malformed files).
    int64_t lengthField = -1;
};

struct Key {
    uint32_t flags = 0;  // 1 divider, 2 skipped
    int32_t start = 0;
    int32_t source = 0;
    int32_t sound = -1;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t drawMode = 0;
};

struct Track {
    uint32_t valueA = 0;
    uint32_t valueB = 0;
    std::vector<Key> keys;
    // Written as the key count when not -1 (for malformed files).
    int64_t countField = -1;
};

struct Project {
    uint32_t headerSize = 276;  // extra header bytes are zero
    uint32_t magic = 0x474D4B45;
    uint32_t version = 0x00010001;
    uint32_t maximum = 16;
    std::vector<Source> sources;
    int32_t projectValue = 0;
    Track tracks[3];
};

std::string WriteProject(const Project& project);

// A RIFF WAVE file with an 18-byte format record and dataBytes of silence.
std::string WaveBytes(uint32_t dataBytes, uint32_t avgBytesPerSec = 44100, uint16_t channels = 1,
                      uint16_t formatTag = 1);

// The format of a WAVE file written around given sample bytes.
struct WaveFormatSpec {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint16_t formatTag = 1;  // 1 PCM, 3 float
    bool withFormat = true;  // false: no "fmt " chunk at all
};

// A RIFF WAVE file: a 16-byte format record, then "data" with the bytes
// (and its pad byte when odd).
std::string WaveFileBytes(const std::string& sampleBytes, const WaveFormatSpec& format = {});
// Samples as little-endian 16-bit bytes.
std::string PcmBytes(const std::vector<int16_t>& samples);

// One record of "ResLib\Magic.ini": "id,name0,name1;" and a line end.
std::string IndexRecord(int id, const std::string& name0, const std::string& name1);

}  // namespace magicdata
