// Plays the frames of one image once or in a loop at a fixed frame time and
// reports kNotifyRunEnd when a single run has shown its last frame. The
// owner starts it, and sets the loop flag and the frame time, directly.
#pragma once
#include "ui/core/wsControl.h"

class wsAnimImage : public wsControl {
public:
    enum { kNotifyRunEnd = 4096 };

    ~wsAnimImage() override;

    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    // Several frames may pass in one call; the rest of the time is kept.
    void Update(unsigned ms) override;

    // A path that does not load leaves no frames.
    void SetImage(const char* path);
    void Rewind() { m_nCurFrame = 0; }

    int m_nImage = -1;
    int m_nCurFrame = 0;
    int m_nFrameCount = 0;
    int m_nTimer = 0;
    int m_nFrameTime = 100;
    int m_bLoop = 0;
    int m_bPlaying = 0;
};
