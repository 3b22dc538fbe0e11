// Thin image scroll bars without a position of their own: they ask their
// target for the position and the maximum each time they draw and set the
// target's position when the user presses an arrow, clicks the track,
// drags the thumb or turns the wheel over the bar or the scrolled control.
// wsScrollBar is vertical; wsHScrollBar is the horizontal one, whose "up"
// images are the left button and "down" images the right button.
#pragma once
#include "ui/controls/IScrollTarget.h"
#include "ui/core/wsControl.h"

class wsScrollBar : public wsControl {
public:
    enum { kIdle, kUpPressed, kDownPressed, kDragging };

    ~wsScrollBar() override;

    // Loads the bar's images; 0 when one is missing.
    int OnCreate() override;
    // Only while the thumb is held, so that the drag reaches the bar
    // outside its rectangle; Tab never stops on a scroll bar.
    int CanFocus() override { return m_nState == kDragging; }
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Null detaches. Creation clears the target: set it afterwards.
    IScrollTarget* SetTarget(IScrollTarget* target);
    IScrollTarget* GetTarget() const { return m_pTarget; }
    int GetState() const { return m_nState; }
    int GetThumbTop() const { return m_nThumbTop; }
    // The arrows back to their unpressed images.
    void ShowNormal();

    int m_nThumbImage = -1;
    int m_nDownImage = -1;
    int m_nDownPressedImage = -1;
    int m_nUpImage = -1;
    int m_nUpPressedImage = -1;
    int m_nState = kIdle;
    int m_nThumbTop = 0;
    int m_nDragY = -1;
    int m_nDragOffset = 0;
    int m_bCreated = 0;
    IScrollTarget* m_pTarget = nullptr;
    int m_nShownUp = -1;
    int m_nShownDown = -1;
    int m_nShownThumb = -1;
    int m_nDownH = 0, m_nDownW = 0;
    int m_nThumbH = 0, m_nThumbW = 0;
    int m_nUpH = 0, m_nUpW = 0;

private:
    void Scroll(int pos);
    // The thumb's top for the target's position, on the track.
    int ThumbTopFor(int pos, int max) const;
};

class wsHScrollBar : public wsControl {
public:
    enum { kIdle, kLeftPressed, kRightPressed, kDragging };

    ~wsHScrollBar() override;

    int OnCreate() override;
    int CanFocus() override { return m_nState == kDragging; }
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    IScrollTarget* SetTarget(IScrollTarget* target);
    IScrollTarget* GetTarget() const { return m_pTarget; }
    // Paths may be null (no image); the shown images and sizes follow.
    void SetImages(const char* thumb, const char* right, const char* rightPressed, const char* left,
                   const char* leftPressed);
    int GetState() const { return m_nState; }
    int GetThumbLeft() const { return m_nThumbLeft; }
    void ShowNormal();

    int m_nThumbImage = -1;
    int m_nRightImage = -1;
    int m_nRightPressedImage = -1;
    int m_nLeftImage = -1;
    int m_nLeftPressedImage = -1;
    int m_nState = kIdle;
    int m_nThumbLeft = 0;
    int m_bCreated = 0;
    IScrollTarget* m_pTarget = nullptr;
    int m_nShownLeft = -1;
    int m_nShownRight = -1;
    int m_nShownThumb = -1;
    int m_nRightW = 0, m_nRightH = 0;
    int m_nThumbW = 0, m_nThumbH = 0;
    int m_nLeftW = 0, m_nLeftH = 0;

private:
    void ReleaseImages();
    void ReadSizes();
    void Scroll(int pos);
    int ThumbLeftFor(int pos, int max) const;
};
