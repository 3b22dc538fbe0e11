// An image cache for the table readers' fuzz targets: every name that
// comes from the tables opens (up to a fixed number of handles) as a
// three-frame image of small sprites, so the code that uses the images
// runs as it would on real data.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/image/ekImageSource.h"
#include "engine/raster/ekSpriteBuilder.h"

namespace fuzz {

class Images final : public ekImageSource {
public:
    enum { kHandles = 64, kFrames = 3 };

    Images() {
        for (int i = 0; i < kFrames; ++i) {
            ekSpriteBuilder b(2 + i, 2);
            const uint16_t pixels[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
            for (int y = 0; y < 2; ++y) {
                b.Pixels(pixels, 2 + i);
                b.EndRow();
            }
            m_sprites[size_t(i)] = b.Finish();
            m_frames[size_t(i)] = ekImageFrame{1, 2, 0, uint32_t(i), 0, m_sprites[size_t(i)].get()};
        }
    }
    int Init(uint32_t, int) override {
        Reset();
        return 1;
    }
    void Reset() override { m_open.fill(Handle()); }
    int Open(const char* path, const ekRecolorKey*, int) override {
        if (!path || !*path)
            return -1;
        for (int h = 0; h < kHandles; ++h)
            if (m_open[size_t(h)].refs > 0 && m_open[size_t(h)].path == path) {
                ++m_open[size_t(h)].refs;
                return h;
            }
        for (int h = 0; h < kHandles; ++h)
            if (m_open[size_t(h)].refs == 0) {
                m_open[size_t(h)] = Handle{path, 1, 0};
                return h;
            }
        return -1;
    }
    int Close(int h) override {
        if (!Valid(h))
            return 0;
        return --m_open[size_t(h)].refs;
    }
    int GetFrameCount(int h) override { return Valid(h) ? kFrames : 0; }
    void SetFrame(int h, int index) override {
        if (Valid(h) && index >= 0 && index < kFrames)
            m_open[size_t(h)].frame = index;
    }
    const ekImageFrame* GetCurrentFrame(int h) override {
        return Valid(h) ? &m_frames[size_t(m_open[size_t(h)].frame)] : nullptr;
    }
    bool Exists(const char* path) override { return path && *path; }

private:
    struct Handle {
        std::string path;
        int refs = 0;
        int frame = 0;
    };
    bool Valid(int h) const { return h >= 0 && h < kHandles && m_open[size_t(h)].refs > 0; }

    std::array<ekSpritePtr, kFrames> m_sprites;
    std::array<ekImageFrame, kFrames> m_frames;
    std::array<Handle, kHandles> m_open;
};

}  // namespace fuzz
