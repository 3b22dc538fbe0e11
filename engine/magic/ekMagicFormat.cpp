/*
 * Converts a key's data between its 32 file bytes and mgKeyData; the unused bytes are carried
 * through, so a decoded block encodes back unchanged.
 */
#include "engine/magic/ekMagicFormat.h"

#include <cstring>

#include "base/ekLittleEndian.h"

void mgKeyData::Decode(const uint8_t* bytes) {
    source = int32_t(ekGetLE32(bytes));
    sound = int32_t(ekGetLE32(bytes + 4));
    x = int32_t(ekGetLE32(bytes + 8));
    y = int32_t(ekGetLE32(bytes + 12));
    std::memcpy(unused, bytes + 16, sizeof unused);
    drawMode = bytes[29];
    std::memcpy(unused2, bytes + 30, sizeof unused2);
    // The channel is run-time state outside the 32 bytes; a decoded key starts with none.
    channel = -1;
}

void mgKeyData::Encode(uint8_t* bytes) const {
    ekPutLE32(bytes, uint32_t(source));
    ekPutLE32(bytes + 4, uint32_t(sound));
    ekPutLE32(bytes + 8, uint32_t(x));
    ekPutLE32(bytes + 12, uint32_t(y));
    std::memcpy(bytes + 16, unused, sizeof unused);
    bytes[29] = drawMode;
    std::memcpy(bytes + 30, unused2, sizeof unused2);
}
