// One animated image that reports the mouse entering (1), leaving (2) and
// clicking it (3).
#pragma once
#include "ui/core/wsControl.h"

class wsPicture : public wsControl {
public:
    enum { kNotifyEnter = 1, kNotifyLeave = 2, kNotifyClick = 3 };

    ~wsPicture() override;

    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // The current frame at the top-left.
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    // At most one frame on per call, once more than 100 ms have gathered.
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    virtual void SetImage(const char* path);

    int m_nFrameCount = 1;
    int m_nCurFrame = 0;
    int m_nImage = -1;
    unsigned m_dwFrameTimer = 0;

protected:
    // The control and its image at the frame it shows.
    void AddImageOnlyKey(ekPictureKey& key);
};
