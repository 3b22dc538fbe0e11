// MGFF files through the image cache: whatever opens must draw and copy
// without reading outside the file or the decoded blocks. The file is
// served from memory by an archive manager of its own.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/ekArchiveFiles.h"
#include "engine/image/ekMGFF.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"

namespace {

class OneFile final : public IArchiveFiles {
public:
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    void* OpenFile(const char* name) override {
        at = 0;
        return std::strcmp(name, "fuzz.mgff") == 0 ? this : nullptr;
    }
    void CloseFile(void*) override {}
    uint32_t GetFileSize(void*) override { return uint32_t(size); }
    int ReadFile(uint32_t* count, void*, void* buffer) override {
        const size_t n = std::min<size_t>(*count, size - at);
        std::memcpy(buffer, data + at, n);
        at += n;
        *count = uint32_t(n);
        return 1;
    }
    int SeekFile(void*, int32_t offset, int) override {
        at = std::min<size_t>(size_t(offset < 0 ? 0 : offset), size);
        return 1;
    }
    uint32_t TellFile(void*) override { return uint32_t(at); }
};

// Where a frame lands when drawn at at: the offsets are any 32-bit values.
int Place(int at, uint32_t offset, uint32_t anchor) {
    const int64_t p = int64_t(at) + int32_t(offset) - int32_t(anchor);
    return int(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OneFile file;
    static ekMGFF cache;
    static ekPixelBuffer* dst = nullptr;
    if (!dst) {
        ekSetArchiveManager(&file);
        cache.Init(8u << 20, 4);
        dst = ekCreatePixelBuffer(32, 64, 24);
    }
    if (size > (1 << 20)) return 0;
    file.data = data;
    file.size = size;
    const ekRecolorKey key{50, 10, -10};
    for (const ekRecolorKey* k : {static_cast<const ekRecolorKey*>(nullptr), &key}) {
        const int h = cache.Open("fuzz.mgff", k, 0);
        if (h < 0) continue;
        for (int i = 0; i < cache.GetFrameCount(h) && i < 64; ++i) {
            cache.SetFrame(h, i);
            const ekMGFFFrame* f = cache.GetCurrentFrame(h);
            if (!f) continue;
            ekDrawSprite(Place(16, f->left, f->anchorX), Place(12, f->top, f->anchorY), f->sprite, dst, 255);
            ekDrawSprite(-2, -3, f->sprite, dst, 90);
            ekDrawSpriteOpaque(dst, f->sprite, 5, 5);
        }
        ekMGFF copy;
        copy = cache;
        copy.Close(h);
        copy.Reset();
        cache.Close(h);
    }
    return 0;
}
