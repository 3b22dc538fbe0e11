/*
 * Computes an MD5 digest over a message that may arrive in pieces. Update gathers bytes into
 * 64-byte blocks and runs Transform on each full one; Final sends the padding and the length
 * through Update as well, then writes out the state. The low six bits of m_bytes tell how many
 * bytes wait in m_buffer, so the counter and the buffer must change together.
 */
#include "base/ekMD5.h"
#include <cstring>
#include "base/ekLittleEndian.h"

namespace {

// n must be 1 to 31, since a shift by 32 is undefined; kShift stays within 4 to 23.
inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Per-round shift amounts and the sine-derived constants of RFC 1321.
const int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

}  // namespace

void ekMD5::Init() {
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_bytes = 0;
}

void ekMD5::Transform(const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = ekGetLE32(block + i * 4);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // Each group of sixteen steps reads all sixteen words in its own order; here i = 16
            // takes word 1 and i = 17 takes word 6.
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        // The four values move round one place; the old d is saved because the next line
        // overwrites it, and a is replaced only after b has used it.
        uint32_t t = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + kSine[i] + x[g], kShift[i]);
        a = t;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void ekMD5::Update(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t have = size_t(m_bytes & 63);
    m_bytes += n;
    if (have) {
        // With 60 bytes waiting and 10 new ones, 4 complete the block and the other 6 end up at
        // the start of the buffer.
        size_t take = 64 - have < n ? 64 - have : n;
        memcpy(m_buffer + have, p, take);
        p += take;
        n -= take;
        if (have + take < 64)
            return;
        Transform(m_buffer);
    }
    for (; n >= 64; p += 64, n -= 64)
        Transform(p);
    if (n)
        memcpy(m_buffer, p, n);
}

void ekMD5::Final(uint8_t digest[16]) {
    // Taken before the padding, because Update adds the padding to m_bytes too.
    uint64_t bits = m_bytes * 8;
    static const uint8_t kPad[64] = {0x80};
    size_t have = size_t(m_bytes & 63);
    // Pads to 56 bytes modulo 64, leaving room for the 8-byte length: 3 waiting bytes take 53, 60
    // take 60. The count runs from 1 to 64, so the 0x80 byte is always included and kPad is long
    // enough.
    Update(kPad, have < 56 ? 56 - have : 120 - have);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = uint8_t(bits >> (8 * i));
    Update(length, 8);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            digest[i * 4 + k] = uint8_t(m_state[i] >> (8 * k));
}

void ekMD5::Digest(const void* data, size_t n, uint8_t digest[16]) {
    ekMD5 md5;
    md5.Update(data, n);
    md5.Final(digest);
}
