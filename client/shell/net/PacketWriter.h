// Builds a record to send, field by field, little-endian, never past the
// buffer: it zeroes the buffer first, a write that does not fit fails and
// makes every later write fail too, and Finish gives the record's length
// (the bytes written) or, after a failure, wipes the buffer and gives 0.
// RequestRecord below is the same writer over a buffer of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

    // Moves to an offset from the start; past the buffer fails.
    bool Seek(size_t offset) {
        if (!m_bOk || offset > m_nCapacity)
            return m_bOk = false;
        m_nAt = offset;
        return true;
    }

    bool Ok() const { return m_bOk; }
    size_t Length() const { return m_nAt; }
    size_t Offset() const { return m_nAt; }
    // The record's length; 0, with the buffer wiped, after a failed write.
    int Finish() {
        if (m_bOk)
            return static_cast<int>(m_nAt);
        if (m_pBytes)
            ekWipeMemory(m_pBytes, m_nCapacity);
        m_nAt = 0;
        return 0;
    }

protected:
    void Fail() { m_bOk = false; }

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

// The bytes of a RequestRecord, made before the writer over them.
struct RequestRecordBytes {
    std::vector<unsigned char> bytes;
};

// A request record of a fixed length, zeroed, in a buffer of its own and
// written through PacketWriter at the current offset. A length above the
// largest record a frame carries gives a record that fails at once; a
// record with a failed write is never sent.
class RequestRecord : private RequestRecordBytes, public PacketWriter {
public:
    enum { kMaxLength = 4092 };

    explicit RequestRecord(size_t length)
        : RequestRecordBytes{std::vector<unsigned char>(length && length <= kMaxLength ? length : 1)},
          PacketWriter(bytes.data(), length <= kMaxLength ? length : 0),
          m_nSize(length <= kMaxLength ? length : 0) {
        if (length > kMaxLength)
            Fail();
    }

    // Leaves n bytes at 0.
    bool Skip(size_t n) { return Zeros(n); }
    size_t Size() const { return m_nSize; }
    unsigned char* Data() { return bytes.data(); }
    const unsigned char* Data() const { return bytes.data(); }

private:
    size_t m_nSize;
};
