#include "plugins/screenix/RowConvert.h"

#include <cstring>

void ekConvertRows(const ekPixelBuffer& src, void* dst, int dstPitch, int dstBits) {
    if (dstBits != 32 || !src.rows || !dst)
        return;
    auto* out = static_cast<uint8_t*>(dst);
    for (int y = 0; y < src.height; ++y, out += dstPitch) {
        const uint16_t* in = src.rows[y];
        auto* row = reinterpret_cast<uint32_t*>(out);
        // A plain loop the compiler turns into vector code.
        for (int x = 0; x < src.width; ++x)
            row[x] = ekRgb565To32(in[x]);
    }
}

void ekCopyRows(const ekPixelBuffer& src, void* dst, int dstPitch) {
    if (!src.rows || !dst)
        return;
    auto* out = static_cast<uint8_t*>(dst);
    for (int y = 0; y < src.height; ++y, out += dstPitch)
        std::memcpy(out, src.rows[y], static_cast<size_t>(src.width) * 2);
}
