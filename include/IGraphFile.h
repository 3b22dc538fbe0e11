// "IGraphFile" (version 1): TGA files decoded into a colour buffer and an
// 8-bit alpha plane. Ask for the size first (null target), then decode
// into buffers of that size.
#pragma once
#include <cstdint>
#include "include/ekObject.h"
#include "include/ekPixelBuffer.h"

// One byte per pixel; row i starts at rows[i].
struct ekAlphaPlane {
    int32_t width;
    int32_t height;
    int32_t pitch;
    uint8_t** rows;
};

class IGraphFile : public IEngineObject {
public:
    virtual void SetSearchPath(const char* folder) = 0;
    // 1 when the file is loaded; flag must be 0 (TGA).
    virtual int Open(const char* path, int flag) = 0;
    // Null target: 1 and the size. Else 1 when decoded into it.
    virtual int GetImage(ekPixelBuffer* target, int* width, int* height) = 0;
    virtual int GetAlpha(ekAlphaPlane* target, int* width, int* height) = 0;
    virtual void Close() = 0;

protected:
    ~IGraphFile() = default;
};
