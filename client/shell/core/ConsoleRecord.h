// A request record of the console built field by field, little-endian, in
// a zeroed buffer of its final size. A field that does not fit is dropped
// and marks the record bad, so a record is sent whole or not at all.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ConsoleRecord {
public:
    explicit ConsoleRecord(size_t size) : m_bytes(size, 0) {}

    ConsoleRecord& U8(uint8_t v) { return Put(v, 1); }
    ConsoleRecord& U16(uint16_t v) { return Put(v, 2); }
    ConsoleRecord& I32(int32_t v) { return Put(uint32_t(v), 4); }
    ConsoleRecord& Zero(size_t n) {
        if (Fits(n))
            m_nAt += n;
        return *this;
    }
    ConsoleRecord& Bytes(const void* data, size_t n) {
        if (Fits(n)) {
            if (n)
                std::memcpy(m_bytes.data() + m_nAt, data, n);
            m_nAt += n;
        }
        return *this;
    }
    // A text in a field of n bytes: cut to n and padded with zeros.
    ConsoleRecord& Text(const char* text, size_t n) {
        if (!Fits(n))
            return *this;
        const size_t length = text ? std::min(std::strlen(text), n) : 0;
        if (length)
            std::memcpy(m_bytes.data() + m_nAt, text, length);
        m_nAt += n;
        return *this;
    }

    // Every field fitted and the record is full.
    bool Ok() const { return m_bOk && m_nAt == m_bytes.size(); }
    unsigned char* Data() { return m_bytes.data(); }
    int Size() const { return int(m_bytes.size()); }

private:
    bool Fits(size_t n) {
        if (!m_bOk || n > m_bytes.size() - m_nAt)
            m_bOk = false;
        return m_bOk;
    }
    ConsoleRecord& Put(uint32_t v, size_t n) {
        if (Fits(n)) {
            for (size_t i = 0; i < n; ++i)
                m_bytes[m_nAt + i] = static_cast<unsigned char>(v >> (8 * i));
            m_nAt += n;
        }
        return *this;
    }

    std::vector<unsigned char> m_bytes;
    size_t m_nAt = 0;
    bool m_bOk = true;
};
