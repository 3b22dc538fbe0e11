// The pair of arrow buttons beside a quantity or price edit: the up part
// steps the value up, the down part down, inside 0 .. maximum with
// wrap-around at both ends. One click (press and release on the same part)
// is one step; it reports 1 after every step.
#pragma once
#include "ui/core/wsControl.h"

class NumScrollCtrl : public wsControl {
public:
    enum { kNotifyStep = 1 };
    // Part states; kStateNone until the first mouse event draws nothing.
    enum { kStateNone = -1, kStateNormal, kStateHover, kStatePressed, kStateDisabled };
    // Image slots.
    enum { kUpNormal, kUpHover, kUpPressed, kUpDisabled, kDownNormal, kDownHover, kDownPressed, kDownDisabled,
           kImageCount };

    ~NumScrollCtrl() override;

    int CanFocus() override { return 1; }
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Part positions relative to the control; both parts are w x h.
    void SetLayout(int upX, int upY, int downX, int downY, int w, int h);
    // Null paths leave a state without an image.
    void SetImages(const char* upNormal, const char* upHover, const char* upPressed, const char* upDisabled,
                   const char* downNormal, const char* downHover, const char* downPressed, const char* downDisabled);
    // The value is not adjusted.
    void SetMax(int max) { m_nMax = max; }
    int GetMax() const { return m_nMax; }
    // Clamped to 0 .. maximum.
    void SetValue(int value);
    int GetValue() const { return m_nValue; }
    int GetUpState() const { return m_nUpState; }
    int GetDownState() const { return m_nDownState; }
    // Every image released and the maximum 0.
    void FreeImages();

    int m_nImages[kImageCount] = {-1, -1, -1, -1, -1, -1, -1, -1};

protected:
    bool InUp(int x, int y) const;
    bool InDown(int x, int y) const;

    int m_nMax = 0;
    int m_nValue = 0;
    int m_nUpX = 0;
    int m_nUpY = 0;
    int m_nDownX = 0;
    int m_nDownY = 0;
    int m_nPartW = 0;
    int m_nPartH = 0;
    int m_nUpState = kStateNone;
    int m_nDownState = kStateNone;
};
