// The 4-byte header in front of every record on the wire, both directions:
// the one's complement of the record length, then the packet type.
#pragma once
#include <cstdint>

struct SKelGPHeader {
    uint16_t wLengthNot = 0xFFFF;
    uint16_t wType = 0;

    static constexpr int kSize = 4;

    static SKelGPHeader For(uint16_t type, uint16_t length) {
        SKelGPHeader h;
        h.wLengthNot = static_cast<uint16_t>(~length);
        h.wType = type;
        return h;
    }
    static SKelGPHeader Read(const unsigned char* at) {
        SKelGPHeader h;
        h.wLengthNot = static_cast<uint16_t>(at[0] | at[1] << 8);
        h.wType = static_cast<uint16_t>(at[2] | at[3] << 8);
        return h;
    }
    void Write(unsigned char* at) const {
        at[0] = static_cast<unsigned char>(wLengthNot);
        at[1] = static_cast<unsigned char>(wLengthNot >> 8);
        at[2] = static_cast<unsigned char>(wType);
        at[3] = static_cast<unsigned char>(wType >> 8);
    }
    uint16_t RecordLength() const { return static_cast<uint16_t>(~wLengthNot); }
    // The whole frame, header included, as the receiver computes it: the
    // complement is read as signed, so words below 0x8000 give sizes below 4.
    int32_t FrameSize() const { return static_cast<int32_t>(static_cast<int16_t>(~wLengthNot)) + kSize; }
};
static_assert(sizeof(SKelGPHeader) == 4, "the header is four bytes on the wire");
