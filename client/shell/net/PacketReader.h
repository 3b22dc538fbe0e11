// Reads a received record field by field, little-endian, never past its
// end: a read that does not fit fails, leaves its output alone and makes
// every later read fail too, so a handler checks once at the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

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
    // A text field of width bytes: the text ends at its first zero byte or
    // at the field's end; out (outSize bytes) keeps what fits and is always
    // ended. The whole field is consumed.
    bool Text(char* out, size_t outSize, size_t width) {
        if (!Fits(width))
            return false;
        const char* at = reinterpret_cast<const char*>(m_pBytes + m_nAt);
        const size_t used = strnlen(at, width);
        const size_t kept = outSize == 0 ? 0 : (used < outSize - 1 ? used : outSize - 1);
        if (outSize) {
            std::memcpy(out, at, kept);
            std::memset(out + kept, 0, outSize - kept);
        }
        m_nAt += width;
        return true;
    }
    bool Text(std::string* out, size_t width) {
        if (!Fits(width))
            return false;
        const char* at = reinterpret_cast<const char*>(m_pBytes + m_nAt);
        out->assign(at, strnlen(at, width));
        m_nAt += width;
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

    // The one log line for a record too short for its handler: the
    // handler's name, the record's type and its length.
    static void ReportShort(const char* handler, unsigned type, size_t length);
    // The same line, for a caller that logs through its own channel.
    static std::string ShortText(const char* handler, unsigned type, size_t length);
    void ReportShort(const char* handler, unsigned type) const { ReportShort(handler, type, m_nSize); }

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
