// "IGraphicx" (version 1): pixels, lines, rectangles and surface copies in
// a current colour and constant alpha, drawn into one target at a time.
#pragma once
#include <cstdint>
#include "include/ekObject.h"
#include "include/ekPixelBuffer.h"

class IGraphicx : public IEngineObject {
public:
    virtual void SetTarget(ekPixelBuffer* target) = 0;
    virtual void ReleaseTarget() = 0;
    // In the target's pixel format (RGB565 in the low 16 bits).
    virtual void SetColor(uint32_t color) = 0;
    virtual uint32_t GetColor() = 0;
    // blend = (mode << 16 & 0xFFFFFF) | (alpha & 0xFF); alpha 255 is opaque.
    virtual void SetAlpha(int alpha, int mode) = 0;
    virtual void SetBlend(uint32_t blend) = 0;
    virtual uint32_t GetBlend() = 0;
    virtual void SetParam(int32_t value) = 0;
    virtual int32_t GetParam() = 0;
    virtual void PutPixel(float x, float y) = 0;
    // Both ends included.
    virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void Blt(float x, float y, ekPixelBuffer* source) = 0;
    virtual void BltRect(float a, float b, float c, float d, ekPixelBuffer* source) = 0;
    // Both corners included.
    virtual void DrawRect(float left, float top, float right, float bottom) = 0;
    virtual void FillRectInt(int left, int top, int right, int bottom) = 0;
    virtual void FillRect(float left, float top, float right, float bottom) = 0;

protected:
    ~IGraphicx() = default;
};
