/*
 * Moves a tall image through an area at a steady rate. Init opens and measures the image, Start
 * arms the scroll, Update turns elapsed milliseconds into steps and Draw paints the image at the
 * current position. The position begins as a marker value that the first step replaces with the
 * real starting point, so nothing is drawn before that step.
 */
#include "client/login/CreditsScroller.h"

#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"

CreditsScroller::~CreditsScroller() { CloseImage(); }

void CreditsScroller::CloseImage() {
    if (m_nImage >= 0)
        m_images.Close(m_nImage);
    m_nImage = -1;
    m_nImageHeight = 0;
}

int CreditsScroller::Init(int left, int top, int right, int bottom, float speed, const char* imagePath,
                          int direction) {
    // The cache is made anew: nothing may be left open in it.
    CloseImage();
    if (!m_images.Init(kImageBytes, kImageHandles))
        return 0;
    m_tArea = ekRect{left, top, right, bottom};
    m_fSpeed = speed;
    m_nDirection = direction;
    m_fPosition = kNotStarted;
    m_nState = kHidden;
    m_nAccumulator = 0;
    m_nImage = m_images.Open(imagePath);
    // The frame's top offset counts towards the height because Draw adds it to the image's
    // position.
    if (const ekMGFFFrame* frame = Frame())
        m_nImageHeight = frame->sprite->height + int(frame->top);
    return 1;
}

const ekMGFFFrame* CreditsScroller::Frame() {
    if (m_nImage < 0)
        return nullptr;
    m_images.SetFrame(m_nImage, 0);
    const ekMGFFFrame* frame = m_images.GetCurrentFrame(m_nImage);
    return frame && frame->sprite ? frame : nullptr;
}

void CreditsScroller::Start() {
    m_nState = kRunning;
    m_fPosition = kNotStarted;
    m_nAccumulator = 0;
}

void CreditsScroller::Stop() {
    m_nState = kHidden;
    m_fPosition = kNotStarted;
    m_nAccumulator = 0;
}

void CreditsScroller::Update(uint32_t deltaMs) {
    if (m_nState == kRunning)
        m_nAccumulator += deltaMs;
    // A step needs more than 20 ms; exactly 20 still waits. A frame of 65 ms moves one step, and
    // the loop at the end leaves 5 ms for the next frame.
    if (m_nAccumulator <= kStepMs)
        return;
    m_nAccumulator -= kStepMs;
    if (m_nDirection == kUp) {
        if (m_fPosition == kNotStarted)
            m_fPosition = float(m_tArea.bottom - m_tArea.top);
        // This is 50 plus half the area's bottom: 350 for a bottom of 600. The upward scroll
        // finishes once the image's lower end has risen to that value; the image then stays drawn
        // where it stopped.
        const int limit = 50 - (0 - m_tArea.bottom) / 2;
        if (int(m_fPosition) + m_nImageHeight > limit)
            m_fPosition -= m_fSpeed;
        else
            m_nState = kFinished;
    } else {
        if (m_fPosition == kNotStarted)
            m_fPosition = float(m_nImageHeight);
        m_fPosition += m_fSpeed;
    }
    // However long the frame took, the image moves one step at most.
    while (m_nAccumulator > kStepMs)
        m_nAccumulator -= kStepMs;
}

void CreditsScroller::Draw(ekPixelBuffer* surface) {
    if (m_nState == kHidden || !surface)
        return;
    // Not started yet lies far below the area.
    const int p = int(m_fPosition);
    // While the image lies outside, the black bars are left out too.
    if (p + m_nImageHeight < 0 || p > m_tArea.bottom)
        return;
    if (const ekMGFFFrame* frame = Frame())
        ekDrawSprite(m_tArea.left + int(frame->left), m_tArea.top + int(frame->top) + p, frame->sprite, surface, 255);
    const int bar = surface->width > 800 ? 90 : 70;
    ekFillRect(0, 0, surface->width, bar, 0, surface, 255);
    ekFillRect(0, surface->height - bar, surface->width, bar, 0, surface, 255);
}

CreditsScroller& GetCreditsScroller() {
    static CreditsScroller scroller;
    return scroller;
}
