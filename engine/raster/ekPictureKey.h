// What a part of the screen would draw, folded into one number, so that a
// frame can tell it would draw what it drew last without drawing. Each
// part adds everything its drawing reads; a part that cannot tell (it
// animates, or its drawing reads something it does not add) marks the key
// unknown, and an unknown key equals no other.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class ekPictureKey {
public:
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            m_nHash = (m_nHash ^ p[i]) * 0x100000001B3ull;
    }
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        AddBytes(&value, sizeof value);
    }
    // With its length, so that "ab" + "c" differs from "a" + "bc".
    void AddText(const char* text) {
        const size_t n = text ? std::strlen(text) : 0;
        Add(n);
        AddBytes(text, n);
    }
    void AddText(const std::string& text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    void MarkUnknown() { m_bKnown = false; }
    bool IsKnown() const { return m_bKnown; }
    uint64_t Value() const { return m_nHash; }
    // Both known and equal.
    bool Same(const ekPictureKey& other) const { return m_bKnown && other.m_bKnown && m_nHash == other.m_nHash; }

private:
    uint64_t m_nHash = 0xCBF29CE484222325ull;
    bool m_bKnown = true;
};
