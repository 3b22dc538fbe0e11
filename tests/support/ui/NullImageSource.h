// An image source that has no images: every load fails and every query
// answers nothing. Tests derive from it to count or fake what they need.
#pragma once
#include "ui/core/wsImageSource.h"

namespace uitest {

class NullImageSource : public wsImageSource {
public:
    virtual ~NullImageSource() = default;
    int LoadImage(const char*, const ekRecolorKey*) override { return -1; }
    void ReleaseImage(int) override {}
    int GetFrameCount(int) override { return 0; }
    void SetFrame(int, int) override {}
    void AdvanceFrame(int, int) override {}
    void DrawImage(int, int, int, ekPixelBuffer*) override {}
    ekSprite* GetFrame(int) override { return nullptr; }
    ekMGFFFrame* GetFrameRecord(int) override { return nullptr; }
    int HitTestPixel(int, int, int) override { return 0; }
    void GetFrameSize(int, int*, int*) override {}
    void GetFrameOffset(int, int*, int*) override {}
    int GetBlend() override { return 0; }
    void SetBlend(int) override {}
    int GetAlpha() override { return -1; }
    void SetAlpha(int) override {}
    ekMGFF* GetImageCache() override { return nullptr; }
};

}  // namespace uitest
