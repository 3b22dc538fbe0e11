// The pixels of a PNG file the frame dump wrote, read back as RGB rows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ektest {

// Empty when the file cannot be read as a PNG; *w and *h get its size.
std::vector<uint8_t> ReadPngRgb(const std::string& path, int* w, int* h);

}  // namespace ektest
