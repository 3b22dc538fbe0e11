// Builds a record to send, field by field, little-endian, never past the
// buffer: it zeroes the buffer first, a write that does not fit fails and
// makes every later write fail too, and Finish gives the record's length
// (the bytes written) or, after a failure, wipes the buffer and gives 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/ekWipe.h"

class PacketWriter {
public:
    PacketWriter(unsigned char* buffer, size_t capacity)
        : m_pBytes(buffer), m_nCapacity(buffer ? capacity : 0), m_bOk(buffer != nullptr) {
        if (buffer)
            std::memset(buffer, 0, capacity);
    }

    bool U8(uint8_t value) { return Write(value, 1); }
    bool U16(uint16_t value) { return Write(value, 2); }
    bool U32(uint32_t value) { return Write(value, 4); }
    bool I32(int32_t value) { return Write(static_cast<uint32_t>(value), 4); }
    bool Bytes(const void* bytes, size_t n) {
        if (!Fits(n))
            return false;
        if (n)
            std::memcpy(m_pBytes + m_nAt, bytes, n);
        m_nAt += n;
        return true;
    }
    // A field of width bytes: at most width - 1 bytes of text (null: none),
    // then zeros to the field's end, so the text always ends inside it.
    bool Text(const char* text, size_t width) {
        if (!Fits(width))
            return false;
        if (text && width > 1)
            std::memcpy(m_pBytes + m_nAt, text, strnlen(text, width - 1));
        m_nAt += width;
        return true;
    }
    bool Zeros(size_t n) {
        if (!Fits(n))
            return false;
        m_nAt += n;
        return true;
    }

    bool Ok() const { return m_bOk; }
    size_t Length() const { return m_nAt; }
    // The record's length; 0, with the buffer wiped, after a failed write.
    int Finish() {
        if (m_bOk)
            return static_cast<int>(m_nAt);
        if (m_pBytes)
            ekWipeMemory(m_pBytes, m_nCapacity);
        m_nAt = 0;
        return 0;
    }

private:
    bool Fits(size_t n) {
        if (!m_bOk || n > m_nCapacity - m_nAt)
            return m_bOk = false;
        return true;
    }
    bool Write(uint32_t value, size_t n) {
        if (!Fits(n))
            return false;
        for (size_t i = 0; i < n; ++i)
            m_pBytes[m_nAt + i] = static_cast<unsigned char>(value >> (8 * i));
        m_nAt += n;
        return true;
    }

    unsigned char* m_pBytes;
    size_t m_nCapacity;
    size_t m_nAt = 0;
    bool m_bOk;
};
