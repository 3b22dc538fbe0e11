// 16 x 16 icon bitmaps from untrusted bytes: read, converted into a new
// buffer and a smaller one, and kept in the icon list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/image/ekIconList.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size);
    if (path.empty())
        return 0;
    const uint8_t* indices = ekLoadIcon16(path.c_str());
    if (!indices)
        return 0;
    ekPixelBuffer* whole = ekIconToPixelBuffer(nullptr, indices);
    ekFreePixelBuffer(&whole);
    static ekPixelBuffer* small = ekCreatePixelBuffer(9, 20, 7);
    ekIconToPixelBuffer(small, indices);
    ekIconList list;
    list.Set(3, indices);
    list.Set(3, indices);
    list.Get(3);
    list.Remove(3);
    return 0;
}
