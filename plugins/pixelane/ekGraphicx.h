// The drawing object behind "IGraphicx": primitives in a current colour and
// constant alpha on one target surface at a time. No lock: one thread.
#pragma once
#include <cstdint>
#include "base/ekObjectImpl.h"
#include "include/IGraphicx.h"

class ekGraphicx final : public ekObjectImpl<ekGraphicx, IGraphicx> {
public:
    static constexpr const char* kInterfaceName = "IGraphicx";
    static constexpr int kVersion = 1;

    ekGraphicx() = default;
    ~ekGraphicx();

    void SetTarget(ekPixelBuffer* target) override { m_target = target; }
    void ReleaseTarget() override { m_target = nullptr; }
    void SetColor(uint32_t color) override { m_color = color; }
    uint32_t GetColor() override { return m_color; }
    void SetAlpha(int alpha, int mode) override;
    void SetBlend(uint32_t blend) override { m_blend = blend; }
    uint32_t GetBlend() override { return m_blend; }
    void SetParam(int32_t value) override { m_param = value; }
    int32_t GetParam() override { return m_param; }
    void PutPixel(float x, float y) override;
    void DrawLine(float x1, float y1, float x2, float y2) override;
    void Blt(float x, float y, ekPixelBuffer* source) override;
    void BltRect(float a, float b, float c, float d, ekPixelBuffer* source) override;
    void DrawRect(float left, float top, float right, float bottom) override;
    void FillRectInt(int left, int top, int right, int bottom) override;
    void FillRect(float left, float top, float right, float bottom) override;

private:
    bool Drawable() const;
    int Alpha() const { return static_cast<int>(m_blend & 0xFF); }
    void PutPixelAt(int x, int y);
    // Rows of source from (sx, sy) go to the target at (x0, y0).
    void CopyArea(const ekPixelBuffer* source, int sx, int sy, int x0, int y0, int w, int h);

    ekPixelBuffer* m_target = nullptr;
    uint32_t m_color = 0xFFFFFF;
    uint32_t m_blend = 0xFF00FF;
    int32_t m_param = 1;
};

IEngineObject* ekGraphicxFactory(int);
