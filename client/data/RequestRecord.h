// A request record being built: zeroed at its fixed length, then written
// field by field, little-endian, at the current offset. A write that does
// not fit fails, leaves the record alone and makes every later write fail
// too; a record with a failed write is never sent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class RequestRecord {
public:
    enum { kMaxLength = 64 };

    // A length above kMaxLength gives a record that fails at once.
    explicit RequestRecord(size_t length) : m_nSize(length <= kMaxLength ? length : 0), m_bOk(length <= kMaxLength) {}

    bool U8(uint8_t v) { return Put(v, 1); }
    bool U16(uint16_t v) { return Put(v, 2); }
    bool U32(uint32_t v) { return Put(v, 4); }
    bool I32(int32_t v) { return Put(static_cast<uint32_t>(v), 4); }
    bool Bytes(const void* bytes, size_t n) {
        if (!Fits(n))
            return false;
        std::memcpy(m_bytes + m_nAt, bytes, n);
        m_nAt += n;
        return true;
    }
    // Leaves n bytes at 0.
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
    unsigned char* Data() { return m_bytes; }
    const unsigned char* Data() const { return m_bytes; }

private:
    bool Fits(size_t n) {
        if (!m_bOk || n > m_nSize - m_nAt)
            return m_bOk = false;
        return true;
    }
    bool Put(uint32_t v, size_t n) {
        if (!Fits(n))
            return false;
        for (size_t i = 0; i < n; ++i)
            m_bytes[m_nAt + i] = static_cast<unsigned char>(v >> (8 * i));
        m_nAt += n;
        return true;
    }

    unsigned char m_bytes[kMaxLength] = {};
    size_t m_nSize;
    size_t m_nAt = 0;
    bool m_bOk;
};

// Sends a complete record through the program's game client (which
// scrambles it in place): 1 sent; 0 without a game client, after a failed
// write or when the send fails.
int SendRequest(uint16_t type, RequestRecord& record);
