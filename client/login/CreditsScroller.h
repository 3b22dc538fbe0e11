// The credits: one tall image scrolled through an area of the screen, one
// step per 20 ms and at most one step a frame, between black bars at the
// top and the bottom of the screen. The login scene starts and stops it;
// the login and role-selection scenes update and draw it every frame.
#pragma once
#include <cstdint>

#include "engine/image/ekMGFF.h"
#include "include/ekPixelBuffer.h"

class CreditsScroller {
public:
    enum State { kRunning = 0, kFinished = 1, kHidden = 2 };
    enum Direction { kDown = 0, kUp = 1 };
    static constexpr float kNotStarted = 268435456.0f;
    enum : uint32_t { kImageBytes = 52428800, kStepMs = 20 };
    enum { kImageHandles = 64 };

    CreditsScroller() = default;
    ~CreditsScroller();
    CreditsScroller(const CreditsScroller&) = delete;
    CreditsScroller& operator=(const CreditsScroller&) = delete;

    // 0 only when the image cache cannot be set up; a missing image leaves
    // the scroller without one.
    int Init(int left, int top, int right, int bottom, float speed, const char* imagePath, int direction);
    void Start();
    void Stop();
    void Update(uint32_t deltaMs);
    void Draw(ekPixelBuffer* surface);

    int GetState() const { return m_nState; }
    float GetPosition() const { return m_fPosition; }
    int GetImageHeight() const { return m_nImageHeight; }

private:
    void CloseImage();
    // The first frame of the image, or null.
    const ekMGFFFrame* Frame();

    float m_fSpeed = 0;
    int m_nDirection = kUp;
    float m_fPosition = 0;
    int m_nState = kHidden;
    uint32_t m_nAccumulator = 0;
    int m_nImageHeight = 0;
    ekRect m_tArea{0, 0, 0, 0};
    ekMGFF m_images;
    int m_nImage = -1;
};

// The one scroller of the program.
CreditsScroller& GetCreditsScroller();
