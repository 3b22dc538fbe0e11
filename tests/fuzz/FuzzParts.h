// Inputs of readers that take several files at once: the files' bytes one
// after the other with a marker line between them. The seed writer joins
// them the same way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {

constexpr char kPartMark[] = "\n==8<==\n";

struct Part {
    const uint8_t* data;
    size_t size;
};

// Exactly count parts: the text after the last marker that fits goes to
// the last one; missing parts are empty.
inline std::vector<Part> Split(const uint8_t* data, size_t size, int count) {
    std::vector<Part> parts;
    const size_t mark = sizeof kPartMark - 1;
    size_t at = 0;
    for (int i = 0; i + 1 < count; ++i) {
        size_t end = at;
        while (end + mark <= size && std::memcmp(data + end, kPartMark, mark) != 0) ++end;
        if (end + mark > size) end = size;
        parts.push_back({data + at, end - at});
        at = end + mark < size ? end + mark : size;
    }
    parts.push_back({data + at, size - at});
    return parts;
}

inline std::string Join(const std::vector<std::string>& files) {
    std::string out;
    for (size_t i = 0; i < files.size(); ++i) out += (i ? kPartMark : "") + files[i];
    return out;
}

}  // namespace fuzz
