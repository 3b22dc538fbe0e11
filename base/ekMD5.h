// MD5 message digest (RFC 1321), used for the digests of archive entries.
#pragma once
#include <cstddef>
#include <cstdint>

class ekMD5 {
public:
    ekMD5() { Init(); }
    void Init();
    void Update(const void* data, size_t n);
    // Writes the 16-byte digest; the object must be re-initialised before reuse.
    void Final(uint8_t digest[16]);

    // Digest of one buffer.
    static void Digest(const void* data, size_t n, uint8_t digest[16]);

private:
    void Transform(const uint8_t block[64]);

    uint32_t m_state[4];
    uint64_t m_bytes;       // message length so far
    uint8_t m_buffer[64];   // partial block
};
