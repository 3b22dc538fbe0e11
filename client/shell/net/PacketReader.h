// Reads a received record field by field, little-endian, never past its
// end: a read that does not fit fails, leaves its output alone and makes
// every later read fail too, so a handler checks once at the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class PacketReader {
public:
    PacketReader(const unsigned char* bytes, size_t size) : m_pBytes(bytes), m_nSize(bytes ? size : 0) {}

    bool U8(uint8_t* out) { return Read(out, 1); }
    bool U16(uint16_t* out) { return Read(out, 2); }
    bool U32(uint32_t* out) { return Read(out, 4); }
    bool I32(int32_t* out) {
        uint32_t v;
        if (!U32(&v))
            return false;
        *out = static_cast<int32_t>(v);
        return true;
    }
    bool Bytes(void* out, size_t n) {
        if (!Fits(n))
            return false;
        std::memcpy(out, m_pBytes + m_nAt, n);
        m_nAt += n;
        return true;
    }
    bool Skip(size_t n) {
        if (!Fits(n))
            return false;
        m_nAt += n;
        return true;
    }
    // Moves to an offset from the start; past the end fails.
    bool Seek(size_t offset) {
        if (!m_bOk || offset > m_nSize)
            return m_bOk = false;
        m_nAt = offset;
        return true;
    }

    bool Ok() const { return m_bOk; }
    size_t Offset() const { return m_nAt; }
    size_t Size() const { return m_nSize; }
    size_t Remaining() const { return m_nSize - m_nAt; }

private:
    bool Fits(size_t n) {
        if (!m_bOk || n > m_nSize - m_nAt)
            return m_bOk = false;
        return true;
    }
    template <class T>
    bool Read(T* out, size_t n) {
        if (!Fits(n))
            return false;
        T value = 0;
        for (size_t i = 0; i < n; ++i)
            value = static_cast<T>(value | static_cast<T>(T(m_pBytes[m_nAt + i]) << (8 * i)));
        m_nAt += n;
        *out = value;
        return true;
    }

    const unsigned char* m_pBytes;
    size_t m_nSize;
    size_t m_nAt = 0;
    bool m_bOk = true;
};
