// A TGA file read whole into memory and decoded on request.
#pragma once
#include <memory>
#include "plugins/picturan/TgaImage.h"

class ekTgaFile {
public:
    ekTgaFile() = default;
    virtual ~ekTgaFile() = default;

    // 1 when the whole file is in memory; 0 (and nothing kept) otherwise.
    virtual int LoadFile(const char* path);
    virtual int DecodeColor(ekPixelBuffer* target, int* width, int* height);
    virtual int DecodeAlpha(ekAlphaPlane* target, int* width, int* height);
    virtual void Destroy();

    ekTgaFile(const ekTgaFile&) = delete;
    ekTgaFile& operator=(const ekTgaFile&) = delete;

private:
    std::unique_ptr<uint8_t[]> m_data;
    TgaImage m_image;
};
