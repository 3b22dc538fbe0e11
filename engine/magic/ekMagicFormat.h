// The magic project file (".ekm"): a header, the source entries, the
// project value and three tracks of 40-byte keys, all little-endian.
#pragma once
#include <cstdint>

enum : uint32_t {
    kMagicFileMagic = 0x474D4B45,  // "EKMG"
    kMagicFileVersion = 0x00010001,
    kMagicHeaderSize = 276,
    kMagicSourceEntrySize = 12,  // before the name bytes
    kMagicValueBlockSize = 16,
    kMagicTrackHeaderSize = 16,
    kMagicKeySize = 40,
    kMagicKeyDataSize = 32,
    kMagicTrackCount = 3,
    kMagicMaxNameLength = 259,  // the name field holds 259 bytes and a terminator
};

// Key flags.
enum : uint32_t {
    kMagicKeyDivider = 1,
    kMagicKeySkipped = 2,
};

// The 32 data bytes of an ordinary key, followed in memory by the sound
// channel the key is playing.
struct mgKeyData {
    int32_t source = -1;  // image or wave of the source list
    int32_t sound = -1;   // wave played with an image; -1 none
    int32_t x = 0;
    int32_t y = 0;
    uint8_t unused[13] = {};
    uint8_t drawMode = 0;  // 0 normal, 1 additive, other: not drawn
    uint8_t unused2[2] = {};
    int32_t channel = -1;  // 3D-sound channel, -1 none

    // From / to the file's 32 bytes.
    void Decode(const uint8_t* bytes);
    void Encode(uint8_t* bytes) const;
};
static_assert(sizeof(mgKeyData) == 36, "key data block is 32 file bytes and a channel");

