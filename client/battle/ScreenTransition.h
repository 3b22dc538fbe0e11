// The effects that blend the map's last picture into the battle during the
// battle scene's first second. Each composes a work buffer the size of the
// new picture from the two pictures at its elapsed time and copies it onto
// the screen. All pictures are RGB565; neither picture is owned.
#pragma once
#include <cstdint>
#include <vector>

#include "include/ekPixelBuffer.h"

class ScreenTransition {
public:
    virtual ~ScreenTransition() = default;
    // Copies the work buffer onto the target at (0, 0).
    virtual void Draw(ekPixelBuffer* target) { (void)target; }
    // The picture being left (the map snapshot).
    virtual void SetOldPicture(ekPixelBuffer* picture) { (void)picture; }
    // The picture being entered; the work buffer follows its size.
    virtual void SetNewPicture(ekPixelBuffer* picture) { (void)picture; }
    // Adds the delta to the elapsed time and composes the work buffer (not
    // while the buffer or a picture is missing).
    virtual void Update(uint32_t deltaMs) { (void)deltaMs; }
    // Back to time 0, without a work buffer.
    virtual void Reset() {}
};

// What the six effects share: the two pictures, the work buffer and the
// elapsed time; each effect supplies the composition.
class ScreenTransitionEffect : public ScreenTransition {
public:
    ScreenTransitionEffect() = default;
    ~ScreenTransitionEffect() override;
    ScreenTransitionEffect(const ScreenTransitionEffect&) = delete;
    ScreenTransitionEffect& operator=(const ScreenTransitionEffect&) = delete;

    void Draw(ekPixelBuffer* target) override;
    void SetOldPicture(ekPixelBuffer* picture) override { m_pOld = picture; }
    void SetNewPicture(ekPixelBuffer* picture) override;
    void Update(uint32_t deltaMs) override;
    void Reset() override;

    int32_t GetTime() const { return m_nTime; }
    const ekPixelBuffer* GetWorkBuffer() const { return m_pWork; }

protected:
    // Fills the work buffer (the new picture's size) at time t. A pixel of
    // the old picture outside it reads as black.
    virtual void Compose(int32_t t) = 0;

    ekPixelBuffer* m_pNew = nullptr;
    ekPixelBuffer* m_pOld = nullptr;
    ekPixelBuffer* m_pWork = nullptr;
    int32_t m_nTime = 0;
};

// 1: a ragged edge wiping in from the left, each row with its own jitter.
class RaggedWipeTransition final : public ScreenTransitionEffect {
    void Compose(int32_t t) override;
};

// 2: whole rows wiping in from the top.
class RowWipeTransition final : public ScreenTransitionEffect {
    void Compose(int32_t t) override;
};

// 3: opening sideways from the middle column.
class MiddleOpenTransition final : public ScreenTransitionEffect {
    void Compose(int32_t t) override;
};

// 4: a square opening from the middle.
class SquareOpenTransition final : public ScreenTransitionEffect {
    void Compose(int32_t t) override;
};

// 5: a dissolve, every pixel drawn at random each frame.
class DissolveTransition final : public ScreenTransitionEffect {
    void Compose(int32_t t) override;
};

// 6: the old picture shrinking to nothing at 500 ms, then the new one
// growing to full size at 1000 ms, centred.
class ZoomTransition final : public ScreenTransitionEffect {
    void Compose(int32_t t) override;

    std::vector<int32_t> m_columns;  // source column of each copy column
};
