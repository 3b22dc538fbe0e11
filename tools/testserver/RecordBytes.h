// The little-endian fields and the hex log form of the test server's
// hand-made records.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace testserver {

inline void Put16(std::string* r, uint16_t v) {
    r->push_back(char(v & 0xFF));
    r->push_back(char(v >> 8));
}
inline void Put32(std::string* r, uint32_t v) {
    Put16(r, uint16_t(v & 0xFFFF));
    Put16(r, uint16_t(v >> 16));
}
// The caller has checked that four bytes stand at at.
inline uint32_t Get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

inline std::string Hex(const std::string& bytes) {
    std::string out;
    char two[4];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

}  // namespace testserver
